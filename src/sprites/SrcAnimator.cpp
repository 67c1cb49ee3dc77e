/*
 * Plays one sprite sequence at a time on a UI Image or a SpriteRenderer and runs callbacks tied to
 * frame numbers. The set-up picks the target from the kind of transform and loads `path`; from
 * Start on, the animator sits in a shared step table while it is enabled. StepFrame shows the
 * current frame, fires its callback and then moves the index on. ApplyClips replaces the sequence
 * and drops the callbacks, so callbacks have to be registered after the clips are set.
 */
#include "vexora/sprites/SrcAnimator.h"

#include "sprites/detail/FramePlayback.h"
#include "sprites/detail/StepTable.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Resources.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"

namespace vexora {

namespace {
constexpr const char* kNoFrames = "frame img length is 0,so this event is happened now";

template <class T>
T* GetOrAdd(GameObject& go) {
  if (T* t = go.GetComponent<T>()) return t;
  return go.AddComponent<T>();
}

// After every LateUpdate, before the render pass (order 0) draws the frames.
detail::StepTable<SrcAnimator>& Clips() {
  static detail::StepTable<SrcAnimator> table(EnginePhase::AfterLateUpdate, -100, "clip animator", "SrcAnimator.LateUpdate");
  return table;
}
}  // namespace

SrcAnimator::~SrcAnimator() { Clips().Leave(*this); }

void SrcAnimator::Awake() { InitState(); }

// The first join happens here: OnEnable does nothing until started_ is set, and from then on it
// handles each re-enable.
void SrcAnimator::Start() {
  started_ = true;
  if (isActiveAndEnabled()) Clips().Join(*this);
}

void SrcAnimator::OnEnable() {
  if (started_) Clips().Join(*this);
}

void SrcAnimator::OnDisable() { Clips().Leave(*this); }

float SrcAnimator::Now() { return Time::timeSinceLevelLoad(); }

// Follows the pointers one hop per stage: the animator's own fields, then the anchors of its
// references, then the image or renderer. Each stage reads what the one before asked the cache
// for, so the order of stages matters. These are hints and change no state.
void SrcAnimator::Prefetch(const SrcAnimator& a, int stage) {
  if (stage == 0) {
    __builtin_prefetch(&a.speedTime);  // the step's line
  } else if (stage == 1) {
    __builtin_prefetch(a.image_.anchor());
    __builtin_prefetch(a.render_.anchor());
  } else if (const Image* img = a.image_.get()) {
    __builtin_prefetch(img);
  } else if (const SpriteRenderer* r = a.render_.get()) {
    __builtin_prefetch(r);
  }
}

Image* SrcAnimator::image() const { return image_.get(); }
SpriteRenderer* SrcAnimator::render() const { return render_.get(); }

// ApplyClips calls this as well, so clips set before Awake find their image or renderer ready. In
// that case the sprites from `path` load first and the caller's clips then replace them.
void SrcAnimator::InitState() {
  if (inited_) return;
  inited_ = true;  // before loading: SetClips runs the set-up too
  GameObject& go = *gameObject();
  if (dynamic_cast<RectTransform*>(go.transform())) {
    image_ = GetOrAdd<Image>(go);
    visible_ = true;
  } else {
    render_ = GetOrAdd<SpriteRenderer>(go);
  }
  if (!path.empty()) {
    std::vector<Sprite*> sprites = Resources::LoadAll<Sprite>(path);
    // Passing twice the frame count as speed makes the whole clip last half a second: 8 sprites
    // give speed 16, a speedTime of 1/16 s, and 8 frames of 1/16 s.
    if (!sprites.empty()) SetClips(sprites, 2 * static_cast<int>(sprites.size()), true);
  }
}

const FrameSequence& SrcAnimator::clips() const {
  static const FrameSequence none;
  return clips_ ? *clips_ : none;
}

SrcAnimator* SrcAnimator::ApplyClips(bool any, const std::vector<Sprite*>& copy, int speed, bool looping) {
  InitState();
  clipsCount_ = 0;
  // StepFrame compares this counter before and after a callback to learn whether the callback
  // replaced the clips.
  ++clipsGeneration_;
  if (!any) {
    clips_.reset();
    // frames_ points into the sequence that clips_ holds, so the two change together. With
    // clipsCount_ at 0, StepFrame returns before it reads frames_.
    frames_ = nullptr;
    ClearEvents();
    return this;
  }
  clips_ = detail::FramePlayback::Shared(copy);
  frames_ = clips_->data();
  clipsCount_ = static_cast<int>(clips_->size());
  if (clipsCount_ == 0)
    Logger::Error("clips length is 0");
  else
    setSprite((*clips_)[0].sprite.get());
  // Speed 0 means the clip takes one second: 12 frames give a speedTime of 1/12 s.
  if (speed == 0) speed = clipsCount_;
  speedTime = 1.0f / static_cast<float>(speed);
  loop = looping;
  ClearEvents();
  // Frame 0 is already on screen, but the next due step shows it again so that a callback on frame
  // 0 fires too.
  curFrame_ = 0;
  return this;
}

// Keeps seconds per frame, so 20 frames per second is stored as 0.05. ApplyClips overwrites the
// value, so call this after setting clips.
SrcAnimator* SrcAnimator::SetSpeed(float framesPerSecond) {
  speedTime = 1.0f / framesPerSecond;
  return this;
}

// Only stores the path. InitState reads it once, so a change after the set-up loads nothing.
SrcAnimator* SrcAnimator::SetPath(std::string p) {
  path = std::move(p);
  return this;
}

SrcAnimator* SrcAnimator::Loop(bool looping) {
  loop = looping;
  return this;
}

// Returns the pool's size when the frame has no record; callers compare against that.
std::size_t SrcAnimator::FindEvent(int frame) const {
  for (std::size_t i = 0; i < keyFramePool_.size(); ++i)
    if (keyFramePool_[i].first == frame) return i;
  return keyFramePool_.size();
}

bool SrcAnimator::HasEvent(int frame) const { return FindEvent(frame) != keyFramePool_.size(); }

void SrcAnimator::ClearEvents() {
  keyFramePool_.clear();
  hasEvents_ = false;
  // Tells a Fire in progress that the pool was emptied, so it does not put its record back.
  ++generation_;
}

// Without enough frames to wait for, the callback runs at once instead of being stored.
void SrcAnimator::WarnNoFrames(const std::function<void()>& a) {
  Logger::Warning(kNoFrames);
  if (a) a();
}

// The record leaves the pool while it runs: a callback that registers for
// its own frame, or sets new clips, then sees a consistent pool and is not
// re-entered. A kept record goes back only if nothing replaced the pool or
// took its frame meanwhile.
bool SrcAnimator::Fire(int frame) {
  const std::size_t i = FindEvent(frame);
  // A frame without a record is a success; false is kept for an animator that is gone.
  if (i == keyFramePool_.size()) return true;
  EventFrame e = std::move(keyFramePool_[i].second);
  keyFramePool_.erase(keyFramePool_.begin() + static_cast<std::ptrdiff_t>(i));
  hasEvents_ = !keyFramePool_.empty();
  const unsigned generation = generation_;
  const Ref<SrcAnimator> alive(this);
  const bool remove = e.Invoke();
  if (!alive) return false;  // the callback destroyed this animator
  if (!remove && generation == generation_ && !HasEvent(frame)) keyFramePool_.emplace_back(frame, std::move(e));
  hasEvents_ = !keyFramePool_.empty();
  return true;
}

// A frame holds at most one record. Registering a second one runs the earlier callback right away
// and drops it, even if it was meant to be kept. The result is null if that callback destroyed the
// animator.
SrcAnimator* SrcAnimator::OnEvent(int frameCnt, std::function<void()> a, bool endDel) {
  if (clipsCount_ == 0) {
    WarnNoFrames(a);
    return this;
  }
  const std::size_t i = FindEvent(frameCnt);
  if (i != keyFramePool_.size()) {
    EventFrame earlier = std::move(keyFramePool_[i].second);
    keyFramePool_.erase(keyFramePool_.begin() + static_cast<std::ptrdiff_t>(i));
    hasEvents_ = !keyFramePool_.empty();
    const Ref<SrcAnimator> alive(this);
    earlier.Invoke();
    if (!alive) return nullptr;  // the earlier callback destroyed this animator
  }
  if (clipsCount_ == 0) return this;  // the earlier callback cleared the clip
  keyFramePool_.emplace_back(frameCnt, EventFrame::Get(std::move(a), endDel));
  hasEvents_ = true;
  return this;
}

SrcAnimator* SrcAnimator::OnComplete(std::function<void()> a, bool endDel) {
  if (clipsCount_ == 0) {
    WarnNoFrames(a);
    return this;
  }
  return OnEvent(clipsCount_ - 1, std::move(a), endDel);
}

// The division rounds down: 5 frames give frame 2. Two frames would give frame 1, which OnComplete
// uses, so clips that short run the callback at once.
SrcAnimator* SrcAnimator::OnHalf(std::function<void()> a, bool endDel) {
  if (clipsCount_ <= 2) {
    WarnNoFrames(a);
    return this;
  }
  return OnEvent(clipsCount_ / 2, std::move(a), endDel);
}

SrcAnimator* SrcAnimator::setNativeSize(int rate) {
  const float r = static_cast<float>(rate);
  return setNativeSize(Vector3(r, r, r));
}

SrcAnimator* SrcAnimator::setNativeSize(const Vector3& size) {
  if (Image* img = image_.get()) img->SetNativeSize();
  transform()->SetLocalScale(size);
  return this;
}

void SrcAnimator::setSprite(Sprite* sp) {
  if (Image* img = image_.get()) img->SetSprite(sp);
  if (SpriteRenderer* r = render_.get()) r->SetSprite(sp);
}

void SrcAnimator::StepFrame(float now) {
  // A clip that is not visible still steps while it has callbacks, so they fire on time.
  if ((!visible_ && !hasEvents_) || clipsCount_ == 0) return;
  // Scene time starts over when a scene loads; a clip kept across the load
  // would otherwise stand still for as long as the old scene ran.
  if (now < lastTime_) lastTime_ = 0;
  // A late step advances one frame and does not catch up: with speedTime 0.1 and a gap of 0.35 s,
  // the index moves by one and timing restarts from now.
  if (now - lastTime_ < speedTime) return;
  lastTime_ = now;
  const int frame = curFrame_;
  setSprite(frames_[frame].sprite.get());
  const unsigned clips = clipsGeneration_;
  // On false the animator no longer exists, so no member may be touched after this.
  if (hasEvents_ && !Fire(frame)) return;
  // A callback that set new clips restarted the clip: leave it at frame 0.
  if (clips != clipsGeneration_) return;
  // Without loop the index stays on the last frame, and each later due step shows that frame again
  // and fires a callback still registered for it.
  if (curFrame_ < clipsCount_ - 1)
    ++curFrame_;
  else if (loop)
    curFrame_ = 0;
}

void SrcAnimator::OnDestroy() {
  Clips().Leave(*this);
  ClearEvents();
}

}  // namespace vexora
