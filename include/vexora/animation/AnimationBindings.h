#pragma once
// The script bindings of the animation module (module "animation"): skeleton
// playback on SkeletonAnimation and SkeletonGraphic, and clips on Animation.
// Call once before a script host opens its modules.
//
//   SkeletonAnimation.Get(gameObject or component) -> the typed component
//   (also SkeletonGraphic.Get, Animation.Get), or nil
//   skel:SetAnimation(track, name, loop[, onComplete]) -> true, or false for
//     an unknown name (logged once); onComplete(track, name) runs after
//     every loop of this entry
//   skel:AddAnimation(track, name, loop, delay[, onComplete]) -> as above
//   skel:ClearTrack(track); skel:GetCurrent(track) -> name or nil
//   skel:OnStart(fn), :OnEnd(fn), :OnComplete(fn): fn(track, name) for every
//     entry of the skeleton (nil removes)
//   skel:OnEvent(fn): fn(track, name, event, int, float, string)
//   skel.timeScale, skel.alpha (the skeleton colour's alpha)
//   anim:Play([name]) -> bool, anim:Stop(), anim.isPlaying (read-only)

namespace vexora {

void RegisterAnimationBindings();

}  // namespace vexora
