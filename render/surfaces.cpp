/*
 * Defines the handles of both surfaces and their lock; a zero semaphore is unowned.
 */
#include "render/surfaces.h"

HPS hpsClient = 0;
HPS hpsMem = 0;
ULONG semDraw = 0;
