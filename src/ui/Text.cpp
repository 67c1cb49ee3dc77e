#include "vexora/ui/Text.h"
