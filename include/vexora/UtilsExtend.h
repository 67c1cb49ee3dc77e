#pragma once
// Every theme of UtilsExtend: the namespace is reopened by one header per
// theme in the module that owns it, so a caller that wants the whole
// utility class at once includes this. The JSON themes
// (codec/UtilsExtendJson.h, services/UtilsExtendServicesJson.h) pull in the
// full JSON library and are included by name where needed.

#include "vexora/codec/UtilsExtendData.h"
#include "vexora/services/UtilsExtendServices.h"
#include "vexora/utils/UtilsExtendEvents.h"
#include "vexora/utils/UtilsExtendFormat.h"
#include "vexora/utils/UtilsExtendGeometry.h"
#include "vexora/utils/UtilsExtendRandom.h"
#include "vexora/utils/UtilsExtendSceneTree.h"
#include "vexora/utils/UtilsExtendSequences.h"
#include "vexora/utils/UtilsExtendSkeleton.h"
#include "vexora/utils/UtilsExtendTime.h"
#include "vexora/utils/UtilsExtendUiTweens.h"
#include "vexora/widgets/UtilsExtendPress.h"
