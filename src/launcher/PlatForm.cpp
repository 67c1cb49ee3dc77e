#include "vexora/launcher/PlatForm.h"
