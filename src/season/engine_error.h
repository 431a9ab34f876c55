#pragma once

#include <stdexcept>
#include <string>

namespace gridstat {

// The engine's only exception type. Its message is the exact text that reaches
// the R user, so every throw site uses one of the fixed messages of the engine.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace gridstat
