// The settings panel: each control's signal, config.ini read and written key by
// key, the margin's maximum per screen, a stored screen that is not attached,
// and the hot-key fields with their clash and lone-modifier rules.
#include "dock/settings/customkeysequenceedit.h"
#include "dock/settings/formsettings.h"
#include "testconfig.h"
#include "fakesettings.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMetaEnum>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QToolTip>
#include <QLineEdit>
#include <QtTest>

namespace {

QString configFile()
{
    return platform::configPath("config.ini");
}

QString stored(const QString &key)
{
    return TestConfig::stored(key).toString();
}

using TestConfig::write;

template <class T = QWidget>
T *child(FormSettings &p, const QString &name)
{
    T *w = p.findChild<T *>(name);
    return w ? w : (qFatal("no child %s", qPrintable(name)), nullptr);
}

// A choice button is lit when its normal state (before the first "}") has the highlight.
bool lit(FormSettings &p, const char *button)
{
    return child(p, button)->styleSheet().section('}', 0, 0).contains("#5294E2");
}

// The controls the form binds to a key of the table by their "setting"
// property, as the panel finds them.
struct Bound
{
    QString key;
    QWidget *control;
};
QList<Bound> boundControls(FormSettings &p)
{
    QList<Bound> out;
    for (QWidget *w : p.findChildren<QWidget *>()) {
        const QString key = w->property("setting").toString();
        if (!key.isEmpty())
            out << Bound { key, w };
    }
    return out;
}

DockSettings::Key keyNamed(const QString &name)
{
    bool ok = false;
    const int v = QMetaEnum::fromType<DockSettings::Key>().keyToValue(name.toLatin1(), &ok);
    return ok ? DockSettings::Key(v) : (qFatal("no key %s", qPrintable(name)), DockSettings::Key());
}

// The keys the panel reads apart from its bound controls.
const QStringList keysReadApart { "System/Screen", "System/Level", "System/Location", "System/Margin",
                                  "System/Language" };

// The five hot-key fields (in the order of their keys in config.ini), their
// clear buttons and the codes they send.
const QList<QStringList> hotKeys { { "keySequenceEditLaunchPad", "keySequenceButton0", "LaunchPad" },
                                   { "keySequenceEditvesk", "keySequenceButton1", "vesk" },
                                   { "keySequenceEditScreenshot", "keySequenceButton2", "Screenshot" },
                                   { "keySequenceEditColor", "keySequenceButton3", "Color" },
                                   { "keySequenceEditDock", "keySequenceButton4", "Dock" } };

} // namespace

class TestFormSettings : public QObject
{
    Q_OBJECT
    FakeAutostart autostart;

private slots:
    void init() { TestConfig::reset(); }

