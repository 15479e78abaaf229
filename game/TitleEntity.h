// Titles: a line of large letters that animates onto the play screen and off
// again. CTitleEntity makes one CLetterEntity child per character, each with
// its own keyframes started a little later than the one before, so the line
// runs in from left to right. The title itself draws nothing; its owner sets
// its lifetime.
#pragma once

#include <string>
#include <vector>
#include "framework/Entity.h"

namespace CORVFramework {

class CLetterEntity : public CEntity {
public:
    CLetterEntity(char letter, const std::string& font);
    ~CLetterEntity() override;
    void Update(float dt) override { (void)dt; }
    // Centred on its x, scaled by the larger of its two scales, turned by its angle.
    void Render() override;

    char m_cLetter;
    std::string m_sFont;  // resource font
};

// Letter animations of SetText.
enum {
    TITLE_DROP = 0,  // letters fall in, bounce twice and shrink away
    TITLE_POP = 1,   // letters grow in past their size, settle and fade out
};

class CTitleEntity : public CEntity {
public:
    CTitleEntity();
    ~CTitleEntity() override;
    void Update(float dt) override { (void)dt; }
    void Render() override {}

    // Builds the letters: the line starts 20 pixels right of half its width
    // left of the title's position; each letter is centred on its own x. No
    // letters without the font or for an empty text; a mode other than drop
    // or pop gives the letters no keyframes.
    void SetText(const std::string& text, const std::string& font, int mode);

    std::vector<CLetterEntity*> m_Letters;  // children, in text order; not owned
};

}  // namespace CORVFramework
