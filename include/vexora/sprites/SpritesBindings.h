#pragma once
// The script bindings of the sprite-frame animations (module "sprites").
// Call once before a script host opens its modules. Setters return the
// component so that calls chain; sprite and text-asset lists are passed as
// trailing arguments (table.unpack(list)).
//
//   VorAnimation.Get(gameObject or component) -> the component or nil
//   anim:SetFrames(key, [clearClone,] sprite...)   anim:HaveKey(key) -> bool
//   anim:Play(key [, frameIndex])                  one frame, no event
//   anim:Play(speed, key [, force [, continuePlaying]])
//   anim:SetSprite(sprite)  anim:SetMode(0 | 1)  anim:Clear()
//   anim:SetPlacement(placementMap or textAsset...)  anim:SetScaleRate(r)
//   anim:ReadPlacement(textAsset...) -> placementMap (shared by every
//     animation it is set on; a text that does not parse raises an error)
//   placementMap:Get(spriteName) -> x, y or nil; placementMap.count
//   anim:OnFrame(fn(frame))  anim:OnComplete(fn, key)  anim:OnStepComplete(fn, key)
//   anim:SetHorizontalFlipPic(bool)
//   anim.mode, anim.curFrame, anim.playingKey (read-only)
// VorUIAnimation: the same, with PlayFrame(key, frameIndex) for the
// one-frame play and Play(speed, key [, force]), and no SetScaleRate.
//   SrcAnimator.Get(...)
//   clip:SetClips(speed, loop, sprite...)  clip:SetSpeed(fps)  clip:SetPath(path)
//   clip:Loop(bool)  clip:OnEvent(frame, fn [, endDel])  clip:OnComplete(fn [, endDel])
//   clip:OnHalf(fn [, endDel])  clip:setNativeSize([rate])  clip:setSprite(sprite)
//   clip.speedTime, clip.loop, clip.clipsCount and clip.curFrame (read-only)
//   SkeletonAnimaCollection.Get(...): walk, run, idle, atk, magic, archer,
//   hit, dead, fly, flyIdle (texts), skills (a list of texts)

namespace vexora {

void RegisterSpritesBindings();

}  // namespace vexora
