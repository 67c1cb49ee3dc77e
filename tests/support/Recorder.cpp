/*
 * An endless coroutine that adds one journal entry per frame, the first after its first wait.
 */
#include "vexora_test/Recorder.h"

namespace vexora::test {

Routine NoteEachFrame(Journal& journal) {
  for (;;) {
    co_await NextFrame{};
    journal.push_back("routine");
  }
}

}  // namespace vexora::test
