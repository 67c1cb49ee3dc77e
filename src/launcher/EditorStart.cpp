#include "vexora/launcher/EditorStart.h"
