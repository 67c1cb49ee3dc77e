#pragma once
// UtilsExtend, services theme: the packaged data folder and the data files
// fetched from it, files in that folder, an HTTP form POST, free local
// ports, and three device services (toast, clipboard, platform switch).
// The generic members that read or write JSON are in
// UtilsExtendServicesJson.h.
//
// Main thread only. DownlodFile and PostRequest are routines: start them
// with Behaviour::StartCoroutine; they need the engine's web requests
// (an AssetRuntime beside the engine), which advance once per frame.
//
// Paths into the data folder (FileDecoder, WriterDecoder, LoadAllFiles)
// are relative to it and must stay inside it: an absolute path, or one
// whose ".." steps climb above the folder, throws std::invalid_argument
// before anything is touched. File-system failures throw
// std::filesystem::filesystem_error.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/WebRequest.h"
#include "vexora/core/Routine.h"

namespace vexora::UtilsExtend {

// --- The data folder and its cached files --------------------------------

// The packaged data folder, ending with "/" so that relative paths are
// appended directly. Desktop players: the engine's packaged data folder as
// a path ("./" when none is set). Android: "jar:file://" + the package file
// + "!/assets/", the URL of the assets inside the package, where the
// engine's packaged data location is the installed package file
// (".../base.apk"); the file operations below cannot open that form.
// Computed on first use and kept for as long as the engine's platform and
// packaged folder stay the same.
std::string StreamPath();

// Data files fetched by DownlodFile, by the caller's relative path. Starts
// empty and is never cleared by these functions; callers may erase entries.
extern std::map<std::string, std::vector<std::uint8_t>, std::less<>> fileDataCache;

// Routine: GETs `fullPath` (any address WebRequest takes) and files the
// response body under `relativePath`. A failed request (connection error or
// error status) files nothing and logs its error. A key that is already
// present ends the routine with an error (std::invalid_argument, logged by
// the routine runner) and keeps the earlier entry.
Routine DownlodFile(std::string relativePath, std::string fullPath);

// A copy of the cached bytes of `filePath`, or absent.
std::optional<std::vector<std::uint8_t>> GetFileData(std::string_view filePath);

// Full paths (the folder's path + "/" + name) of the regular files directly
// in StreamPath() + `relativeFilePath`, sorted by name. With a `mask`, only
// names that match it: "*" stands for any run of characters, "?" for
// exactly one, anything else for itself (case counts); "*.*" means every
// file, as it does on the platforms the scripts come from. Throws when the
// folder cannot be listed.
std::vector<std::string> LoadAllFiles(std::string_view relativeFilePath,
                                      std::optional<std::string_view> mask = std::nullopt);

// The last element of a path, "/" and "\" both separating: the part after
// the last of them, or the whole text when there is none. "a/b/c.txt" ->
// "c.txt", "a\b\" -> "", "c.txt" -> "c.txt".
std::string FileOrFolderName(std::string_view path);

// --- HTTP ------------------------------------------------------------------

using FormFiller = std::function<void(WebRequest::Form& form)>;
using TextCallback = std::function<void(const std::string& text)>;

// The whole-transfer time-out of PostRequest.
inline constexpr int kPostRequestTimeoutSeconds = 10;

// Routine: an empty form is handed to `dataField` to fill (skipped when
// absent), then POSTed to `url` as application/x-www-form-urlencoded with
// kPostRequestTimeoutSeconds. A connection error (time-out included) or an
// error status (>= 400) calls `errorCall` with the request's error text
// and then logs that text at error level; anything else calls `returnCall`
// with the response body. Absent callbacks are skipped. Each is called at
// most once.
Routine PostRequest(std::string url, FormFiller dataField, TextCallback returnCall, TextCallback errorCall);

// --- Local ports -----------------------------------------------------------

// The local ports in use, as the operating system lists them (IPv4 and
// IPv6): TCP listeners, then UDP sockets, then the local ports of the other
// TCP sockets (connected, connecting or closing). A port may appear more
// than once. Tables the system does not have (no IPv6) are skipped.
std::vector<int> PortIsUsed();
bool PortIsAvailable(int port);
// The first port from 50000 to 59999 that PortIsAvailable, the tables read
// afresh for every candidate; -1 when none is.
int GetFirstAvailablePort();

// --- Device services -------------------------------------------------------

// Shows `toastMsg` as an Android toast of short duration, whatever `isLong`
// says, through AndroidBridge::Current() (on desktop the in-process host,
// which records the calls). Without a current activity nothing is shown
// and an error is logged.
void ShowToast(std::string_view toastMsg, bool isLong);

// Puts `line` on the engine's clipboard (Clipboard).
void CopyToClibord(std::string_view line);

// Calls `mobile` when it is given; `editor` is never called.
void SwitchPlatformFunction(const std::function<void()>& mobile, const std::function<void()>& editor);

// --- The non-generic halves of UtilsExtendServicesJson.h -------------------

namespace services_detail {
// The whole file StreamPath() + `filePath`, read as UTF-8 text (a leading
// byte-order mark dropped, ill-formed bytes as U+FFFD).
std::string ReadDataFile(std::string_view filePath);
// Replaces the file StreamPath() + `filePath` with `text` (see WriterDecoder).
void WriteDataFile(std::string_view filePath, std::string_view text);
}  // namespace services_detail

}  // namespace vexora::UtilsExtend
