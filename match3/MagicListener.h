// Magic button to board: the board mixes this in and passes itself to the
// buttons of its magic bar.
#pragma once

#include <string>

namespace CORVFramework {

class CMagicListener {
public:
    virtual ~CMagicListener() {}
    // A button was pressed or released; magicName is the button's entity name.
    virtual void OnMagicChosen(const std::string& magicName) { (void)magicName; }
    // Spare slots; nothing calls them.
    virtual void OnMagicSpare1() {}
    virtual void OnMagicSpare2() {}
    virtual void OnMagicSpare3() {}
    // Buttons ignore clicks while this is false.
    virtual bool IsFieldPlaying() { return false; }
};

}  // namespace CORVFramework
