#pragma once
// Shows the boot screen in the terminal: put on the object that carries
// HotUpdate, it reads the count and speed texts late in each frame (after
// the updater's routine, before a scene switch) and reports changes, and it
// answers the retry dialog when it opens by clicking "OK" or "Cancel".
// With a window open the player answers it with the mouse instead: the
// watch only reports which button was clicked.

#include <string>

#include "LaunchEvents.h"
#include "vexora/core/Behaviour.h"

namespace vexora::launchtool {

class ScreenWatch : public Behaviour {
 public:
  // Not owned; must outlive the component. *cancelled is set when the
  // dialog was answered "Cancel". Without `answers` the dialog is left to
  // the window's player.
  void Attach(Events* events, DialogAnswers* answers, bool* cancelled);
  void LateUpdate() override;

 private:
  void WatchButtons(Transform& dialog);

  Events* events_ = nullptr;
  DialogAnswers* answers_ = nullptr;
  bool* cancelled_ = nullptr;
  std::string count_;
  std::string speed_;
  bool watching_buttons_ = false;
};

}  // namespace vexora::launchtool
