#include "core/colorcycle.h"

#include "core/arith.h"
#include "core/bodies.h"
#include "core/pattern.h"
#include "core/settings.h"

void CycleColors() {
    if (!SETTINGS.fVariableColor) {
        return;
    }
    cColorFrames = AddShort(cColorFrames, 1);
    // A cycle of 0 or less (only a stored block brings one) recolours every frame.
    if (cColorFrames >= SETTINGS.cColorCycle) {
        cColorFrames = 0;
        AssignColors();
    }
}
