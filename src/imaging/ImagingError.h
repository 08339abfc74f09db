// The one error the imaging code raises: a picture, icon or region blob that does not have the
// shape it claims.  Every decoder reports malformed input this way instead of reading past its
// buffer, so callers can show the message and carry on.
#pragma once

#include <stdexcept>
#include <string>

namespace imaging {

class ImagingError : public std::runtime_error {
 public:
  explicit ImagingError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace imaging
