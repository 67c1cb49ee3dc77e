#pragma once
// The command line of vexora-launch.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace vexora::launchtool {

// The --help text, with the default scenes folder written in.
std::string Usage();

// A bad command line; the text is the one-line reason.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::optional<std::string> updateUrl;  // without scheme
  std::filesystem::path package;         // packaged data folder
  std::filesystem::path data;            // writable data folder
  std::optional<std::filesystem::path> settings;
  std::filesystem::path scenes;
  bool json = false;
  std::optional<int> autoRetry;
  std::optional<long> frames;
  std::optional<double> seconds;
  bool window = false;
  std::optional<std::filesystem::path> snapshot;  // PNG of the last frame
  bool help = false;
};

// Throws UsageError. With neither --frames nor --seconds the main scene
// runs for 60 frames. --seconds takes a finite number of 0 or more.
Options ParseOptions(int argc, char** argv);

// The whole file, or absent with the reason in *error.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error);

}  // namespace vexora::launchtool
