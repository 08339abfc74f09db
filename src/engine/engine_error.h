// The one way the engine's parts report a failure: an exception carrying the contract's error
// code. The entry layer turns it into a failed result and the handle's last error.
#pragma once

#include <cstdint>
#include <exception>

#include "elamp.h"

namespace elamp {

class EngineError : public std::exception {
 public:
  explicit EngineError(int32_t code) : code_(code) {}
  int32_t Code() const { return code_; }
  const char* what() const noexcept override { return "elamp engine error"; }

 private:
  int32_t code_;
};

}  // namespace elamp
