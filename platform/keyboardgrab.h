#pragma once

class QWidget;

namespace platform {

// A widget of ours holds the keyboard for a while (a long press that waits
// for Esc) without taking it from anyone: on X11 the grab and its release
// move the input focus to the widget's window and away again, which the
// toolkit would take for the window coming to the front and leaving it
// (closing what closes when the program loses the keyboard: an open menu of
// the bar, the launch pad). These focus changes are not told while the grab
// lasts nor at its release.
void grabKeyboardQuietly(QWidget *w);
void releaseKeyboardQuietly(QWidget *w);

} // namespace platform
