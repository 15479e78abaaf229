// The options dialog: sound and music volume, window or full screen, the
// language of the texts and the system cursor, each changed and applied at once
// with its pair of arrows. OK writes them to the settings file; CANCEL puts back
// what the file holds and the video mode the screen opened with.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

class hgeSprite;

namespace CORVFramework {

class CButtonEntity;
class CWindowEntity;

// The settings being edited (section SYSTEM of the settings file, and the
// language list of section LANGUAGES).
struct SOptionsRecord {
    float soundVolume = 1.0f;  // 0..1
    float musicVolume = 0.8f;  // 0..1
    int windowed = 0;          // 0 or 1
    int sysCursor = 0;         // 0 or 1; 1 = the system cursor is shown
    std::string languageFile;  // string table in use
    int language = 0;          // its number in LANGUAGES
};

class COptionsScreen : public CScreenEntity, public CButtonListener {
public:
    static constexpr int kRows = 5;  // sound, music, video mode, language, cursor
    static constexpr int kSegments = 20;
    static constexpr float kVolumeStep = 0.05f;

    explicit COptionsScreen(const std::string& name);
    ~COptionsScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    // Reads the settings file and applies what it holds. On opening the video
    // mode follows the engine (and the file is told); later it is put back.
    void LoadSettings(bool followEngine);
    // 20 dim segments from (x, y), 10 px apart, the first `lit` of them bright.
    void DrawVolumeBar(float x, float y, int lit);

    // Lit segments of a volume: all 20 at 1.0, one per step of 0.05.
    static int LitSegments(float volume);
    // The string table of a language number, from LANGUAGES.
    static std::string LanguageFile(int language);

    SOptionsRecord m_Settings;
    CWindowEntity* m_pWindow;
    hgeSprite* m_pBarSprite;  // owned; one 8 x 20 segment
    CButtonEntity* m_pOkButton;
    CButtonEntity* m_pCancelButton;
    CButtonEntity* m_pLeftArrows[kRows];   // "L1" .. "L5"
    CButtonEntity* m_pRightArrows[kRows];  // "R1" .. "R5"

private:
    void ApplyLanguage(int language);
    void Close();
};

}  // namespace CORVFramework
