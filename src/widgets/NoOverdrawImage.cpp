#include "vexora/widgets/NoOverdrawImage.h"

namespace vexora {

void NoOverdrawImage::OnPopulateMesh(UiMesh& /*mesh*/) const {}

}  // namespace vexora
