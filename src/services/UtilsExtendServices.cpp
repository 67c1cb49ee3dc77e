/*
 * Provides helpers for data files, HTTP requests, ports and Android calls. Reading, writing and
 * listing resolve their paths through StreamPath and InsideDataFolder before touching the file
 * system. Downloads take another route: DownlodFile files the body in the shared fileDataCache,
 * and GetFileData finds it there only once that routine has finished. Port queries read the
 * kernel's socket tables, and ShowToast drives Java through AndroidBridge.
 */
#include "vexora/services/UtilsExtendServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "services/detail/DataFolder.h"
#include "services/detail/PortTables.h"
#include "services/detail/PostRequests.h"
#include "vexora/codec/Utf8.h"
#include "vexora/core/Application.h"
#include "vexora/core/Clipboard.h"
#include "vexora/core/Logger.h"
#include "vexora/services/AndroidBridge.h"

namespace vexora::UtilsExtend {

// std::less<> allows lookup by string_view without building a string. No lock guards the map, so
// its users must stay on one thread.
std::map<std::string, std::vector<std::uint8_t>, std::less<>> fileDataCache;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
  throw fs::filesystem_error(what, fs::path(path), std::error_code(error, std::generic_category()));
}

// Removes the temporary file unless it was renamed into place.
struct TempFile {
  std::string path;
  // -1 means there is no descriptor to close.
  int fd = -1;
  // Set when the path must not be unlinked: after the rename, or when open created nothing.
  bool kept = false;
  // Runs on exceptions too, so a failed write leaves neither an open descriptor nor a stray file.
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!kept) ::unlink(path.c_str());
  }
};

void WriteAll(int fd, std::string_view text, const std::string& path) {
  while (!text.empty()) {
    // write may take fewer bytes than asked, so the loop drops what went out and sends the rest; a
    // call interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("cannot write", path, errno);
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Files under /proc report a size of 0, so the text is streamed to its end instead of being sized
// first. A table that cannot be opened gives empty text, hence no ports.
std::string ReadTable(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* kToastClass = "android.widget.Toast";

}  // namespace

// ---------------------------------------------------------------- data folder

std::string StreamPath() {
  struct Cache {
    bool set = false;
    RuntimePlatform platform{};
    fs::path packaged;
    std::string path;
  };
  static Cache cache;
  const RuntimePlatform platform = Application::platform();
  fs::path packaged = Application::streamingAssetsPath();
  // The set flag matters on the first call: a default platform and an empty location could equal
  // the real ones, and the still empty path would be returned.
  if (!cache.set || cache.platform != platform || cache.packaged != packaged) {
    cache.path = vexora::detail::DataFolderPath(platform, packaged);
    cache.platform = platform;
    cache.packaged = std::move(packaged);
    cache.set = true;
  }
  return cache.path;
}

// The strings are taken by value because the coroutine is suspended between frames and must own
// them until the request ends.
Routine DownlodFile(std::string relativePath, std::string fullPath) {
  std::shared_ptr<WebRequest> request = WebRequest::Get(fullPath);
  request->SendWebRequest();
  while (!request->isDone()) co_await NextFrame{};
  // An error page or an empty body is not the file: filing it would pass a
  // failed download off as data.
  if (vexora::detail::RequestFailed(request->result())) {
    Logger::Error("DownlodFile " + fullPath + ": " + request->error());
    co_return;
  }
  // try_emplace leaves an existing entry untouched, so a repeated download of one path is an error
  // and the earlier bytes stay.
  if (!fileDataCache.try_emplace(relativePath, request->data()).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + relativePath);
}

// The key must be spelled exactly as the relativePath given to DownlodFile. nullopt means no
// entry, and the returned bytes are a copy independent of the cache.
std::optional<std::vector<std::uint8_t>> GetFileData(std::string_view filePath) {
  auto it = fileDataCache.find(filePath);
  if (it == fileDataCache.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> LoadAllFiles(std::string_view relativeFilePath, std::optional<std::string_view> mask) {
  std::string folder = vexora::detail::InsideDataFolder(StreamPath(), relativeFilePath);
  // Taken literally, "*.*" would demand a dot and miss a name such as README; here it stands for
  // every file.
  if (mask == "*.*") mask = "*";
  std::vector<std::pair<std::string, std::string>> found;  // name, full path
  const std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder))) {
    // With an error code the test answers false instead of throwing, so an entry that cannot be
    // examined is skipped, as subfolders are.
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    std::string name = entry.path().filename().string();
    if (mask && !vexora::detail::MatchesFileMask(name, *mask)) continue;
    std::string full = prefix + name;
    found.emplace_back(std::move(name), std::move(full));
  }
  // Directory order is unspecified; sorting by name makes the result repeatable. The order is by
  // bytes, so "B" comes before "a".
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (auto& [name, full] : found) paths.push_back(std::move(full));
  return paths;
}

// Accepts both separators. A trailing one leaves an empty name: "a/b" gives "b", "a/b/" gives "".
std::string FileOrFolderName(std::string_view path) {
  const std::size_t last = path.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

namespace services_detail {

std::string ReadDataFile(std::string_view filePath) {
  const std::string path = vexora::detail::InsideDataFolder(StreamPath(), filePath);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) ThrowFileError("cannot open", path, errno);
  std::string bytes;
  char chunk[64 * 1024];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) ThrowFileError("cannot read", path, errno);
  // Decoding waits for the whole text, so a UTF-8 sequence split between two chunks stays whole.
  return Utf8::DecodeSkippingBom(bytes);
}

// Writes a temporary file beside the target and renames it over the target. A reader sees the old
// text or the new one, and a failure before the rename leaves the old file as it was.
void WriteDataFile(std::string_view filePath, std::string_view text) {
  const std::string path = vexora::detail::InsideDataFolder(StreamPath(), filePath);
  static std::atomic<unsigned> serial{0};
  TempFile temp;
  // The process id and serial keep concurrent writers apart, and the shared folder keeps the
  // rename within one file system.
  temp.path = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (temp.fd < 0) {
    temp.kept = true;  // nothing was created
    ThrowFileError("cannot create a file beside", path, errno);
  }
  // The new file replaces the old one, so it takes over the old one's mode.
  struct stat old {};
  // Without this the file would keep the mode open gave it, 0666 less the umask. The mask 07777
  // drops the file-type bits.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(temp.fd, old.st_mode & 07777);
  WriteAll(temp.fd, text, temp.path);
  // Flushed before the rename; otherwise a crash could leave the final name on a file whose data
  // never reached the disk.
  if (::fsync(temp.fd) != 0) ThrowFileError("cannot flush", temp.path, errno);
  // The descriptor leaves temp before close, so the destructor cannot close it a second time if
  // close reports an error.
  const int fd = std::exchange(temp.fd, -1);
  if (::close(fd) != 0) ThrowFileError("cannot close", temp.path, errno);
  if (::rename(temp.path.c_str(), path.c_str()) != 0) ThrowFileError("cannot replace", path, errno);
  temp.kept = true;
  // Make the rename itself durable; a failure here loses nothing written.
  fs::path folder = fs::path(path).parent_path();
  if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  Logger::Info(std::string(filePath) + "写入成功!!");
}

}  // namespace services_detail

