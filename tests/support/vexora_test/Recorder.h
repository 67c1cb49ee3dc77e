#pragma once
// Components that record their moments into a shared journal, so tests can
// assert on the exact order of calls across objects.

#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora::test {

// Records every moment as "<label>.<Moment>".
class Recorder : public Behaviour {
 public:
  Journal* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

// Adds a Recorder (or a subclass) to a new object. The object is made
// inactive first, so Awake and OnEnable are recorded too.
template <class T = Recorder>
T* MakeRecorder(Journal& journal, const std::string& label, Transform* parent = nullptr) {
  GameObject* go = parent ? GameObject::Create(label, parent) : GameObject::Create(label);
  go->SetActive(false);
  auto* r = go->AddComponent<T>();
  r->journal = &journal;
  r->label = label;
  go->SetActive(true);
  return r;
}

// A routine that notes "routine" in the journal every frame. Defined out
// of line: clang 14 miscompiles inline coroutines under the sanitizers.
Routine NoteEachFrame(Journal& journal);

}  // namespace vexora::test
