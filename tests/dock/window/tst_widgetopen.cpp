// Opening icons by class, by class name and by menu code, the icon commands,
// the bar's own menu and the tray.
#include "dock/editing/formiconsettings.h"
#include "dock/editing/formsidebarmenu.h"
#include "dock/icons/formname.h"
#include "dock/icons/formselectdisk.h"
#include "dock/launchpad/formlaunchstarter.h"
#include "dock/menus/formmenu.h"
#include "dock/menus/formstartmenu.h"
#include "dock/settings/formsettings.h"
#include "dock/tools/formprotection.h"
#include "dock/tools/formshutdown.h"
#include "dock/tools/formupload.h"
#include "dock/tools/formvesk.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/widgets/formweather.h"
#include "testenv.h"
#include "dock/window/dockactions.h"
#include "dock/window/dockmessages.h"
#include "dock/window/dockwindows.h"
#include "widgetfixture.h"

#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

namespace {

// Flattens only the menu's top-level actions, with a separator written as "-", so a whole menu can
// be compared against one QStringList; a submenu shows up only as its own action's text.
QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// Searches depth-first by exact text, testing each action before going into its submenu, so the
// first match in menu order wins; it returns nullptr when nothing matches, and the callers here
// call trigger() on the result directly.
QAction *action(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = action(a->menu(), text))
                return inner;
    }
    return nullptr;
}

// The next pop-up menu, closed again at once: its texts and whether the
// dock knew a pop-up was open.
struct Popup
{
    // Stays empty when no QMenu was the active pop-up as the timer fired, so a size check of 0
    // means no pop-up was seen.
    QStringList texts;
    // The value of isPopupOpen() taken while the menu is still open, before the timer closes it.
    bool dockFlag = false;
};
// Arm this before the action that opens the pop-up. The checks that follow sendEvent read the
// result without waiting, so the pop-up is expected to run its own event loop, and this zero-delay
// timer fires inside it. The timer records the menu, then closes it so the loop can return. The
// result is shared because the lambda writes it after this function has returned, and w is
// captured by reference, so it must outlive the timer.
std::shared_ptr<Popup> nextPopup(const Widget &w)
{
    auto seen = std::make_shared<Popup>();
    QTimer::singleShot(0, [seen, &w] {
        // Anything other than a QMenu, or no pop-up at all, leaves the result at its defaults.
        if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            *seen = { texts(m), w.showing()->isPopupOpen() };
            m->close();
        }
    });
    return seen;
}

} // namespace

// QObject carries the QtTest slots. WidgetFixture supplies the fakes this file reads (procs,
// opener, wins, clock) and helpers such as lastRow, rowOf, takeToast and saved; init and cleanup
// rebuild the fakes around every test row.
class TestWidgetOpen : public QObject, public WidgetFixture
{
    Q_OBJECT

    QString addRow(Widget &w, const QString &cl, const QString &path)
    {
        // The ID comes from the current row count, so a table of 12 rows gets "icoT12".
        const QString id = QString("icoT%1").arg(w.iconTable()->rowCount());
        // The class is also used as the name. The path is stored exactly as given, which is why
        // the data rows can expect "path <stored path>" back.
        w.iconTable()->append({ id, ":/p.png", cl, cl, path, ":/p.png" });
        // Lays the bar out again so that it includes the new row, as after an add made through the
        // dock.
        w.barLayout()->placeIcons();
        return id;
    }

