/*
 * Turns the command line into Options, builds the help text and reads whole files. ParseOptions
 * walks the arguments once, throwing UsageError at the first bad one, and checks required and
 * conflicting options after the loop, so their order on the command line does not matter. The
 * default scenes folder is found at run time, and both the parser and the help text take it from
 * DefaultScenes.
 */
#include "LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <sstream>
#include <string_view>

namespace vexora::launchtool {

// Usage() looks for the words "the shipped scenes," followed by a line break and inserts the
// folder there, so that text must stay in step with its marker.
const char* const kUsageHead =
    "Usage: vexora-launch --package DIR --data DIR [--update-url BASE] [--settings FILE]\n"
    "                     [--scenes DIR] [--json] [--auto-retry N] [--frames N | --seconds S]\n"
    "                     [--window] [--snapshot FILE.png]\n"
    "\n"
    "Starts the game headless: the boot scene \"Update\" brings the content up to date\n"
    "from the update server (a progress bar with the count and the speed; on a failure\n"
    "the retry dialog as an OK/Cancel prompt), then the main scene \"main\" loads, the\n"
    "hot-update scripts run and the root object \"Canvas\" is made. With --window the\n"
    "boot screen is drawn in a 1280x720 window and the dialog is answered there with\n"
    "the mouse.\n"
    "\n"
    "  --package DIR     packaged data folder (UpdateManifest.txt, AssetBundles/,\n"
    "                    BuildSettings.json)\n"
    "  --data DIR        writable data folder (settings store, bundle cache); made if missing\n"
    "  --update-url BASE update server without scheme: a host (\"127.0.0.1:8080\"), to which\n"
    "                    \"/download/kvnp/<AppVersion>\" is added, or that full base address;\n"
    "                    replaces the UpdateHost setting\n"
    "  --settings FILE   build settings (default: DIR/BuildSettings.json of --package)\n"
    "  --scenes DIR      scene content (Update.json, main.json); default: the shipped scenes,\n"
    "  --json            one JSON event per line on stdout: progress, speed, error, dialog,\n"
    "                    scene, log, exit\n"
    "  --auto-retry N    answer the dialog \"OK\" N times, then \"Cancel\" (unattended runs)\n"
    "  --frames N        frames to run once the main scene is there (default 60)\n"
    "  --seconds S       or seconds to run once the main scene is there\n"
    "  --window          open a window (SDL) that shows the boot screen and the main\n"
    "                    scene; \"OK\" and \"Cancel\" are clicked in it (--auto-retry\n"
    "                    still answers for the player); closing the window is \"Cancel\";\n"
    "                    the held left button also counts as the first finger\n"
    "  --snapshot FILE   write the last frame drawn as a PNG file (1280x720); without\n"
    "                    --window the frames are drawn offscreen\n"
    "  --help            this text\n"
    "\n"
    "Exit status: 0 the hot-update assembly was loaded and the root object created,\n"
    "1 \"Cancel\", 2 bad options, 3 other failure (one line on stderr says why).\n";

namespace {

// A finite number of 0 or more ("nan" and "inf" parse, but are no length
// of time).
template <class T>
T Number(std::string_view option, std::string_view text) {
  T value{};
  // from_chars ignores the locale and skips no leading blanks. The whole text must be used up, so
  // "12x" and "" are refused, as are a value too large for T and "-1". "1e3" is 1000 for a double
  // but is refused for an integer, where parsing stops at the "e".
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  bool ok = ec == std::errc() && end == text.data() + text.size() && value >= 0;
  // Infinity passes the test for 0 or more, so it needs this one; integer types have no such
  // value.
  if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
  if (!ok) throw UsageError(std::string(option) + " needs a number of 0 or more, not \"" + std::string(text) + "\"");
  return value;
}

// The shipped scenes: installed beside the tool (<prefix>/share/vexora/
// scenes for <prefix>/bin/vexora-launch), else, when run from the build
// folder, the source tree's.
std::filesystem::path DefaultScenes() {
  std::error_code ec;
  // The link gives the path of the running program whatever the current folder is. If it cannot be
  // read, the build-time folder is used.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Normalizing works on the text alone: "/usr/bin/../share" becomes "/usr/share", which also
    // reads better in the help text.
    const std::filesystem::path installed = (exe.parent_path() / VEXORA_LAUNCH_INSTALLED_SCENES).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  // Returned without a check that it exists.
  return VEXORA_LAUNCH_SCENES;
}

}  // namespace

std::string Usage() {
  std::string text = kUsageHead;
  const std::string marker = "the shipped scenes,\n";
  // The insertion point is just past the marker's line break, so the folder gets a line of its
  // own, indented like the option texts.
  text.insert(text.find(marker) + marker.size(), "                    " + DefaultScenes().string() + "\n");
  return text;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  // Set before the loop so that --scenes can replace it. An option given twice keeps its last
  // value.
  o.scenes = DefaultScenes();
  bool havePackage = false;
  bool haveData = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. Whatever follows is taken as the value, even if it starts with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--update-url") {
      std::string url = value();
      if (url.find("://") != std::string::npos) throw UsageError("--update-url takes the address without scheme");
      if (url.empty()) throw UsageError("--update-url needs an address");
      o.updateUrl = url;
    } else if (arg == "--package") {
      o.package = value();
      havePackage = true;
    } else if (arg == "--data") {
      o.data = value();
      haveData = true;
    } else if (arg == "--settings") {
      o.settings = value();
    } else if (arg == "--scenes") {
      o.scenes = value();
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--auto-retry") {
      // The string from value() lives until the end of this statement, so Number may work on a
      // view of it.
      o.autoRetry = Number<int>(arg, value());
    } else if (arg == "--frames") {
      o.frames = Number<long>(arg, value());
    } else if (arg == "--seconds") {
      o.seconds = Number<double>(arg, value());
    } else if (arg == "--window") {
      o.window = true;
    } else if (arg == "--snapshot") {
      std::string file = value();
      if (file.empty()) throw UsageError("--snapshot needs a file name");
      o.snapshot = std::move(file);
    } else {
      throw UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // Help needs no folders, so it returns before the required options are checked; a bad argument
  // anywhere on the line has already thrown.
  if (o.help) return o;
  if (!havePackage) throw UsageError("--package DIR is required");
  if (!haveData) throw UsageError("--data DIR is required");
  // These test whether the option was given, not its value: "--frames 0" counts as given and is
  // not replaced by the default.
  if (o.frames && o.seconds) throw UsageError("give --frames or --seconds, not both");
  // From here on exactly one of frames and seconds is set.
  if (!o.frames && !o.seconds) o.frames = 60;
  return o;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error) {
  // Binary mode keeps the bytes as they are in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Callers that do not want the reason may pass null.
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream s;
  s << in.rdbuf();
  // An empty file gives an empty string, not an absent result.
  return s.str();
}

}  // namespace vexora::launchtool
