// Variable Color: every cColorCycle frames the whole pattern is recoloured
// from the paint thread's generator.
#pragma once

// Counts one frame; called once at the start of every frame.
void CycleColors();
