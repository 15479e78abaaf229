// The bar of eight magic buttons under a match-3 board. Magic i is open once
// puzzle i+1 is solved; its charge lives in the running progress (puzzle slot
// i), not in the button, so it lasts beyond the level and is saved with the
// player. Tiles of the unit tied to a magic fly into its button when they are
// matched or struck and add one each; a full button glows, a press arms it,
// and a second press (or a press on any other button) gives the charge back.
//
// The board's bar members (BuildMagicBar, ReopenMagicBar, GetFlyTarget,
// OnItemCollected, OnMagicChosen, IsFieldPlaying) live in MagicBar.cpp; what
// the magics do is in MagicEffects.cpp, their flames and projectiles in
// MagicProjectiles.h.
//
// For the board (Match3Field.cpp / Match3Record.cpp):
//  - CMatch3Field::CreateRecord must call RefundArmedMagics(this) first: the
//    play screen stores the field at every level end and when the player
//    leaves, before it saves or reloads progress, and an armed magic has its
//    charge at 0 in the progress until it is given back.
//  - Close fades the bar out: FadeOutMagicButtons(m_MagicButtons).
//  - IsAnimating is also true while MagicBarFadingIn(m_MagicButtons).
//  - The opened-magic hint waits for MagicBarShown(m_MagicButtons).
#pragma once

#include <string>
#include <vector>
#include "framework/GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CAnimationEffector;
class CGlowEffector;
class CMagicListener;
class CMatch3Field;
class CSpriteEntity;

// Magics in bar order; the index is also the puzzle slot.
enum {
    MAGIC_HAMMER = 0,
    MAGIC_CLOCK = 1,
    MAGIC_METEOR = 2,
    MAGIC_HARP = 3,
    MAGIC_SNOWFLAKE = 4,
    MAGIC_FOUR = 5,
    MAGIC_STAR = 6,
    MAGIC_TRIDENT = 7,
    MAGIC_COUNT = 8,
};

// One magic of the bar: its button and sprite name, the dark silhouette shown
// under the picture, the armed cursor and the charge it needs.
struct SMagicInfo {
    const char* name;
    const char* blackImage;
    const char* cursorImage;
    int required;
};
extern const SMagicInfo g_Magics[MAGIC_COUNT];

// Screen position of button i of the bar.
float MagicButtonScreenX(int index);
float MagicButtonScreenY();

class CMagicEntity : public CGUIEntity {
public:
    CMagicEntity(int index, const std::string& name, CMagicListener* listener, bool open, int required);
    // Gives an armed charge back while its slot is still open.
    ~CMagicEntity() override;

    void Update(float dt) override;
    void Render() override;
    void OnLeftButton(bool down) override;

    void SetImages(const std::string& image, const std::string& blackImage);
    void SetUnit(const std::string& texture, char code);
    void SetCursorImage(const std::string& name);

    // One more tile arrived (nothing when closed, armed or already full).
    void AddCharge(int n);
    // Full again and glowing; the caller disarms right after.
    void RefundCharge();
    // Arming makes the cursor that follows the mouse; anything else drops it.
    void SetArmed(bool on);
    // The button has just filled up.
    void Flash();
    void FadeIn();
    // The button dies once the fade has ended.
    void FadeOut();

    int GetCharge() const { return m_pCharge ? *m_pCharge : 0; }
    bool IsFull() const { return GetCharge() >= m_nRequired; }

    CMagicListener* m_pListener;  // not owned
    int m_nIndex;
    int* m_pCharge;               // the progress slot of the magic
    bool m_bOpen;
    std::string m_sImage;
    std::string m_sBlackImage;
    std::string m_sUnitTexture;
    std::string m_sCursorImage;
    CSpriteEntity* m_pCursor;     // exists exactly while armed
    hgeSprite* m_pUnitBack;       // owned
    int m_nUnitCode;              // -1: no unit charges this magic
    int m_nRequired;
    CSpriteEntity* m_pGlow;
    CGlowEffector* m_pGlowEffector;
    bool m_bArmed;
    CAnimationEffector* m_pFadeIn;
    CAnimationEffector* m_pFadeOut;

private:
    void ShowGlow(bool on);
    void DropCursor();
};

// Gives back the charge of every armed magic of the bar and disarms it.
void RefundArmedMagics(CMatch3Field* field);
// Every button fades out (and dies after); the bar forgets them.
void FadeOutMagicButtons(std::vector<CMagicEntity*>& bar);
// A button of the bar is still fading in.
bool MagicBarFadingIn(const std::vector<CMagicEntity*>& bar);
// The bar is there and its first button has faded in.
bool MagicBarShown(const std::vector<CMagicEntity*>& bar);

}  // namespace CORVFramework
