/*
 * Registers InfinityScrollView with the ComponentRegistry, tying each stored field name to a
 * member of the component.
 */
#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/widgets/InfinityScrollView.h"
#include "widgets/detail/InfinityScrollViewRegistration.h"

namespace vexora::detail {

// The editor's fields; the views, the window and the set-up flags are
// made at run time.
void RegisterInfinityScrollViewComponent() {
  using V = InfinityScrollView;
  // The registry is searched by C++ type first, so a second call returns here and does not
  // register the component twice.
  if (ComponentRegistry::Find(std::type_index(typeid(V)))) return;
  // The strings are the names the fields go by outside the code, so renaming a member must leave
  // its string alone. They can differ: template is a C++ keyword, hence the member template_.
  ComponentRegistry::Register<V>("InfinityScrollView")
      .Field("template", &V::template_)
      .Field("scrollRect", &V::scrollRect)
      .Field("content", &V::content)
      .Field("type", &V::type)
      .Field("verticalType", &V::verticalType)
      .Field("horizontalType", &V::horizontalType)
      .Field("locationType", &V::locationType)
      .Field("overrideX", &V::overrideX)
      .Field("overrideY", &V::overrideY)
      .Field("extraContentLength", &V::extraContentLength)
      .Field("itemGap", &V::itemGap)
      .Field("itemSize_", &V::itemSize_)
      .Field("itemGenerate", &V::itemGenerate)
      .Field("totalNumberItem", &V::totalNumberItem)
      .Field("list_skip_Index", &V::list_skip_Index)
      .Field("list_skip_Object", &V::list_skip_Object);
}

}  // namespace vexora::detail
