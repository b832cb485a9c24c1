// The files the programs store are written byte for byte as the earlier code
// wrote them; the fixtures were written by that code from the same steps.
#include "dock/model/dockfile.h"
#include "dock/model/dockiconlist.h"
#include "dock/settings/docksettings.h"
#include "dock/settings/formsettings.h"
#include "dock/settings/formstartup.h"
#include "dock/launchpad/launchlook.h"
#include "dock/tools/formprotectionsetting.h"
#include "dock/widgets/formdesktoptime.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/window/dockconfig.h"
#include "common/safefile.h"
#include "fakesettings.h"
#include "testconfig.h"
#include "notes/notefile.h"
#include "platform/paths.h"
#include "storedfixtures.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// like an empty one instead of failing here.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every settings test compares this text, read from DockSettings::defaultPath(), against a fixture
// byte for byte.
QByteArray settingsText()
{
    return contents(DockSettings::defaultPath());
}

// What the start-up holds after reading the file: each key a first start
// writes of the group "System", as its users read it, and the chords the hot
// keys are made with.
QString describe(const DockSettings &s, const QString texts[DockHotkeyCount])
{
    // Lines follow the order of DockSettings::keys(), so a new key moves every later line of the
    // expected text; the hot keys follow as "hot key 0 …", "hot key 1 …" up to DockHotkeyCount -
    // 1.
    QStringList out;
    for (const DockSettings::Key key : DockSettings::keys()) {
        const QString name = DockSettings::keyName(key);
        // Keys outside "System/", and those a first start does not write, are left out even when
        // the file holds them.
        if (name.startsWith("System/") && DockConfig::writtenAtFirstStart(key))
            out << name + " " + s.read(key).toString();
    }
    for (int i = 0; i < DockHotkeyCount; ++i)
        out << QString("hot key %1 %2").arg(i).arg(texts[i]);
    return out.join('\n');
}

// The clock, the tint's control, the launch pad's look and the autostart
// prompt as they read the file.
QString describeOthers()
{
    // Each reader runs on the file as it stands, so the caller writes the file again before
    // anything that must see the same text.
    QStringList out;
    const LaunchLook l = LaunchLook::load(LaunchLook());
    // The two-string arg(backgroundImage, nameColor) fills %5 and %6 in one call, leaving %7 for
    // backgroundStored.
    out << QString("launch pad %1 %2 %3 %4 %5 %6 %7")
               .arg(l.iconSize).arg(l.blurRadius).arg(l.brightness).arg(l.useBackgroundImage)
               .arg(l.backgroundImage, l.nameColor).arg(l.backgroundStored);
    const FormProtectionSetting::Settings t = FormProtectionSetting::loadSettings();
    out << QString("tint %1 at %2,%3").arg(t.strength).arg(t.position.x()).arg(t.position.y());
    {
        // Each widget lives in its own block, so it is destroyed before the next reader is built.
        FormDesktopTime clock;
        clock.ReadSettings();
        out << QString("clock style %1, language %2, alpha %3, at %4,%5")
                   .arg(clock.style()).arg(clock.language()).arg(clock.alpha()).arg(clock.x()).arg(clock.y());
    }
    {
        // The fake stands in for the system's autostart only while CheckAutoRun decides whether
        // the prompt shows; the outcome is recorded as the prompt's visibility.
        FakeAutostart autostart;
        FormStartUp prompt;
        prompt.CheckAutoRun();
        out << QString("autostart prompt %1").arg(prompt.isVisible() ? "shown" : "not shown");
    }
    return out.join('\n');
}

} // namespace

// Each slot either compares written bytes with storedFixture() or reads a file back and compares
// what the readers make of it.
class TestStoredFiles : public QObject
{
    Q_OBJECT
private slots:
    void dockIconFile()
    {
        DockIconList list;
        QList<DockIconRecord> rows = dockPresetRows();
        // The added rows carry XML-special characters, quotes, Chinese text, a query string, a
        // path with a space, padded spaces and a newline, so both escaping and the keeping of
        // whitespace show up in the bytes.
        rows << DockIconRecord { "ico0704545", ":/image/icon/url.png", QString::fromUtf8("A & B <c> \"d\" 北京"),
                                 "URL", "https://example.org/?a=1&b=2", "" };
        rows << DockIconRecord { "ico1212312", "/tmp/x y.png", "  spaced  ", "MENU", "0", "line1\nline2" };
        list.setRows(rows);
        const QString path = platform::configPath("Zorvane.xml");
        // The folder is made first, so the save does not depend on an earlier test having created
        // it.
        QDir().mkpath(platform::appConfigFolder());
        QVERIFY(DockFile::save(path, list));
        QCOMPARE(contents(path), storedFixture("Zorvane.xml"));
        DockIconList back;
        DockFile::load(path, &back);
        // Loading what was saved must give back every field unchanged, the padded name and the
        // two-line note included.
        QCOMPARE(back.rows(), rows);
    }

