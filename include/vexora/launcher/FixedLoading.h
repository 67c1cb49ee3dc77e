#pragma once
// A loading queue that applies one handler to every item and delegates the
// rest to an inner CustomLoading: its OnUpdate, OnComplete and OnCancel are
// those of the inner queue, and its run is the inner queue's run.
//
// AddItem takes the handler that OnHandle() holds at that moment, so setting
// it later changes only items added later; an item added while no handler
// is set takes one frame. Lifetime, moves and exceptions as for CustomLoading.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "vexora/core/Routine.h"
#include "vexora/launcher/CustomLoading.h"
#include "vexora/launcher/ILoading.h"
#include "vexora/launcher/OnHandle.h"

namespace vexora {

template <class TA, class TR>
class FixedLoading : public ILoading<TA, TR> {
 public:
  using typename ILoading<TA, TR>::UpdateCallback;
  using typename ILoading<TA, TR>::CompleteCallback;
  using typename ILoading<TA, TR>::CancelCallback;

  FixedLoading() = default;
  FixedLoading(FixedLoading&&) noexcept = default;
  FixedLoading& operator=(FixedLoading&&) noexcept = default;
  FixedLoading(const FixedLoading&) = delete;
  FixedLoading& operator=(const FixedLoading&) = delete;

  const UpdateCallback& OnUpdate() const override { return mCustomLoading.OnUpdate(); }
  void SetOnUpdate(UpdateCallback callback) override { mCustomLoading.SetOnUpdate(std::move(callback)); }
  const CompleteCallback& OnComplete() const override { return mCustomLoading.OnComplete(); }
  void SetOnComplete(CompleteCallback callback) override { mCustomLoading.SetOnComplete(std::move(callback)); }
  const CancelCallback& OnCancel() const override { return mCustomLoading.OnCancel(); }
  void SetOnCancel(CancelCallback callback) override { mCustomLoading.SetOnCancel(std::move(callback)); }

  const vexora::OnHandle<TA, TR>& OnHandle() const { return onHandle_; }
  void SetOnHandle(vexora::OnHandle<TA, TR> handler) { onHandle_ = std::move(handler); }

  // `rate` is the item's counter; it may be absent.
  void AddItem(TA value, std::function<std::int64_t()> rate) {
    mCustomLoading.AddItem(std::move(value), onHandle_, std::move(rate));
  }

  // Items waiting to be taken (the one in progress not counted).
  std::size_t Count() const { return mCustomLoading.Count(); }

  void Start() override { mCustomLoading.Start(); }
  // The inner run itself: nesting it in a routine of its own would change
  // nothing, since a parent resumes in the frame its nested routine ends.
  Routine Handle() override { return mCustomLoading.Handle(); }
  void Cancel() override { mCustomLoading.Cancel(); }

 private:
  vexora::OnHandle<TA, TR> onHandle_;
  CustomLoading<TA, TR> mCustomLoading;
};

}  // namespace vexora
