// The dock window's collaborators on their own, without a dock window: the
// secondary windows made on demand, opening and the icon commands, and the
// messages and the tick.
#include "common/systemmessage.h"
#include "dock/editing/formiconsettings.h"
#include "dock/icons/dockbar.h"
#include "dock/icons/dockiconmenucode.h"
#include "dock/icons/formselectdisk.h"
#include "dock/menus/formmenu.h"
#include "dock/model/dockfile.h"
#include "dock/model/dockiconlist.h"
#include "dock/settings/formsettings.h"
#include "dock/tools/formprotection.h"
#include "dock/tools/formshutdown.h"
#include "dock/tools/formupload.h"
#include "dock/tools/formvesk.h"
#include "dock/widgets/formdesktoptime.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/window/dockactions.h"
#include "dock/window/dockconfig.h"
#include "dock/window/dockmessages.h"
#include "dock/window/dockwindows.h"
#include "fakedockservices.h"
#include "fakeplatform.h"
#include "messaging.h"
#include "platform/paths.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Qt Test case for DockWindows, DockActions and DockMessages on their own. Each test builds its
// own icon list and collaborators, while init gives every test a fresh set of fakes and an empty
// config folder.
class TestDockActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeProcesses> procs;
    // Fake window system. Its translucent flag decides whether a compositing manager counts as
    // present for the eye-protection tint.
    std::unique_ptr<FakeWindowSystem> wins;
    // Fake opener. It records the paths and URLs that opening an icon passed on, and
    // openingByClass reads them back as effects.
    std::unique_ptr<FakeOpener> opener;
    // Fake clock. theTickCountsTheSeconds moves its time forward by 60 seconds before calling
    // minuteTurn.
    std::unique_ptr<FakeClock> clock;

    // Eleven rows covering the icon classes the tests use. The fifth cell is the target: a program
    // path, an address, a mount point, or "0" where there is none. Tests call this again to get
    // the original row count after removals.
    static QList<DockIconRecord> sampleRows()
    {
        return { { "ico0101", ":/p.png", "prog", "ICON", "/usr/bin/prog", "" },
                 { "icoWeb", ":/p.png", "web", "URL", "https://example.org/x", "" },
                 { "icoDrive", ":/p.png", "drive", "DISK", "/media/data", "" },
                 { "icoNoDrive", ":/p.png", "drive", "DISK", "0", "" },
                 { "ico0505", ":/p.png", "menu", "MENU", "0", "" },
                 { "icoPad", ":/p.png", "pad", "LAUNCHPAD", "0", "" },
                 { "icoStart", ":/p.png", "start", "STARTMENU", "0", "" },
                 { "icoSet", ":/p.png", "set", "SETTING", "0", "" },
                 { "icoTimer", ":/p.png", "timer", "TIMESHUTDOWN", "0", "" },
                 { "icoBin", ":/p.png", "bin", "RECYCLE", "::{645FF040}", ":/bin.png" },
                 { "icoClock", ":/p.png", "clock", "TIME1", "0", "" } };
    }

