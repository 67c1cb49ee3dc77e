#pragma once
// Checks for programmer errors that stay on in release builds.
//
//   VEXORA_CHECK(cond, "text")   a broken invariant (a second engine, a
//       reentrant Tick, an engine call from another thread): the engine
//       log gets "file:line: check failed: cond: text" at error level and
//       the process aborts. Going on would corrupt the object model.
//   VEXORA_CHECK_OR_RETURN(cond, value, "text")   misuse the caller can
//       survive (an entry point called with no engine): the engine log gets
//       "file:line: text" at error level and the function returns `value`.

namespace vexora::detail {

[[noreturn]] void CheckFailed(const char* file, int line, const char* condition, const char* text);
void LogMisuse(const char* file, int line, const char* text);

}  // namespace vexora::detail

#define VEXORA_CHECK(cond, text)                                               \
  do {                                                                         \
    if (!(cond)) ::vexora::detail::CheckFailed(__FILE__, __LINE__, #cond, text); \
  } while (false)

#define VEXORA_CHECK_OR_RETURN(cond, value, text)             \
  do {                                                        \
    if (!(cond)) {                                            \
      ::vexora::detail::LogMisuse(__FILE__, __LINE__, text);  \
      return value;                                           \
    }                                                         \
  } while (false)
