/*
 * Watches the boot screen from inside the scene: after each frame's updates it compares the
 * progress and speed texts with the last ones seen and reports changes to Events. When the retry
 * dialog is open, it either answers by clicking a button itself or, without a DialogAnswers,
 * listens for the player's clicks. Attach must come first; until then LateUpdate does nothing.
 */
#include "ScreenWatch.h"

#include <charconv>

#include "vexora/core/Application.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Text.h"

namespace vexora::launchtool {

namespace {

template <class T>
T* PartAt(const Transform& root, std::string_view path) {
  // Null when either the object or the component is missing, so callers need one test.
  Transform* t = root.Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// "3/12" -> 3 and 12; false for any other text.
bool ParseCount(const std::string& text, int& done, int& length) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  const char* b = text.data();
  auto first = std::from_chars(b, b + slash, done);
  auto second = std::from_chars(b + slash + 1, b + text.size(), length);
  // Both numbers must fill their side of the slash, so "3/12 MB" and "/12" fail. The outputs may
  // have been changed even then.
  return first.ec == std::errc() && first.ptr == b + slash && second.ec == std::errc() &&
         second.ptr == b + text.size();
}

}  // namespace

void ScreenWatch::Attach(Events* events, DialogAnswers* answers, bool* cancelled) {
  // The pointers are borrowed and must stay valid while this component runs. Null answers leave
  // the dialog to the player; cancelled may be null.
  events_ = events;
  answers_ = answers;
  cancelled_ = cancelled;
}

void ScreenWatch::LateUpdate() {
  if (!events_) return;
  const Transform& root = *transform();
  if (Text* count = PartAt<Text>(root, "pgsDownloader/txtProgress"); count && count->text() != count_) {
    // Stored before parsing, so a text that is no count is looked at once, not every frame.
    count_ = count->text();
    int done = 0;
    int length = 0;
    // "3/12" becomes index 2 of 12, since Events counts items from 0.
    if (ParseCount(count_, done, length)) events_->Progress(done - 1, length, count_);
  }
  if (Text* speed = PartAt<Text>(root, "pgsDownloader/txtSpeed");
      speed && speed->gameObject()->activeSelf() && speed->text() != speed_) {
    speed_ = speed->text();
    events_->Speed(speed_);
  }
  Transform* dialog = root.Find("Dialog");
  if (dialog && dialog->gameObject()->activeSelf() && !answers_) {
    WatchButtons(*dialog);
  } else if (dialog && dialog->gameObject()->activeSelf()) {
    // This may wait for terminal input, which holds up the frame until it is answered.
    const bool ok = answers_->Ask(events_->lastError());
    events_->Dialog(ok);
    Button* button = PartAt<Button>(*dialog, ok ? "btnOk" : "btnCancel");
    // Set before the click, so it already holds while the button's handlers run.
    if (!ok && cancelled_) *cancelled_ = true;
    // Without the button the dialog cannot be answered: give up as "Cancel" does.
    if (!button || !button->Click()) {
      if (cancelled_) *cancelled_ = true;
      // Hidden so that a further LateUpdate does not ask again.
      dialog->gameObject()->SetActive(false);
      events_->Failure("the dialog has no usable button");
      Application::Quit();
    }
  }
}

// Listens from the first opening on: HotUpdate drops the code handlers of
// "OK" when it starts, and has started by then.
void ScreenWatch::WatchButtons(Transform& dialog) {
  if (watching_buttons_) return;
  // LateUpdate comes here every frame the dialog is open; without the flag each frame would add
  // listeners and one click would be reported many times.
  watching_buttons_ = true;
  if (Button* ok = PartAt<Button>(dialog, "btnOk")) ok->onClick().AddListener([this] { events_->Dialog(true); });
  if (Button* cancel = PartAt<Button>(dialog, "btnCancel"))
    cancel->onClick().AddListener([this] {
      events_->Dialog(false);
      if (cancelled_) *cancelled_ = true;
    });
}

}  // namespace vexora::launchtool
