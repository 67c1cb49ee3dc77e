#pragma once
// Shared pieces of the loading queue tests: an engine with a host component
// to run routines on, handlers that take a given number of frames, and
// listeners that write every callback into the journal, marked with the
// frame in which it happened.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Routine.h"
#include "vexora/core/Time.h"
#include "vexora/launcher/ILoading.h"
#include "vexora/launcher/LoadingItem.h"
#include "vexora/launcher/OnHandle.h"
#include "vexora_test/EngineFixture.h"

namespace vexora::test {
// Internal to each test file: the fixture's coroutines must not be inline
// functions shared between files (with -fsanitize=function, clang 14
// fails on inline coroutines: "Cannot represent a difference across sections").
namespace {

class LoadingHost : public Behaviour {};

using Handler = OnHandle<std::string, std::string>;
using Counter = std::function<std::int64_t()>;

inline Counter Weight(std::int64_t w) {
  return [w] { return w; };
}

class LoadingFixture : public EngineFixture {
 public:
  LoadingHost* host = GameObject::Create("host")->AddComponent<LoadingHost>();

  std::string At(const std::string& what) const { return what + "@" + std::to_string(Time::frameCount()); }

  // A handler that notes its start, waits `frames` frames, reports
  // value + "!" and notes its end.
  Handler Takes(int frames, std::string tag = "") {
    return [this, frames, tag](std::string value, std::function<void(std::string)> done) {
      return Work(*this, tag + value, std::move(done), frames);
    };
  }

  // A handler whose routine throws after `frames` frames.
  Handler Throws(int frames) {
    return [this, frames](std::string value, std::function<void(std::string)>) {
      return Fail(*this, std::move(value), frames);
    };
  }

  // Notes every callback: "update <value> <result> <Index>/<Length> rate=<Rate> total=<TotalRate>".
  void Listen(ILoading<std::string, std::string>& q) {
    q.SetOnUpdate([this](const std::string& v, const std::string& r, const LoadingItem& p) {
      Note("update " + v + " " + r + " " + std::to_string(p.Index) + "/" + std::to_string(p.Length) +
           " rate=" + std::to_string(p.Rate) + " total=" + std::to_string(p.TotalRate));
    });
    q.SetOnComplete([this] { Note("complete"); });
    q.SetOnCancel([this](std::int64_t n) { Note("cancel " + std::to_string(n)); });
  }

  // Runs `run` on the host and notes when it has ended.
  void Run(Routine run) { host->StartCoroutine(RunAndNote(*this, std::move(run))); }

  // Whether notes carry the frame ("what@frame").
  bool marks = true;
  void Note(const std::string& what) { j.push_back(marks ? At(what) : what); }

 private:
  static Routine Work(LoadingFixture& t, std::string value, std::function<void(std::string)> done, int frames) {
    t.Note("start " + value);
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    done(value + "!");
    t.Note("end " + value);
  }
  static Routine Fail(LoadingFixture& t, std::string value, int frames) {
    t.Note("start " + value);
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("boom in " + value);
  }
  static Routine RunAndNote(LoadingFixture& t, Routine run) {
    co_await std::move(run);
    t.Note("run ended");
  }
};

}  // namespace
}  // namespace vexora::test
