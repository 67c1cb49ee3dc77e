// vexora-bundle: the content build. `build` turns a content folder into
// bundles, the manifest bundle and UpdateManifest.txt; `list` shows what a
// bundle holds. Exit status: 0 done, 1 bad input or a failed build (one
// line on stderr), 2 bad usage (the reason, then the usage, on stderr).

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BundleListing.h"
#include "ContentBuild.h"
#include "vexora/audio/AudioComponents.h"

namespace {

using vexora::bundletool::BuildOptions;

// Printed to stderr after a usage error and to stdout as the first part of the general help.
constexpr const char* kUsage =
    "Usage:\n"
    "  vexora-bundle build CONTENT_DIR --out DIR --version N [--layout server|package] [--force]\n"
    "                      [--sign KEYFILE]\n"
    "  vexora-bundle list BUNDLE\n"
    "  vexora-bundle COMMAND --help\n"
    "\n"
    "The content build: turns a content folder into bundles, the manifest\n"
    "bundle \"AssetBundles\" and UpdateManifest.txt.\n";

// Repeats facts that the build code decides: the extensions, the folder layouts and when --force
// applies. A change there needs a change in this text too.
constexpr const char* kBuildHelp =
    "Usage: vexora-bundle build CONTENT_DIR --out DIR --version N [--layout server|package] [--force]\n"
    "                           [--sign KEYFILE]\n"
    "\n"
    "Builds every bundle folder of CONTENT_DIR and writes, in the update\n"
    "server's layout (the default, --layout server):\n"
    "  DIR/Android/UpdateManifest.txt          the manifest: version N, one item per bundle\n"
    "  DIR/Android/AssetBundles/<bundle>       one file per bundle\n"
    "  DIR/Android/AssetBundles/AssetBundles   the manifest bundle (dependencies, hashes)\n"
    "DIR is then the folder of one application version on the update server\n"
    "(.../download/kvnp/<app version>/). With --layout package the same files go\n"
    "straight into DIR (DIR/UpdateManifest.txt, DIR/AssetBundles/...), the layout\n"
    "of the packaged data folder.\n"
    "\n"
    "Content folder:\n"
    "  <bundle>/               one bundle; its name is the folder name in lower case\n"
    "  <bundle>/bundle.json    optional: {\"dependencies\": [\"other_p\"],\n"
    "                          \"textures\": {\"<file>.png\": {...sprites...}},\n"
    "                          \"types\": {\"<file>\": \"TextAsset\"}}\n"
    "  <bundle>/<path>.<ext>   the asset \"<bundle>/<path>\", lower case, without extension\n"
    "    .png                  Texture2D, by default with one sprite covering it\n"
    "    .prefab               Template (a scene-object tree as JSON)\n"
    "    .wav .ogg             AudioClip (WAV or Ogg Vorbis, checked by decoding it)\n"
    "    .txt .bytes .json .lua .xml .csv .tsv .yaml .yml .md .html .htm   TextAsset\n"
    "  Names starting with \".\" are skipped, and so are files beside the bundle folders.\n"
    "\n"
    "UpdateManifest.txt lists the bundles in load order (dependencies first, then by\n"
    "name) with Name, Hash (MD5 of the bundle file, 32 hex digits), CRC (CRC-32 of\n"
    "the file) and Size (bytes). The same input gives the same bytes.\n"
    "\n"
    "Options:\n"
    "  --out DIR        output folder; it must not exist or be empty\n"
    "  --version N      content version, a 32-bit signed integer\n"
    "  --layout L       server (default) or package\n"
    "  --force          replace DIR when it holds an earlier build\n"
    "  --sign KEYFILE   also write UpdateManifest.sig beside UpdateManifest.txt: the\n"
    "                   SHA-256 of the manifest and of every bundle file, signed with\n"
    "                   the Ed25519 private key in KEYFILE (64 hex digits, as\n"
    "                   vexora-scripts keygen writes it); the client checks it when\n"
    "                   the build setting \"ContentSigningPublicKey\" is set\n"
    "  --help           this text\n"
    "\n"
    "Bad input (an unknown asset type, an unsafe bundle name, a missing dependency,\n"
    "a dependency cycle, a broken PNG or template) stops the build with a one-line\n"
    "reason; nothing is written unless the whole build succeeds.\n";

constexpr const char* kListHelp =
    "Usage: vexora-bundle list BUNDLE\n"
    "\n"
    "Prints the bundle's name, CRC-32 and size, then each asset in the bundle's\n"
    "order with its name and type, its sub-assets indented below it. For the\n"
    "manifest bundle it also prints each bundle's hash and dependencies.\n";

// Bad usage: the reason, then the usage, on stderr.
int Usage(const std::string& reason) {
  // Goes to stderr, so a script that reads stdout does not mistake it for a report. Returning the
  // status lets callers write `return Usage(...)` in one step.
  std::fprintf(stderr, "vexora-bundle: %s\n%s", reason.c_str(), kUsage);
  return 2;
}

// For input that was understood but could not be processed. The usage text is left out because the
// command line was fine.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "vexora-bundle: %s\n", reason.c_str());
  return 1;
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// Reads the arguments from left to right and stops at the first problem or at --help, so nothing
// is built until all of them are accepted. When an option is repeated, the last value holds.
int Build(const std::vector<std::string_view>& args) {
  BuildOptions options;
  // Separate flags are needed because the defaults look like real values: version 0 is valid and
  // must still be given explicitly.
  bool haveContent = false, haveOut = false, haveVersion = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // see it again. At the end of the list it returns an empty view, which the callers reject just
    // like an empty argument.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= args.size()) return {};
      return args[++i];
    };
    if (IsHelp(a)) {
      std::fputs(kBuildHelp, stdout);
      return 0;
    } else if (a == "--out") {
      std::string_view v = value();
      if (v.empty()) return Usage("--out needs a folder");
      options.out = std::string(v);
      haveOut = true;
    } else if (a == "--version") {
      std::string_view v = value();
      std::int32_t n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The whole argument must be a number in range. "12x" stops at the x and fails the end test,
      // and 5000000000 fails as out of range for 32 bits. "-3" is accepted, but "+3" is not,
      // because from_chars takes no plus sign.
      if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return Usage("--version needs a 32-bit whole number, not \"" + std::string(v) + "\"");
      options.version = n;
      haveVersion = true;
    } else if (a == "--layout") {
      std::string_view v = value();
      if (v == "server") {
        options.packageLayout = false;
      } else if (v == "package") {
        options.packageLayout = true;
      } else {
        return Usage("--layout is server or package, not \"" + std::string(v) + "\"");
      }
    } else if (a == "--force") {
      options.force = true;
    } else if (a == "--sign") {
      std::string_view v = value();
      if (v.empty()) return Usage("--sign needs a key file");
      // Setting the optional is what turns signing on. The file itself is read during the build,
      // so a bad key is reported as a failed build and not as bad usage.
      options.signingKey = std::string(v);
    } else if (a.starts_with("-")) {
      // Comes after the known options and before the content folder, so a misspelled option is not
      // taken for a folder name.
      return Usage("unknown option " + std::string(a));
    } else if (!haveContent) {
      options.content = std::string(a);
      haveContent = true;
    } else {
      return Usage("build takes one content folder, not also \"" + std::string(a) + "\"");
    }
  }
  // Checked after the loop because the folder and the options may come in any order.
  if (!haveContent) return Usage("build needs a content folder");
  if (!haveOut) return Usage("build needs --out DIR");
  if (!haveVersion) return Usage("build needs --version N");
  std::string report, error;
  // The report is printed only on success; otherwise `error` goes to stderr and the status is 1.
  if (!vexora::bundletool::RunBuild(options, report, error)) return Fail(error);
  std::fputs(report.c_str(), stdout);
  return 0;
}

