/*
 * Gives each button event an empty default reaction, so a listener overrides only what it needs.
 */
#include "framework/ButtonListener.h"

namespace CORVFramework {

void CButtonListener::OnButtonPressed(const std::string&) {}
void CButtonListener::OnButtonReleased(const std::string&) {}
void CButtonListener::OnButtonEnter(const std::string&) {}
void CButtonListener::OnButtonLeave(const std::string&) {}

}  // namespace CORVFramework
