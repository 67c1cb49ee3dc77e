#pragma once
// Runs a built command-line tool as a user would, with its output captured
// through files in a scratch folder (so large outputs never block a pipe).

#include <filesystem>
#include <string>
#include <vector>

namespace vexora::test {

struct ToolRun {
  int status = -1;  // the exit status; -1 when the tool did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
  std::vector<std::string> Lines() const;  // `out` split at line ends
};

ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args, const std::filesystem::path& scratch);

// The whole file as bytes in a string; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace vexora::test
