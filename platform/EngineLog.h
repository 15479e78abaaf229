// One line to the engine's log when an engine interface object exists, else
// to standard error: for code that may run with or without an engine.
#pragma once

void hgeLogLine(const char* text);
