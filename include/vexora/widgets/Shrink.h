#pragma once
// Pulses the image on its object between opaque and clear, each frame
// (Update): the alpha falls by perUpdateAlpha x 50 per second until it
// reaches 0, then rises until it reaches 1, and so on (the default: half
// the alpha per second, two seconds each way). At each end the alpha may
// overshoot by one step for a frame.

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/ui/Image.h"

namespace vexora {

class Shrink : public Behaviour {
 public:
  float perUpdateAlpha = 0.01f;
  bool revert = false;  // fading out

  Image* img() const { return img_.get(); }

  void Awake() override;
  void Update() override;

 private:
  Ref<Image> img_;
};

}  // namespace vexora
