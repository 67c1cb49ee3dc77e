// vexora-scripts: makes the scripts bundle folder of a content build, signed
// for the launcher (see vexora/script/ScriptSigning.h). Files are written as
// ".bytes" so that vexora-bundle stores them as text assets under their
// names: "<name>.bytes" holds the asset "<name>", "<name>.sig.bytes" its
// signature.
//
//   vexora-scripts keygen --out KEYFILE
//       writes a new private key (64 hex digits, owner-only) and prints the
//       public key, the build setting "ScriptSigningPublicKey"
//   vexora-scripts pack --key KEYFILE --script FILE --name NAME --modules A,B,... --out DIR
//       DIR/NAME.bytes (the hot-update assembly, FILE's bytes as they are) and
//       DIR/<module>.bytes (the running build's metadata image of each
//       module), each with its signature
//
// Exit status: 0 done, 1 failure (one line on stderr), 2 bad usage (the
// reason, then the usage, on stderr).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/codec/Hex.h"
#include "vexora/launcher/ConstBindings.h"
#include "vexora/script/MetadataImage.h"
#include "vexora/script/ScriptSigning.h"

namespace {

using vexora::MetadataImage;
using vexora::ScriptSigning;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kUsage =
    "Usage:\n"
    "  vexora-scripts keygen --out KEYFILE\n"
    "  vexora-scripts pack --key KEYFILE --script FILE --name NAME --modules A,B,... --out DIR\n"
    "\n"
    "keygen writes a new Ed25519 private key to KEYFILE and prints the public key\n"
    "(the build setting \"ScriptSigningPublicKey\").\n"
    "pack writes the scripts bundle folder DIR: NAME.bytes (the hot-update assembly,\n"
    "FILE as it is) and <module>.bytes (this build's metadata image of each module),\n"
    "each beside its signature <asset>.sig.bytes, ready for vexora-bundle build.\n";

struct Failure {
  std::string reason;
  int status = 1;
};

// The key file's text: hex digits, perhaps followed by a line break.
std::optional<Bytes> Unhex(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  return vexora::Hex::Decode(text);
}

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path.string()};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Failure{"cannot write " + path.string()};
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// "--name value" pairs after the command.
std::optional<std::string> Option(int argc, char** argv, std::string_view name) {
  for (int i = 2; i + 1 < argc; i += 2)
    if (argv[i] == name) return std::string(argv[i + 1]);
  return std::nullopt;
}

std::string Required(int argc, char** argv, std::string_view name) {
  auto v = Option(argc, argv, name);
  if (!v) throw Failure{std::string(name) + " is required", 2};
  return *v;
}

int Keygen(int argc, char** argv) {
  const std::filesystem::path out = Required(argc, argv, "--out");
  auto keys = ScriptSigning::GenerateKeyPair();
  if (!keys) throw Failure{"cannot make a key pair"};
  const std::string text = vexora::Hex::Encode(keys->privateKey) + "\n";
  WriteAll(out, Bytes(text.begin(), text.end()));
  std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::cout << vexora::Hex::Encode(keys->publicKey) << "\n";
  return 0;
}

int Pack(int argc, char** argv) {
  const std::filesystem::path keyFile = Required(argc, argv, "--key");
  const std::filesystem::path script = Required(argc, argv, "--script");
  const std::string name = Required(argc, argv, "--name");
  const std::vector<std::string> modules = Split(Required(argc, argv, "--modules"));
  const std::filesystem::path out = Required(argc, argv, "--out");

  const Bytes keyText = ReadAll(keyFile);
  std::optional<Bytes> key = Unhex(std::string_view(reinterpret_cast<const char*>(keyText.data()), keyText.size()));
  if (!key || key->size() != ScriptSigning::kPrivateKeySize)
    throw Failure{keyFile.string() + ": not a private key (64 hex digits)"};

  std::filesystem::create_directories(out);
  const Bytes code = ReadAll(script);
  auto codeSignature = ScriptSigning::SignAssembly(*key, code);
  if (!codeSignature) throw Failure{"cannot sign " + script.string()};
  WriteAll(out / (name + ".bytes"), code);
  WriteAll(out / (ScriptSigning::SignatureAssetName(name) + ".bytes"), *codeSignature);
  vexora::RegisterLauncherBindings();  // so their modules can be described too
  for (const std::string& module : modules) {
    std::optional<Bytes> image = MetadataImage::FromBindings(module);
    if (!image) throw Failure{"this build has no script module \"" + module + "\""};
    auto signature = ScriptSigning::SignMetadataImage(*key, *image);
    if (!signature) throw Failure{"cannot sign the image of " + module};
    WriteAll(out / (module + ".bytes"), *image);
    WriteAll(out / (ScriptSigning::SignatureAssetName(module) + ".bytes"), *signature);
  }
  std::cout << "wrote " << out.string() << ": " << name << " and " << modules.size() << " metadata images, signed\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  try {
    if (command.empty()) throw Failure{"no command", 2};
    if (command == "keygen") return Keygen(argc, argv);
    if (command == "pack") return Pack(argc, argv);
    throw Failure{"unknown command \"" + std::string(command) + "\"", 2};
  } catch (const Failure& f) {
    std::cerr << "vexora-scripts: " << f.reason << "\n";
    if (f.status == 2) std::cerr << kUsage;
    return f.status;
  } catch (const std::exception& e) {
    std::cerr << "vexora-scripts: " << e.what() << "\n";
    return 1;
  }
}
