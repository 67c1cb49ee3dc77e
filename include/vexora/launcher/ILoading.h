#pragma once
// The interface of the loading queues: a list of resumable steps run
// strictly one after another, with a report after each.
//
// Usual order: make the queue, set the callbacks, add all items, then run
// the routine that Handle() returns (with StartCoroutine or nested in a
// routine of your own). Start() does not start anything by itself.
//
// Callbacks are optional; an absent one is skipped. Each callback is copied
// before it is called, so it may replace or clear the callbacks (or call
// Cancel()) while it runs. Main thread only, and one run at a time per queue.

#include <cstdint>
#include <functional>

#include "vexora/core/Routine.h"
#include "vexora/launcher/LoadingItem.h"

namespace vexora {

template <class TA, class TR>
class ILoading {
 public:
  // (value, result, progress), after each finished item.
  using UpdateCallback = std::function<void(const TA&, const TR&, const LoadingItem&)>;
  // Once, when every item of the run has finished.
  using CompleteCallback = std::function<void()>;
  // By Cancel(), with the number of items that had not started yet.
  using CancelCallback = std::function<void(std::int64_t)>;

  virtual ~ILoading() = default;

  virtual const UpdateCallback& OnUpdate() const = 0;
  virtual void SetOnUpdate(UpdateCallback callback) = 0;
  virtual const CompleteCallback& OnComplete() const = 0;
  virtual void SetOnComplete(CompleteCallback callback) = 0;
  virtual const CancelCallback& OnCancel() const = 0;
  virtual void SetOnCancel(CancelCallback callback) = 0;

  virtual void Start() = 0;
  // A new run routine over the queue; nothing happens until it is run.
  virtual Routine Handle() = 0;
  virtual void Cancel() = 0;

 protected:
  ILoading() = default;
  ILoading(const ILoading&) = default;
  ILoading(ILoading&&) noexcept = default;
  ILoading& operator=(const ILoading&) = default;
  ILoading& operator=(ILoading&&) noexcept = default;
};

}  // namespace vexora
