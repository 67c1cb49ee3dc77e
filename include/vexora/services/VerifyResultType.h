#pragma once
// The outcome of a name verification, as AndroidDelegate reports it.

#include <cstdint>

namespace vexora {

enum class VerifyResultType : std::int32_t {
  LoginSuccess = 0,
  UserSuccess = 1,
  GameSuccess = 2,
  Fail = 3,
};

}  // namespace vexora
