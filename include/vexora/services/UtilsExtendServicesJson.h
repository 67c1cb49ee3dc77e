#pragma once
// UtilsExtend, services theme, the generic members: cached data files and
// files of the data folder read as JSON, and objects written there. They
// pull in the JSON library (UtilsExtendJson.h); include this only where
// they are called. Main thread only; the path rules of
// UtilsExtendServices.h apply.

#include <string>
#include <string_view>
#include <type_traits>

#include "vexora/codec/Utf8.h"
#include "vexora/codec/UtilsExtendJson.h"
#include "vexora/services/UtilsExtendServices.h"

namespace vexora::UtilsExtend {

// The cached bytes of `filePath` read as UTF-8 text: the text itself for
// T = std::string, otherwise DecodeJson<T> of it (which logs a JSON error).
// T{} without logging when nothing is cached under `filePath`.
template <class T>
T GetFileData(std::string_view filePath) {
  auto it = fileDataCache.find(filePath);
  if (it == fileDataCache.end()) return T{};
  std::string text = Utf8::Decode(it->second);
  if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else {
    return DecodeJson<T>(text);
  }
}

// DecodeJson<T> of the whole file StreamPath() + `filePath`. A file that
// cannot be read throws; a JSON error is logged and gives T{}.
template <class T>
T FileDecoder(std::string_view filePath) {
  return DecodeJson<T>(services_detail::ReadDataFile(filePath));
}

// Writes EncodeObject(obj) as the whole new content of the file
// StreamPath() + `filePath` (created when missing, its folder must exist),
// then logs `filePath` + "写入成功!!" at info level. The content is
// written to a temporary file beside it and renamed over the old one, so a
// reader sees the old file or the new one, never a mix, and a shorter text
// leaves nothing of a longer old one behind. Throws on failure, leaving the
// old file as it was.
template <class T>
void WriterDecoder(std::string_view filePath, const T& obj) {
  services_detail::WriteDataFile(filePath, EncodeObject(obj));
}

}  // namespace vexora::UtilsExtend