    // A first start, then the settings panel, a hot key, the autostart prompt
    // and the desktop-widget panel each save what they edit.
    void settingsFile()
    {
        // The fakes replace the system autostart and global hot keys for the whole test, including
        // the panels built below.
        FakeAutostart autostart;
        FakeGlobalHotKeys keys;
        // With the file removed, load() starts empty and initSave writes a true first start.
        QFile::remove(DockSettings::defaultPath());
        DockSettings &file = *DockSettings::instance();
        file.load();
        QString texts[DockHotkeyCount];
        // initSave writes the first-start keys and fills texts with the hot-key chords.
        DockConfig::initSave(file, texts);
        // A non-ASCII path with a space and a comma shows how such values are quoted and encoded
        // in the file.
        DockConfig::saveAppPath(file, QString::fromUtf8("/opt/我的 dock,1"));
        {
            FormSettings p;
            p.readSettings();
            const QList<QPair<const char *, int>> numbers = {
                { "Margin", 12 }, { "icoSize", 48 }, { "icoNameSize", 17 }, { "icoScale", 40 },
                { "TransparentBackground", 99 } };
            for (const auto &n : numbers) {
                // A missing widget fails with its object name instead of crashing on null.
                auto *w = p.findChild<QAbstractSlider *>(n.first);
                QVERIFY2(w, n.first);
                w->setValue(n.second);
            }
            const QList<QPair<const char *, int>> combos = {
                { "comboBoxBackgroundStyle", 1 }, { "comboBoxIconClick", 0 }, { "LanguageClick", 1 } };
            for (const auto &c : combos) {
                auto *w = p.findChild<QComboBox *>(c.first);
                QVERIFY2(w, c.first);
                // The blocker keeps the combo's change signals from firing, so only SaveSettings,
                // not a change handler, writes the new index.
                QSignalBlocker quiet(w);
                w->setCurrentIndex(c.second);
            }
            for (const char *n : { "checkBoxLocking", "checkBoxHide", "checkBoxUpgrade", "checkBoxMousePop",
                                   "checkBoxMousePop2", "checkBoxSensing", "checkBoxWorkArea", "checkBoxWinShow",
                                   "IconDoubleClick", "checkBoxTaskbarAlpha", "checkBoxTaskbarblurry",
                                   "checkBoxTaskbarHide", "checkBoxDesktopIcon" }) {
                auto *c = p.findChild<QCheckBox *>(n);
                QVERIFY2(c, n);
                // Each box is flipped from what readSettings showed, so every stored boolean
                // differs from its first-start value.
                c->setChecked(!c->isChecked());
            }
            // Both buttons are clicked before SaveSettings so their choice is part of what the
            // panel saves.
            p.findChild<QAbstractButton *>("rightButton")->click();
            p.findChild<QAbstractButton *>("frontButton")->click();
            p.SaveSettings();
        }
        // Hot key number 4 gets a chord the first start did not write.
        DockConfig::writeHotkey(file, 4, "Ctrl+Alt+D");
        {
            FormStartUp prompt;
            auto *remind = prompt.findChild<QCheckBox *>("checkBox");
            QVERIFY(remind);
            // setChecked(false) followed by click() leaves it ticked and emits clicked, which a
            // plain setChecked(true) would not, so the prompt reacts as to a user's tick.
            remind->setChecked(false);
            remind->click(); // ticked by the user
        }
        {
            FormDesktopWidget panel;
            // The desktop-widget panel adds its keys last, after everything above has written the
            // file.
            panel.SaveSettings();
        }
        QCOMPARE(contents(DockSettings::defaultPath()), storedFixture("config.ini"));
    }

    // A first start, and the settings panel then opened and closed without a change.
    void firstStartSettings()
    {
        FakeAutostart autostart;
        FakeGlobalHotKeys keys;
        // The reset gives this test a clean start, so it does not depend on what earlier tests
        // left.
        TestConfig::reset();
        DockSettings &file = *DockSettings::instance();
        QString texts[DockHotkeyCount];
        DockConfig::initSave(file, texts);
        DockConfig::saveAppPath(file, "/opt/dock");
        // The first start alone is checked before the panel touches the file, so a difference can
        // be pinned on one of the two steps.
        QCOMPARE(recorded("config-first.ini", settingsText()), storedFixture("config-first.ini"));
        {
            FormSettings p;
            p.readSettings();
            // The panel is opened and saved with nothing changed; any change in the file is what
            // saving alone writes.
            p.SaveSettings();
        }
        QCOMPARE(recorded("config-first-panel.ini", settingsText()), storedFixture("config-first-panel.ini"));
        // A later start reads what the first wrote and leaves it so.
        file.load();
        DockConfig::read(file, texts);
        QCOMPARE(settingsText(), storedFixture("config-first-panel.ini"));
    }

