#pragma once
// The script bindings of the tween module (module "tween"). Call once
// before a script host opens its modules.
//
//   TweenManager.LocalMove(transform, x, y, z, duration) -> tween
//   TweenManager.LocalMoveX/LocalMoveY/LocalMoveZ(transform, v, duration)
//   TweenManager.Scale(transform, s, duration)              (uniform)
//   TweenManager.LocalRotate(transform, x, y, z, duration)  (degrees)
//   TweenManager.PunchScale(transform, x, y, z, duration [, vibrato 10, elasticity 1])
//   TweenManager.Fade(graphic, alpha, duration)     (an image or a text label)
//   TweenManager.FillAmount(image, v, duration), TweenManager.Size(scrollbar, v, duration)
//   TweenManager.Kill(object [, complete]), .Pause(object), .Play(object)
//     -> the number of tweens reached; TweenManager.KillAll()
//   TweenManager.activeCount                                 (read-only)
//   tween:SetEase("InOutSine"), tween:SetLoops(n [, "Yoyo"]), tween:SetDelay(s),
//   tween:SetUnscaled(b), tween:SetTarget(object)  (each returns the tween)
//   tween:OnUpdate(f), :OnStepComplete(f), :OnComplete(f), :OnKill(f)
//   tween:Kill([complete]), :Complete(), :Pause(), :Play(),
//   tween:IsActive(), :IsPlaying()
// An unknown ease or loop type name is a script error.

namespace vexora {

void RegisterTweenBindings();

}  // namespace vexora
