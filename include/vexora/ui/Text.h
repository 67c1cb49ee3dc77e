#pragma once
// An interface text label: the UTF-8 text it shows.

#include <string>

#include "vexora/core/Behaviour.h"

namespace vexora {

class Text : public Behaviour {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace vexora