int List(const std::vector<std::string_view>& args) {
  // Help is searched for in all arguments before they are counted, so "list some_bundle --help"
  // prints the help and not a usage error.
  for (std::string_view a : args)
    if (IsHelp(a)) {
      std::fputs(kListHelp, stdout);
      return 0;
    }
  if (args.size() != 1) return Usage("list takes one bundle file");
  // Runs after the count, so a single argument such as "--all" is reported as an unknown option
  // and not opened as a file.
  if (args[0].starts_with("-")) return Usage("unknown option " + std::string(args[0]));
  std::string text, error;
  bool ok = vexora::bundletool::ListBundle(std::string(args[0]), text, error);
  // Printed before the result is looked at, so text that a failed listing left behind still
  // appears, followed by the reason on stderr.
  std::fputs(text.c_str(), stdout);
  return ok ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  vexora::RegisterAudioAssetTypes();  // so that list reads clips
  // The views point into argv, which lasts as long as the program, so passing them on needs no
  // copies.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command");
  std::string_view command = args[0];
  // The test for an empty list above makes begin() + 1 valid. With only a command given, `rest` is
  // empty, and each command reports what it lacks.
  std::vector<std::string_view> rest(args.begin() + 1, args.end());
  // Help before a command prints all the texts, while --help after a command is left to that
  // command and prints only its own.
  if (IsHelp(command) || command == "help") {
    std::fputs(kUsage, stdout);
    std::fputs("\n", stdout);
    std::fputs(kBuildHelp, stdout);
    std::fputs("\n", stdout);
    std::fputs(kListHelp, stdout);
    return 0;
  }
  if (command == "build") return Build(rest);
  if (command == "list") return List(rest);
  return Usage("unknown command \"" + std::string(command) + "\"");
}
