#include "dockconfig.h"
#include "common/logging.h"


namespace DockConfig {

bool writtenAtFirstStart(DockSettings::Key key)
{
    const QString name = DockSettings::keyName(key);
    return (name.startsWith(QLatin1String("System/")) || name.startsWith(QLatin1String("Hotkey/")))
        && !DockSettings::rule(key).writtenLater;
}

void start(DockSettings &set, QString texts[5])
{
    if (set.exists())
        read(set, texts);
    else
        initSave(set, texts);
}

void initSave(DockSettings &set, QString texts[5])
{
    // QSettings writes a group's keys sorted by name, so the order of the
    // table is not the file's.
    for (const DockSettings::Key key : DockSettings::keys()) {
        if (writtenAtFirstStart(key))
            set.store(key, DockSettings::defaultValue(key));
    }
    for (int i = 0; i < DockHotkeyCount; ++i)
        texts[i] = DockSettings::defaultValue(dockHotkeys[i].key).toString();
    set.save();
}

void read(DockSettings &set, QString texts[5])
{
    // Each key reads by its rule in the table wherever it is used; here
    // older files gain the keys of newer versions.
    if (!set.hasText(DockSettings::Key::mouseFullScreen))
        qCDebug(lcFiles) << "MouseFullScree:" << (set.mouseFullScreen() ? "true" : "false");
    set.fillGuarded();

    // The first hot key stands alone; the second decides for the other three.
    texts[0] = set.read(dockHotkeys[0].key).toString();
    const bool stored = set.hasText(dockHotkeys[1].key);
    for (int i = 1; i < DockHotkeyCount; ++i) {
        texts[i] = stored ? set.read(dockHotkeys[i].key).toString()
                          : DockSettings::defaultValue(dockHotkeys[i].key).toString();
        if (!stored)
            set.store(dockHotkeys[i].key, texts[i]);
    }
    set.save();
}

void saveAppPath(DockSettings &set, const QString &programFolder)
{
    set.setAppPath(programFolder);
    set.save();
}

void writeHotkey(DockSettings &set, int index, const QString &text)
{
    if (index < 0 || index >= DockHotkeyCount)
        return;
    set.store(dockHotkeys[index].key, text);
    set.save();
}

} // namespace DockConfig