    // Everything that opening can do, in short; `rows` the row count before.
    QString effects(Widget &w, int rows)
    {
        // The order of the checks below is the order of the expected strings in the data. For
        // example, "settings, popup" has the window first and the flag last, and "rows 1 BLANK,
        // toast …" has the rows first and the toast last.
        QStringList e;
        // Reports the change in row count together with the class of the last row, so adding one
        // spacer gives "rows 1 BLANK".
        if (w.iconTable()->rowCount() != rows)
            e << QString("rows %1 %2").arg(w.iconTable()->rowCount() - rows).arg(lastRow(w).Class);
        // The fixture's record of outside actions, such as "path …", "url …" or "kill Tandrel,
        // start Tandrel", comes before any of the dock's own windows.
        e << outsideEffects();
        if (w.windows()->updater()->isVisible())
            e << "updater";
        if (w.windows()->weatherWindow()->isVisible())
            e << "weather";
        if (w.windows()->powerDialog()->isVisible())
            e << (w.windows()->powerDialog()->isTimerPage() ? "timer page" : "power page");
        if (w.windows()->eyeProtection()->isShown())
            e << "eye";
        // The search box is told apart by the level that the fake window system recorded for it.
        if (w.windows()->searchBox()->isShown())
            e << (wins->levels.value(w.windows()->searchBox()) == platform::WindowSystem::Above ? "search above" : "search");
        if (w.windows()->settingsPanel()->isVisible())
            e << "settings";
        // Adds the dialog's mode as a number; RecycleIconFull expects mode 1 and the other
        // icon-setting commands expect mode 0.
        if (w.windows()->iconSettingsDialog()->isVisible())
            e << QString("icon settings %1").arg(w.windows()->iconSettingsDialog()->mode());
        if (w.windows()->sidePanel()->isVisible())
            e << "side panel";
        if (w.windows()->desktopWidgetPanel()->isVisible())
            e << "desktop tools";
        if (w.windows()->driveChooser()->isVisible())
            e << "drive chooser";
        if (w.menus()->startMenu()->isShown())
            e << "start menu";
        if (w.launchPad()->isShown())
            e << "launch pad";
        if (w.showing()->isPopupOpen())
            e << "popup";
        if (w.toast()->isVisible())
            e << "toast " + w.toast()->text();
        // Returns an empty string when nothing happened, which is what the "" expectations in the
        // data mean.
        return e.join(", ");
    }

private slots:
    void init() { setUpFakes(); }
    void cleanup() { tearDownFakes(); }

