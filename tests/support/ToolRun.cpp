/*
 * Joins a tool and its arguments into one shell command, waits for it to end and reads the two
 * redirected output files back into the result.
 */
#include "vexora_test/ToolRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vexora::test {
namespace {

std::string Quote(const std::string& arg) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and reopens it: a'b becomes 'a'\''b'.
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ToolRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  std::string command = Quote(tool);
  for (const auto& a : args) command += " " + Quote(a);
  command += " >" + Quote((scratch / "stdout").string()) + " 2>" + Quote((scratch / "stderr").string()) + " </dev/null";
  const int raw = std::system(command.c_str());
  ToolRun r;
  // std::system returns a wait status, not an exit code, so the code is unpacked only after a
  // normal exit.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFileText(scratch / "stdout");
  r.err = ReadFileText(scratch / "stderr");
  return r;
}

}  // namespace vexora::test
