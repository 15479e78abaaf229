// Polled input: SDL events are turned, once per frame, into key and button
// edges, held states, one typed character and the mouse position. Key codes are
// Windows virtual-key values.
#include "platform/HGEImpl.h"

#include <cstring>

namespace {

// Each row ties an SDL key and its position to one key code and a printable name. The table is
// searched from the top in both directions: by sym when an event arrives, by key when a key code
// is turned back or named. Rows may therefore share a key code, as both Shift keys do, but a
// second row with the same sym would not be reached from events.
struct KeyMap {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int key;
    const char* name;
};

// Keys other than letters and digits. The first entry for a key code is the one
// used to make events for it (TestControl).
const KeyMap kKeys[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, HGEK_BACKSPACE, "Backspace"},
    {SDLK_TAB, SDL_SCANCODE_TAB, HGEK_TAB, "Tab"},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, HGEK_ENTER, "Enter"},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, HGEK_ENTER, "Enter"},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, HGEK_SHIFT, "Shift"},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, HGEK_SHIFT, "Shift"},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, HGEK_CTRL, "Ctrl"},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, HGEK_CTRL, "Ctrl"},
    {SDLK_LALT, SDL_SCANCODE_LALT, HGEK_ALT, "Alt"},
    {SDLK_RALT, SDL_SCANCODE_RALT, HGEK_ALT, "Alt"},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, HGEK_PAUSE, "Pause"},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, HGEK_CAPSLOCK, "Caps Lock"},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, HGEK_ESCAPE, "Escape"},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, HGEK_SPACE, "Space"},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, HGEK_PGUP, "Page Up"},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, HGEK_PGDN, "Page Down"},
    {SDLK_END, SDL_SCANCODE_END, HGEK_END, "End"},
    {SDLK_HOME, SDL_SCANCODE_HOME, HGEK_HOME, "Home"},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, HGEK_LEFT, "Left Arrow"},
    {SDLK_UP, SDL_SCANCODE_UP, HGEK_UP, "Up Arrow"},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, HGEK_RIGHT, "Right Arrow"},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, HGEK_DOWN, "Down Arrow"},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, HGEK_INSERT, "Insert"},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, HGEK_DELETE, "Delete"},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, HGEK_LWIN, "Left Win"},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, HGEK_RWIN, "Right Win"},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, HGEK_APPS, "Application"},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, HGEK_NUMPAD0, "Numpad 0"},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, HGEK_NUMPAD1, "Numpad 1"},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, HGEK_NUMPAD2, "Numpad 2"},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, HGEK_NUMPAD3, "Numpad 3"},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, HGEK_NUMPAD4, "Numpad 4"},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, HGEK_NUMPAD5, "Numpad 5"},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, HGEK_NUMPAD6, "Numpad 6"},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, HGEK_NUMPAD7, "Numpad 7"},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, HGEK_NUMPAD8, "Numpad 8"},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, HGEK_NUMPAD9, "Numpad 9"},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, HGEK_MULTIPLY, "Numpad *"},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, HGEK_ADD, "Numpad +"},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, HGEK_SUBTRACT, "Numpad -"},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, HGEK_DECIMAL, "Numpad ."},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, HGEK_DIVIDE, "Numpad /"},
    {SDLK_F1, SDL_SCANCODE_F1, HGEK_F1, "F1"},
    {SDLK_F2, SDL_SCANCODE_F2, HGEK_F2, "F2"},
    {SDLK_F3, SDL_SCANCODE_F3, HGEK_F3, "F3"},
    {SDLK_F4, SDL_SCANCODE_F4, HGEK_F4, "F4"},
    {SDLK_F5, SDL_SCANCODE_F5, HGEK_F5, "F5"},
    {SDLK_F6, SDL_SCANCODE_F6, HGEK_F6, "F6"},
    {SDLK_F7, SDL_SCANCODE_F7, HGEK_F7, "F7"},
    {SDLK_F8, SDL_SCANCODE_F8, HGEK_F8, "F8"},
    {SDLK_F9, SDL_SCANCODE_F9, HGEK_F9, "F9"},
    {SDLK_F10, SDL_SCANCODE_F10, HGEK_F10, "F10"},
    {SDLK_F11, SDL_SCANCODE_F11, HGEK_F11, "F11"},
    {SDLK_F12, SDL_SCANCODE_F12, HGEK_F12, "F12"},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, HGEK_NUMLOCK, "Num Lock"},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, HGEK_SCROLLLOCK, "Scroll Lock"},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, HGEK_SEMICOLON, ";"},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, HGEK_EQUALS, "="},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, HGEK_COMMA, ","},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, HGEK_MINUS, "-"},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, HGEK_PERIOD, "."},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, HGEK_SLASH, "/"},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, HGEK_GRAVE, "`"},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, HGEK_LBRACKET, "["},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, HGEK_BACKSLASH, "\\"},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, HGEK_RBRACKET, "]"},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, HGEK_APOSTROPHE, "'"},
};