    // The "how" column picks the entry point. "what" is a class, a class name, or the number of a
    // MenuOpenCode or DockIconMenuCode. "path" is the stored path, or "none" for a command aimed
    // at a missing icon.
    void opening_data()
    {
        // "icon": IconOpen, "name": IconOpens, "code": menuOpenIco, "command": showMenu on a drive
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("effects");
        const QString panelPage = "::{26EE0668-A00A-44D7-9371-BEB064C98683}\\6";
        // Paths reach the opener as stored.
        QTest::newRow("program") << "icon" << "ICON" << "C:/Tools/app.exe" << "path C:/Tools/app.exe";
        QTest::newRow("folder") << "icon" << "FOLDER" << "/home/someone/Docs" << "path /home/someone/Docs";
        // These four classes hand their stored path on unchanged, even when it is not a file path.
        for (const char *cl : { "COMPUTER", "PANEL", "RECYCLE", "CMD" })
            QTest::newRow(cl) << "icon" << cl << "::{20D04FE0}" << "path ::{20D04FE0}";
        QTest::newRow("removable disk") << "icon" << "UDISK" << "/media/u/STICK" << "path /media/u/STICK";
        // The control panel's page is the desktop's settings program.
        QTest::newRow("clock") << "icon" << "TIME1" << panelPage << "settings program";
        QTest::newRow("spacer") << "icon" << "BLANK" << "0" << "path 0";
        QTest::newRow("address") << "icon" << "URL" << "https://www.example.org/a?b=c"
                                 << "url https://www.example.org/a?b=c";
        // A drive with a path opens as a file URL. The stored path "0" in the next row means no
        // drive has been chosen, so the chooser opens instead.
        QTest::newRow("drive") << "icon" << "DISK" << "/media/data" << "url file:///media/data";
        QTest::newRow("drive not chosen") << "icon" << "DISK" << "0" << "drive chooser";
        // With an empty class, opening() adds no row and opens "icoNone", an ID that is not in the
        // table, and nothing may happen.
        QTest::newRow("unknown ID") << "icon" << "" << "" << "";
        QTest::newRow("calculator") << "icon" << "CALCULATOR" << "0" << "calculator";
        QTest::newRow("update") << "icon" << "UPGRADE" << "UPGRADE" << "updater";
        QTest::newRow("weather") << "icon" << "WEATHER" << "0" << "weather";
        QTest::newRow("timed shutdown") << "icon" << "TIMESHUTDOWN" << "0" << "timer page";
        QTest::newRow("shutdown") << "icon" << "SHUTDOWN" << "0" << "power page";
        QTest::newRow("eye tool") << "icon" << "EYETOOL" << "0" << "eye";
        QTest::newRow("search") << "icon" << "SEARCH" << "0" << "search above";
        QTest::newRow("settings") << "icon" << "SETTING" << "0" << "settings, popup";
        // Our colour picker is restarted; an outside program only started.
        QTest::newRow("colour picker") << "icon" << "COLORPICKER" << "0" << "kill Tandrel, start Tandrel";
        // Without the product's own screenshot tool beside the dock, the desktop's.
        QTest::newRow("screenshots") << "icon" << "SCREENSHOTS" << "0" << "screenshot tool, start Ostiva";
        QTest::newRow("start menu") << "icon" << "STARTMENU" << "0" << "start menu";
        QTest::newRow("launch pad") << "icon" << "LAUNCHPAD" << "0" << "launch pad";
        // From the launch pad, by class name.
        for (const char *cl : { "MENU", "DISK", "URL", "ICON", "LAUNCHPAD" })
            QTest::newRow(qPrintable(QString("name %1").arg(cl))) << "name" << cl << "" << "";
        QTest::newRow("name WEATHER") << "name" << "WEATHER" << "" << "weather";
        QTest::newRow("name TIMESHUTDOWN") << "name" << "TIMESHUTDOWN" << "" << "timer page";
        QTest::newRow("name CALCULATOR") << "name" << "CALCULATOR" << "" << "calculator";
        QTest::newRow("name UPGRADE") << "name" << "UPGRADE" << "" << "updater";
        // From an icon menu, by code.
        const char *byCode[] = { "", "updater", "power page", "eye", "search above", "kill Tandrel, start Tandrel",
                                 "screenshot tool, start Ostiva", "settings, popup", "timer page" };
        // byCode is indexed by the code number, so it needs TimeShutDown + 1 entries, nine here.
        // Code 0 opens nothing. A new code placed past TimeShutDown would extend the loop and
        // needs its own entry in byCode.
        for (int code = 0; code <= int(MenuOpenCode::TimeShutDown); ++code)
            QTest::newRow(qPrintable(QString("code %1").arg(code))) << "code" << QString::number(code) << ""
                                                                    << byCode[code];
        // The icon commands; "none" for an icon that is not there.
        using C = DockIconMenuCode;
        // Each command runs on a DISK row at /media/data that opening() adds first. AddBlank adds
        // a row and shows a toast; IconSetDisk and AddDesktopWidget open their window without
        // raising the pop-up flag.
        const QList<QPair<C, QString>> byCommand {
            { C::ShowSet, "settings, popup" }, { C::IconSet, "icon settings 0, popup" },
            { C::RecycleIconAir, "icon settings 0, popup" }, { C::RecycleIconFull, "icon settings 1, popup" },
            { C::MenuOpening, "popup" }, { C::AddSystemIcon, "side panel, popup" }, { C::IconSetDisk, "drive chooser" },
            { C::AddDesktopWidget, "desktop tools" }, { C::AddBlank, "rows 1 BLANK, toast 图标添加成功！" },
            { C::AddExtensionIcon, "" } };
        for (const auto &c : byCommand)
            QTest::addRow("command %d", int(c.first)) << "command" << QString::number(int(c.first)) << "" << c.second;
        // The path "none" sends the command to "icoNone", so these two rows check that an icon
        // which is not there leaves no trace.
        QTest::newRow("icon settings, no icon") << "command" << QString::number(int(C::IconSet)) << "none" << "";
        QTest::newRow("delete, no icon") << "command" << QString::number(int(C::DeleteIcon)) << "none" << "";
    }
    void opening()
    {
        QFETCH(QString, how);
        QFETCH(QString, what);
        QFETCH(QString, path);
        QFETCH(QString, effects);
        Widget w;
        // Because Tandrel is listed as running, the colour-picker rows expect a kill before the
        // start.
        procs->running << "Tandrel";
        // Command rows act on a real DISK row. Icon rows with a class add that row first. Name and
        // code rows do not use the ID, so they get "icoNone", as does the empty-class icon row.
        const QString id = how == "command" ? addRow(w, "DISK", "/media/data")
            : how == "icon" && !what.isEmpty() ? addRow(w, what, path) : QString("icoNone");
        // The count is taken after the setup row has been added, so only rows added by the opening
        // itself are reported.
        const int rowsBefore = w.iconTable()->rowCount();
        if (how == "icon")
            w.actions()->openIcon(id);
        else if (how == "name")
            w.actions()->openClass(what);
        else if (how == "code")
            w.actions()->openMenuCode("icoAny", MenuOpenCode(what.toInt()));
        else
            w.actions()->runCommand(path == "none" ? QString("icoNone") : id, DockIconMenuCode(what.toInt()));
        QCOMPARE(this->effects(w, rowsBefore), effects);
    }

