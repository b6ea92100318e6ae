// Base types of the simulation: the integer types, TRUE and FALSE, the colour
// indexes and the pattern symbols are the platform's values, defined once in
// its header-only platform/base/values.h; the rest are the core's.
#pragma once

#include "platform/base/values.h"
