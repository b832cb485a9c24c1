/*
 * Drives the dock's icon editing widgets through their buttons, public calls and signals, and
 * checks what they emit and show. The widgets covered are the side panel of preset entries, the
 * icon property dialog with its Save, Default and Customise paths and its picture library, the
 * chooser of pictures taken from program files, and the extraction itself. Each test builds its
 * own widgets. Source files go under the test object's temporary folder, while pictures the dialog
 * extracts or copies land in IconFolder under names derived from the source file. Each data-driven
 * case pairs a _data table with the test that fetches its columns by name.
 */
#include "dock/editing/formapplicationlists.h"
#include "dock/editing/formiconlibrary.h"
#include "dock/editing/formiconlists.h"
#include "dock/editing/formiconsettings.h"
#include "dock/editing/formsidebarmenu.h"
#include "dock/editing/iconextraction.h"
#include "dock/editing/iconfolder.h"
#include "dock/model/iconclasses.h"
#include "dock/toast/formsystemhint.h"
#include "fakedockservices.h"
#include "pebuilder.h"
#include "testenv.h"
#include "whenopen.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QFileDialog>
#include <QWindow>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// The property dialog's Save, pressed as the user would.
void pressSave(FormIconSettings &d)
{
    // Clicking the real button runs the dialog's own connections, as a user's press would;
    // findChild returns null if no button carries this object name.
    d.findChild<QPushButton *>("saveButton")->click();
}

// The Default button, found by the same object-name lookup as Save.
void pressDefault(FormIconSettings &d)
{
    d.findChild<QPushButton *>("defaultButton")->click();
}

// Fills the name field the dialog reads on Save; tests pass blanks or empty text to reach the
// empty-name check.
void setName(FormIconSettings &d, const QString &name)
{
    d.findChild<QLineEdit *>("lineEdit")->setText(name);
}

// Parent folders are made first so nested paths under the temporary folder work. The 20×20
// single-colour fill lets a later test identify a copy by sampling any pixel. The format argument
// allows ICO as well as PNG, and the path is returned so calls can be used inline.
QString writePicture(const QString &path, const QColor &colour = Qt::red, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).path());
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(colour);
    img.save(path, format);
    return path;
}

// A program file with the given groups of icon sizes (one image per size).
QString writeProgram(const QString &path, const QList<QList<int>> &groups)
{
    // Image IDs run from 1 across all groups and group IDs from 1 per group. For example
    // {{16,48},{48}} gives images 1 and 2 in group 1 and image 3 in group 2.
    PeBuilder b;
    quint16 id = 1;
    for (int g = 0; g < groups.size(); ++g) {
        PeBuilder::Group group { quint16(g + 1), {} };
        for (int size : groups[g]) {
            // The hue id*40 mod 360 gives IDs 1 to 9 distinct colours (40, 80 … 320, then 0), so
            // the pictures saved from one file differ.
            b.icons.append({ id, PeBuilder::bmpImage(size, QColor::fromHsv(id * 40 % 360, 200, 200)) });
            group.iconIds << id++;
        }
        b.groups << group;
    }
    // Writes the built bytes through TestEnv and returns the path, so callers can hand it straight
    // to the dialog.
    return TestEnv::writeFile(path, b.build());
}

} // namespace

