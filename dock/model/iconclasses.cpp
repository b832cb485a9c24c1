/*
 * Holds one row per icon class keyword. Each row gives the class's face, how it opens on the bar,
 * in a menu and in the launch pad, its tool and menu code, its rule flags, and its bar and in-menu
 * context menus. A second, separate table lists the catalogue of addable entries. Both tables are
 * built once on first use and never change, so of() can index the class table through a hash of
 * pointers into it. A keyword missing from the table gets a shared fallback row whose only
 * settings are the standard menus. catalogueFaults checks catalogue rows against the class table.
 */
#include "iconclasses.h"

#include <QHash>

namespace {

using E = IconMenuEntry;
using F = IconFace;
using O = IconOpening;
using R = IconRule;
using T = DockTool;
using C = MenuOpenCode;

// The context menus of most classes, and of a keyword outside the table.
const QVector<E> &standardBarMenu()
{
    static const QVector<E> m { E::Open, E::IconSettings, E::Separator, E::DesktopTools, E::AddIcons, E::Delete };
    // Returning a function-local static builds this list once, on first use.
    return m;
}
const QVector<E> &standardMenuMenu()
{
    // Unlike the bar's menu, it has AddToMenu in place of DesktopTools and AddIcons, which a menu
    // icon skips anyway.
    static const QVector<E> m { E::Open, E::IconSettings, E::Separator, E::AddToMenu, E::Delete };
    return m;
}

// Each row lists its keyword, face, three openings, tool, menu code, rules, bar menu and in-menu
// menu, in that order.
QVector<IconClassInfo> makeTable()
{
    using namespace IconClass;
    // Context menus.
    const QVector<E> &bar = standardBarMenu();
    // Every class except BACK, whose in-menu menu is empty, uses this as its in-menu menu, unless
    // it has its own bin or disk version.
    const QVector<E> &menu = standardMenuMenu();
    // The clock's bar menu drops IconSettings from the standard bar menu.
    const QVector<E> clockBar { E::Open, E::Separator, E::DesktopTools, E::AddIcons, E::Delete };
    const QVector<E> binBar { E::OpenBin, E::ClearBin, E::Separator, E::BinPictures, E::AddIcons, E::DeleteBin };
    // The bin's in-menu menu has no settings and no add entries.
    const QVector<E> binMenu { E::OpenBin, E::ClearBin, E::Separator, E::DeleteBin };
    const QVector<E> blankBar { E::DesktopTools, E::AddIcons, E::Delete };
    const QVector<E> menuBar { E::Open, E::IconSettings, E::Separator, E::DesktopTools, E::AddToMenu, E::DeleteMenu };
    const QVector<E> diskBar { E::Open, E::DriveSettings, E::AddIcons, E::Separator, E::DeleteDrive };
    // Inside a menu, a disk icon gets both icon and drive settings, while on the bar it gets only
    // drive settings.
    const QVector<E> diskMenu { E::Open, E::IconSettings, E::DriveSettings, E::Separator, E::DeleteDrive };
    const QVector<E> weatherBar { E::Open, E::BackgroundSettings, E::Separator, E::DesktopTools, E::AddIcons, E::Delete };
    const QVector<E> openOnly { E::Open };

    // The pop-ups that stand beside their icon belong to the bar: a menu
    // hands such a row to the desktop, and the launch pad opens a menu row
    // not at all.
    const IconRules popUp = R::NotInMenu | R::NotInLaunchPad | R::StaysOnBar | R::NotDroppedInPad;
    // The menu's own pop-up follows its icon, which takes icons dropped onto
    // it, opens at one click and does not jump.
    const IconRules menuIcon = popUp | R::PopUpBeside | R::TakesDrops | R::OneClick | R::NoJump;
    // Clocks stay out of menus and the launch pad like the pop-ups, but they can leave the bar,
    // since StaysOnBar is absent.
    const IconRules clock = R::NotInMenu | R::NotInLaunchPad | R::NotDroppedInPad | R::DateName;
    // A spacer only parts the bar: nothing opens it, it has no name to show.
    const IconRules spacer = R::StaysOnBar | R::NotDroppedInPad | R::NoClick | R::NoBubble;
    // This is the one rule shared by the disk, the notice and the RECYCLE and DISK rows.
    const IconRules noPad = R::NotDroppedInPad;
    // Rows the dock makes for this run: a removable disk, which drops in, and
    // the update notice, which no save keeps.
    const IconRules disk = R::StaysOnBar | R::Transient | noPad | R::SlidesIn;
    // NeverStored is the rule storeBar checks when it drops rows before saving the bar's file.
    const IconRules notice = R::NotInLaunchPad | R::StaysOnBar | R::Transient | noPad | R::NeverStored;
    // A default-built IconRules, for rows with no rules of their own.
    const IconRules none;

    // clang-format off
    return {
    //  keyword       face            on the bar     in a menu      in the pad     tool               menu code          rules                                    bar menu    menu's menu
        { ICON,         F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           R::ProgramPicture,                       bar,        menu },
        { FOLDER,       F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           none,                                    bar,        menu },
        { CMD,          F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           none,                                    bar,        menu },
        { COMPUTER,     F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           none,                                    bar,        menu },
        { LIBRARY,      F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           none,                                    bar,        menu },
        { PANEL,        F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           none,                                    bar,        menu },
        { URL,          F::WebSite,     O::WebAddress, O::WebAddress, O::WebAddress, T::None,           C::None,           none,                                    bar,        menu },
        { RECYCLE,      F::RecycleBin,  O::Path,       O::Path,       O::Path,       T::None,           C::None,           R::NotInMenu | noPad,                    binBar,     binMenu },
        { BLANK,        F::Separator,   O::Path,       O::Path,       O::Path,       T::None,           C::None,           spacer,                                  blankBar,   menu },
        { MENU,         F::Picture,     O::Tool,       O::Path,       O::Nothing,    T::IconMenu,       C::None,           menuIcon,                                menuBar,    menu },
        { STARTMENU,    F::Picture,     O::Tool,       O::Path,       O::Path,       T::StartMenu,      C::None,           popUp | R::OncePerBar | R::PopUpBeside,  bar,        menu },
        { LAUNCHPAD,    F::Picture,     O::Tool,       O::Path,       O::Path,       T::LaunchPad,      C::None,           popUp | R::OncePerBar | R::TakesDrops,   bar,        menu },
        // The launch pad hands a drive over to the dock, which has no tool for it.
        { DISK,         F::Drive,       O::Drive,      O::Drive,      O::Tool,       T::None,           C::None,           R::NotInLaunchPad | noPad,               diskBar,    diskMenu },
        { UDISK,        F::Picture,     O::Path,       O::Path,       O::Path,       T::None,           C::None,           disk,                                    openOnly,   menu },
        { UPGRADE,      F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::Updater,        C::Upgrade,        notice,                                  bar,        menu },
        { WEATHER,      F::Weather,     O::Tool,       O::Path,       O::Tool,       T::Weather,        C::None,           R::NotInMenu | R::OncePerBar,            weatherBar, menu },
        { TIME1,        F::Clock1,      O::Path,       O::Path,       O::Path,       T::None,           C::None,           clock,                                   clockBar,   menu },
        { TIME2,        F::Clock2,      O::Path,       O::Path,       O::Path,       T::None,           C::None,           clock,                                   clockBar,   menu },
        { SHUTDOWN,     F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::PowerPage,      C::ShutDown,       none,                                    bar,        menu },
        { TIMESHUTDOWN, F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::TimerPage,      C::TimeShutDown,   none,                                    bar,        menu },
        { SETTING,      F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::Settings,       C::Setting,        none,                                    bar,        menu },
        { EYETOOL,      F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::EyeProtection,  C::EyeTool,        none,                                    bar,        menu },
        { SEARCH,       F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::Search,         C::Search,         none,                                    bar,        menu },
        { COLORPICKER,  F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::ColorPicker,    C::ColorPicker,    R::LooksAtScreen,                        bar,        menu },
        { SCREENSHOTS,  F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::Screenshot,     C::Screenshots,    R::LooksAtScreen,                        bar,        menu },
        { CALCULATOR,   F::Picture,     O::Tool,       O::Tool,       O::Tool,       T::Calculator,     C::None,           none,                                    bar,        menu },
        { BACK,         F::Picture,     O::Path,       O::CloseMenu,  O::Path,       T::None,           C::None,           R::MenuBack,                             bar,        {} },
    };
    // clang-format on
}

// Each catalogue row gives the list it belongs to, its class keyword, display name, resource
// picture and stored path.
QVector<CatalogueEntry> makeCatalogue()
{
    using namespace IconClass;
    // Each list holds ten rows, and each row keeps its place in the order below.
    constexpr CatalogueList Sys = CatalogueList::System;
    constexpr CatalogueList Own = CatalogueList::Tools;
    // The paths are the shell locations the stored icons have always
    // carried; the desktop opens them by class.
    const QString panel = QStringLiteral("::{26EE0668-A00A-44D7-9371-BEB064C98683}");
    // clang-format off
    return {
    //  list  keyword        name                    picture                                  path
        { Sys, COMPUTER,     QStringLiteral("计算机"),     QStringLiteral(":/image/icon/Finder.png"),       QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}") },
        { Sys, LIBRARY,      QStringLiteral("库"),         QStringLiteral(":/image/icon/library.png"),      QStringLiteral("::{031E4825-7B94-4DC3-B131-E946B44C8DD5}") },
        { Sys, PANEL,        QStringLiteral("控制面板"),   QStringLiteral(":/image/icon/setup.png"),        panel },
        { Sys, RECYCLE,      QStringLiteral("回收站"),     QStringLiteral(":/image/icon/Recycle1.png"),     QStringLiteral("::{645FF040-5081-101B-9F08-00AA002F954E}") },
        { Sys, DISK,         QStringLiteral("系统盘符"),   QStringLiteral(":/image/icon/Disk.png"),         QStringLiteral("0") },
        { Sys, CMD,          QStringLiteral("命令提示符"), QStringLiteral(":/image/icon/Cmd.png"),          QStringLiteral("C:/Windows/System32/cmd.exe") },
        { Sys, SHUTDOWN,     QStringLiteral("电源"),       QStringLiteral(":/image/icon/ShutDown.png"),     QStringLiteral("0") },
        { Sys, TIMESHUTDOWN, QStringLiteral("定时关机"),   QStringLiteral(":/image/icon/TimeShutDown.png"), QStringLiteral("0") },
        { Sys, CALCULATOR,   QStringLiteral("计算器"),     QStringLiteral(":/image/icon/Calculator.png"),   QStringLiteral("0") },
        { Sys, STARTMENU,    QStringLiteral("开始菜单"),   QStringLiteral(":/image/icon/StartMenu.png"),    QStringLiteral("0") },
        { Own, SETTING,      QStringLiteral("Dock设置"),   QStringLiteral(":/image/icon/Setting1.png"),     QStringLiteral("0") },
        { Own, LAUNCHPAD,    QStringLiteral("LaunchPad"),  QStringLiteral(":/image/icon/LaunchPad.png"),    QStringLiteral("0") },
        { Own, MENU,         QStringLiteral("佐凡菜单"),   QStringLiteral(":/image/icon/Menu.png"),         QStringLiteral("0") },
        { Own, EYETOOL,      QStringLiteral("护眼模式"),   QStringLiteral(":/image/icon/Protection.png"),   QStringLiteral("0") },
        { Own, SEARCH,       QStringLiteral("佐凡搜索"),   QStringLiteral(":/image/icon/Search.png"),       QStringLiteral("0") },
        { Own, COLORPICKER,  QStringLiteral("佐凡取色器 "), QStringLiteral(":/image/icon/Sip.png"),         QStringLiteral("0") },
        { Own, SCREENSHOTS,  QStringLiteral("佐凡截图"),   QStringLiteral(":/image/icon/Screenshot.png"),   QStringLiteral("0") },
        { Own, WEATHER,      QStringLiteral("佐凡天气(中国)"), QStringLiteral(":/image/icon/Weather.png"),  QStringLiteral("0") },
        { Own, TIME1,        QStringLiteral("时间日期"),   QStringLiteral(":/image/icon/Clock11.png"),      panel + QStringLiteral("\\6") },
        { Own, TIME2,        QStringLiteral("时间日期"),   QStringLiteral(":/image/icon/Clock22.png"),      panel + QStringLiteral("\\6") },
    };
    // clang-format on
}

// A keyword outside the table: a picture that opens its Path everywhere.
IconClassInfo unknownClass()
{
    // Only the two menus are set; every other field keeps IconClassInfo's defaults.
    IconClassInfo c;
    c.barMenu = standardBarMenu();
    c.menuMenu = standardMenuMenu();
    return c;
}

} // namespace

