// Adding and changing dock icons: the add routines, their refusals and
// toasts, icons made from program files and shortcuts, and the panels.
#include "dock/editing/formaddurl.h"
#include "dock/editing/formsidebarmenu.h"
#include "dock/icons/formselectdisk.h"
#include "dock/menus/formmenu.h"
#include "dock/widgets/formdesktopwidget.h"
#include "fulldisk.h"
#include "testenv.h"
#include "dock/window/dockactions.h"
#include "dock/window/dockmessages.h"
#include "dock/window/dockwindows.h"
#include "dock/window/dockdrag.h"
#include "widgetfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Builds a minimal application desktop entry with the given Name and Exec, as UTF-8 bytes.
static QByteArray desktopEntry(const QString &name, const QString &exec)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(name, exec).toUtf8();
}

// The fixture supplies the fakes (clock, icons, dialogs) and helpers such as takeToast, lastRow,
// rows, saved and savedRows used below.
class TestWidgetAdd : public QObject, public WidgetFixture
{
    Q_OBJECT
    QTemporaryDir files;
    // Paths inside the temporary folder, which is removed with the test object.
    QString file(const QString &name) const { return files.path() + "/" + name; }
    // Where copies of shortcuts are expected: the "link" folder under the app's config folder.
    QString link(const QString &name) const { return platform::appConfigFolder() + "/link/" + name; }

    // A MENU icon on the bar with its (shown) menu window.
    QString addShownMenu(Widget &w)
    {
        // The menu's ID is read from the last row, since addMenu appends and returns nothing used
        // here.
        w.adding()->addMenu();
        const QString id = lastRow(w).IconID;
        w.menus()->menu(id)->showAnimated();
        // The add's toast is taken so the caller starts with no toast pending.
        takeToast(w);
        return id;
    }

private slots:
    // init and cleanup run around each test function, so each starts with fresh fakes.
    void init() { setUpFakes(); }
    void cleanup() { tearDownFakes(); }

    void addAppendsSavesAndToasts()
    {
        Widget w;
        const int before = w.iconTable()->rowCount();
        // An empty path adds no row and shows no toast.
        w.adding()->add(":/p.png", "nothing", "ICON", ""); // no path: refused quietly
        QCOMPARE(w.iconTable()->rowCount(), before);
        QCOMPARE(takeToast(w), QString());
        w.adding()->add(":/image/icon/Finder.png", "Prog", "ICON", "/usr/bin/prog");
        QCOMPARE(w.iconTable()->rowCount(), before + 1);
        const DockIconRecord r = lastRow(w);
        // The fake clock does not move, so the ID comes from its time alone.
        QCOMPARE(r.IconID, IconIds::newId(clock->time));
        QCOMPARE(r.Path, QString("/usr/bin/prog"));
        // Note keeps the picture the icon was made with, here the same as Icon.
        QCOMPARE(r.Note, QString(":/image/icon/Finder.png")); // the picture it was made with
        QVERIFY(w.bar()->contains(r.IconID));
        QCOMPARE(takeToast(w), QString("图标添加成功！"));
        QVERIFY(saved(r.IconID));
        // A removable disk comes without toast and is not saved.
        w.adding()->add(":/image/icon/UDisk.png", "U盘[ (/media/x)]", "UDISK", "/media/x");
        QCOMPARE(lastRow(w).Class, QString("UDISK"));
        QCOMPARE(takeToast(w), QString());
        QVERIFY(!saved(lastRow(w).IconID));
    }

    // Two adds in the same minute and millisecond used to collide on one ID,
    // and the second add was dropped without a word.
    void addsAtTheSameInstantKeepBoth()
    {
        Widget w;
        w.adding()->add(":/p.png", "one", "ICON", "/bin/one");
        w.adding()->add(":/p.png", "two", "ICON", "/bin/one"); // the same path twice is fine too
        const QList<DockIconRecord> all = rows(w);
        QCOMPARE(all.at(all.size() - 2).Name, QString("one"));
        QCOMPARE(all.last().Name, QString("two"));
        // With the clock still, the second ID is newId(time + 1 ms): the clash is resolved by
        // stepping the time, not by refusing the add.
        QCOMPARE(all.last().IconID, IconIds::newId(clock->time.addMSecs(1)));
    }

