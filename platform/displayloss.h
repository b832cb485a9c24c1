#pragma once
#include <functional>

class QObject;

namespace platform {

// Work that must still be done when the connection to the display breaks
// (the X server ended with the session): the toolkit then ends the program
// at once with exit(1), and what a program holds back from its files
// (settings a panel keeps until it closes, notes typed within the gap
// between saves) would be lost. It runs just before that end, on the main
// thread, with every object still whole, for each owner still alive; once.
void onDisplayLost(QObject *owner, std::function<void()> work);

// What the toolkit says just before it ends the program so; a test tells it
// the same way.
extern const char *const DisplayLostWarning;

} // namespace platform
