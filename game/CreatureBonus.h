// A creature found on a field: it is announced in the new-creature window and
// joins the swimmers of the play background at once. The play screen and the
// application object install this when they start.
#pragma once

namespace CORVFramework {

// Points the collectibles' creature hook at OnCreatureFound.
void InstallCreatureBonus();

// Opens the new-creature window at layer 50 from the screen point (x, y) and
// adds a creature of the kind to the running play background, when there is one.
void OnCreatureFound(int kind, float x, float y);

}  // namespace CORVFramework
