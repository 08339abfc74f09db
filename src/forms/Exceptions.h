// The form layer's own errors.  Every error the layer or a component raises derives from
// std::exception; the application's default handler shows what() in an error box.
#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// "Resource %s not found": a bitmap resource that the program does not hold.
class EResNotFound : public std::runtime_error {
 public:
  explicit EResNotFound(const std::string& name) : std::runtime_error(Format(name)) {}
  static std::string Format(const std::string& name) { return "Resource " + name + " not found"; }
};

// The system refused a resource such as a timer.
class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file-system operation failed (the folder scanner).
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
