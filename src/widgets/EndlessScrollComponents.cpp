/*
 * Registers EndlessScroll with the component registry under its name and lists, grouped by
 * headers, the members offered as editor fields.
 */
#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/widgets/EndlessScroll.h"
#include "widgets/detail/EndlessScrollRegistration.h"

namespace vexora::detail {

// Each field is registered under its member's own spelling, and the script bindings use the same
// names. A string changed on one side only would leave the editor and the scripts with different
// names for one member.
void DeclareEndlessScrollComponents() {
  using E = EndlessScroll;
  // The lookup goes by C++ type, so once the component is registered a further call returns here
  // and does not add the fields a second time.
  if (ComponentRegistry::Find(std::type_index(typeid(E)))) return;
  // The callbacks come from the scripts and the labels are made at set-up:
  // neither is an editor field.
  ComponentRegistry::Register<E>("EndlessScroll")
      .Header("Item settings")
      .Field("Template", &E::Template)
      .Field("Type", &E::Type)
      .Header("Padding")
      .Field("TopPadding", &E::TopPadding)
      .Field("BottomPadding", &E::BottomPadding)
      .Field("LeftPadding", &E::LeftPadding)
      .Field("RightPadding", &E::RightPadding)
      .Field("ItemSpacing", &E::ItemSpacing)
      .Header("Labels")
      .Field("LabelsFont", &E::LabelsFont)
      .Field("TopPullLabel", &E::TopPullLabel)
      .Field("TopReleaseLabel", &E::TopReleaseLabel)
      .Field("BottomPullLabel", &E::BottomPullLabel)
      .Field("BottomReleaseLabel", &E::BottomReleaseLabel)
      .Field("LeftPullLabel", &E::LeftPullLabel)
      .Field("LeftReleaseLabel", &E::LeftReleaseLabel)
      .Field("RightPullLabel", &E::RightPullLabel)
      .Field("RightReleaseLabel", &E::RightReleaseLabel)
      .Header("Directions")
      .Field("IsPullTop", &E::IsPullTop)
      .Field("IsPullBottom", &E::IsPullBottom)
      .Field("IsPullLeft", &E::IsPullLeft)
      .Field("IsPullRight", &E::IsPullRight)
      .Header("Offsets")
      .Field("PullValue", &E::PullValue)
      .Field("LabelOffset", &E::LabelOffset);
}

}  // namespace vexora::detail