    void refusalsByClass_data()
    {
        // first: a class added to the dock before the add under test, or empty for none.
        QTest::addColumn<QString>("first"); // a class added before, or none
        QTest::addColumn<QString>("cl");
        QTest::addColumn<QString>("target"); // "0" the dock, "menu" the shown menu, else an unknown ID
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("added");
        for (const char *cl : { "MENU", "RECYCLE", "WEATHER", "TIME1", "TIME2", "LAUNCHPAD", "STARTMENU" })
            QTest::newRow(qPrintable(QString("menu refuses %1").arg(cl))) << "" << cl << "menu" << "菜单中不能添加此图标！" << false;
        // A calculator goes into a menu silently; an unknown menu ID is ignored with no toast.
        QTest::newRow("menu takes a calculator") << "" << "CALCULATOR" << "menu" << "" << true;
        QTest::newRow("no such menu") << "" << "ICON" << "icoNoSuchMenu" << "" << false;
        QTest::newRow("dock has its weather") << "" << "WEATHER" << "0" << "此图标已经存在！" << false;
        QTest::newRow("dock has its launch pad") << "" << "LAUNCHPAD" << "0" << "此图标已经存在！" << false;
        // Recycle bins and calculators may appear more than once on the dock; a start menu only
        // once, as the last row shows.
        QTest::newRow("second recycle bin") << "" << "RECYCLE" << "0" << "图标添加成功！" << true;
        QTest::newRow("second calculator") << "" << "CALCULATOR" << "0" << "图标添加成功！" << true;
        QTest::newRow("first start menu") << "" << "STARTMENU" << "0" << "图标添加成功！" << true;
        QTest::newRow("second start menu") << "STARTMENU" << "STARTMENU" << "0" << "此图标已经存在！" << false;
    }
    void refusalsByClass()
    {
        QFETCH(QString, first);
        QFETCH(QString, cl);
        QFETCH(QString, target);
        QFETCH(QString, toast);
        QFETCH(bool, added);
        Widget w;
        // Every row builds the shown menu, even those aimed at the dock, so conditions are equal
        // across rows.
        const QString menuId = addShownMenu(w);
        if (!first.isEmpty())
            w.adding()->addTo(":/p.png", "x", first, "0", "0");
        // Any toast from the setup is dropped, so only the add under test is checked.
        takeToast(w);
        const int before = w.iconTable()->rowCount();
        w.adding()->addTo(":/p.png", "x", cl, "0", target == "menu" ? menuId : target);
        QCOMPARE(takeToast(w), toast);
        // The table grows only for an add to the dock ("0"); an accepted add to a menu leaves the
        // bar's table as it was.
        QCOMPARE(w.iconTable()->rowCount(), before + (added && target == "0" ? 1 : 0));
        if (target == "menu") // whatever the menu does with an icon, it closes afterwards
            QCOMPARE(w.menus()->menu(menuId)->isShown(), !added);
    }

    void aDropLandsInItsGap()
    {
        Widget w;
        // The mark at gap 2 puts the next add at row 2; the add consumes the mark.
        w.drag()->markDrop(2);
        w.adding()->add(":/p.png", "dropped", "ICON", "/bin/dropped");
        QVERIFY(!w.drag()->isDropPending());
        QCOMPARE(w.iconTable()->record(2).Name, QString("dropped"));
        QCOMPARE(takeToast(w), QString("图标添加成功！"));
        // A gap past the end, such as 1000, appends instead of failing.
        w.drag()->markDrop(1000); // past the end: appended
        w.adding()->add(":/p.png", "last", "ICON", "/bin/last");
        QCOMPARE(lastRow(w).Name, QString("last"));
    }

    void aDriveWithoutDriveOpensTheChooser()
    {
        Widget w;
        // A DISK with path "0" has no drive yet, so the chooser opens instead of a drive being
        // set.
        w.adding()->addTo(":/image/icon/Disk.png", "盘符", "DISK", "0", "0");
        QVERIFY(w.windows()->driveChooser()->isVisible());
        // setDrive renames the row to "系统盘符", stores the drive as the saved path and toasts; an
        // unknown ID does nothing and shows nothing.
        w.adding()->setDrive(lastRow(w).IconID, "/media/data");
        QCOMPARE(lastRow(w).Name, QString("系统盘符"));
        QCOMPARE(takeToast(w), QString("盘符设置成功！"));
        QCOMPARE(savedRows().last().Path, QString("/media/data"));
        w.adding()->setDrive("icoNone", "/media/x"); // not in the table
        QCOMPARE(takeToast(w), QString());
    }

