#pragma once
// The engine's clipboard: one text for the whole process, shared by every
// engine in it. This headless build keeps it in process (it starts empty and
// is not the desktop's system clipboard); a platform shell with a real
// clipboard is the place to connect one. Thread-safe.

#include <string>
#include <string_view>

namespace vexora {

class Clipboard {
 public:
  static std::string text();
  static void SetText(std::string_view text);
};

}  // namespace vexora