// Buttons without a key code give 0, which press and release in HandleEvent drop, so such a click
// still moves the mouse position but leaves no edge or state.
int MouseKey(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return HGEK_LBUTTON;
    case SDL_BUTTON_RIGHT: return HGEK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return HGEK_MBUTTON;
    }
    return 0;
}

// Latin-1 code points of a UTF-8 text; anything beyond U+00FF and malformed bytes are dropped.
template <class F>
void ForEachLatin1(const char* s, F f)
{
    // Unsigned bytes keep the values from 0x80 up positive, which the range test on the lead byte
    // relies on.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned c = *p;
        unsigned cp;
        int extra;
        // The lead byte tells how many bytes follow and holds the top bits of the code point. For
        // 0xC3 0xA9 cp starts as 3 with one byte to come, then becomes (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The closing zero is not a continuation byte either, so a sequence cut short stops
            // here and does not run past the end. The byte that broke the sequence is not skipped:
            // it is looked at again as a lead byte.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        // Control codes of both ranges are left out, so Enter, Backspace and Escape come only from
        // the key events in HandleEvent and are not typed twice.
        if (ok && cp >= 0x20 && cp != 0x7F && cp <= 0xFF && !(cp >= 0x80 && cp < 0xA0))
            f(int(cp));
    }
}

}  // namespace

// The symbol of the key decides before its position, so on a layout that moves the letters a key
// gives the letter it types. Unknown keys give 0, which press and release ignore.
int hgeKeyFromSDL(SDL_Keycode sym, SDL_Scancode sc)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    for (const KeyMap& k : kKeys)
        if (k.sym == sym)
            return k.key;
    // Layouts whose letter keys give no Latin letter: fall back to the key's position.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'A' + (sc - SDL_SCANCODE_A);
    // SDL numbers the digit positions 1 to 9 and then 0, so 0 can't be reached by the same sum and
    // has its own test.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0)
        return '0';
    return 0;
}

// The reverse of hgeKeyFromSDL. The two outputs are written only when the result is true; mouse
// buttons and unknown codes have no row and give false.
bool hgeKeyToSDL(int key, SDL_Keycode* sym, SDL_Scancode* sc)
{
    if (key >= 'A' && key <= 'Z') {
        *sym = SDLK_a + (key - 'A');
        *sc = SDL_Scancode(SDL_SCANCODE_A + (key - 'A'));
        return true;
    }
    // '3' becomes SDL_SCANCODE_1 + 2, while '0' is picked by hand because its position comes after
    // 9.
    if (key >= '0' && key <= '9') {
        *sym = SDLK_0 + (key - '0');
        *sc = key == '0' ? SDL_SCANCODE_0 : SDL_Scancode(SDL_SCANCODE_1 + (key - '1'));
        return true;
    }
    for (const KeyMap& k : kKeys)
        if (k.key == key) {
            *sym = k.sym;
            *sc = k.sc;
            return true;
        }
    return false;
}