    void modifyChangesPictureAndNameOnly()
    {
        Widget w;
        w.adding()->add(":/old.png", "old", "ICON", "/bin/x");
        const QString id = lastRow(w).IconID;
        takeToast(w);
        // Only Icon and Name change; Note keeps the first picture and the saved row equals the
        // table's.
        w.adding()->modify(id, ":/new.png", "new");
        const DockIconRecord r = lastRow(w);
        QCOMPARE(r.Icon, QString(":/new.png"));
        QCOMPARE(r.Name, QString("new"));
        QCOMPARE(r.Note, QString(":/old.png"));
        QCOMPARE(takeToast(w), QString("图标修改成功！"));
        QCOMPARE(savedRows().last(), r);
        w.adding()->modify("icoNone", ":/x.png", "x");
        QCOMPARE(takeToast(w), QString());
    }

    void updateNoticeComesOnceAndGoes()
    {
        Widget w;
        // The second call finds the UPGRADE row already there and adds no second one.
        w.adding()->showUpdateNotice(DockSettings::instance()->upgradeNotice());
        w.adding()->showUpdateNotice(DockSettings::instance()->upgradeNotice());
        QCOMPARE(countClass(w, "UPGRADE"), 1);
        const DockIconRecord r = lastRow(w);
        QCOMPARE(r.Name, QString("版本更新"));
        QCOMPARE(takeToast(w), QString());
        QVERIFY(!saved(r.IconID));
        // Turning the setting off removes the row from the bar at once.
        DockSettings::instance()->setUpgradeNotice(false);
        QCOMPARE(countClass(w, "UPGRADE"), 0);
        w.adding()->showUpdateNotice(DockSettings::instance()->upgradeNotice()); // the settings panel is told, the bar is not
        QCOMPARE(countClass(w, "UPGRADE"), 0);
    }

    void programFilesMakeIcons()
    {
        Widget w;
        const QString tool = file("tool");
        // A copy of /bin/true with the owner execute bit is a real program, so an icon is made for
        // it.
        QVERIFY(QFile::copy("/bin/true", tool));
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
        w.adding()->addProgram(tool, "0");
        DockIconRecord r = lastRow(w);
        QCOMPARE(r.Name, QString("tool"));
        QCOMPARE(QImage(r.Icon).size(), QSize(256, 256));
        // The picture is written under the config folder's "icon" folder, named after the program.
        QCOMPARE(r.Icon, platform::appConfigFolder() + "/icon/tool.png");

        // Without a picture of its own the icon shows the question mark.
        icons->giveIcons = false;
        TestEnv::writeFile(file("run.backup.sh"), "#!/bin/sh\n", true);
        w.adding()->addProgram(file("run.backup.sh"), "0");
        r = lastRow(w);
        // "run.backup.sh" becomes "run": the name is cut at the first dot, not the last.
        QCOMPARE(r.Name, QString("run")); // everything from the first dot on goes
        QCOMPARE(r.Icon, QString(":/image/icon/Icon-what.png"));

        icons->giveIcons = true;
        TestEnv::writeFile(file("腾讯QQ.exe"), "MZ");
        w.adding()->addProgram(file("腾讯QQ.exe"), "0");
        // For the .exe the picture is the resource named after the file without its suffix.
        QCOMPARE(lastRow(w).Icon, QString(":/image/icon/腾讯QQ.png"));

        // A file name is not an address: "#" and "%20" are part of the name.
        TestEnv::writeFile(file("My #1%20tool.exe"), "MZ");
        w.adding()->addProgram(file("My #1%20tool.exe"), "0");
        QCOMPARE(lastRow(w).Name, QString("My #1%20tool"));
        QCOMPARE(lastRow(w).Path, file("My #1%20tool.exe"));
    }

