// A variable of this process's environment for as long as an object lives: the programs a test
// starts inherit it (WINEPREFIX, PULSE_SERVER, a session bus's address, GDK_SCALE...).  Both
// end-to-end trees use it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace e2e {

// Sets (or, given nothing, takes away) the variable; puts back what it was when it goes away.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : ScopedEnvironment(std::move(name)) {
    Set(value);
  }
  // Leaves the variable as it is until Set, and puts it back all the same.
  explicit ScopedEnvironment(std::string name) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
  }
  ~ScopedEnvironment() { Set(old_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Sets it to another value (or takes it away) while the object lives.
  void Set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace e2e