private slots:
    // Runs before each test, so menu files and settings written by one test never reach the next.
    void init()
    {
        // Removing the folder before recreating it leaves it empty, rather than merely present.
        QDir(platform::appConfigFolder()).removeRecursively();
        QDir().mkpath(platform::appConfigFolder());
        procs.reset(new FakeProcesses);
        wins.reset(new FakeWindowSystem);
        opener.reset(new FakeOpener);
        // A fixed moment at 14:05:00 makes the first tick show "2:05 PM", and 60 seconds later
        // "2:06 PM".
        clock.reset(new FakeClock(QDateTime(QDate(2026, 12, 8), QTime(14, 5, 0))));
    }
    // Releases the fakes in the reverse order of their creation in init.
    void cleanup()
    {
        clock.reset();
        opener.reset();
        wins.reset();
        procs.reset();
    }

    // A window is made the first time its getter is called and reused after that. madeCount counts
    // windows alive now, while the made signal fires once per creation.
    void windowsAreMadeOnceWhenFirstAskedFor()
    {
        // Guarded pointers outlive the inner block, so they show whether destroying DockWindows
        // also destroyed its windows.
        QPointer<FormSettings> panel;
        QPointer<FormDesktopTime> desktopClock;
        {
            DockWindows windows;
            QSignalSpy made(&windows, &DockWindows::made);
            QCOMPARE(windows.madeCount(), 0);
            windows.makeStartWindows();
            // makeStartWindows makes two windows at once, and the desktop clock is one of them.
            QCOMPARE(windows.madeCount(), 2);
            desktopClock = windows.desktopClock();
            QCOMPARE(made.count(), 2);
            panel = windows.settingsPanel();
            QVERIFY(panel);
            QVERIFY(!panel->isVisible());
            // The second call returns the same panel and emits nothing; the spy stays at 3.
            QCOMPARE(windows.settingsPanel(), panel.data());
            QCOMPARE(made.count(), 3);
            // The signal carries the new window as a QWidget pointer.
            QCOMPARE(made.last().first().value<QWidget *>(), static_cast<QWidget *>(panel.data()));
            windows.updater();
            windows.powerDialog();
            QCOMPARE(windows.madeCount(), 5);
            // A window closed for good is made anew when next asked for.
            delete windows.powerDialog();
            // The delete expression asks for the existing dialog, so nothing is made. The deletion
            // then drops the live count from 5 to 4.
            QCOMPARE(windows.madeCount(), 4);
            QVERIFY(windows.powerDialog());
            // Recreation emits again: five earlier emissions plus this one give 6.
            QCOMPARE(made.count(), 6);
        }
        // They go with the registry.
        QVERIFY(!panel);
        // The clock made by makeStartWindows is gone as well.
        QVERIFY(!desktopClock);
    }

    // Each row pairs an icon id with the effects expected from opening it, joined by ", ".
    // "icoNone" is absent from sampleRows, so nothing is expected for it.
    void openingByClass_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("effects");
        QTest::newRow("program") << "ico0101" << "path /usr/bin/prog";
        QTest::newRow("address") << "icoWeb" << "url https://example.org/x";
        // A drive target is opened as a file URL built from its mount point.
        QTest::newRow("drive") << "icoDrive" << "url file:///media/data";
        // The target "0" names no drive, so the chooser opens for that icon instead.
        QTest::newRow("drive not chosen") << "icoNoDrive" << "drive chooser icoNoDrive";
        QTest::newRow("menu") << "ico0505" << "menu ico0505";
        QTest::newRow("launch pad") << "icoPad" << "launch pad";
        QTest::newRow("start menu") << "icoStart" << "start menu";
        QTest::newRow("settings") << "icoSet" << "settings";
        QTest::newRow("timer") << "icoTimer" << "timer page";
        QTest::newRow("unknown") << "icoNone" << "";
    }
    // Effects are gathered from four sources: the signals DockActions emits, the fake opener, and
    // the visibility of the drive chooser and the power dialog.
    void openingByClass()
    {
        QFETCH(QString, id);
        QFETCH(QString, effects);
        DockIconList icons;
        icons.setRows(sampleRows());
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QStringList e;
        connect(&actions, &DockActions::menuRequested, [&e](const QString &m) { e << "menu " + m; });
        connect(&actions, &DockActions::launchPadRequested, [&e] { e << "launch pad"; });
        connect(&actions, &DockActions::startMenuRequested, [&e] { e << "start menu"; });
        connect(&actions, &DockActions::settingsRequested, [&e] { e << "settings"; });
        actions.openIcon(id);
        for (const QString &p : opener->paths)
            e << "path " + p;
        for (const QUrl &u : opener->urls)
            e << "url " + u.toString();
        // madeCount is checked first because asking for a window makes it. Without this guard,
        // every row would create the chooser just to look at it.
        if (windows.madeCount() && windows.driveChooser()->isVisible())
            e << "drive chooser " + windows.driveChooser()->iconId();
        if (windows.madeCount() && windows.powerDialog()->isVisible())
            e << (windows.powerDialog()->isTimerPage() ? "timer page" : "power page");
        // Order matters: signal effects come before opener paths and URLs, then the windows. The
        // limit of two that follows allows for a window made by the checks themselves.
        QCOMPARE(e.join(", "), effects);
        // Opening makes only the window it shows.
        QVERIFY(windows.madeCount() <= 2);
    }

    // setCommand stores one handler per menu code, called with the icon id. Some codes are instead
    // handled inside DockActions: popup state, icon settings and the drive chooser.
    void commandsGoToTheirHandlers()
    {
        DockIconList icons;
        icons.setRows(sampleRows());
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QStringList ran;
        actions.setCommand(DockIconMenuCode::AddBlank, [&ran](const QString &id) { ran << "blank " + id; });
        actions.setCommand(DockIconMenuCode::MenuAddIcon, [&ran](const QString &id) { ran << "menu add " + id; });
        QSignalSpy popup(&actions, &DockActions::popupChanged);
        actions.runCommand("ico0101", DockIconMenuCode::AddBlank);
        actions.runCommand("ico0505", DockIconMenuCode::MenuAddIcon);
        // Codes no one took do nothing.
        for (const DockIconMenuCode code : { DockIconMenuCode::AddIcon, DockIconMenuCode::AddExtensionIcon })
            actions.runCommand("ico0101", code);
        // Codes with no stored handler are ignored rather than reported.
        QCOMPARE(ran, QStringList({ "blank ico0101", "menu add ico0505" }));
        // Handlers for these codes are plain callbacks, and no window is made on their behalf.
        QCOMPARE(windows.madeCount(), 0);

        // MenuOpening and MenuClosed become popupChanged(true) and then popupChanged(false).
        actions.runCommand("ico0101", DockIconMenuCode::MenuOpening);
        actions.runCommand("ico0101", DockIconMenuCode::MenuClosed);
        QCOMPARE(popup.count(), 2);
        QCOMPARE(popup.at(0).first().toBool(), true);
        QCOMPARE(popup.at(1).first().toBool(), false);

        // The full bin's settings open in their second mode, with the row's cells.
        actions.runCommand("icoBin", DockIconMenuCode::RecycleIconFull);
        // The getter returns the dialog that runCommand already made and filled.
        FormIconSettings *dialog = windows.iconSettingsDialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->iconId(), QString("icoBin"));
        QCOMPARE(dialog->iconClass(), QString("RECYCLE"));
        // The full-bin code opens the dialog in mode 1.
        QCOMPARE(dialog->mode(), 1);
        // Showing the settings dialog reports a popup too: the third emission.
        QCOMPARE(popup.count(), 3);
        // An icon that is not there opens nothing.
        dialog->hide();
        actions.runCommand("icoGone", DockIconMenuCode::IconSet);
        actions.runCommand("icoGone", DockIconMenuCode::IconSetDisk);
        QVERIFY(!dialog->isVisible());
        // Commands for an unknown id emit no popup change.
        QCOMPARE(popup.count(), 3);
        actions.runCommand("icoDrive", DockIconMenuCode::IconSetDisk);
        QCOMPARE(windows.driveChooser()->iconId(), QString("icoDrive"));
        // The chooser is preset from the row's target, "/media/data".
        QCOMPARE(windows.driveChooser()->drive(), QString("/media/data"));
    }

    // Bar menu entries belong to no icon, so every handler checks that it got an empty id.
    void barMenuEntriesRunTheCommands()
    {
        DockIconList icons;
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QList<DockIconMenuCode> ran;
        for (const DockIconMenuCode code : { DockIconMenuCode::AddIcon, DockIconMenuCode::AddSystemIcon, DockIconMenuCode::AddUrlIco,
                          DockIconMenuCode::AddExtendedMenu, DockIconMenuCode::AddFolder, DockIconMenuCode::AddBlank,
                          DockIconMenuCode::HideWindows, DockIconMenuCode::SystemClose })
            actions.setCommand(code, [&ran, code](const QString &id) {
                QVERIFY(id.isEmpty());
                ran << code;
            });
        QSignalSpy settings(&actions, &DockActions::settingsRequested);
        QSignalSpy popup(&actions, &DockActions::popupChanged);
        std::unique_ptr<QMenu> menu(actions.buildBarMenu());
        QList<QAction *> entries = menu->actions();
        // The submenu at index 1 has its own entries appended, so the trigger loop reaches them
        // after the top-level ones.
        entries += entries.at(1)->menu()->actions();
        for (QAction *a : entries)
            if (!a->isSeparator() && !a->menu() && a->text() != "使用帮助     ")
                a->trigger();
        using C = DockIconMenuCode;
        // The top-level entries come first, in menu order, then the submenu's add entries. This
        // follows the order in which entries were collected.
        QCOMPARE(ran, QList<C>({ C::HideWindows, C::SystemClose, C::AddIcon, C::AddSystemIcon, C::AddUrlIco,
                                 C::AddExtendedMenu, C::AddFolder, C::AddBlank }));
        // One bar menu entry requests settings, and another shows the desktop widget panel rather
        // than running a command.
        QCOMPARE(settings.count(), 1);
        QVERIFY(windows.desktopWidgetPanel()->isVisible());
        // Emitting aboutToHide by name stands in for the menu closing, which reports the popup as
        // gone.
        QMetaObject::invokeMethod(menu.get(), "aboutToHide");
        QCOMPARE(popup.count(), 1);
        QVERIFY(!popup.first().first().toBool());

        // The tray's menu: show the dock, the settings, quit.
        QSignalSpy show(&actions, &DockActions::showDockRequested);
        ran.clear();
        // Triggering all three tray entries emits showDockRequested and settingsRequested, and
        // runs the SystemClose handler.
        std::unique_ptr<QMenu> tray(actions.buildTrayMenu());
        for (QAction *a : tray->actions())
            a->trigger();
        QCOMPARE(show.count(), 1);
        // The spy is cumulative: one emission from the bar menu and one from the tray.
        QCOMPARE(settings.count(), 2);
        QCOMPARE(ran, QList<C>({ C::SystemClose }));
        // A double click on the tray icon also shows the dock.
        actions.trayActivated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(show.count(), 2);
    }

    void removingAnIconTakesItsMenuFileOnly()
    {
        DockIconList icons;
        icons.setRows(sampleRows());
        DockWindows windows;
        DockActions actions(&icons, &windows);
        // Menu file paths are derived from the icon id, so each icon has its own file.
        const QString menuFile = FormMenu::menuFilePath("ico0505");
        const QString otherFile = FormMenu::menuFilePath("ico0101");
        QVERIFY(DockFile::write(menuFile, {}));
        QVERIFY(DockFile::write(otherFile, {}));
        // Removing the MENU icon succeeds and deletes its menu file.
        QVERIFY(actions.removeIcon("ico0505"));
        QVERIFY(!QFile::exists(menuFile));
        QCOMPARE(icons.indexOfId("ico0505"), -1);
        QVERIFY(actions.removeIcon("ico0101"));
        QVERIFY(QFile::exists(otherFile)); // only a menu icon owns a menu file
        // A second removal of the same id reports false.
        QVERIFY(!actions.removeIcon("ico0101"));
        // Two of the eleven rows are gone, leaving nine.
        QCOMPARE(icons.rowCount(), sampleRows().size() - 2);
    }

    // Each hot key does what the key it is stored under names, whatever
    // its place in the list; a place beyond the list does nothing.
    void hotKeysRunWhatTheirKeysName()
    {
        // The loop also runs one index below and one above the list. For those, the expected key
        // is Key::hide, which matches none of the four checked keys, so nothing should happen.
        DockIconList icons;
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QSignalSpy pad(&actions, &DockActions::launchPadToggleRequested);
        QSignalSpy dock(&actions, &DockActions::showDockRequested);
        using Key = DockSettings::Key;
        for (int i = -1; i <= DockHotkeyCount; ++i) {
            pad.clear();
            dock.clear();
            procs->started.clear();
            const bool inList = i >= 0 && i < DockHotkeyCount;
            // The Vesk hotkey toggles the search box, so the test compares against the visibility
            // from before the call.
            const bool searchWasShown = windows.searchBox()->isVisible();
            actions.runHotkey(i);
            const Key key = inList ? dockHotkeys[i].key : Key::hide;
            QCOMPARE(pad.count(), key == Key::hotkeyLaunchPad ? 1 : 0);
            QCOMPARE(dock.count(), key == Key::hotkeyDock ? 1 : 0);
            // The color-picker hotkey starts the process named "Tandrel". No other key may start
            // it.
            QCOMPARE(procs->started.contains("Tandrel"), key == Key::hotkeyColorPicker);
            QCOMPARE(windows.searchBox()->isVisible() != searchWasShown, key == Key::hotkeyVesk);
        }
    }

    // Deleting from the context menu closes the menus first; only an icon
    // the bar shows goes, and is then saved, laid out anew and told.
    void deletingAnIconClosesTheMenusThenSavesAndRebuilds()
    {
        DockIconList icons;
        icons.setRows(sampleRows());
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QStringList heard;
        connect(&actions, &DockActions::menusAwayRequested, this, [&heard] { heard << "menus"; });
        connect(&actions, &DockActions::saveRequested, this, [&heard] { heard << "save"; });
        connect(&actions, &DockActions::rebuildRequested, this, [&heard] { heard << "rebuild"; });
        connect(&actions, &DockActions::toast, this, [&heard](const QString &text) { heard << text; });
        // The second row, "icoWeb".
        const QString id = sampleRows().at(1).IconID;

        actions.runCommand(id, DockIconMenuCode::DeleteIcon); // no bar yet: the row stays
        // Menus are closed before the bar is even checked, so this signal comes even when the
        // delete goes no further.
        QCOMPARE(heard, QStringList { "menus" });
        QVERIFY(icons.indexOfId(id) >= 0);

        DockBar bar;
        bar.setModel(&icons);
        actions.setBar(&bar);
        heard.clear();
        // An id the bar does not know emits nothing at all, not even the request to close menus.
        actions.runCommand("nobody", DockIconMenuCode::DeleteIcon);
        QVERIFY(heard.isEmpty());
        actions.runCommand(id, DockIconMenuCode::DeleteIcon);
        // Order: close menus, save, rebuild, then the toast text.
        QCOMPARE(heard, (QStringList { "menus", "save", "rebuild", "图标删除成功！" }));
        QCOMPARE(icons.indexOfId(id), -1);
        // One row of eleven removed, leaving ten.
        QCOMPARE(icons.rowCount(), sampleRows().size() - 1);
    }

    // The eye-protection tint needs a compositing manager: without one a
    // click on its icon says so, and with one it turns the tint on and off.
    void theTintThatCannotShowIsTold()
    {
        DockIconList icons;
        DockWindows windows;
        DockActions actions(&icons, &windows);
        QStringList heard;
        connect(&actions, &DockActions::toast, this, [&heard](const QString &text) { heard << text; });
        wins->translucent = false;
        actions.runTool(DockTool::EyeProtection, "eye", IconPlace::Bar);
        QCOMPARE(heard, QStringList { "护眼模式需要窗口合成管理器！" });
        // Without compositing, the click only shows the toast, and the tint stays off.
        QVERIFY(!windows.eyeProtection()->isShown());
        heard.clear();
        wins->translucent = true;
        // With compositing, each click toggles the tint, and no toast appears.
        actions.runTool(DockTool::EyeProtection, "eye", IconPlace::Bar);
        QVERIFY(windows.eyeProtection()->isShown());
        actions.runTool(DockTool::EyeProtection, "eye", IconPlace::Bar);
        QVERIFY(!windows.eyeProtection()->isShown());
        QVERIFY(heard.isEmpty());
    }

    void messagesAreParsedAndPassedOn()
    {
        DockIconList icons;
        QTemporaryDir dir;
        // DockSettings reads and writes a config file in a temporary folder, apart from the app's
        // own config.
        DockSettings state(dir.filePath("config.ini"));
        DockMessages messages(&icons, &state);
        QSignalSpy notes(&messages, &DockMessages::notesClosed);
        QSignalSpy notices(&messages, &DockMessages::windowToolNotice);
        // A message under another tag is refused.
        QVERIFY(!messages.receive(7, "Pravelt,WinD"));
        // Every text under SystemMessage::Tag is accepted, even malformed ones. Only
        // "Mirelka,MirelkaClose" closes the notes, and only the two Pravelt AppWindow texts give a
        // notice.
        for (const char *text : { "", "WinD", "Pravelt", "Pravelt,", "Pravelt,Unknown", "Nobody,WinD",
                                  "Mirelka,Other", "Mirelka,MirelkaClose", "Pravelt,AppWindowNormal",
                                  "Pravelt,AppWindowFullScreen(LaunchPad)" })
            QVERIFY(messages.receive(SystemMessage::Tag, text));
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notices.count(), 2);
        // The notice carries the text after the comma.
        QCOMPARE(notices.at(0).first().toString(), QString("AppWindowNormal"));
        QCOMPARE(notices.at(1).first().toString(), QString("AppWindowFullScreen(LaunchPad)"));
    }

    void theTickCountsTheSeconds()
    {
        DockIconList icons;
        icons.setRows(sampleRows());
        QTemporaryDir dir;
        DockSettings state(dir.filePath("config.ini"));
        // Turning hiding on makes the third switch sent at tick 15 read "TaskbarHideTrue".
        state.setTaskbarHide(true);
        DockMessages messages(&icons, &state);
        QSignalSpy minutes(&messages, &DockMessages::minuteText);
        QSignalSpy checks(&messages, &DockMessages::screenCheck);
        // The first tick is the minute's first.
        messages.tick();
        // The count starts at 0 on the first tick. After 61 ticks it is 0 again, so it wraps at
        // 60.
        QCOMPARE(messages.tickCount(), 0);
        QCOMPARE(minutes.count(), 1);
        QCOMPARE(minutes.first().first().toString(), QString("2:05 PM"));
        // The TIME1 icon's name becomes the date followed by the short day name.
        QCOMPARE(icons.record(icons.indexOfId("icoClock")).Name,
                 QString("2026/12/08 ") + QDate(2026, 12, 8).toString("ddd"));
        // Screen checks fall on counts that divide by 5: counts 0, 5 and 10 give 3 checks after
        // eleven ticks.
        QCOMPARE(checks.count(), 1);
        for (int i = 0; i < 10; ++i)
            messages.tick();
        QCOMPARE(checks.count(), 3);
        // The process is started once, when the window tool is not listening.
        QCOMPARE(procs->started, QStringList { "Pravelt" }); // no window tool: started at tick 10
        // With the tool there, tick 15 tells it the three switches.
        RemoteWindow tool("Pravelt");
        QVERIFY(tool.listen());
        for (int i = 0; i < 5; ++i)
            messages.tick();
        QCOMPARE(tool.messages(),
                 QStringList({ "TaskbarBlurryFalse", "TaskbarAlphaFalse", "TaskbarHideTrue" }));
        QCOMPARE(procs->started.size(), 1);
        // The count of ticks comes round; the minute follows the clock.
        for (int i = 0; i < 45; ++i)
            messages.tick();
        QCOMPARE(messages.tickCount(), 0);
        // Wrapping the count to 0 emits no minute text; only the first tick and minuteTurn have
        // done so.
        QCOMPARE(minutes.count(), 1);
        clock->time = clock->time.addSecs(60);
        messages.minuteTurn();
        QCOMPARE(minutes.count(), 2);
        QCOMPARE(minutes.last().first().toString(), QString("2:06 PM"));
    }

    void listeningUnderTheTitle()
    {
        DockIconList icons;
        QTemporaryDir dir;
        DockSettings state(dir.filePath("config.ini"));
        DockMessages messages(&icons, &state);
        QSignalSpy notices(&messages, &DockMessages::windowToolNotice);
        QVERIFY(!messages.isListening());
        // listen registers the messages object under a window title, and sendToDock can then reach
        // it.
        QVERIFY(messages.listen("Zorvane-Window"));
        QVERIFY(messages.isListening());
        // A message delivered this way reaches the same parsing as receive, and "WinD" gives a
        // notice.
        QVERIFY(sendToDock("Pravelt,WinD"));
        QCOMPARE(notices.count(), 1);
        // After close, isListening reports false again.
        messages.close();
        QVERIFY(!messages.isListening());
    }
};

ZV_TEST_MAIN(TestDockActions)
#include "tst_dockactions.moc"
