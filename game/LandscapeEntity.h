// The full-screen landscape of one of the five sunken sites: the background
// picture, a foreground picture in front of the swimming creatures, the current
// player's creatures and a few bubble sources. The landscape screens show it,
// and the hidden-object field hides its objects on it.
#pragma once

#include "framework/Entity.h"

namespace CORVFramework {

class CSpriteEntity;

// Sites of the map: 1 Neptune, 2 Ship, 3 Pergola, 4 Columns, 5 Castle.
enum { SITE_NEPTUNE = 1, SITE_SHIP, SITE_PERGOLA, SITE_COLUMNS, SITE_CASTLE, SITE_COUNT = SITE_CASTLE };

class CLandscapeEntity : public CEntity {
public:
    // The landscape of a site, built at once with its children. The creator makes
    // it a child of a screen or field and adds it; its background is drawn at the
    // screen centre whatever its position, while its children follow it.
    explicit CLandscapeEntity(unsigned site);
    ~CLandscapeEntity() override;
    void Render() override;

    // Background and foreground sprite names of a site; sites outside 1..5 are site 1.
    static const char* BackgroundName(unsigned site);
    static const char* ForegroundName(unsigned site);

    int m_nKind;                   // the site 1..5 as given (others draw as site 1)
    CSpriteEntity* m_pForeground;  // child
};

// Lets the hidden-object field, a layer below, build its landscapes through
// g_pfnCreateLandscape. Called once at start-up.
void InstallLandscapeMaker();

}  // namespace CORVFramework