    // The panel opened and closed over no file at all, and over an old one:
    // what it writes back is what the dock reads, with the panel's keys added
    // and the other groups kept in their order.
    void panelOverOtherFiles()
    {
        FakeAutostart autostart;
        FakeGlobalHotKeys keys;
        TestConfig::reset();
        {
            FormSettings p;
            p.readSettings();
            p.SaveSettings();
        }
        QCOMPARE(recorded("config-panel-nofile.ini", settingsText()), storedFixture("config-panel-nofile.ini"));
        // LaunchPad comes before System and Hotkey holds only Vesk, so the rewrite shows whether
        // groups keep their places and whether the panel's own keys are added.
        TestConfig::writeIni("[LaunchPad]\nIconSize=120\n\n[System]\nIcoSize=40\nPop=false\nLevel=2\nLocation=3\n"
                             "Protection=33\nMouseFullScree=true\n\n[Hotkey]\nVesk=Ctrl+V\n");
        {
            FormSettings p;
            p.readSettings();
            p.SaveSettings();
        }
        QCOMPARE(recorded("config-panel-old.ini", settingsText()), storedFixture("config-panel-old.ini"));
    }

    // The desktop clock, the tint and the desktop-widget panel each save
    // their keys beside the dock's.
    void toolSettings()
    {
        FakeAutostart autostart;
        // The file starts with one System key, so the tools' keys must be written beside it, not
        // in place of it.
        TestConfig::writeIni("[System]\nLevel=1\n");
        {
            FormDesktopTime clock;
            clock.setShow(true);
            clock.DesktopTimeStyle(3);
            clock.DesktopTimeAlpha(55);
            clock.DesktopTimeLanguage("EN");
            clock.move(40, 50);
            // SaveSettings is reached through the meta-object, so it must be a slot or invokable;
            // the call returns false, failing the check, when no such method exists.
            QVERIFY(QMetaObject::invokeMethod(&clock, "SaveSettings"));
            clock.setShow(false);
        }
        // A negative x shows how a point with a sign is stored.
        FormProtectionSetting::saveSettings({ 33, QPoint(-20, 300) });
        {
            FormDesktopWidget panel;
            panel.SaveSettings();
        }
        QCOMPARE(recorded("config-tools.ini", settingsText()), storedFixture("config-tools.ini"));
    }