    void eachControlSetsItsKey_data()
    {
        // Sliders and combos are set to the value sent; buttons are clicked.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("sent");
        auto row = [](const char *control, const QString &key, const QVariant &sent) {
            QTest::addRow("%s", control) << QString(control) << key << sent;
        };
        // The controls the form binds by their "setting" property: a switch
        // is ticked, a number set to a value it does not show.
        FormSettings p;
        for (const Bound &b : boundControls(p)) {
            if (qobject_cast<QCheckBox *>(b.control)) {
                row(qPrintable(b.control->objectName()), b.key, true);
            } else if (auto *slider = qobject_cast<QSlider *>(b.control)) {
                const int v = (slider->minimum() + slider->maximum()) / 2;
                row(qPrintable(b.control->objectName()), b.key, v == slider->value() ? v + 1 : v);
            } else {
                auto *combo = static_cast<QComboBox *>(b.control);
                row(qPrintable(b.control->objectName()), b.key, (combo->currentIndex() + 1) % combo->count());
            }
        }
        // Those it reads apart.
        row("Margin", "margin", 40);
        row("comboBoxScreen", "screen", 1);
        row("LanguageClick", "language", QVariant("1"));
        const char *edges[] = { "topButton", "rightButton", "bottomButton", "leftButton" };
        const char *levels[] = { "frontButton", "centerButton", "belowButton" };
        for (int i = 0; i < 4; ++i) {
            row(edges[i], "location", i);
            if (i < 3)
                row(levels[i], "level", i);
        }
        row("upgradeButton", "upDate()", QVariant());
        row("aboutButton", "showAbout()", QVariant());
    }
    // Each control sets its key of the settings at once, whose users hear of
    // it by the settings' one signal; the two buttons that ask the dock for
    // something send their signal.
    void eachControlSetsItsKey()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QVariant, sent);
        FormSettings p;
        DockSettings *set = p.settings();
        QSignalSpy changed(set, &DockSettings::changed);
        if (!sent.isValid()) {
            QSignalSpy asked(&p, QByteArray("2" + key.toLatin1()).constData());
            child<QAbstractButton>(p, control)->click();
            QCOMPARE(asked.count(), 1);
            QCOMPARE(changed.count(), 0);
            return;
        }
        if (auto *slider = qobject_cast<QSlider *>(child(p, control))) {
            slider->setValue(sent.toInt());
        } else if (auto *combo = qobject_cast<QComboBox *>(child(p, control))) {
            while (combo->count() <= sent.toInt())
                combo->addItem("屏幕2"); // a second screen, as the panel would list it
            combo->setCurrentIndex(sent.toInt());
        } else {
            child<QAbstractButton>(p, control)->click();
        }
        const DockSettings::Key k = keyNamed(key);
        QList<DockSettings::Key> heard;
        for (const QList<QVariant> &args : changed)
            heard << args.at(0).value<DockSettings::Key>();
        QCOMPARE(heard.count(k), 1);
        QCOMPARE(set->read(k), sent);
    }

    // Read from one file, saved into another that holds only what is not the
    // panel's: every key comes back by its exact name with its value.
    void everyKeyIsReadAndSavedByItsName()
    {
        const QVariantMap others = { { "System/Pop", "true" }, { "System/AppPath", "/opt/zorvane" },
                                     { "System/StartUpRemind", "false" }, { "Hotkey/LaunchPad", "Alt+Q" },
                                     { "Hotkey/Vesk", "Ctrl+Alt+S" }, { "Hotkey/Screenshot", "Alt" },
                                     { "Hotkey/ColorPicker", "F5" }, { "Hotkey/Zorvane", "Alt+D" } };
        // Those read apart, and a value of each bound control's key that the
        // control can show: switches alternate, numbers sit within the range.
        QVariantMap file = { { "System/Screen", "0" }, { "System/Level", "2" }, { "System/Location", "1" },
                             { "System/Language", "1" }, { "System/Margin", "12" } };
        {
            FormSettings form;
            int i = 0;
            for (const Bound &b : boundControls(form)) {
                const QString name = DockSettings::keyName(keyNamed(b.key));
                QString value;
                if (qobject_cast<QCheckBox *>(b.control))
                    value = ++i % 2 ? "true" : "false";
                else if (auto *slider = qobject_cast<QSlider *>(b.control))
                    value = QString::number(slider->minimum() + (slider->maximum() - slider->minimum()) / 3);
                else
                    value = QString::number(static_cast<QComboBox *>(b.control)->count() - 1);
                file.insert(name, value);
            }
        }
        file.insert("System/TaskbarAlpha", "true"); // shows the blur's switch
        file.insert(others);
        write(file);
        FormSettings p;
        QSignalSpy changed(p.settings(), &DockSettings::changed);
        p.readSettings();
        // A cleared hot key ("Alt") shows its text but holds no chord.
        const QStringList shown { "Alt+Q", "Ctrl+Alt+S", "Alt", "F5", "Alt+D" };
        const QStringList chords { "Alt+Q", "Ctrl+Alt+S", "", "F5", "Alt+D" };
        for (int i = 0; i < hotKeys.size(); ++i) {
            auto *edit = child<CustomKeySequenceEdit>(p, hotKeys[i][0]);
            QCOMPARE(edit->findChild<QLineEdit *>()->text(), shown[i]);
            QCOMPARE(edit->keySequence().toString(), chords[i]);
        }
        QVERIFY(!child(p, "checkBoxTaskbarblurry")->isHidden());
        QVERIFY(lit(p, "rightButton") && lit(p, "belowButton") && !lit(p, "topButton"));
        // Showing the file changes none of it.
        QCOMPARE(changed.count(), 0);

        write(others);
        p.SaveSettings();
        QSettings set(configFile(), QSettings::IniFormat);
        QStringList keys = set.allKeys();
        keys.sort();
        QCOMPARE(keys, file.keys()); // a map's keys come sorted
        for (auto it = file.begin(); it != file.end(); ++it)
            QCOMPARE(set.value(it.key()).toString(), it.value().toString());
        // A new language is saved with every other key, and announced once:
        // the dock restarts on it.
        write(file);
        p.readSettings();
        changed.clear();
        child<QComboBox>(p, "LanguageClick")->setCurrentIndex(0);
        QCOMPARE(stored("System/Language"), QString("0"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<DockSettings::Key>(), DockSettings::Key::language);
    }

    // Over a file that lacks every key, each control shows what the dock acts
    // on (the key as the table reads it), and the close saves that: a switch
    // that is on by default is not saved off.
    void theControlsShowWhatTheDockActsOn()
    {
        write({ { "System/Margin", "12" } });
        FormSettings p;
        p.readSettings();
        DockSettings &set = *p.settings();
        QVERIFY(!boundControls(p).isEmpty());
        QHash<QString, bool> switchedOn;
        for (const Bound &b : boundControls(p)) {
            const DockSettings::Key k = keyNamed(b.key);
            const QVariant acted = set.read(k);
            switchedOn.insert(b.key, acted.toBool());
            if (auto *box = qobject_cast<QCheckBox *>(b.control)) {
                QVERIFY2(box->isChecked() == acted.toBool(), qPrintable(b.key));
            } else if (auto *slider = qobject_cast<QSlider *>(b.control)) {
                QVERIFY2(slider->value() == qBound(slider->minimum(), acted.toInt(), slider->maximum()),
                         qPrintable(b.key));
            } else {
                QVERIFY2(static_cast<QComboBox *>(b.control)->currentIndex() == acted.toInt(), qPrintable(b.key));
            }
        }
        p.SaveSettings();
        for (const Bound &b : boundControls(p)) {
            if (qobject_cast<QCheckBox *>(b.control))
                QCOMPARE(stored(DockSettings::keyName(keyNamed(b.key))),
                         switchedOn.value(b.key) ? QString("true") : QString("false"));
        }
        QCOMPARE(stored("System/UpgradeNotice"), QString("true"));
    }

    // Each control that names a key in the form names one of the table, once.
    void everyBoundControlNamesAKey()
    {
        FormSettings p;
        QStringList seen;
        for (const Bound &b : boundControls(p)) {
            bool ok = false;
            QMetaEnum::fromType<DockSettings::Key>().keyToValue(b.key.toLatin1(), &ok);
            QVERIFY2(ok, qPrintable(b.control->objectName() + " names " + b.key));
            QVERIFY2(!seen.contains(b.key), qPrintable(b.key));
            QVERIFY2(qobject_cast<QCheckBox *>(b.control) || qobject_cast<QSlider *>(b.control)
                         || qobject_cast<QComboBox *>(b.control),
                     qPrintable(b.control->objectName()));
            seen << b.key;
        }
    }

    // A language the list does not have shows none: reading it neither saves
    // nor asks the dock to restart.
    void anUnknownLanguageIsNoChange()
    {
        write({ { "System/Language", "3" }, { "System/Margin", "12" } });
        FormSettings p;
        QSignalSpy changed(p.settings(), &DockSettings::changed);
        p.readSettings();
        QCOMPARE(child<QComboBox>(p, "LanguageClick")->currentIndex(), -1);
        for (const QList<QVariant> &args : changed)
            QVERIFY(args.at(0).value<DockSettings::Key>() != DockSettings::Key::language);
        QCOMPARE(stored("System/Language"), QString("3"));
        QVERIFY(!QSettings(configFile(), QSettings::IniFormat).contains("System/Screen")); // nothing saved
    }

    void unparseableConfigIsKeptAside()
    {
        TestConfig::writeIni("[System\nScreen=1\n"); // read as the dock does at start
        FormSettings p;
        p.SaveSettings();
        QVERIFY(QFile::remove(configFile() + ".bad"));
        QCOMPARE(stored("System/IcoSize"), QString("50"));
    }

    // Also run under a 1366 pixels wide Xvfb screen by ctest.
    void marginMaximumIsAThirdOfTheScreen()
    {
        const int width = QGuiApplication::screens().at(0)->availableGeometry().width();
        write({ { "System/Screen", "0" }, { "System/Margin", "600" } });
        FormSettings p;
        p.readSettings();
        QSlider *margin = child<QSlider>(p, "Margin");
        QCOMPARE(margin->maximum(), width / 3);
        QCOMPARE(margin->value(), qMin(600, width / 3));

        // A stored screen that is not attached: the first one is shown and
        // measured, and the setting is kept until the user picks a screen.
        const QString missing = QString::number(QGuiApplication::screens().size() + 1);
        write({ { "System/Screen", missing }, { "System/Margin", "10" } });
        margin->setMaximum(1000);
        p.readSettings();
        QComboBox *combo = child<QComboBox>(p, "comboBoxScreen");
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(margin->maximum(), width / 3);
        p.SaveSettings();
        QCOMPARE(stored("System/Screen"), missing);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0));
        p.SaveSettings();
        QCOMPARE(stored("System/Screen"), QString("0"));
    }

    void closingSendsOneCloseThenSaves_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("close button") << true;
        QTest::newRow("close request") << false;
    }
    void closingSendsOneCloseThenSaves()
    {
        QFETCH(bool, button);
        FormSettings p;
        p.show();
        QSignalSpy closed(&p, &FormSettings::setClose);
        bool savedFirst = false;
        connect(&p, &FormSettings::setClose, this, [&]() { savedFirst = QFile::exists(configFile()); });
        button ? child<QPushButton>(p, "close")->click() : void(p.close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!savedFirst && p.isHidden()); // the dock hears of it before the file is written
        FormSettings fresh;
        QCOMPARE(QSettings(configFile(), QSettings::IniFormat).allKeys().size(),
                 boundControls(fresh).size() + keysReadApart.size());
    }

    // Scrolling the page over a slider or a list moves the page and changes
    // no setting; a control that has the focus takes the wheel.
    void theWheelScrollsThePageOverItsControls()
    {
        FormSettings p;
        p.resize(568, 458);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        child<QComboBox>(p, "comboBoxScreen")->addItem("屏幕2"); // a second screen to go to
        auto *page = child<QScrollArea>(p, "scrollArea1")->verticalScrollBar();
        const auto valueOf = [](QWidget *w) {
            auto *slider = qobject_cast<QAbstractSlider *>(w);
            return slider ? slider->value() : static_cast<QComboBox *>(w)->currentIndex();
        };
        for (const char *name : { "icoSize", "icoScale", "icoNameSize", "TransparentBackground", "Margin",
                                  "comboBoxBackgroundStyle", "comboBoxIconClick", "comboBoxScreen" }) {
            QWidget *control = child(p, name);
            if (auto *slider = qobject_cast<QSlider *>(control))
                slider->setValue((slider->minimum() + slider->maximum()) / 2);
            else
                static_cast<QComboBox *>(control)->setCurrentIndex(0);
            const int value = valueOf(control);
            page->setValue(200);
            QSignalSpy sent(p.settings(), &DockSettings::changed);
            const QPoint at = control->rect().center();
            QWheelEvent down(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &down);
            QCOMPARE(valueOf(control), value);
            QVERIFY2(page->value() > 200, name);
            QCOMPARE(sent.count(), 0);
            control->setFocusPolicy(Qt::StrongFocus);
            control->setFocus();
            QTRY_VERIFY(control->hasFocus());
            QWheelEvent again(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &again);
            QVERIFY2(valueOf(control) != value, name);
            control->clearFocus();
            control->setFocusPolicy(Qt::NoFocus);
        }
    }

    void autostartBox()
    {
        const QString program = platform::Autostart::programPath();
        FormSettings p;
        QCheckBox *box = child<QCheckBox>(p, "StartUp");
        autostart.present = true;
        for (const QString &entry : { program, QString(), program + "-old" }) { // only this very program ticks it
            autostart.stored = entry;
            p.readSettings();
            QCOMPARE(box->isChecked(), entry == program);
        }
        box->click();
        box->click();
        QCOMPARE(autostart.writes.mid(autostart.writes.size() - 2), (QStringList { program, QString() }));
        autostart.present = false;
    }

    void hotKeyFields()
    {
        write({ { "Hotkey/LaunchPad", "Alt+Q" }, { "Hotkey/Vesk", "Alt+S" }, { "Hotkey/Zorvane", "Alt" } });
        FormSettings p;
        p.show();
        p.readSettings();
        QSignalSpy key(&p, &FormSettings::setKey);
        auto *launch = child<CustomKeySequenceEdit>(p, "keySequenceEditLaunchPad");
        // A modifier alone stores nothing.
        QTest::keyPress(launch, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(launch, Qt::Key_Alt);
        QCOMPARE(key.count(), 0);
        QCOMPARE(launch->keySequence(), QKeySequence("Alt+Q"));
        // Another field's chord is refused, with a word why.
        QTest::keyClick(launch, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(key.count(), 0);
        QCOMPARE(launch->keySequence(), QKeySequence("Alt+Q"));
        QVERIFY(QToolTip::text().contains("此热键已被其他功能使用"));
        // A chord of nobody's is fine, and the one given up is free for the others.
        QTest::keyClick(launch, Qt::Key_F9);
        QCOMPARE(key.takeFirst(), (QVariantList { "LaunchPad", "F9" }));
        QTest::keyClick(child<CustomKeySequenceEdit>(p, "keySequenceEditvesk"), Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(key.takeFirst(), (QVariantList { "vesk", "Alt+Q" }));
        // Each field sends its own code, and clearing sends "Alt".
        for (int i = 0; i < hotKeys.size(); ++i) {
            auto *edit = child<CustomKeySequenceEdit>(p, hotKeys[i][0]);
            QTest::keyClick(edit, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(key.takeFirst(), (QVariantList { hotKeys[i][2], QString("Ctrl+Alt+%1").arg(i + 1) }));
            child<QPushButton>(p, hotKeys[i][1])->click();
            QCOMPARE(key.takeFirst(), (QVariantList { hotKeys[i][2], "Alt" }));
            QVERIFY(edit->keySequence().isEmpty() && key.isEmpty());
        }
    }

    // What the panel changes reaches the users of each setting at once,
    // through the settings' one signal, the new value in hand; the file holds
    // it from the panel's close on, and what is saved unchanged is not
    // announced.
    void aChangeReachesItsUsersAtOnceAndTheFileAtTheClose()
    {
        FakeAutostart autostart;
        write({ { "System/IconDoubleClick", false }, { "System/Locking", false }, { "System/IcoSize", 48 } });
        FormSettings p;
        p.readSettings();
        p.show();
        DockSettings *set = p.settings();
        QHash<DockSettings::Key, QVariant> heard;
        connect(set, &DockSettings::changed, this, [&](DockSettings::Key k) { heard.insert(k, set->read(k)); });
        child<QCheckBox>(p, "IconDoubleClick")->click();
        child<QSlider>(p, "icoSize")->setValue(52);
        QCOMPARE(heard.value(DockSettings::Key::iconDoubleClick), QVariant(true));
        QCOMPARE(heard.value(DockSettings::Key::icoSize), QVariant(52));
        QVERIFY(!heard.contains(DockSettings::Key::locking));
        QCoreApplication::processEvents(); // where a save that was not held is written
        QCOMPARE(stored("System/IcoSize"), QString("48"));
        heard.clear();
        child<QPushButton>(p, "close")->click();
        for (auto k : { DockSettings::Key::iconDoubleClick, DockSettings::Key::icoSize, DockSettings::Key::locking })
            QVERIFY(!heard.contains(k));
        QCOMPARE(stored("System/IcoSize"), QString("52"));
        QCOMPARE(stored("System/IconDoubleClick"), QString("true"));
        // Closed, a change is written soon again by whoever makes it.
        QVERIFY(!set->savesHeld());
    }
};

ZV_TEST_MAIN(TestFormSettings)
#include "tst_formsettings.moc"
