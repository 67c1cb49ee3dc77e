#pragma once
// A loading queue whose items each carry their own handler and counter.
//
// The run routine (Handle()):
//   1. notes the number of queued items (Length) and the sum of their
//      counters (TotalRate, each counter called once, in queue order);
//   2. takes the items one at a time, first in first out: runs the item's
//      handler routine as a nested routine and waits for its end, or waits
//      one frame when the item has no handler;
//   3. after each item sets Rate to its counter and calls OnUpdate with the
//      value, the result and the run's LoadingItem, then raises Index by one;
//      the next item starts in the same frame;
//   4. when the queue is empty, calls OnComplete if Index equals Length, and
//      ends. Index differs from Length only after Cancel() or when items were
//      added during the run (those are run too, but counted in neither Length
//      nor TotalRate).
//
// Cancel() clears OnComplete and OnUpdate, calls OnCancel with the number of
// items still waiting (the one in progress not counted), empties the queue
// and clears OnCancel. The item in progress runs to its end, unreported, and
// the run then ends without OnComplete.
//
// Lifetime: the run routine shares the queue's state, so it stays valid if
// the queue object is destroyed or moved while it runs. A moved-from queue
// may only be destroyed or assigned to.
//
// Exceptions from handlers, counters and callbacks are not caught here: they
// end the run (the item is not reported and OnComplete is not called) and
// reach the routine that runs it; the engine logs one that reaches the top.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "vexora/core/Routine.h"
#include "vexora/launcher/ILoading.h"
#include "vexora/launcher/LoadingItem.h"
#include "vexora/launcher/OnHandle.h"
#include "vexora/launcher/QueueItem.h"

namespace vexora {

namespace detail {

// What a run needs of its queue, without the queue's types: the run routine
// is compiled once, in the library, for every CustomLoading.
class LoadingRun {
 public:
  virtual ~LoadingRun() = default;
  virtual std::size_t Waiting() const = 0;
  // The counter of the waiting item at `index`; 0 when it has none.
  virtual std::int64_t WaitingCounter(std::size_t index) = 0;
  // Takes the first waiting item as the current one and starts its handler:
  // its routine, or nothing when the item has no handler.
  virtual std::optional<Routine> TakeFirst() = 0;
  virtual std::int64_t CurrentCounter() = 0;
  // Calls OnUpdate, if set, with the current item and its result; then
  // lets the current item go.
  virtual void ReportCurrent(const LoadingItem& progress) = 0;
  // Calls OnComplete, if set.
  virtual void Complete() = 0;

 protected:
  LoadingRun() = default;
  LoadingRun(const LoadingRun&) = default;
  LoadingRun& operator=(const LoadingRun&) = default;
};

Routine RunLoading(std::shared_ptr<LoadingRun> run);

}  // namespace detail

template <class TA, class TR>
class CustomLoading : public ILoading<TA, TR> {
 public:
  using QueueItem = vexora::QueueItem<TA, TR>;
  using typename ILoading<TA, TR>::UpdateCallback;
  using typename ILoading<TA, TR>::CompleteCallback;
  using typename ILoading<TA, TR>::CancelCallback;

  CustomLoading() : state_(std::make_shared<State>()) {}
  CustomLoading(CustomLoading&&) noexcept = default;
  CustomLoading& operator=(CustomLoading&&) noexcept = default;
  CustomLoading(const CustomLoading&) = delete;
  CustomLoading& operator=(const CustomLoading&) = delete;

  const UpdateCallback& OnUpdate() const override { return state_->onUpdate; }
  void SetOnUpdate(UpdateCallback callback) override { state_->onUpdate = std::move(callback); }
  const CompleteCallback& OnComplete() const override { return state_->onComplete; }
  void SetOnComplete(CompleteCallback callback) override { state_->onComplete = std::move(callback); }
  const CancelCallback& OnCancel() const override { return state_->onCancel; }
  void SetOnCancel(CancelCallback callback) override { state_->onCancel = std::move(callback); }

  // `routine` and `counter` may be absent.
  void AddItem(TA value, vexora::OnHandle<TA, TR> routine, std::function<std::int64_t()> counter) {
    state_->mQueue.push_back(QueueItem{std::move(value), std::move(routine), std::move(counter)});
  }

  // Items waiting to be taken (the one in progress not counted).
  std::size_t Count() const { return state_->mQueue.size(); }

  // Does nothing: a run begins when the routine from Handle() is run.
  void Start() override {}

  Routine Handle() override { return detail::RunLoading(state_); }

  void Cancel() override {
    State& s = *state_;
    s.onComplete = nullptr;
    s.onUpdate = nullptr;
    if (CancelCallback onCancel = s.onCancel) onCancel(static_cast<std::int64_t>(s.mQueue.size()));
    s.mQueue.clear();
    s.onCancel = nullptr;
  }

 private:
  struct State final : detail::LoadingRun {
    UpdateCallback onUpdate;
    CompleteCallback onComplete;
    CancelCallback onCancel;
    std::deque<QueueItem> mQueue;
    std::optional<QueueItem> current;
    // One result slot per item, shared with that item's result callback: a
    // handler that calls it late can neither write into a finished run nor
    // into the next item's result.
    std::shared_ptr<TR> result;

    std::size_t Waiting() const override { return mQueue.size(); }
    std::int64_t WaitingCounter(std::size_t index) override {
      const auto& counter = mQueue[index].Counter;
      return counter ? counter() : 0;
    }
    std::optional<Routine> TakeFirst() override {
      current.emplace(std::move(mQueue.front()));
      mQueue.pop_front();
      result = std::make_shared<TR>();
      if (!current->OnHandle) return std::nullopt;
      std::function<void(TR)> report = [slot = result](TR value) { *slot = std::move(value); };
      return current->OnHandle(current->value, std::move(report));
    }
    std::int64_t CurrentCounter() override { return current->Counter ? current->Counter() : 0; }
    void ReportCurrent(const LoadingItem& progress) override {
      if (UpdateCallback update = onUpdate) update(current->value, *result, progress);
      current.reset();
      result.reset();
    }
    void Complete() override {
      if (CompleteCallback complete = onComplete) complete();
    }
  };

  std::shared_ptr<State> state_;
};

}  // namespace vexora