// Returns the row's opening for the given place.
IconOpening IconClassInfo::opening(IconPlace place) const
{
    switch (place) {
    case IconPlace::Bar: return onBar;
    case IconPlace::Menu: return inMenu;
    case IconPlace::LaunchPad: return inLaunchPad;
    }
    // Reached only by a value outside the three named places, which then gets the bar's opening.
    return onBar;
}

// The bar refuses no class. For example, RECYCLE's NotInMenu rule makes refusedIn(Menu) true, and
// MENU's rules, which include the pop-up rules, refuse it in both a menu and the launch pad.
bool IconClassInfo::refusedIn(IconPlace place) const
{
    switch (place) {
    case IconPlace::Bar: return false;
    case IconPlace::Menu: return is(IconRule::NotInMenu);
    case IconPlace::LaunchPad: return is(IconRule::NotInLaunchPad);
    }
    return false;
}

namespace IconClasses {

const QVector<IconClassInfo> &all()
{
    // Function-local statics are initialised once, even with concurrent first calls, so the table
    // exists before any lookup uses it.
    static const QVector<IconClassInfo> table = makeTable();
    return table;
}

const IconClassInfo &unknown()
{
    // of() returns this same object for every unknown keyword, which known() relies on.
    static const IconClassInfo none = unknownClass();
    return none;
}

const IconClassInfo &of(const QString &keyword)
{
    // Asked on every move of the pointer and every frame of the bar.
    static const QHash<QString, const IconClassInfo *> byKeyword = [] {
        QHash<QString, const IconClassInfo *> h;
        for (const IconClassInfo &c : all())
            h.insert(c.keyword, &c);
        return h;
    }();
    // A keyword missing from the hash falls back to the address of unknown().
    return *byKeyword.value(keyword, &unknown());
}

bool known(const QString &keyword)
{
    // The test compares addresses, not contents: no table row is the fallback object, even though
    // some rows have the same menus.
    return &of(keyword) != &unknown();
}

QString ofMenuCode(MenuOpenCode code)
{
    // Most rows carry MenuOpenCode::None, so without this check the scan would return the first
    // such row, ICON.
    if (code == MenuOpenCode::None)
        return QString();
    // Returns the keyword of the first row with the code; for example, MenuOpenCode::Upgrade gives
    // UPGRADE.
    for (const IconClassInfo &c : all()) {
        if (c.menuCode == code)
            return c.keyword;
    }
    return QString();
}

const QVector<CatalogueEntry> &catalogue()
{
    static const QVector<CatalogueEntry> rows = makeCatalogue();
    return rows;
}

// Returns a filtered copy in catalogue order; for example, CatalogueList::Tools gives the ten rows
// from SETTING to TIME2.
QVector<CatalogueEntry> catalogue(CatalogueList list)
{
    QVector<CatalogueEntry> out;
    for (const CatalogueEntry &e : catalogue()) {
        if (e.list == list)
            out << e;
    }
    return out;
}

QStringList catalogueFaults(const QVector<CatalogueEntry> &rows)
{
    QStringList faults;
    QStringList seen;
    // Each row whose keyword is unknown, or has appeared before, is reported at its own position.
    // A keyword listed three times is therefore reported twice, and input with no faults gives an
    // empty list.
    for (const CatalogueEntry &e : rows) {
        if (!known(e.keyword) || seen.contains(e.keyword))
            faults << e.keyword;
        // Every keyword is recorded as seen, even an unknown one, so a repeated unknown keyword is
        // reported once for each time it appears.
        seen << e.keyword;
    }
    return faults;
}

} // namespace IconClasses

bool IconClass::isTransient(const QString &cl)
{
    // Within the table, only UDISK and UPGRADE carry the Transient rule.
    return IconClasses::of(cl).is(IconRule::Transient);
}