    // Every reader of config.ini on odd files: what the start-up and the
    // tools make of each, and what the start-up writes back. (The panel shows
    // what the start-up reads: tst_formsettings.)
    void settingsReads()
    {
        FakeGlobalHotKeys keys;
        // In order: an empty file, a few valid keys, every key present but empty, every key
        // unreadable or mis-cased, values far out of range, zeros and negatives, and a complete
        // valid file.
        const QList<QByteArray> files = {
            "",
            "[System]\nIcoSize=48\nIcoScale=40\nHide=true\n[Hotkey]\nVesk=Ctrl+S\n",
            "[System]\nWorkArea=\nScreen=\nLevel=\nMargin=\nIcoSize=\nIcoNameSize=\nIcoScale=\nLocation=\n"
            "BackgroundStyle=\nTransparentBackground=\nIconDoubleClick=\nClick=\nLocking=\nHide=\nUpgradeNotice=\n"
            "Pop=\nMouseMaximize=\nMouseFullScree=\nInductionIco=\nWinShow=\nLanguage=\nStartUpRemind=\n"
            "TaskbarAlpha=\nTaskbarBlurry=\nTaskbarHide=\nDesktopIcon=\nProtection=\nProtectionPos=\n"
            "[Hotkey]\nLaunchPad=\nVesk=\nScreenshot=\nColorPicker=\nZorvane=\n"
            "[LaunchPad]\nIconSize=\nBlurry=\nluminance=\nBackground=\nBackgroundImage=\nNameColor=\n"
            "[DesktopWidget]\nTimePos=\nTimeStyle=\nTimeLanguage=\nTimeAlpha=\nTimeSize=\n",
            "[System]\nWorkArea=yes\nScreen=x\nLevel=x\nMargin=x\nIcoSize=x\nIcoNameSize=x\nIcoScale=x\nLocation=x\n"
            "BackgroundStyle=x\nTransparentBackground=x\nIconDoubleClick=1\nClick=x\nLocking=TRUE\nHide=0\n"
            "UpgradeNotice=no\nPop=x\nMouseMaximize=false\nMouseFullScree=x\nInductionIco=true\nWinShow=x\n"
            "Language=x\nStartUpRemind=x\nTaskbarAlpha=True\nTaskbarBlurry=x\nTaskbarHide=x\nDesktopIcon=x\n"
            "Protection=x\nProtectionPos=x\n[LaunchPad]\nIconSize=x\nBlurry=x\nluminance=x\nBackground=yes\n"
            "BackgroundImage=/a b.png\nNameColor=red\n[DesktopWidget]\nTimePos=x\nTimeStyle=x\nTimeLanguage=x\n"
            "TimeAlpha=x\nTimeSize=x\n",
            "[System]\nIcoSize=100000\nIcoScale=-5\nMargin=99999999\nIcoNameSize=5000\nLocation=7\nLevel=-1\n"
            "TransparentBackground=300\nScreen=5\nBackgroundStyle=9\nClick=4\nLanguage=3\nStartUpRemind=true\n"
            "Protection=80\nProtectionPos=@Point(-30 40)\n[LaunchPad]\nIconSize=9999\nBlurry=-4\nluminance=500\n"
            "Background=TRUE\nNameColor=#123456\n[DesktopWidget]\nTimePos=@Point(12 34)\nTimeStyle=12\n"
            "TimeLanguage=EN\nTimeAlpha=0\nTimeSize=10000\n",
            "[System]\nIcoSize=0\nIcoNameSize=0\nIcoScale=0\nMargin=-3\nTransparentBackground=-5\n"
            "[Hotkey]\nLaunchPad=Ctrl+L\nScreenshot=Ctrl+1\nColorPicker=Ctrl+2\nZorvane=Ctrl+3\n",
            "[System]\nWorkArea=true\nScreen=0\nLevel=2\nMargin=30\nIcoSize=50\nIcoNameSize=20\nIcoScale=30\n"
            "Location=1\nBackgroundStyle=3\nTransparentBackground=99\nIconDoubleClick=true\nClick=0\nLocking=true\n"
            "Hide=true\nUpgradeNotice=false\nPop=false\nMouseMaximize=false\nMouseFullScree=true\n"
            "InductionIco=true\nWinShow=false\nLanguage=1\nStartUpRemind=false\nTaskbarAlpha=true\n"
            "TaskbarBlurry=true\nTaskbarHide=true\nDesktopIcon=true\n"
            "[Hotkey]\nLaunchPad=Ctrl+Q\nVesk=Ctrl+W\nScreenshot=\nColorPicker=Alt\nZorvane=Ctrl+Alt+D\n",
        };
        QByteArray out;
        for (const QByteArray &text : files) {
            out += "==== " + text + "\n";
            // The file is written again before the start-up reads it, so whatever the tools'
            // readers wrote does not reach the start-up.
            TestConfig::writeIni(text);
            out += "-- tools\n" + describeOthers().toUtf8() + "\n";
            TestConfig::writeIni(text);
            QString texts[DockHotkeyCount];
            DockConfig::read(*DockSettings::instance(), texts);
            // Per input file the record holds the input after "====", then "-- tools", "-- start"
            // and "-- written" with the bytes the start-up left.
            out += "-- start\n" + describe(*DockSettings::instance(), texts).toUtf8() + "\n-- written\n" + settingsText();
        }
        QCOMPARE(recorded("config-reads.txt", out), storedFixture("config-reads.txt"));
    }

    void notesFile()
    {
        // The first note has XML-special characters, Chinese text and a newline; the second an
        // empty text and a negative coordinate.
        const QList<NoteRow> rows = {
            { "1607000000001", "2", QString::fromUtf8("买菜 & <牛奶>\n第二行"), "100", "120", "250", "260" },
            { "1607000000002", "0", "", "-5", "0", "300", "300" } };
        // The built bytes are checked in memory first, then written with SafeFile and read back,
        // so a mismatch separates writing from parsing.
        QCOMPARE(NoteFile::build(rows), storedFixture("Mirelka.xml"));
        const QString path = platform::appConfigFolder() + "/Mirelka.xml";
        QDir().mkpath(platform::appConfigFolder());
        QVERIFY(SafeFile::write(path, NoteFile::build(rows)));
        NoteList back;
        // Reading must report Read and give back each row unchanged.
        QCOMPARE(NoteFile::read(path, back), NoteFile::ReadResult::Read);
        QCOMPARE(back.rows(), rows);
    }
};

ZV_TEST_MAIN(TestStoredFiles)
#include "tst_storedfiles.moc"
