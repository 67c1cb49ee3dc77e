#pragma once
// An interface graphic that draws nothing (its mesh stays empty, so it
// costs no overdraw) but still takes pointer hits as a raycast target: an
// invisible hit area over part of the interface.

#include "vexora/ui/Graphic.h"

namespace vexora {

class NoOverdrawImage : public Graphic {
 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
};

}  // namespace vexora