// Clears what lasts for one frame only; held keys, the mouse position and the focus are kept. It
// has to run before the frame's events are handled, or it would wipe the edges they have just set.
void HGEImpl::BeginInputFrame()
{
    std::memset(keyDownEdge, 0, sizeof keyDownEdge);
    std::memset(keyUpEdge, 0, sizeof keyUpEdge);
    lastKey = 0;
    wheel = 0;
    curChar = 0;
    // One waiting character is handed out per frame, before new events are read, so typing order
    // is kept: "ab" arriving in one frame gives a now and b in the next.
    if (!charQueue.empty()) {
        curChar = charQueue.front();
        charQueue.erase(charQueue.begin());
    }
}

// The right and bottom limits are outside: at a width of 800, x = 799.5 is over the screen and 800
// is not.
void HGEImpl::UpdateMouseOver()
{
    mouseOver = mouseX >= 0 && mouseY >= 0 && mouseX < screenWidth && mouseY < screenHeight;
}

void HGEImpl::HandleEvent(const SDL_Event& e)
{
    // Zero in curChar means that no character has been given out this frame. Further ones wait in
    // the queue, and those that arrive while 64 are waiting are dropped.
    auto typed = [this](int c) {
        if (curChar == 0)
            curChar = c;
        else if (charQueue.size() < 64)
            charQueue.push_back(c);
    };
    // The range test swallows the 0 of unmapped keys and keeps the array index within 1 to 255.
    // With several presses in one frame lastKey holds the latest.
    auto press = [this](int k) {
        if (k <= 0 || k > 255)
            return;
        keyDownEdge[k] = true;
        keyState[k] = true;
        lastKey = k;
    };
    // The down edge stays set, so a key pressed and released within one frame reports both edges
    // although its state is already up.
    auto release = [this](int k) {
        if (k <= 0 || k > 255)
            return;
        keyUpEdge[k] = true;
        keyState[k] = false;
    };
    // An SDL renderer has already mapped the window position to the logical
    // screen; ours maps it here. Either way it is kept on the screen.
    auto mouseAt = [this](float x, float y) {
        if (soft)
            soft->WindowToLogical(x, y, x, y);
        mouseX = x;
        mouseY = y;
        // This must see the position before it is limited: x = -5 gives mouseOver false and is
        // then stored as 0, which would have passed the test.
        UpdateMouseOver();
        if (mouseX < 0) mouseX = 0;
        if (mouseY < 0) mouseY = 0;
        if (mouseX > screenWidth - 1) mouseX = float(screenWidth - 1);
        if (mouseY > screenHeight - 1) mouseY = float(screenHeight - 1);
    };

    switch (e.type) {
    case SDL_QUIT:
        closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
        // This event carries no position, so the last stored one is tested.
        case SDL_WINDOWEVENT_ENTER: UpdateMouseOver(); break;
        case SDL_WINDOWEVENT_LEAVE: mouseOver = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            // Keys held while the focus goes are never released to us.
            std::memset(keyState, 0, sizeof keyState);
            // The callback runs after the held keys are cleared, so it sees none of them down. No
            // up edge is set for them. Slots are counted from HGE_FRAMEFUNC, and an empty one is
            // skipped.
            if (hgeCallback f = funcs[HGE_FOCUSLOSTFUNC - HGE_FRAMEFUNC])
                f();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            if (hgeCallback f = funcs[HGE_FOCUSGAINFUNC - HGE_FRAMEFUNC])
                f();
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The batch is dealt with before the textures are destroyed, as it may still refer to one
        // of them. The pixels kept in memory fill the textures again at their next upload.
        DiscardBatch();
        DropGpuTextures();
        // Called last, so nothing the callback creates is destroyed by the lines above.
        if (hgeCallback f = funcs[HGE_GFXRESTOREFUNC - HGE_FRAMEFUNC])
            f();
        break;
    case SDL_KEYDOWN: {
        int k = hgeKeyFromSDL(e.key.keysym.sym, e.key.keysym.scancode);
        // A repeat makes no new down edge, but it still reaches typed below, so holding Backspace
        // keeps giving characters.
        if (!e.key.repeat)
            press(k);
        // Text input has no control characters: make them from their keys (repeating).
        if (k == HGEK_BACKSPACE || k == HGEK_ENTER || k == HGEK_ESCAPE)
            typed(k);
        break;
    }
    case SDL_KEYUP:
        release(hgeKeyFromSDL(e.key.keysym.sym, e.key.keysym.scancode));
        break;
    case SDL_TEXTINPUT:
        // One event may bring several characters; the first free one becomes curChar and the
        // others queue up.
        ForEachLatin1(e.text.text, typed);
        break;
    case SDL_MOUSEMOTION:
        mouseAt(float(e.motion.x), float(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A click sets the position as well, so it is right even when no motion event came before
        // it. A later event in the same frame may still move it.
        mouseAt(float(e.button.x), float(e.button.y));
        press(MouseKey(e.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        mouseAt(float(e.button.x), float(e.button.y));
        release(MouseKey(e.button.button));
        break;
    case SDL_MOUSEWHEEL:
        // Steps add up over the frame: two events of 1 and 2 give 3. A flipped wheel reports the
        // opposite sign, which is turned back here.
        wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    }
}

// The frame is begun even when SDL is not running, so old edges don't stay set.
void HGEImpl::PumpEvents()
{
    BeginInputFrame();
    if (!sdlInit)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void HGE::Input_GetMousePos(float* x, float* y)
{
    if (x) *x = m_pImpl->mouseX;
    if (y) *y = m_pImpl->mouseY;
}

// The position is stored as given, without the limits HandleEvent applies, and mouseOver is left
// alone. Without a window or drawing only the stored values change.
void HGE::Input_SetMousePos(float x, float y)
{
    HGEImpl& s = *m_pImpl;
    s.mouseX = x;
    s.mouseY = y;
    if (s.window && s.HasDrawing()) {
        int wx, wy;
        s.LogicalToWindow(x, y, wx, wy);
        SDL_WarpMouseInWindow(s.window, wx, wy);
    }
}

// Reading does not reset the sum; BeginInputFrame does.
int HGE::Input_GetMouseWheel()
{
    return m_pImpl->wheel;
}

bool HGE::Input_IsMouseOver()
{
    return m_pImpl->mouseOver;
}

// The edge holds for the whole frame, so every caller in that frame gets the same answer.
bool HGE::Input_KeyDown(int key)
{
    return key > 0 && key < 256 && m_pImpl->keyDownEdge[key];
}

bool HGE::Input_KeyUp(int key)
{
    return key > 0 && key < 256 && m_pImpl->keyUpEdge[key];
}

bool HGE::Input_GetKeyState(int key)
{
    return key > 0 && key < 256 && m_pImpl->keyState[key];
}

// Letters and digits share one static buffer, so such a name is good only until the next call for
// a letter or digit. The other names are constant texts and stay valid.
const char* HGE::Input_GetKeyName(int key)
{
    static char one[2];
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        one[0] = char(key);
        one[1] = 0;
        return one;
    }
    switch (key) {
    case HGEK_LBUTTON: return "Left Mouse Button";
    case HGEK_RBUTTON: return "Right Mouse Button";
    case HGEK_MBUTTON: return "Middle Mouse Button";
    }
    for (const KeyMap& k : kKeys)
        if (k.key == key)
            return k.name;
    return "?";
}

int HGE::Input_GetKey()
{
    return m_pImpl->lastKey;
}

// Asking again in the same frame gives the same character; a waiting one moves up only in
// BeginInputFrame.
int HGE::Input_GetChar()
{
    return m_pImpl->curChar;
}