// m_tmp lives as long as the test object, so files written in one test or row remain for later
// ones unless a test overwrites the same path.
class TestEditing : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // Each pick goes out with the target the panel was last opened for.
    void sidePanelSendsItsTarget()
    {
        FormSidebarMenu side;
        QSignalSpy picks(&side, &FormSidebarMenu::AddIcon);
        // Emitted before any setID, so the fifth signal argument, the target, is still empty.
        side.ADDIcon(":/image/icon/Cmd.png", "命令提示符", "CMD", "cmd"); // never opened: empty target
        side.setID("0");
        side.ADDIcon(":/image/icon/Cmd.png", "命令提示符", "CMD", "cmd");
        // Index 4 is the fifth argument of AddIcon, the target; the second pick carries the "0"
        // set in between.
        QCOMPARE(picks.at(0).at(4).toString(), QString());
        QCOMPARE(picks.at(1).at(4).toString(), QString("0"));
    }

    // The picture the dialog shows depends on class and mode. A plain class ignores mode. For
    // RECYCLE the comma-separated pair is split: mode 0 takes the first part, and mode 1 takes the
    // second or, with a single picture, the Recycle1 resource. An empty first part yields empty
    // text, and any other mode leaves the field as it was.
    void iconSettingsPicksThePictureToEdit_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("cl");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("picture");
        QTest::newRow("plain") << "/p/a.png" << "ICON" << 0 << "/p/a.png";
        QTest::newRow("plain ignores mode") << "/p/a.png" << "URL" << 1 << "/p/a.png";
        QTest::newRow("bin empty half") << "/p/x.png,/p/y.png" << "RECYCLE" << 0 << "/p/x.png";
        QTest::newRow("bin full half") << "/p/x.png,/p/y.png" << "RECYCLE" << 1 << "/p/y.png";
        QTest::newRow("bin single picture, full half") << "/p/x.png" << "RECYCLE" << 1
                                                       << ":/image/icon/Recycle1.png";
        QTest::newRow("bin empty first part") << ",/p/y.png" << "RECYCLE" << 0 << "";
        QTest::newRow("bin unknown mode keeps field") << "/p/x.png,/p/y.png" << "RECYCLE" << 2
                                                      << "previous";
    }

    void iconSettingsPicksThePictureToEdit()
    {
        QFETCH(QString, icon);
        QFETCH(QString, cl);
        QFETCH(int, mode);
        QFETCH(QString, picture);
        FormIconSettings dialog;
        // Filling once with "previous" first means a row that leaves the field alone shows that
        // earlier value; it also checks that refilling replaces earlier data.
        dialog.setIconData("id0", "previous", "n", "", "", "ICON", 0);
        // Arguments run as ID, picture, name, note picture, target path, class and mode, as the
        // Save test's Modify arguments confirm.
        dialog.setIconData("ico1", icon, "回收站", ":/image/icon/Recycle.png", "::{645FF040}", cl, mode);
        QCOMPARE(dialog.pictureField(), picture);
        QCOMPARE(dialog.nameField(), QString("回收站"));
        // Filling works on a hidden dialog and must not pop it up.
        QVERIFY(!dialog.isVisible()); // filling never shows it
    }

    // However the dialog goes away, its owner hears of it.
    void iconSettingsReportsEveryClose()
    {
        FormIconSettings dialog;
        QSignalSpy closed(&dialog, &FormIconSettings::IconSettingsClose);
        dialog.show();
        // The dialog's own close button, found by object name.
        dialog.findChild<QPushButton *>("close")->click();
        QVERIFY(!dialog.isVisible());
        dialog.show();
        // Closing through QWidget::close is the second route and must report as well.
        dialog.close();
        QVERIFY(!dialog.isVisible());
        // Exactly two reports, one per route, so neither route reports twice.
        QCOMPARE(closed.count(), 2);
    }


    // ---- Save ----------------------------------------------------------

    void saveSendsPictureAndName_data()
    {
        // "sent" is the exact picture string expected in Modify. With a RECYCLE pair only the half
        // picked by mode changes. For example the pair "/p/x.png,/p/y.png" in mode 1 with Maps
        // picked becomes "/p/x.png,:/image/icon/Maps.png". A single bin picture gets Recycle1 as
        // its second half.
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("cl");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("choice"); // a library pick, or nothing
        QTest::addColumn<QString>("sent");
        QTest::newRow("program, new picture") << "/p/a.png" << "ICON" << 0 << ":/image/icon/Maps.png"
                                              << ":/image/icon/Maps.png";
        QTest::newRow("program, unchanged") << "/p/a.png" << "ICON" << 0 << "" << "/p/a.png";
        QTest::newRow("bin single, full half") << "/p/x.png" << "RECYCLE" << 1 << ""
                                               << "/p/x.png,:/image/icon/Recycle1.png";
        QTest::newRow("bin single, empty half") << "/p/x.png" << "RECYCLE" << 0 << ":/image/icon/Maps.png"
                                                << ":/image/icon/Maps.png,:/image/icon/Recycle1.png";
        QTest::newRow("bin pair, empty half") << "/p/x.png,/p/y.png" << "RECYCLE" << 0 << ":/image/icon/Maps.png"
                                              << ":/image/icon/Maps.png,/p/y.png";
        QTest::newRow("bin pair, full half") << "/p/x.png,/p/y.png" << "RECYCLE" << 1 << ":/image/icon/Maps.png"
                                             << "/p/x.png,:/image/icon/Maps.png";
        QTest::newRow("bin pair unchanged 0") << "/p/x.png,/p/y.png" << "RECYCLE" << 0 << "" << "/p/x.png,/p/y.png";
        QTest::newRow("bin pair unchanged 1") << "/p/x.png,/p/y.png" << "RECYCLE" << 1 << "" << "/p/x.png,/p/y.png";
    }

    // Save closes first, then hands over the row's ID, picture, name and the
    // untouched note.
    void saveSendsPictureAndName()
    {
        QFETCH(QString, icon);
        QFETCH(QString, cl);
        QFETCH(int, mode);
        QFETCH(QString, choice);
        QFETCH(QString, sent);
        FormIconSettings dialog;
        // The note "note-pic" must come back untouched in Modify's fourth argument, and "old" must
        // be replaced by the name set below.
        dialog.setIconData("ico7", icon, "old", "note-pic", "/p/prog", cl, mode);
        dialog.show();
        // ADDIco stands in for a pick from the library; rows without a choice keep the picture
        // that was filled in.
        if (!choice.isEmpty())
            dialog.ADDIco(choice);
        // Two blanks count as a name: they are sent as they are, not trimmed and not refused.
        setName(dialog, "  ");
        QStringList order;
        // Both signals append to one list, so the comparison proves that the close comes before
        // Modify.
        connect(&dialog, &FormIconSettings::IconSettingsClose, [&] { order << "close"; });
        connect(&dialog, &FormIconSettings::Modify, [&](QString id, QString ico, QString name, QString note) {
            order << "modify" << id << ico << name << note;
        });
        pressSave(dialog);
        QCOMPARE(order, QStringList({ "close", "modify", "ico7", sent, "  ", "note-pic" }));
        QVERIFY(!dialog.isVisible());
    }

    void saveRefusesAnEmptyName()
    {
        FormIconSettings dialog;
        dialog.setIconData("ico7", "/p/a.png", "old", "", "", "ICON", 0);
        dialog.show();
        // An empty name must stop Save entirely: no Modify, no close, and the dialog stays open
        // with a toast.
        setName(dialog, "");
        QSignalSpy modified(&dialog, &FormIconSettings::Modify);
        QSignalSpy closed(&dialog, &FormIconSettings::IconSettingsClose);
        pressSave(dialog);
        QCOMPARE(modified.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(dialog.isVisible());
        // The toast's exact text is part of the contract.
        QCOMPARE(dialog.toast()->text(), QString("保存失败！请设置图标名称！"));
    }

    void binWithUnknownModeOnlyCloses()
    {
        FormIconSettings dialog;
        // Mode 2 is neither bin half, so Save emits no Modify but still reports the close, even
        // though the dialog was never shown.
        dialog.setIconData("ico7", "/p/x.png,/p/y.png", "bin", "", "", "RECYCLE", 2);
        QSignalSpy modified(&dialog, &FormIconSettings::Modify);
        QSignalSpy closed(&dialog, &FormIconSettings::IconSettingsClose);
        pressSave(dialog);
        QCOMPARE(modified.count(), 0);
        QCOMPARE(closed.count(), 1);
    }

    // A comma in a picture's path must not split the bin's pair anew: the
    // picture is kept in the icon folder under a name without one.
    void commaInBinPictureKeepsThePair()
    {
        // The comma sits in the file name itself, so a naive join would split the pair into three
        // parts.
        const QString odd = writePicture(m_tmp.path() + "/pics/a,b.png", Qt::blue);
        FormIconSettings dialog;
        dialog.setIconData("ico7", "/p/x.png,/p/y.png", "bin", "", "", "RECYCLE", 1);
        dialog.ADDIco(odd);
        QSignalSpy modified(&dialog, &FormIconSettings::Modify);
        pressSave(dialog);
        const QString sent = modified.at(0).at(1).toString();
        const QStringList pair = sent.split(',');
        QCOMPARE(pair.size(), 2);
        QCOMPARE(pair.at(0), QString("/p/x.png"));
        // The copy in IconFolder has the comma replaced by an underscore, so "a,b.png" becomes
        // "a_b.png".
        QCOMPARE(pair.at(1), IconFolder::file("a_b.png"));
        // The pixel proves the pixels were copied, not just a path written.
        QCOMPARE(QColor(QImage(pair.at(1)).pixel(3, 3)), QColor(Qt::blue));

        // A picture that cannot be copied leaves that half as it was.
        dialog.setIconData("ico7", "/p/x.png,/p/y.png", "bin", "", "", "RECYCLE", 0);
        // A picture that does not exist cannot be copied, so the empty half (mode 0) keeps
        // "/p/x.png".
        dialog.ADDIco("/nowhere/c,d.png");
        pressSave(dialog);
        // at(1) is the second Modify, the one from this second Save.
        QCOMPARE(modified.at(1).at(1).toString(), QString("/p/x.png,/p/y.png"));
    }

    // ---- Default and Customise ------------------------------------------

    void defaultByClass_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("picture");
        // Bin modes 0 and 1 reset to their own resource, any other bin mode leaves the field
        // alone, and presets and web sites reset to their note picture.
        QTest::newRow("bin empty") << "RECYCLE" << 0 << ":/image/icon/Recycle.png";
        QTest::newRow("bin full") << "RECYCLE" << 1 << ":/image/icon/Recycle1.png";
        QTest::newRow("bin other mode") << "RECYCLE" << 3 << "kept";
        QTest::newRow("preset takes its note") << "CALCULATOR" << 0 << ":/image/icon/Brackets.png";
        QTest::newRow("web site takes its note") << "URL" << 0 << ":/image/icon/Brackets.png";
    }
    void defaultByClass()
    {
        QFETCH(QString, cl);
        QFETCH(int, mode);
        QFETCH(QString, picture);
        FormIconSettings dialog;
        // The note is Brackets, so classes that reset to their note show it; "0" as target is no
        // program file.
        dialog.setIconData("ico1", "kept,kept", "n", ":/image/icon/Brackets.png", "0", cl, mode);
        // Setting the field to "kept" first makes the row where Default changes nothing visible as
        // "kept".
        dialog.ADDIco("kept");
        pressDefault(dialog);
        QCOMPARE(dialog.pictureField(), picture);
    }

    // Default for a program takes the pictures stored in it.
    void defaultForProgramFiles_data()
    {
        // With exactly one saved picture the field becomes that file ("<1>"). With several a
        // chooser opens instead. With none the field falls back to Icon-what. The table expects
        // sizes 20 and 40 alone to yield no picture, and only the largest size of a group to be
        // saved.
        QTest::addColumn<QString>("file");       // made under the test folder
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::addColumn<QString>("picture");    // "<n>" stands for the n-th file written
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("width");
        // Of 16, 32 and 48 only the 48 picture is saved, so one file of width 48.
        QTest::newRow("one group, largest wins") << "prog.exe" << QList<QList<int>> { { 16, 32, 48 } } << "<1>" << 1 << 48;
        QTest::newRow("odd sizes only") << "odd.exe" << QList<QList<int>> { { 20, 40 } }
                                        << ":/image/icon/Icon-what.png" << 0 << 0;
        // Each group's 48 picture is saved, giving two pictures and therefore the chooser.
        QTest::newRow("two groups of 48") << "two.exe" << QList<QList<int>> { { 16, 48 }, { 48 } } << "chooser" << 2 << 48;
        // The suffix check accepts capitals, and a .dll is read like an .exe.
        QTest::newRow("capital suffix") << "BIG.EXE" << QList<QList<int>> { { 256 } } << "<1>" << 1 << 256;
        QTest::newRow("library file") << "lib.dll" << QList<QList<int>> { { 24 } } << "<1>" << 1 << 24;
        QTest::newRow("no icons") << "bare.exe" << QList<QList<int>> {} << ":/image/icon/Icon-what.png" << 0 << 0;
    }
    void defaultForProgramFiles()
    {
        QFETCH(QString, file);
        QFETCH(QList<QList<int>>, groups);
        QFETCH(QString, picture);
        QFETCH(int, saved);
        QFETCH(int, width);
        const QString path = writeProgram(m_tmp.path() + "/progs/" + file, groups);
        FormIconSettings dialog;
        dialog.setIconData("ico1", "/p/old.png", "n", ":/image/icon/Brackets.png", path, "ICON", 0);
        pressDefault(dialog);
        // extraction().saved counts the pictures actually written for this Default.
        QCOMPARE(dialog.extraction().saved, saved);
        // Saved pictures are named base name plus a running number from 1, such as "two2.png" for
        // the second picture of two.exe.
        const QString base = QFileInfo(path).baseName();
        if (picture == "chooser") {
            QVERIFY(dialog.chooser()->isVisible());
            QCOMPARE(dialog.chooser()->count(), saved);
            // The chooser only offers pictures; the field changes when one is clicked.
            QCOMPARE(dialog.pictureField(), QString("/p/old.png")); // until a pick
            // Two pictures give 2×74+40 = 188 by 150, matching the chooser's own sizing test.
            QCOMPARE(dialog.chooser()->size(), QSize(saved * 74 + 40, 150));
            QCOMPARE(dialog.chooser()->cell(2)->icon(), IconFolder::file(base + "2.png"));
            // The pick comes back as the picture.
            QTest::mouseClick(dialog.chooser()->cell(2), Qt::LeftButton);
            QCOMPARE(dialog.pictureField(), IconFolder::file(base + "2.png"));
            QVERIFY(!dialog.chooser()->isVisible());
            // After a pick the chooser drops its cells, so even cell 1 is gone.
            QVERIFY(!dialog.chooser()->cell(1));
        } else {
            QVERIFY(!dialog.chooser()->isVisible());
            // replace edits the fetched copy, turning "<1>" into the first saved file's path.
            QCOMPARE(dialog.pictureField(), picture.replace("<1>", IconFolder::file(base + "1.png")));
        }
        // Every saved file must exist at the width the row names.
        for (int n = 1; n <= saved; ++n)
            QCOMPARE(QImage(IconFolder::file(base + QString::number(n) + ".png")).width(), width);
    }

    // The sizes pictures state are read first: only the pictures kept are
    // decoded, and none past the pixel cap of every picture.
    void picturesAreMeasuredBeforeTheyAreDecoded()
    {
        const QByteArray huge = PeBuilder::hugePng(16000); // 256 MB once decoded
        // Compressed, the huge picture stays under 4 MiB (4<<20 bytes), so it is cheap to carry
        // and expensive only if decoded.
        QVERIFY(huge.size() < 4 << 20);
        QByteArray broken = PeBuilder::pngImage(256, Qt::red);
        broken.truncate(broken.size() / 2); // states 256, does not decode
        PeBuilder b;
        b.icons = { { 1, huge }, { 2, broken }, { 3, PeBuilder::bmpImage(48, Qt::green) },
                    { 4, PeBuilder::bmpImage(16, Qt::blue) } };
        b.groups = { { 1, { 1, 2, 3, 4 } } };
        const QString path = TestEnv::writeFile(m_tmp.path() + "/progs/huge.exe", b.build());
        // Peak memory, in kilobytes, before extraction, so the growth can be measured.
        const long before = TestEnv::peakMemoryKb();
        int largest = 0;
        const QList<QImage> kept = IconExtraction::peImages(path, &largest);
        // The huge picture is past the cap and the broken one states 256 but fails to decode, so
        // neither counts. The largest usable size is the 48 bitmap, and only pictures of that size
        // are kept.
        QCOMPARE(largest, 48);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().size(), QSize(48, 48));
        // 100 × 1024 KB is about 100 MB, well below the 256 MB a decode of the huge picture would
        // need.
        QVERIFY2(TestEnv::peakMemoryKb() - before < 100 * 1024, "a picture past the cap was decoded");
        // Within the cap, a large standard picture is taken as before.
        b.icons = { { 1, PeBuilder::pngImage(256, Qt::red) }, { 3, PeBuilder::bmpImage(48, Qt::green) } };
        b.groups = { { 1, { 1, 3 } } };
        // The same path is overwritten with the second layout.
        const QList<QImage> big = IconExtraction::peImages(TestEnv::writeFile(path, b.build()), &largest);
        QCOMPARE(largest, 256);
        // Only the 256 picture is kept; the 48 one is below the largest size.
        QCOMPARE(big.size(), 1);
    }

    void defaultForOtherTargets()
    {
        const QString root = m_tmp.path() + "/targets";
        const QString program = writeProgram(root + "/ed.exe", { { 32 } });
        // QFile::link makes a shortcut to the program, giving a .lnk target whose own name differs
        // from the program's.
        QVERIFY(QFile::link(program, root + "/Editor.lnk"));
        QDir().mkpath(root + "/folder");
        QVERIFY(QFile::link(root + "/folder", root + "/Folder.lnk"));
        TestEnv::writeFile(root + "/notes.txt", "text");

        FormIconSettings dialog;
        // The picture, and "!" when the toast said the program has none.
        auto fromDefault = [&](const QString &path) {
            // The toast is hidden before each run so one left visible by an earlier call is not
            // counted again.
            dialog.toast()->hide();
            dialog.setIconData("ico1", "/p/old.png", "n", "note.png", path, "ICON", 0);
            pressDefault(dialog);
            // Only the "no application icon" toast text marks the result with "!".
            const bool said = dialog.toast()->isVisible() && dialog.toast()->text() == "未找到应用图标！";
            return dialog.pictureField() + (said ? "!" : "");
        };
        // A shortcut's pictures carry the shortcut's name, not its target's.
        QCOMPARE(fromDefault(root + "/Editor.lnk"), IconFolder::file("Editor1.png"));
        // No picture may be written under the target program's name.
        QVERIFY(!QFile::exists(IconFolder::file("ed1.png")));
        // A folder shortcut, a folder and a dangling shortcut all fall back to the note picture
        // without a toast.
        QCOMPARE(fromDefault(root + "/Folder.lnk"), QString("note.png"));
        QCOMPARE(fromDefault(root + "/folder"), QString("note.png"));
        QCOMPARE(fromDefault(root + "/gone.lnk"), QString("note.png"));
        // A non-program file and a missing program both give Icon-what and the toast.
        QCOMPARE(fromDefault(root + "/notes.txt"), QString(":/image/icon/Icon-what.png!"));
        QCOMPARE(fromDefault(root + "/missing.exe"), QString(":/image/icon/Icon-what.png!"));
    }

    // A picture that could not be written is not counted, so no empty
    // picture is offered.
    void failedWriteIsNotCounted()
    {
        const QString program = writeProgram(m_tmp.path() + "/w/write.exe", { { 32 } });
        const QString folder = IconFolder::path();
        const QString aside = folder + ".aside";
        // The real icon folder is moved aside, or must not exist, so the test can take its place.
        QVERIFY(QDir().rename(folder, aside) || !QFileInfo::exists(folder));
        // A plain file where the folder should be makes every picture write fail.
        TestEnv::writeFile(folder, "not a folder");
        FormIconSettings dialog;
        dialog.setIconData("ico1", "/p/old.png", "n", "note.png", program, "ICON", 0);
        pressDefault(dialog);
        // No write succeeded, so nothing is counted and the field falls back instead of offering
        // an empty picture.
        QCOMPARE(dialog.extraction().saved, 0);
        QCOMPARE(dialog.pictureField(), QString(":/image/icon/Icon-what.png"));
        // Removes the blocking file and puts the real folder back for later tests.
        QFile::remove(folder);
        QDir().rename(aside, folder);
    }

    void customiseTakesAPictureFile()
    {
        // FakeDialogs answers the file dialog: files is what the user would choose, and filters
        // and owners record each call.
        FakeDialogs dialogs;
        const QString root = m_tmp.path() + "/custom";
        const QString ico = writePicture(root + "/x.y.ICO", Qt::yellow, "ICO");
        const QString png = writePicture(root + "/z.png");
        FormIconSettings dialog;
        dialog.setIconData("ico1", "/p/old.png", "n", "", "", "URL", 0);
        auto customise = [&] { dialog.findChild<QPushButton *>("customizeButton")->click(); };

        // An empty answer means cancelled, and the field keeps its picture.
        dialogs.files = QStringList();
        customise();
        QCOMPARE(dialog.pictureField(), QString("/p/old.png")); // cancelled

        dialogs.files = QStringList { ico };
        customise();
        // An ICO is converted to a PNG in IconFolder, which this test expects to be named
        // "xico.png"; the yellow pixel proves the conversion kept the picture.
        QCOMPARE(dialog.pictureField(), IconFolder::file("xico.png"));
        QCOMPARE(QColor(QImage(IconFolder::file("xico.png")).pixel(2, 2)), QColor(Qt::yellow));

        dialogs.files = QStringList { png };
        customise();
        // A PNG is used where it lies, with no copy.
        QCOMPARE(dialog.pictureField(), png); // used where it lies

        // The pictures of icon themes.
        const QString svg = TestEnv::writeFile(root + "/theme.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'><rect width='48' height='48' fill='#00ff00'/></svg>");
        dialogs.files = QStringList { svg };
        customise();
        // An SVG is kept as its own path, and the "Icon" label renders it at 150×150.
        QCOMPARE(dialog.pictureField(), svg);
        const QImage shown = dialog.findChild<QLabel *>("Icon")->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), QSize(150, 150));
        QCOMPARE(shown.pixelColor(75, 75), QColor(Qt::green));
        // The filter offers each listed pattern in both cases where given.
        for (const char *kind : { "*.svg", "*.SVG", "*.xpm", "*.XPM", "*.png", "*.ico" })
            QVERIFY2(dialogs.filters.last().contains(kind), kind);
        // The file dialog is owned by the property dialog.
        QCOMPARE(dialogs.owners.last(), &dialog);
    }

    // The picture chooser is the transient child of the dialog, above it
    // and centred on it, whatever the dialog's own look.
    void pictureChooserStandsOverTheDialog()
    {
        FormIconSettings dialog;
        dialog.setIconData("ico1", "/p/old.png", "n", "", "", "URL", 0);
        // A known position makes the centre comparison meaningful.
        dialog.move(250, 145);
        dialog.show();
        QString title;
        QWindow *parent = nullptr;
        QPoint centre;
        // whenOpen hands over the modal widget that opens, letting the test read the real file
        // dialog's title, transient parent and geometry while it is up.
        whenOpen([&](QWidget *modal) {
            if (auto *chooser = qobject_cast<QFileDialog *>(modal)) {
                title = chooser->windowTitle();
                parent = chooser->windowHandle()->transientParent();
                centre = chooser->geometry().center();
            }
        });
        dialog.findChild<QPushButton *>("customizeButton")->click();
        QCOMPARE(title, QString("选择图标文件"));
        QCOMPARE(parent, dialog.windowHandle());
        QCOMPARE(centre, dialog.geometry().center());
        // The field is unchanged afterwards, so the file dialog ended without a pick.
        QCOMPARE(dialog.pictureField(), QString("/p/old.png"));
    }

    // ---- library and layout ---------------------------------------------

    void libraryToggleAndCloseReset()
    {
        FormIconSettings dialog;
        dialog.show();
        auto at = [&](const char *name) { return dialog.findChild<QPushButton *>(name)->pos(); };
        // Opening the library grows the dialog from 310 to 586 and swaps rows. Modify and Save
        // move to y 540, and Default and Customise move up to y 265.
        dialog.findChild<QPushButton *>("modifyButton")->click();
        QVERIFY(dialog.libraryOpen());
        QCOMPARE(dialog.height(), 586);
        QCOMPARE(at("modifyButton"), QPoint(20, 540));
        QCOMPARE(at("saveButton"), QPoint(170, 540));
        QCOMPARE(at("defaultButton"), QPoint(20, 265));
        QCOMPARE(at("customizeButton"), QPoint(170, 265));
        // Closing resets the library; the dialog returns to 310 high and Default goes back to y
        // 540, past the visible height.
        dialog.close();
        QVERIFY(!dialog.libraryOpen());
        QCOMPARE(dialog.height(), 310);
        QCOMPARE(at("modifyButton"), QPoint(20, 265));
        QCOMPARE(at("defaultButton"), QPoint(20, 540));
    }

    void libraryGridAndPicks()
    {
        FormIconSettings dialog;
        FormIconLibrary *library = dialog.library();
        // The library grid is built lazily, only on the dialog's first show.
        QVERIFY(!library->built()); // not before the dialog is first shown
        QVERIFY(library->findChildren<FormIconLibraryItem *>().isEmpty());
        dialog.show();
        const QList<FormIconLibraryItem *> cells = library->findChildren<FormIconLibraryItem *>();
        // 69 cells are expected, each with a loadable picture.
        QCOMPARE(cells.size(), 69);
        const auto *table = library->findChild<QTableWidget *>("IcoData");
        // The "IcoData" table is kept hidden; the cells are what the user sees.
        QVERIFY(table->isHidden());
        QStringList paths;
        for (int i = 0; i < cells.size(); ++i) {
            // Three columns at 79 px steps: cell 12 sits at (12%3×79, 12/3×79) = (0, 316).
            QCOMPARE(cells[i]->pos(), QPoint(i % 3 * 79, i / 3 * 79));
            QVERIFY2(!QPixmap(cells[i]->icon()).isNull(), qPrintable(cells[i]->icon()));
            paths << cells[i]->icon();
        }
        // removeDuplicates returns how many it dropped, so 0 proves every cell path is unique.
        QCOMPARE(paths.removeDuplicates(), 0);

        // A right click is no pick; the field stays empty because nothing was filled in.
        QTest::mouseClick(cells[12], Qt::RightButton);
        QCOMPARE(dialog.pictureField(), QString());
        // A left click on cell 12 picks its Maps picture.
        QTest::mouseClick(cells[12], Qt::LeftButton);
        QCOMPARE(dialog.pictureField(), QString(":/image/icon/Maps.png"));
    }

    // ---- chooser ---------------------------------------------------------

    void chooserSizes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("last");
        // Width is n×74+40 up to ten per row (10 → 780). Eleven or more add rows 85 px apart (y 1,
        // 86, 171). Height stops at 355, so 21 cells fit the same window as 20.
        QTest::newRow("1") << 1 << QSize(114, 150) << QPoint(0, 1);
        QTest::newRow("2") << 2 << QSize(188, 150) << QPoint(74, 1);
        QTest::newRow("10") << 10 << QSize(780, 150) << QPoint(666, 1);
        QTest::newRow("11") << 11 << QSize(780, 270) << QPoint(0, 86);
        QTest::newRow("20") << 20 << QSize(780, 355) << QPoint(666, 86);
        QTest::newRow("21") << 21 << QSize(780, 355) << QPoint(0, 171);
    }
    void chooserSizes()
    {
        QFETCH(int, n);
        QFETCH(QSize, size);
        QFETCH(QPoint, last);
        FormIconLists chooser;
        chooser.setCount(n);
        QCOMPARE(chooser.size(), size);
        // populate names cell n after the given path: path plus n plus ".png", numbered from 1.
        chooser.populate("/p/prog", "prog", "ICON", "", "0");
        QCOMPARE(chooser.cell(n)->pos(), last);
        QCOMPARE(chooser.cell(n)->icon(), QString("/p/prog%1.png").arg(n));
        // The close button is 18 wide and sits 8 px in from the right and top.
        QCOMPARE(chooser.findChild<QPushButton *>("close")->pos(), QPoint(size.width() - 18 - 8, 8));
    }

    void chooserClosesWithoutPickOnDeactivation()
    {
        FormIconLists chooser;
        QSignalSpy picks(&chooser, &FormIconLists::AddIcon);
        chooser.setCount(3);
        chooser.populate("/p/prog", "prog", "ICON", "", "0");
        chooser.show();
        // Losing activation closes the chooser as if dismissed: hidden, cells dropped, no pick.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&chooser, &deactivate);
        QVERIFY(!chooser.isVisible());
        QVERIFY(!chooser.cell(1));
        QCOMPARE(picks.count(), 0);
    }

    // ---- side panel and its preset lists ----------------------------------

    void presetRows_data()
    {
        QTest::addColumn<bool>("tools");
        QTest::addColumn<int>("row");
        // One data row per catalogue entry, named by its keyword, for both the system and the
        // tools list.
        for (const bool tools : { false, true }) {
            const auto rows = IconClasses::catalogue(tools ? CatalogueList::Tools : CatalogueList::System);
            for (int r = 0; r < rows.size(); ++r)
                QTest::addRow("%s", qPrintable(rows.at(r).keyword)) << tools << r;
        }
    }

    // Each row of the catalogue shows in its list, under its list's group,
    // and its add button sends that row, through the panel, with the panel's
    // target; the same row twice sends it twice.
    void presetRows()
    {
        QFETCH(bool, tools);
        QFETCH(int, row);
        FormSidebarMenu side;
        side.setID("ico0412");
        ApplicationList *list = tools ? side.toolsList() : side.systemList();
        const CatalogueEntry e = list->rows().at(row);
        // The list's height is fixed from its row count before any row is built.
        QCOMPARE(list->height(), ApplicationList::RowHeight * list->rows().size());
        QVERIFY(!list->built());
        side.show();
        // The tools list is built only when its tab, MButton2, is chosen.
        if (tools)
            side.findChild<QPushButton *>("MButton2")->click();
        QVERIFY(list->built());
        FormApplicationItem *item = nullptr;
        // Rows are found by y position, RowHeight × row.
        for (auto *i : list->findChildren<FormApplicationItem *>())
            if (i->pos() == QPoint(0, ApplicationList::RowHeight * row))
                item = i;
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QCOMPARE(item->findChild<QLabel *>("name")->text(), e.name);
        QCOMPARE(item->findChild<QLabel *>("Class")->text(), list->groupLabel());
        QVERIFY2(!item->findChild<QLabel *>("Icon")->pixmap(Qt::ReturnByValue).isNull(), qPrintable(e.picture));
        QSignalSpy picks(&side, &FormSidebarMenu::AddIcon);
        // Clicking twice must send twice; the panel does not drop a repeated pick.
        for (int i = 0; i < 2; ++i)
            item->findChild<QPushButton *>("pushButton")->click();
        QCOMPARE(picks.count(), 2);
        for (int i = 0; i < 2; ++i) {
            QStringList got;
            for (const QVariant &v : picks.at(i))
                got << v.toString();
            // Each pick carries picture, name, keyword, path and the panel's target, in that
            // order.
            QCOMPARE(got, QStringList({ e.picture, e.name, e.keyword, e.path, "ico0412" }));
        }
    }

    // The panel first opens in the middle of the screen; later openings keep
    // the place it was dragged to, and the tab that was chosen.
    void sidePanelKeepsPlaceAndTab()
    {
        FormSidebarMenu side;
        side.show();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // First show centres the panel horizontally on the primary screen's available area.
        QCOMPARE(side.geometry().center().x(), area.center().x());
        side.move(40, 50);
        auto *system = side.findChild<QScrollArea *>("scrollAreaSystem");
        auto *tools = side.findChild<QScrollArea *>("scrollAreaSystem2");
        QVERIFY(system->isVisible() && !tools->isVisible());
        // MButton2 switches from the system tab to the tools tab.
        side.findChild<QPushButton *>("MButton2")->click();
        QVERIFY(!system->isVisible() && tools->isVisible());
        QSignalSpy closed(&side, &FormSidebarMenu::SidebarMenuClose);
        side.findChild<QPushButton *>("close")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!side.isVisible());
        side.show();
        // Reopening keeps the dragged position and the chosen tab instead of centring again.
        QCOMPARE(side.pos(), QPoint(40, 50));
        QVERIFY(!system->isVisible() && tools->isVisible());
    }
};

ZV_TEST_MAIN(TestEditing)
#include "tst_editing.moc"
