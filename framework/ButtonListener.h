// What screens hear from their buttons and text links, by the widget's name.
#pragma once

#include <string>

namespace CORVFramework {

class CButtonListener {
public:
    // Mouse button down on the widget, or its hot key.
    virtual void OnButtonPressed(const std::string& name);
    // The mouse button came up after a press.
    virtual void OnButtonReleased(const std::string& name);
    virtual void OnButtonEnter(const std::string& name);
    // The mouse left the widget, or the widget became covered.
    virtual void OnButtonLeave(const std::string& name);

protected:
    ~CButtonListener() = default;  // mixed into screens; never deleted through this type
};

}  // namespace CORVFramework