    // A desktop tool the machine lacks is said in a toast; the product's own
    // screenshot tool, where it lies beside the dock, comes before the desktop's.
    void missingToolsAreSaid_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ostiva");
        QTest::addColumn<QString>("effects");
        QTest::newRow("calculator") << "CALCULATOR" << "0" << false << "calculator, toast 未找到计算器！";
        QTest::newRow("control panel") << "PANEL" << "::{26EE0668-A00A-44D7-9371-BEB064C98683}" << false
                                       << "settings program, toast 未找到控制面板！";
        QTest::newRow("terminal") << "CMD" << "C:/Windows/System32/cmd.exe" << false << "terminal, toast 未找到终端！";
        QTest::newRow("screenshot") << "SCREENSHOTS" << "0" << false
                                    << "screenshot tool, start Ostiva, toast 未找到截图工具！";
        QTest::newRow("own screenshot tool") << "SCREENSHOTS" << "0" << true << "start Ostiva";
        QTest::newRow("a folder") << "FOLDER" << "/opt/x" << false << "path /opt/x";
    }
    void missingToolsAreSaid()
    {
        QFETCH(QString, cl);
        QFETCH(QString, path);
        QFETCH(bool, ostiva);
        QFETCH(QString, effects);
        // Everything is set up before the Widget is made, so from its start the opener reports
        // desktop tools as missing and, when asked for, Ostiva is installed.
        opener->toolsInstalled = false;
        if (ostiva)
            procs->installed << "Ostiva";
        Widget w;
        const QString id = addRow(w, cl, path);
        const int rows = w.iconTable()->rowCount();
        // Hides any toast left from start-up, because effects() reports a toast only while it is
        // visible.
        w.toast()->hide();
        w.actions()->openIcon(id);
        QCOMPARE(this->effects(w, rows), effects);
    }

    void menusOpenOneAtATime()
    {
        Widget w;
        w.adding()->addMenu();
        const QString a = lastRow(w).IconID;
        // Moves the fake clock on by a minute between the two adds, so the second menu does not
        // get the first one's ID.
        clock->time = clock->time.addSecs(60);
        w.adding()->addMenu();
        const QString b = lastRow(w).IconID;
        w.actions()->openIcon(a);
        QVERIFY(w.menus()->menu(a)->isShown());
        QVERIFY(!w.menus()->menu(a)->isHidden());
        // Opening an icon menu shows no name bubble.
        QVERIFY(!w.tips()->isBubbleShown());
        // Other menus close while the dock knows a menu is up.
        w.showing()->toggleStartMenu(); // one way the flag goes up
        QVERIFY(w.showing()->isMenuShown());
        w.actions()->openIcon(b);
        QVERIFY(!w.menus()->menu(a)->isShown());
        QVERIFY(w.menus()->menu(b)->isShown());
    }

    // The start-menu icon opened while an icon menu is up, and the other way
    // round: the pop-up that was open goes, so one is up at a time. While one
    // is up the dock window stands in front of the dock's dialogs.
    void oneMenuOrTheStartMenuAtATime()
    {
        Widget w;
        w.adding()->addMenu();
        const QString menu = lastRow(w).IconID;
        const QString start = addRow(w, "STARTMENU", "0");
        FormStartMenu *tree = w.menus()->startMenu();
        w.actions()->openIcon(menu);
        QVERIFY(w.menus()->menu(menu)->isShown());
        // The fake window system records, for each window, whether the dock declared a pop-up
        // open.
        QVERIFY(wins->popupShown.value(&w));
        w.actions()->openIcon(start);
        QVERIFY(tree->isShown());
        QVERIFY(!w.menus()->menu(menu)->isShown());
        QVERIFY(w.showing()->isMenuShown());
        QVERIFY(wins->popupShown.value(&w));
        // The old menu is hidden after the call returns, so this check has to wait.
        QTRY_VERIFY(w.menus()->menu(menu)->isHidden());
        w.actions()->openIcon(menu);
        QVERIFY(w.menus()->menu(menu)->isShown());
        QVERIFY(!tree->isShown() && tree->isHidden());
        QVERIFY(w.showing()->isMenuShown());
        QVERIFY(wins->popupShown.value(&w));
        w.actions()->openIcon(start);
        // The first open shows the start menu and the second closes it; after that no pop-up may
        // be recorded.
        w.actions()->openIcon(start); // closed from its icon: nothing is up
        QVERIFY(!tree->isShown() && !w.menus()->menu(menu)->isShown());
        QVERIFY(!w.showing()->isMenuShown());
        QVERIFY(!wins->popupShown.value(&w));
        w.actions()->openIcon(menu);
        QVERIFY(wins->popupShown.value(&w));
        w.actions()->openIcon(menu);
        QVERIFY(!wins->popupShown.value(&w));
    }

    void startMenuToggles()
    {
        Widget w;
        w.showing()->toggleStartMenu();
        QVERIFY(w.menus()->startMenu()->isShown() && w.showing()->isMenuShown());
        w.showing()->toggleStartMenu();
        QVERIFY(!w.menus()->startMenu()->isShown() && !w.showing()->isMenuShown());
        w.showing()->toggleStartMenu();
        // hideStartMenu closes a start menu opened by toggle and lowers the flag as toggling
        // would.
        w.showing()->hideStartMenu();
        QVERIFY(!w.menus()->startMenu()->isShown() && !w.showing()->isMenuShown());
        // Opening one of its rows hides it.
        w.showing()->toggleStartMenu();
        // Opening a row passes its path to the opener and then hides the start menu.
        w.menus()->startMenu()->IconOpen("/usr/share/applications/x.desktop");
        QCOMPARE(opener->paths.last(), QString("/usr/share/applications/x.desktop"));
        QVERIFY(!w.menus()->startMenu()->isShown() && !w.showing()->isMenuShown());
    }

    void launchPadMovesTheBarAndBack()
    {
        Widget w;
        // These settings are in place before the pad opens. The pad moves the bar from edge 1 with
        // margin 7 to edge 2 with margin 0, suspends auto-hide and sets the level to Above;
        // closing it restores edge 1, margin 7, auto-hide and Normal.
        DockSettings::instance()->setHide(true);
        DockSettings::instance()->setMargin(7);
        DockSettings::instance()->setLocation(1);
        w.showing()->toggleLaunchPad();
        QVERIFY(w.launchPad()->isShown());
        QCOMPARE(w.barLayout()->now().edge, 2);
        QCOMPARE(w.barLayout()->now().margin, 0);
        QVERIFY(!w.showing()->hideInEffect());
        QVERIFY(w.autoHide()->isDockShown());
        QCOMPARE(wins->levels.value(&w), platform::WindowSystem::Above);
        // Opening the pad icon while the pad is up changes nothing.
        w.actions()->openIcon(addRow(w, "LAUNCHPAD", "0"));
        QVERIFY(w.launchPad()->isShown());
        // toggleShow closes the pad, and launchPadClosed is the report the pad would send. The
        // test calls it by hand, and only that call puts the bar back.
        w.launchPad()->toggleShow(); // the pad closes and reports it
        w.showing()->launchPadClosed();
        QCOMPARE(w.barLayout()->now().edge, 1);
        QCOMPARE(w.barLayout()->now().margin, 7);
        QVERIFY(w.showing()->hideInEffect());
        QCOMPARE(wins->levels.value(&w), platform::WindowSystem::Normal);
    }

    void iconSettingsPopupFlag()
    {
        Widget w;
        // Looks up the preset recycle-bin row by column 3, the class column in the record order
        // used by addRow.
        const QString recycle = w.iconTable()->record(w.iconTable()->findRow(3, "RECYCLE")).IconID;
        w.actions()->runCommand(recycle, DockIconMenuCode::RecycleIconFull);
        QCOMPARE(w.windows()->iconSettingsDialog()->iconId(), recycle);
        QCOMPARE(w.windows()->iconSettingsDialog()->iconClass(), QString("RECYCLE"));
        QVERIFY(w.showing()->isPopupOpen());
        // MenuClosed is the command that lowers the pop-up flag that the icon-settings dialog
        // raised.
        w.actions()->runCommand(recycle, DockIconMenuCode::MenuClosed);
        QVERIFY(!w.showing()->isPopupOpen());
    }

    void deletingIcons()
    {
        Widget w;
        w.adding()->addMenu();
        const QString menu = lastRow(w).IconID;
        // The menu's file is named after its icon ID. A second file, belonging to no row, checks
        // that deleting touches only the deleted menu's own file.
        const QString menuFile = platform::configPath(menu + ".xml");
        QVERIFY(DockFile::write(menuFile, {}));
        const QString other = platform::configPath("icoOther.xml");
        QVERIFY(DockFile::write(other, {}));
        // Takes the toast from the add, so the next toast read is the one from the delete.
        takeToast(w);
        w.actions()->runCommand(menu, DockIconMenuCode::DeleteIcon);
        QCOMPARE(rowOf(w, menu), -1);
        QVERIFY(!w.bar()->contains(menu));
        QVERIFY(!QFile::exists(menuFile));
        QVERIFY(!saved(menu));
        QCOMPARE(takeToast(w), QString("图标删除成功！"));
        // A program icon has no menu file, and its row is deleted all the same.
        const QString program = addRow(w, "ICON", "/bin/x");
        w.actions()->runCommand(program, DockIconMenuCode::DeleteIcon);
        QCOMPARE(rowOf(w, program), -1);
        QVERIFY(QFile::exists(other)); // menu files of others stay
    }

    void barMenu()
    {
        Widget w;
        // The caller owns the menu that is built.
        std::unique_ptr<QMenu> menu(w.actions()->buildBarMenu());
        // The trailing spaces are part of the texts and are compared exactly.
        QCOMPARE(texts(menu.get()), QStringList({ "桌面工具", "添加图标", "-", "Dock设置          ", "使用帮助     ",
                                                  "隐藏Dock          ", "退出Dock          " }));
        QCOMPARE(texts(menu->actions().at(1)->menu()),
                 QStringList({ "添加应用图标", "添加系统图标", "添加网址", "添加扩展菜单", "添加文件夹", "添加分栏图标" }));
        // action() also searches submenus, so this reaches the entry inside the "添加图标" submenu.
        action(menu.get(), "添加分栏图标")->trigger();
        QCOMPARE(lastRow(w).Class, QString("BLANK"));
        action(menu.get(), "桌面工具")->trigger();
        QVERIFY(w.windows()->desktopWidgetPanel()->isVisible());

        // A right release on the bar runs it, with the pop-up flag up meanwhile.
        const auto seen = nextPopup(w);
        QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &right);
        // Seven is the number of top-level entries, counting the separator, so this was the bar
        // menu.
        QCOMPARE(seen->texts.size(), 7);
        QVERIFY(seen->dockFlag);
        // The flag is down again once the menu has closed.
        QVERIFY(!w.showing()->isPopupOpen());
        QMouseEvent left(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &left);
        // A left release opens no pop-up.
        QVERIFY(!QApplication::activePopupWidget());
    }

    void trayMenu()
    {
        Widget w;
        QCOMPARE(w.actions()->trayIcon()->toolTip(), QString("Zorvane"));
        std::unique_ptr<QMenu> menu(w.actions()->buildTrayMenu());
        QCOMPARE(texts(menu.get()), QStringList({ "显示Dock", "-", "Dock设置", "退出Dock        " }));
        action(menu.get(), "Dock设置")->trigger();
        QVERIFY(w.windows()->settingsPanel()->isVisible());
        const auto seen = nextPopup(w);
        // A context activation shows the tray menu, whose four entries include the separator.
        w.actions()->trayActivated(QSystemTrayIcon::Context);
        QCOMPARE(seen->texts.size(), 4);
        w.showing()->hideDock();
        // A trigger activation shows the dock again after hideDock.
        w.actions()->trayActivated(QSystemTrayIcon::Trigger);
        QVERIFY(w.isVisible());
    }
};

ZV_TEST_MAIN(TestWidgetOpen)
#include "tst_widgetopen.moc"
