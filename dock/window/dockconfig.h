#pragma once
#include "dock/settings/docksettings.h"

#include <QString>

// What the dock's start does with config.ini (groups System and Hotkey).
// The values themselves are read from DockSettings wherever they are used.
namespace DockConfig {

// Whether a first start writes the key's default: every key of the groups
// System and Hotkey that no other writer fills in later.
bool writtenAtFirstStart(DockSettings::Key key);
// At start: initSave() when there is no file yet, else read().
void start(DockSettings &file, QString texts[5]);
// First start: writes those defaults; texts gets the chords in dockHotkeys order.
void initSave(DockSettings &file, QString texts[5]);
// Later starts: fills in missing keys, and gives the chords to use.
void read(DockSettings &file, QString texts[5]);
void saveAppPath(DockSettings &file, const QString &programFolder);
void writeHotkey(DockSettings &file, int index, const QString &text);

} // namespace DockConfig