    void desktopShortcutsAreCopiedUnderFreeNames()
    {
        Widget w;
        QDir().mkpath(file("a"));
        QDir().mkpath(file("b"));
        // Two entries with the same file name sit in different folders, so their copies collide in
        // the one link folder.
        TestEnv::writeFile(file("a/org.example.Editor.desktop"), desktopEntry("Editor", "/bin/true %F"));
        TestEnv::writeFile(file("b/org.example.Editor.desktop"), desktopEntry("Other Editor", "true"));
        w.adding()->addProgram(file("a/org.example.Editor.desktop"), "0");
        const DockIconRecord first = lastRow(w);
        QCOMPARE(first.Name, QString("Editor"));
        QCOMPARE(first.Path, link("org.example.Editor.desktop"));
        // The picture's name keeps the dots, "org.example.Editor", unlike a program file, whose
        // name is cut at the first dot.
        QCOMPARE(first.Icon, platform::appConfigFolder() + "/icon/org.example.Editor.png");
        // The second shortcut of that file name must not replace the first's copy.
        w.adding()->addProgram(file("b/org.example.Editor.desktop"), "0");
        QCOMPARE(lastRow(w).Name, QString("Other Editor"));
        // The second copy takes the first free name, with " (2)" before the suffix; the first copy
        // still holds its own Name.
        QCOMPARE(lastRow(w).Path, link("org.example.Editor (2).desktop"));
        QFile copy(first.Path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll().contains("Name=Editor\n"));
    }

    // On a full disk the copy is not made at all, rather than cut short for
    // a row to point at: no row, nothing left in the folder, and the user is
    // told that the save failed.
    void aShortcutThatCannotBeCopiedLeavesNothing()
    {
        Widget w;
        icons->giveIcons = false;
        const int before = w.iconTable()->rowCount();
        TestEnv::writeFile(file("Big.desktop"),
                           desktopEntry("Big", "/bin/true") + "Comment=" + QByteArray(64 * 1024, 'x') + "\n");
        takeToast(w);
        {
            // The add runs only inside this scope; the checks below run after it ends.
            FullDisk full(4096);
            w.adding()->addProgram(file("Big.desktop"), "0");
        }
        QCOMPARE(w.iconTable()->rowCount(), before);
        // Hidden files are listed too, so a leftover temporary file would fail the check.
        QCOMPARE(QDir(platform::appConfigFolder() + "/link").entryList(QDir::Files | QDir::Hidden), QStringList());
        // QTRY_VERIFY retries until the toast shows or time runs out, so a toast shown later still
        // passes.
        QTRY_VERIFY(w.toast()->isVisible());
        QCOMPARE(takeToast(w), QString("Big.desktop 保存失败！"));
        // With room again, the copy is whole.
        w.adding()->addProgram(file("Big.desktop"), "0");
        QCOMPARE(lastRow(w).Path, link("Big.desktop"));
        QCOMPARE(TestEnv::readFile(link("Big.desktop")), TestEnv::readFile(file("Big.desktop")));
    }

    void shortcutsToNonProgramsAreRefused()
    {
        Widget w;
        const int before = w.iconTable()->rowCount();
        // An entry whose Exec is a .bat, and a link pointing at a .bat, are both refused with the
        // same toast and no row.
        TestEnv::writeFile(file("Batch.Desktop"), desktopEntry("Batch", "/opt/tools/run.bat"));
        w.adding()->addProgram(file("Batch.Desktop"), "0");
        QCOMPARE(takeToast(w), QString("不是合法应用，图标添加失败！"));
        QCOMPARE(w.iconTable()->rowCount(), before);
        TestEnv::writeFile(file("job.bat"), "echo");
        QVERIFY(QFile::link(file("job.bat"), file("job.lnk")));
        w.adding()->addProgram(file("job.lnk"), "0");
        QCOMPARE(takeToast(w), QString("不是合法应用，图标添加失败！"));
        QCOMPARE(w.iconTable()->rowCount(), before);
        // A shortcut whose target has no suffix (a folder, a bare program) is
        // fine, whatever the case of its own suffix.
        TestEnv::writeFile(file("Go.LNK"), "not a link");
        // "Go.LNK" is not a real link yet is accepted and copied to the link folder under its own
        // name and case.
        w.adding()->addProgram(file("Go.LNK"), "0");
        QCOMPARE(lastRow(w).Path, link("Go.LNK"));
    }

