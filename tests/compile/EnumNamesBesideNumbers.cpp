// Must not compile: names given in a side header to an enum its own header gives as a number. The
// sources that include only the enum's header would read it as a number, this one by its names.
// Refused with: ENGINE_ENUM\(Colour\) on an enum already marked ENGINE_ENUM_NUMBERS
#include "headers/ColourNames.h"
