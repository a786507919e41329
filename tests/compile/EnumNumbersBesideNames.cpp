// Must not compile: a side header saying that an enum with names in its own header is a plain number.
// Refused with: ENGINE_ENUM_NUMBERS\(Shade\) on an enum already marked ENGINE_ENUM
#include "headers/ShadeNumbers.h"
