// The artefact pictures, for modules that show them elsewhere (the map's small
// pictures of the finished stops).
#pragma once

#include "Draw.h"

// Number of artefacts (one per level, in level order).
int ArtefactCount();
// Paints artefact n (1-based) on its plaque into a 180 x 180 surface; false for
// a number outside 1..ArtefactCount().
bool PaintArtefact(int n, draw::Surface& pic);
