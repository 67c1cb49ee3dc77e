#include "vexora/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "vexora/core/Logger.h"

namespace vexora::detail {
namespace {

// The file name without its folders: the line is for people, and build
// paths differ between machines.
const char* BaseName(const char* file) {
  const char* base = file;
  for (const char* p = file; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

}  // namespace

void CheckFailed(const char* file, int line, const char* condition, const char* text) {
  const std::string message =
      std::string(BaseName(file)) + ":" + std::to_string(line) + ": check failed: " + condition + ": " + text;
  Logger::Error(message);
  // The reason reaches a person even where tools muted the console.
  if (!Logger::ConsoleEnabled()) std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

void LogMisuse(const char* file, int line, const char* text) {
  Logger::Error(std::string(BaseName(file)) + ":" + std::to_string(line) + ": " + text);
}

}  // namespace vexora::detail
