#pragma once
#include <QMetaType>

// What a dock icon's context menu asks its owner to do: the second argument
// of FormCommonIcon::IconMenu.
enum class DockIconMenuCode : quint8 {
    ShowSet,
    IconSet,
    AddIcon,
    AddSystemIcon,
    AddExtensionIcon,
    AddExtendedMenu,
    DeleteIcon,
    MenuAddIcon,
    MenuAddSystemIcon,
    IconSetDisk,
    AddFolder,
    MenuAddFolder,
    AddDesktopWidget,
    AddBlank,
    AddUrlIco,
    MenuAddUrlIco,
    RecycleIconAir,
    RecycleIconFull,
    SystemClose,
    MenuOpening, // the right release, before the menu shows
    MenuClosed,  // the menu closed, whether or not an entry was chosen
    HideWindows,
};
Q_DECLARE_METATYPE(DockIconMenuCode)