    void chosenFilesFoldersMenusAndSpacers()
    {
        Widget w;
        const int before = w.iconTable()->rowCount();
        TestEnv::writeFile(file("one.exe"), "MZ");
        TestEnv::writeFile(file("two.exe"), "MZ");
        // The fake dialog returns both files; both rows are added and saved, so the saved rows
        // grow by two.
        dialogs->files = QStringList { file("one.exe"), file("two.exe") };
        w.adding()->choosePrograms(DockAdding::Bar);
        QCOMPARE(savedRows().size(), before + 2);
        // An empty file list or an empty folder acts as a cancel: nothing is added.
        dialogs->files.clear(); // cancelled
        w.adding()->choosePrograms(DockAdding::Bar);
        dialogs->folder.clear();
        w.adding()->chooseFolder(DockAdding::Bar);
        QCOMPARE(w.iconTable()->rowCount(), before + 2);

        QDir().mkpath(file("Docs"));
        dialogs->folder = file("Docs");
        w.adding()->chooseFolder(DockAdding::Bar);
        // A folder row uses the folder picture as both Icon and Note, the folder's base name as
        // Name and its full path as Path.
        QCOMPARE(lastRow(w), (DockIconRecord { lastRow(w).IconID, ":/image/icon/Folder.png", "Docs", "FOLDER",
                                               file("Docs"), ":/image/icon/Folder.png" }));
        w.adding()->addMenu();
        QCOMPARE(lastRow(w).Name, QString("扩展菜单"));
        // A menu row has path "0", and a menu window exists under its ID.
        QCOMPARE(lastRow(w).Path, QString("0"));
        QVERIFY(w.menus()->menu(lastRow(w).IconID));
        w.adding()->addBlank();
        // addBlank appends a spacer row with the Blank1 picture.
        QCOMPARE(lastRow(w).Name, QString("分栏图标"));
        QCOMPARE(lastRow(w).Icon, QString(":/image/icon/Blank1.png"));
    }

    // The program dialog lists the desktop's applications; its file chooser
    // opens where desktop entries lie, offers them first and the system's
    // applications one click away; an icon menu's dialogs stand over the
    // menu, the bar's over the bar.
    void dialogsOpenWhereProgramsAre()
    {
        Widget w;
        w.adding()->addMenu();
        const QString menuId = lastRow(w).IconID;
        // The user's applications folder is under XDG_DATA_HOME; the system's is pointed at a
        // folder in the temp dir for the block.
        const QString mine = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        {
            ScopedEnv systemData("XDG_DATA_DIRS", file("system").toUtf8());
            QDir().mkpath(file("system/applications"));
            dialogs->files.clear();
            w.adding()->choosePrograms(DockAdding::Bar);
            w.adding()->choosePrograms(menuId);
            w.adding()->chooseFolder(menuId);
        }
        // The first two dialogs, both for programs, open in the user's folder, which exists
        // afterwards.
        QCOMPARE(dialogs->folders.mid(0, 2), QStringList({ mine, mine }));
        QVERIFY(QFileInfo(mine).isDir());
        QCOMPARE(dialogs->filters.at(0).section(";;", 0, 0), QString("应用程序(*.desktop)"));
        QVERIFY(dialogs->places.at(0).contains(file("system/applications")));
        // The bar's dialog stands over the widget; the menu's program and folder dialogs stand
        // over the menu.
        QCOMPARE(dialogs->owners, (QList<QWidget *>{ &w, w.menus()->menu(menuId), w.menus()->menu(menuId) }));
        // Only the two program dialogs list applications, so only two owners are recorded here.
        QCOMPARE(dialogs->applicationOwners, (QList<QWidget *>{ &w, w.menus()->menu(menuId) }));
    }

    void panelsSendTheirPicksBack()
    {
        Widget w;
        // Opening the side panel with an ID makes that ID its target.
        w.adding()->openSidePanel("icoMenu");
        QCOMPARE(w.windows()->sidePanel()->targetId(), QString("icoMenu"));
        // Opening it for the bar sets the popup-open flag; the panel's AddIcon signal then adds a
        // row of the given class.
        w.adding()->openSidePanel(DockAdding::Bar);
        QVERIFY(w.showing()->isPopupOpen());
        emit w.windows()->sidePanel()->AddIcon(":/image/icon/Cmd.png", "命令提示符", "CMD", "C:/Windows/System32/cmd.exe", "0");
        QCOMPARE(lastRow(w).Class, QString("CMD"));
        w.showing()->setPopupOpen(false);
        QVERIFY(!w.showing()->isPopupOpen());
        // The web-site dialog leaves the flag alone.
        w.adding()->openAddUrl("icoMenu");
        QCOMPARE(w.windows()->addUrlDialog()->targetId(), QString("icoMenu"));
        w.adding()->openAddUrl(DockAdding::Bar);
        emit w.windows()->addUrlDialog()->AddIcon(":/p.png", "site", "URL", "https://example.org/", "0");
        QCOMPARE(lastRow(w).Path, QString("https://example.org/"));
        QVERIFY(!w.showing()->isPopupOpen());
    }
};

ZV_TEST_MAIN(TestWidgetAdd)
#include "tst_widgetadd.moc"