// ---------------------------------------------------------------- HTTP

Routine PostRequest(std::string url, FormFiller dataField, TextCallback returnCall, TextCallback errorCall) {
  // Not a coroutine itself: the form is filled before this returns, while waiting and callbacks
  // belong to the returned routine.
  return vexora::detail::RunPostRequest(vexora::detail::MakePostRequest(std::move(url), dataField),
                                        std::move(returnCall), std::move(errorCall));
}

// ---------------------------------------------------------------- ports

std::vector<int> PortIsUsed() {
  using vexora::detail::AppendLocalPorts;
  using vexora::detail::SocketRows;
  // Each TCP table is read once and scanned twice, so its listening and other rows come from the
  // same reading.
  const std::string tcp = ReadTable("/proc/net/tcp"), tcp6 = ReadTable("/proc/net/tcp6");
  std::vector<int> ports;
  AppendLocalPorts(tcp, SocketRows::Listening, ports);
  AppendLocalPorts(tcp6, SocketRows::Listening, ports);
  AppendLocalPorts(ReadTable("/proc/net/udp"), SocketRows::All, ports);
  AppendLocalPorts(ReadTable("/proc/net/udp6"), SocketRows::All, ports);
  AppendLocalPorts(tcp, SocketRows::Other, ports);
  AppendLocalPorts(tcp6, SocketRows::Other, ports);
  return ports;
}

// The answer holds only for the moment of reading; another process may take the port before the
// caller binds it.
bool PortIsAvailable(int port) {
  const std::vector<int> used = PortIsUsed();
  return std::find(used.begin(), used.end(), port) == used.end();
}

int GetFirstAvailablePort() { return vexora::detail::FirstAvailablePort(&PortIsUsed); }

// ---------------------------------------------------------------- device

void ShowToast(std::string_view toastMsg, bool /*isLong*/) {
  std::shared_ptr<AndroidBridge> bridge = AndroidBridge::Current();
  const JavaObject activity = bridge->GetStaticObject(AndroidBridge::kPlayerClass, "currentActivity");
  if (!activity) {
    Logger::Error("ShowToast: there is no current activity");
    return;
  }
  const JavaObject context = AsJavaObject(bridge->Call(activity, "getApplicationContext"));
  // The closure may run after ShowToast has returned, so it holds the bridge and its own copy of
  // the text.
  bridge->RunOnUiThread(activity, [bridge, context, text = std::string(toastMsg)] {
    const JavaObject javaText = bridge->NewObject("java.lang.String", {text});
    const JavaValue duration = bridge->GetStatic(kToastClass, "LENGTH_SHORT");
    const JavaObject toast = AsJavaObject(bridge->CallStatic(kToastClass, "makeText", {context, javaText, duration}));
    bridge->Call(toast, "show");
  });
}

void CopyToClibord(std::string_view line) { Clipboard::SetText(line); }

void SwitchPlatformFunction(const std::function<void()>& mobile, const std::function<void()>& /*editor*/) {
  // Calling an empty std::function would throw, so an absent action is skipped.
  if (mobile) mobile();
}

}  // namespace vexora::UtilsExtend
