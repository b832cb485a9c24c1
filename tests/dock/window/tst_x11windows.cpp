// Where the dock's windows stand and whether they show, under a real X
// server, window manager and compositing manager (xcompmgr): the launch
// pad over the settings panel, the bar among other programs' windows at
// each level. Runs on a private Xvfb with the window manager ZV_TEST_WM
// names (openbox by default); skipped without them.
#include "dock/launchpad/formlaunchstarter.h"
#include "dock/settings/docksettings.h"
#include "dock/settings/formsettings.h"
#include "dock/window/autohide.h"
#include "dock/window/dockwindows.h"
#include "testconfig.h"
#include "widgetfixture.h"
#include "x11harness.h"

#include <KX11Extras>
#include <QCursor>

using namespace x11test;

namespace {

bool g_haveX = false;

DockIconRecord icon(const QString &id, const QString &cls = QStringLiteral("ICON"))
{
    return { id, QStringLiteral(":/image/icon/Finder.png"), id, cls, QString(), QString() };
}

const QRgb Desktop = 0x3a7f2c;

} // namespace

class TestX11Windows : public QObject, public WidgetFixture
{
    Q_OBJECT

    // The launch pad opened by its hot key, with the keyboard.
    bool openPad(FormLaunchStarter *pad)
    {
        return keys->press(Qt::ALT | Qt::Key_Q) && QTest::qWaitFor([pad] {
                   return pad->isShown() && viewable(pad) && activeWindow() == quint32(pad->winId());
               });
    }
    // Whether the screen shows the desktop at p, as a user would see it.
    static bool desktopShowsAt(const QPoint &p) { return screenPixel(p) == (Desktop & 0xffffffu); }

private slots:
    void initTestCase()
    {
        if (!g_haveX)
            QSKIP("Xvfb or the window manager is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(rootProperty("_NET_SUPPORTING_WM_CHECK") != 0, 10000);
        paintDesktop(Desktop);
    }
    void init()
    {
        setUpFakes();
        // The real window system and screens; everything else stays fake.
        wins.reset();
        screens.reset();
        active.reset();
        writeDock({ icon("a"), icon("b"), icon("c") });
    }
    void cleanup()
    {
        tearDownFakes();
        QCursor::setPos(960, 300);
        TestConfig::reset();
    }

    // The launch pad opened for the first time while the settings panel is
    // open shows, over all the screen, and again the next time.
    void theLaunchPadShowsOverTheSettingsPanel()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        w.showSet();
        FormSettings *panel = w.windows()->settingsPanel();
        QTRY_VERIFY(viewable(panel));
        QTRY_COMPARE(activeWindow(), quint32(panel->winId()));
        const QPoint empty(1800, 600);
        QTRY_VERIFY(desktopShowsAt(empty));
        FormLaunchStarter *pad = w.launchPad();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(openPad(pad));
            QTRY_VERIFY2(!desktopShowsAt(empty), qPrintable(QStringLiteral("round %1").arg(round)));
            QTRY_VERIFY(!desktopShowsAt(panel->mapToGlobal(panel->rect().center())));
            shot(QStringLiteral("pad-over-panel-%1").arg(round));
            QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
            QTRY_VERIFY(!pad->isVisible());
            QTRY_VERIFY(desktopShowsAt(empty));
        }
    }

    // The window manager may go on naming a window of an earlier run of the
    // dock as active, and a window the dock makes later may get its id (the
    // launch pad, the first time it opens): that window keeps the events
    // the toolkit chose for it, and with them its pictures on the screen.
    void aWindowUnderAnIdNamedEarlierKeepsItsEvents()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
        const xcb_window_t later = xcb_generate_id(c);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                            &later);
        xcb_flush(c);
        QTRY_COMPARE(KX11Extras::activeWindow(), WId(later));
        QTest::qWait(100);
        // Made now, as the toolkit makes ours, with the events it wants.
        const uint32_t wanted = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY
            | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, later, root, 100, 100, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(c);
        const auto mask = [c, later] {
            auto *r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, later), nullptr);
            const uint32_t m = r ? r->your_event_mask : 0;
            free(r);
            return m;
        };
        QCOMPARE(mask(), wanted);
        // The keyboard goes elsewhere.
        const uint32_t none = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                            &none);
        xcb_flush(c);
        QTRY_COMPARE(KX11Extras::activeWindow(), WId(0));
        QTest::qWait(200);
        QCOMPARE(mask(), wanted);
        xcb_destroy_window(c, later);
        xcb_flush(c);
    }
};

int main(int argc, char *argv[])
{
    return runX11Test<TestX11Windows>(argc, argv, &g_haveX, true);
}

#include "tst_x11windows.moc"
