// Where the dock's windows stand and whether they show, under a real X
// server, window manager and compositing manager (xcompmgr): the launch
// pad over the settings panel, the bar among other programs' windows at
// each level, dialogs and their drop-down lists where they stand. Runs on a
// private Xvfb with the window manager ZV_TEST_WM names (openbox by
// default); skipped without them.
#include "dock/editing/formiconsettings.h"
#include "dock/launchpad/formlaunchstarter.h"
#include "dock/settings/docksettings.h"
#include "dock/settings/formsettings.h"
#include "dock/settings/formstartup.h"
#include "dock/widgets/formdesktoptime.h"
#include "dock/window/autohide.h"
#include "dock/window/dockactions.h"
#include "dock/window/dockshowing.h"
#include "dock/window/dockwindows.h"
#include "platform/windowsystem.h"
#include "testconfig.h"
#include "widgetfixture.h"
#include "x11harness.h"

#include <KX11Extras>
#include <netwm.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QPushButton>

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
    // The window manager no longer manages the window (WM_STATE gone or Withdrawn).
    static bool withdrawn(QWidget *w)
    {
        const QVector<quint32> state = xprop(w, "WM_STATE", atom("WM_STATE"));
        return state.isEmpty() || state.value(0) == 0;
    }
    // The dock shown, and its settings panel opened with the keyboard.
    static FormSettings *openPanel(Widget &w)
    {
        w.show();
        if (!QTest::qWaitFor([&w] { return w.autoHide()->isDockShown(); }))
            return nullptr;
        w.showing()->openSettings();
        FormSettings *panel = w.windows()->settingsPanel();
        const bool open = QTest::qWaitFor(
            [panel] { return viewable(panel) && activeWindow() == quint32(panel->winId()); });
        return open ? panel : nullptr;
    }
    // The first-run prompt over the shown bar, once it has slid and faded in;
    // null when it did not come.
    static FormStartUp *showPrompt(Widget &w)
    {
        w.show();
        if (!QTest::qWaitFor([&w] { return w.autoHide()->isDockShown(); }))
            return nullptr;
        FormStartUp *prompt = w.windows()->startUpPrompt();
        prompt->show();
        prompt->StartShow();
        const bool shown = QTest::qWaitFor([prompt] { return viewable(prompt) && prompt->windowOpacity() == 1.0; });
        return shown ? prompt : nullptr;
    }
    // Empty when the prompt stands whole on the screen, clear of the panel,
    // as the server shows them; else where each stands.
    static QString promptOver(FormStartUp *prompt, FormSettings *panel)
    {
        const QRect p = frameOnServer(prompt), s = frameOnServer(panel);
        if (!p.intersects(s) && QRect(0, 0, 1920, 1080).contains(p))
            return QString();
        return QStringLiteral("prompt %1,%2 over the panel at %3,%4").arg(p.x()).arg(p.y()).arg(s.x()).arg(s.y());
    }
    // Where the widget's top-left corner stands on the screen, as the X server says.
    // Moves the window manager's frame around the window, as a window
    // manager does that puts the frame in place after it has taken the
    // window in (openbox builds it at the screen's corner): the window does
    // not move inside its frame, so nothing tells it. False when the window
    // has no frame.
    static bool moveFrameBehindItsBack(QWidget *window, QPoint by)
    {
        xcb_connection_t *c = QX11Info::connection();
        xcb_window_t w = xcb_window_t(window->winId());
        for (;;) {
            auto *t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
            if (!t)
                return false;
            const xcb_window_t parent = t->parent, root = t->root;
            free(t);
            if (parent == root)
                break;
            w = parent;
        }
        if (w == xcb_window_t(window->winId()))
            return false;
        auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!g)
            return false;
        const uint32_t xy[] = { uint32_t(g->x + by.x()), uint32_t(g->y + by.y()) };
        free(g);
        // Past the window manager, which would otherwise be asked to do it
        // and tell the window.
        const uint32_t past = 1, back = 0;
        xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &past);
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
        xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &back);
        xcb_flush(c);
        return true;
    }
    // What a window manager tells a framed window of its place: Qt takes the
    // place in it as it stands.
    static void tellLate(QWidget *w, const QPoint &at)
    {
        xcb_connection_t *c = QX11Info::connection();
        xcb_configure_notify_event_t e = {};
        e.response_type = XCB_CONFIGURE_NOTIFY;
        e.event = e.window = xcb_window_t(w->winId());
        e.x = qint16(at.x());
        e.y = qint16(at.y());
        e.width = quint16(w->width());
        e.height = quint16(w->height());
        xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&e));
        xcb_flush(c);
    }
    // The places a window was told of.
    struct LateNotices : QObject
    {
        explicit LateNotices(QWidget *w) { w->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Move)
                places << static_cast<QMoveEvent *>(e)->pos();
            return false;
        }
        bool seen(const QPoint &p) const { return places.contains(p); }
        QVector<QPoint> places;
    };
    static QPoint onServer(QWidget *widget)
    {
        xcb_connection_t *c = QX11Info::connection();
        const QPoint in = widget->mapTo(widget->window(), QPoint(0, 0));
        auto *t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(widget->window()->winId()), QX11Info::appRootWindow(),
                                         qint16(in.x()), qint16(in.y())), nullptr);
        if (!t)
            return QPoint(-1, -1);
        const QPoint p(t->dst_x, t->dst_y);
        free(t);
        return p;
    }
    // Where the window stands on the screen with the window manager's frame.
    static QRect frameOnServer(QWidget *window)
    {
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t top = topOf(xcb_window_t(window->winId()));
        auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
        const QRect r = g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width) : QRect();
        free(g);
        return r;
    }
    static int heightOnServer(QWidget *window)
    {
        xcb_connection_t *c = QX11Info::connection();
        auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window->winId())), nullptr);
        const int height = g ? g->height : -1;
        free(g);
        return height;
    }
    // Whether the screen shows the desktop at p, as a user would see it.
    static bool desktopShowsAt(const QPoint &p) { return screenPixel(p) == (Desktop & 0xffffffu); }

    // What the launch pad's window lacks of the states it keeps at each
    // show: out of the task list and the pager, on every desktop, and, with
    // `attention`, asking for none.
    static QString missingPadStates(QWidget *pad, bool attention)
    {
        const QVector<quint32> states = xprop(pad, "_NET_WM_STATE", XCB_ATOM_ATOM);
        QStringList m;
        if (!states.contains(atom("_NET_WM_STATE_SKIP_TASKBAR")))
            m << "skip task bar";
        if (!states.contains(atom("_NET_WM_STATE_SKIP_PAGER")))
            m << "skip pager";
        if (xprop(pad, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL).value(0) != 0xFFFFFFFFu)
            m << "all desktops";
        if (attention && states.contains(atom("_NET_WM_STATE_DEMANDS_ATTENTION")))
            m << "demands attention";
        return m.join(QLatin1String(", "));
    }

private slots:
    void initTestCase()
    {
        if (!g_haveX)
            QSKIP("Xvfb or the window manager is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(wmRunning(), 10000);
        paintDesktop(Desktop);
    }
    void init()
    {
        setUpFakes();
        useRealWindows();
        writeDock({ icon("a"), icon("b"), icon("c") });
    }
    void cleanup() { leaveRealWindows(); }

    // The launch pad opened for the first time while the settings panel is
    // open shows, over all the screen, and again the next time.
    void theLaunchPadShowsOverTheSettingsPanel()
    {
        Widget w;
        FormSettings *panel = openPanel(w);
        QVERIFY(panel);
        const QPoint empty(1800, 600);
        QTRY_VERIFY(desktopShowsAt(empty));
        FormLaunchStarter *pad = w.launchPad();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(openPad(pad));
            QTRY_VERIFY2(!desktopShowsAt(empty), qPrintable(QStringLiteral("round %1").arg(round)));
            QTRY_VERIFY(!desktopShowsAt(panel->mapToGlobal(panel->rect().center())));
            // In front of the panel, which it covers.
            QTRY_VERIFY2(stackIndex(topOf(xcb_window_t(pad->winId()))) > stackIndex(topOf(xcb_window_t(panel->winId()))),
                         qPrintable(QStringLiteral("round %1: the panel stands in front of the pad").arg(round)));
            shot(QStringLiteral("pad-over-panel-%1").arg(round));
            QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
            QTRY_VERIFY(!pad->isVisible());
            QTRY_VERIFY(desktopShowsAt(empty));
        }
    }

    // The settings panel opened by a click, and the launch pad by its hot
    // key before the panel has even been mapped: the keyboard stays with the
    // pad, which the user went to last, and the pad stays open.
    void aPanelOpenedJustBeforeThePadLeavesItTheKeyboard()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        FormLaunchStarter *pad = w.launchPad();
        FormSettings *panel = w.windows()->settingsPanel();
        // As a click on the bar leaves it.
        QX11Info::setAppUserTime(QX11Info::getTimestamp());
        w.showing()->openSettings();
        QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
        QTRY_VERIFY(viewable(panel));
        QTRY_COMPARE(activeWindow(), quint32(pad->winId()));
        QTRY_VERIFY(pad->isActiveWindow());
        QTest::qWait(500);
        QCOMPARE(activeWindow(), quint32(pad->winId()));
        QVERIFY(pad->isShown());
        QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
        QTRY_VERIFY(!pad->isVisible());
        panel->close();
    }

    // Each time the launch pad shows it stays out of the task list, the
    // pager and the window switcher, on every desktop, and asks for no
    // attention: window managers drop the states of a window that was hidden.
    void theLaunchPadKeepsItsStatesAtEachShow()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        FormLaunchStarter *pad = w.launchPad();
        for (int round = 0; round < 3; ++round) {
            QVERIFY2(openPad(pad), qPrintable(QStringLiteral("round %1: not opened").arg(round)));
            const auto missing = [pad] { return missingPadStates(pad, true); };
            QTRY_VERIFY2(missing().isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(missing())));
            // Also once the window manager has settled on it.
            QTRY_COMPARE(activeWindow(), quint32(pad->winId()));
            QVERIFY2(missing().isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(missing())));
            QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
            QTRY_VERIFY(!pad->isVisible());
            // Let go by the window manager, as before a user opens it again.
            QTRY_VERIFY(!viewable(pad) && withdrawn(pad));
        }
    }

    // The same when the pad is opened again at once after it closed, while
    // the window manager may still be letting it go, and while it fades out.
    void theLaunchPadKeepsItsStatesWhenOpenedAgainAtOnce()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        FormLaunchStarter *pad = w.launchPad();
        const auto missing = [pad] { return missingPadStates(pad, false); };
        for (int round = 0; round < 12; ++round) {
            const QString where = QStringLiteral("round %1: ").arg(round);
            QVERIFY2(openPad(pad), qPrintable(where + QStringLiteral("not opened")));
            QTRY_VERIFY2(missing().isEmpty(), qPrintable(where + missing()));
            QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
            if (round % 2)
                QTRY_VERIFY(!pad->isVisible()); // hidden, maybe not yet let go
        }
        QVERIFY(openPad(pad));
        QTRY_VERIFY2(missing().isEmpty(), qPrintable(missing()));
        QTest::qWait(500);
        QVERIFY2(missing().isEmpty(), qPrintable(missing()));
    }

    // Another program may have the window manager drop a state of the bar
    // at any time, and the bar shows for as long as the dock runs: it asks
    // for the state again each time, not only for its first few drops.
    void theBarKeepsItsStatesThroughManyDrops()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        const auto skips = [&w] {
            return xprop(&w, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(atom("_NET_WM_STATE_SKIP_TASKBAR"));
        };
        QTRY_VERIFY(skips());
        for (int drop = 0; drop < 12; ++drop) {
            NETWinInfo info(QX11Info::connection(), w.winId(), QX11Info::appRootWindow(), NET::WMState,
                            NET::Properties2());
            info.setState(NET::States(), NET::SkipTaskbar);
            xcb_flush(QX11Info::connection());
            // Seen dropped before the dock hears of it: its events wait.
            QElapsedTimer t;
            t.start();
            while (skips() && t.elapsed() < 5000)
                QThread::msleep(5);
            QVERIFY2(!skips(), qPrintable(QStringLiteral("drop %1 not made").arg(drop)));
            QTRY_VERIFY2(skips(), qPrintable(QStringLiteral("drop %1 not mended").arg(drop)));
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

    // Where the bar stands among other programs' windows at each level: in
    // front of an ordinary window that has the keyboard and covers its
    // place, except at the level "below", where it goes behind it.
    void eachLevelHolds_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("edge");
        QTest::addColumn<bool>("inFront");
        QTest::newRow("front, bottom") << 0 << 2 << true;
        QTest::newRow("normal, bottom") << 1 << 2 << true;
        QTest::newRow("normal, left") << 1 << 3 << true;
        QTest::newRow("below, bottom") << 2 << 2 << false;
    }
    void eachLevelHolds()
    {
        QFETCH(int, level);
        QFETCH(int, edge);
        QFETCH(bool, inFront);
        TestConfig::write({ { "System/Level", level }, { "System/Location", edge } });
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        OtherProgram other(QRect(100, 100, 1700, 900));
        QTRY_VERIFY2(other.hasKeyboard(), qPrintable(other.state()));
        // Clicked, as a user brings it up.
        click(other.geometryOnScreen().center());
        QTest::qWait(300);
        const auto bar = [&w] { return stackIndex(topOf(xcb_window_t(w.winId()))); };
        const auto others = [&other] { return stackIndex(topOf(xcb_window_t(other.id))); };
        QTRY_VERIFY2((bar() > others()) == inFront, qPrintable(QStringLiteral("bar %1, window %2").arg(bar()).arg(others())));
        QTest::qWait(300);
        QVERIFY((bar() > others()) == inFront);
        shot(QStringLiteral("level-%1-edge-%2").arg(level).arg(edge));
        // The same after the launch pad was open, which keeps the bar in
        // front of everything meanwhile.
        FormLaunchStarter *pad = w.launchPad();
        QVERIFY(openPad(pad));
        QTRY_VERIFY(stackIndex(topOf(xcb_window_t(w.winId()))) > stackIndex(topOf(xcb_window_t(pad->winId()))));
        QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
        QTRY_VERIFY(!pad->isVisible());
        click(other.geometryOnScreen().center());
        QTRY_VERIFY2(other.hasKeyboard(), qPrintable(other.state()));
        QTest::qWait(300);
        QVERIFY2((bar() > others()) == inFront, qPrintable(QStringLiteral("after the pad: bar %1, window %2").arg(bar()).arg(others())));
    }

    // With the launch pad open the bar stands at the screen's foot, over the
    // desktop's own panel there, in front of it.
    void theBarStandsInFrontOfAPanelWhileThePadIsOpen()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        QWidget panel;
        panel.setWindowFlags(Qt::FramelessWindowHint);
        panel.setGeometry(0, 1080 - 24, 1920, 24);
        platform::WindowSystemService::get().setRole(&panel, platform::WindowSystem::Role::Dock);
        panel.show();
        QTRY_VERIFY(viewable(&panel));
        const auto frontOfPanel = [&w, &panel] {
            return stackIndex(topOf(xcb_window_t(w.winId()))) > stackIndex(topOf(xcb_window_t(panel.winId())));
        };
        FormLaunchStarter *pad = w.launchPad();
        QVERIFY(openPad(pad));
        QTRY_VERIFY(frontOfPanel());
        QTRY_VERIFY(stackIndex(topOf(xcb_window_t(w.winId()))) > stackIndex(topOf(xcb_window_t(pad->winId()))));
        QTest::qWait(300);
        QVERIFY(frontOfPanel());
        shot("pad-bar-over-panel");
        QVERIFY(keys->press(Qt::ALT | Qt::Key_Q));
        QTRY_VERIFY(!pad->isVisible());
    }

    // The desktop clock rests beneath the other windows; brought to the
    // front (the dock's "show" hot key), it stands in front of the window
    // that covered it, and goes beneath again as another is brought up.
    void theClockComesToTheFront()
    {
        FormDesktopTime clock;
        clock.setShow(true);
        QTRY_VERIFY(viewable(&clock));
        const QRect at(clock.mapToGlobal(QPoint(0, 0)), clock.size());
        OtherProgram other(at.adjusted(-50, -50, 50, 50));
        QTRY_VERIFY2(other.hasKeyboard(), qPrintable(other.state()));
        const auto clockInFront = [&clock, &other] {
            return stackIndex(topOf(xcb_window_t(clock.winId()))) > stackIndex(topOf(xcb_window_t(other.id)));
        };
        QTRY_VERIFY(!clockInFront());
        // The pointer away from both, where no window manager's focus rule
        // brings a window up.
        pointerTo(QPoint(5, 1075));
        QTest::qWait(100);
        clock.RaiseWindow();
        QTRY_VERIFY(clockInFront());
        QTest::qWait(300);
        QVERIFY(clockInFront());
        shot("clock-in-front");
        click(other.geometryOnScreen().topLeft() + QPoint(10, 10));
        QTRY_VERIFY(!clockInFront());
    }

    // A clock saved at the desktop's very corner opens there, not where the
    // window manager would place a new window, and keeps that place saved.
    void aClockSavedAtTheCornerOpensThere()
    {
        TestConfig::write({ { "DesktopWidget/TimePos", QPoint(0, 0) }, { "DesktopWidget/TimeSize", 300 } });
        FormDesktopTime clock;
        clock.setShow(true);
        QTRY_VERIFY(viewable(&clock));
        QTest::qWait(300);
        QCOMPARE(onServer(&clock), QPoint(0, 0));
        // Shown again, as the switch panel does, it reads and saves its place.
        clock.setShow(false);
        QTRY_VERIFY(!viewable(&clock));
        clock.setShow(true);
        QTRY_VERIFY(viewable(&clock));
        QTest::qWait(300);
        QCOMPARE(onServer(&clock), QPoint(0, 0));
        QCOMPARE(clock.pos(), QPoint(0, 0));
        QCOMPARE(DockSettings::instance()->desktopTimePos(), QPoint(0, 0));
    }

    // A busy window manager may tell the clock of a place after it has
    // carried out a later move: the corner the clock was first framed at, or
    // a step of a drag. The clock then knows where it really stands, and
    // saves that place, not the one it was told of late.
    void theClockKnowsItsPlaceAfterALateNotice()
    {
        const QPoint saved(300, 200);
        TestConfig::write({ { "DesktopWidget/TimePos", saved }, { "DesktopWidget/TimeSize", 300 } });
        FormDesktopTime clock;
        LateNotices told(&clock);
        {
            // Shown and placed while the window manager is busy.
            WindowManagerHeld held;
            clock.setShow(true);
            QTest::qWait(50);
        }
        QTRY_VERIFY(viewable(&clock));
        QTRY_COMPARE(onServer(&clock), saved);
        QTRY_COMPARE(clock.pos(), saved);

        told.places.clear();
        tellLate(&clock, QPoint(0, 0));
        QTRY_VERIFY(told.seen(QPoint(0, 0)));
        QTRY_COMPARE(clock.pos(), saved);
        QCOMPARE(onServer(&clock), saved);

        // Dragged by its body, in steps; the notice of a step comes after
        // the button is let go.
        const QPoint grip = saved + QPoint(clock.width() / 2, clock.height() / 2);
        const QPoint dropped = saved + QPoint(40, 30);
        pointerTo(grip);
        QTest::qWait(50);
        button(true);
        QTest::qWait(50);
        pointerTo(grip + QPoint(20, 10));
        QTest::qWait(50);
        pointerTo(grip + dropped - saved);
        QTRY_COMPARE(onServer(&clock), dropped);
        button(false);
        QTest::qWait(50);
        told.places.clear();
        tellLate(&clock, saved + QPoint(20, 10));
        QTRY_VERIFY(told.seen(saved + QPoint(20, 10)));
        QTRY_COMPARE(clock.pos(), dropped);
        QCOMPARE(onServer(&clock), dropped);
        // Written once the drag's wait is over.
        QTRY_VERIFY_WITH_TIMEOUT(TestConfig::stored(QStringLiteral("DesktopWidget/TimePos")).toPoint() != saved, 10000);
        QCOMPARE(TestConfig::stored(QStringLiteral("DesktopWidget/TimePos")).toPoint(), dropped);
        QCOMPARE(DockSettings::instance()->desktopTimePos(), dropped);
    }

    // The settings panel's drop-down lists open at their box, the first time
    // the panel opens and each time it opens again, untouched by the user.
    void aDropDownListOpensAtItsBox()
    {
        Widget w;
        for (int round = 0; round < 3; ++round) {
            FormSettings *panel = openPanel(w);
            QVERIFY(panel);
            auto *box = panel->findChild<QComboBox *>(QStringLiteral("comboBoxIconClick"));
            QVERIFY(box);
            const QString where = QStringLiteral("round %1").arg(round);
            QTRY_COMPARE(panel->mapToGlobal(QPoint(0, 0)), onServer(panel));
            // The window manager may put the frame in place late.
            const QPoint before = onServer(panel);
            QVERIFY(moveFrameBehindItsBack(panel, QPoint(-37 - 11 * round, -23)));
            QTRY_VERIFY(onServer(panel) != before);
            QTRY_COMPARE(panel->mapToGlobal(QPoint(0, 0)), onServer(panel));
            box->showPopup();
            QWidget *list = box->view()->window();
            QTRY_VERIFY(viewable(list));
            const QRect boxOnServer(onServer(box), box->size());
            const QRect listOnServer(onServer(list), list->size());
            QVERIFY2(listOnServer.intersects(boxOnServer.adjusted(-4, -4, 4, 4)) ||
                         qAbs(listOnServer.top() - boxOnServer.bottom()) < 8,
                     qPrintable(where + QStringLiteral(": list at %1,%2, box at %3,%4")
                                           .arg(listOnServer.x()).arg(listOnServer.y())
                                           .arg(boxOnServer.x()).arg(boxOnServer.y())));
            box->hidePopup();
            QTRY_VERIFY(!viewable(list));
            panel->close();
            QTRY_VERIFY(!viewable(panel));
        }
    }

    // The icon's property dialog keeps its place when the icon library opens
    // below it ("修改图标"), the first time and each time it opens again.
    void thePropertyDialogKeepsItsPlaceAsItGrows()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        for (int round = 0; round < 3; ++round) {
            w.actions()->runCommand(QStringLiteral("b"), DockIconMenuCode::IconSet);
            FormIconSettings *dialog = w.windows()->iconSettingsDialog();
            QTRY_VERIFY(viewable(dialog));
            QTRY_COMPARE(dialog->mapToGlobal(QPoint(0, 0)), onServer(dialog));
            const QPoint before = onServer(dialog);
            auto *modify = dialog->findChild<QPushButton *>(QStringLiteral("modifyButton"));
            QVERIFY(modify);
            const int height = dialog->height();
            click(modify->mapToGlobal(modify->rect().center()));
            QTRY_VERIFY(dialog->height() != height);
            QTRY_COMPARE(heightOnServer(dialog), dialog->height());
            QCOMPARE(onServer(dialog), before);
            click(modify->mapToGlobal(modify->rect().center()));
            QTRY_COMPARE(heightOnServer(dialog), height);
            QCOMPARE(onServer(dialog), before);
            dialog->close();
            QTRY_VERIFY(!viewable(dialog));
        }
    }

    // The first-run prompt comes up in front of the settings panel the user
    // works in, beside it, where it hides none of its rows.
    void thePromptStandsBesideThePanel()
    {
        Widget w;
        FormSettings *panel = openPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY(panel->isActiveWindow());
        FormStartUp *prompt = w.windows()->startUpPrompt();
        prompt->show();
        prompt->StartShow();
        QTRY_VERIFY(viewable(prompt));
        QTest::qWait(500); // it slides in
        const QRect panelFrame = panel->frameGeometry();
        QVERIFY2(!prompt->frameGeometry().intersects(panelFrame),
                 qPrintable(QStringLiteral("prompt %1,%2 over the panel")
                                .arg(prompt->frameGeometry().x())
                                .arg(prompt->frameGeometry().y())));
        QCOMPARE(activeWindow(), quint32(panel->winId()));
        shot("prompt-beside-panel");
        prompt->close();
    }

    // The first-run prompt shown while the user works elsewhere, the
    // settings panel opened after it: the prompt steps aside, in front, and
    // hides none of the panel's rows.
    void thePromptShownFirstStepsAsideForThePanel()
    {
        Widget w;
        FormStartUp *prompt = showPrompt(w);
        QVERIFY(prompt);
        FormSettings *panel = openPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY2(promptOver(prompt, panel).isEmpty(), qPrintable(promptOver(prompt, panel)));
        QTest::qWait(300);
        QVERIFY2(promptOver(prompt, panel).isEmpty(), qPrintable(promptOver(prompt, panel)));
        QCOMPARE(activeWindow(), quint32(panel->winId()));
        QTRY_VERIFY(stackIndex(topOf(xcb_window_t(prompt->winId()))) > stackIndex(topOf(xcb_window_t(panel->winId()))));
        shot("prompt-first-beside-panel");
        prompt->close();
    }

    // The prompt's frame put in place by the window manager without a word
    // to the window: the toolkit still takes the prompt for standing at its
    // old place, clear of the panel about to open, while the server shows
    // it where the panel comes. It steps aside all the same.
    void thePromptStepsAsideFromWhereItReallyStands()
    {
        Widget w;
        FormStartUp *prompt = showPrompt(w);
        QVERIFY(prompt);
        const QPoint middle = onServer(prompt);
        prompt->move(40, 40);
        QTRY_COMPARE(onServer(prompt), QPoint(40, 40));
        QTRY_COMPARE(prompt->pos(), QPoint(40, 40));
        if (!moveFrameBehindItsBack(prompt, middle - QPoint(40, 40)))
            QSKIP("the window manager gives the prompt no frame");
        QTRY_COMPARE(onServer(prompt), middle);
        QCOMPARE(prompt->pos(), QPoint(40, 40));
        FormSettings *panel = openPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY2(promptOver(prompt, panel).isEmpty(), qPrintable(promptOver(prompt, panel)));
        prompt->close();
    }

    // "Reveal over full-screen windows" on, a window fills the screen, the
    // desktop's panel at its foot beneath it: the pointer at the screen's
    // edge, below the bar's place, brings the bar back.
    void theEdgeBringsTheBarBackOverAFullScreenWindow()
    {
        QWidget panel;
        panel.setWindowFlags(Qt::FramelessWindowHint);
        panel.setGeometry(0, 1080 - 30, 1920, 30);
        platform::WindowSystemService::get().setRole(&panel, platform::WindowSystem::Role::Dock);
        NETWinInfo info(QX11Info::connection(), panel.winId(), QX11Info::appRootWindow(), NET::WMStrut,
                        NET::WM2ExtendedStrut);
        NETExtendedStrut wide;
        wide.bottom_width = 30;
        wide.bottom_start = 0;
        wide.bottom_end = 1919;
        info.setExtendedStrut(wide);
        panel.show();
        QTRY_VERIFY(viewable(&panel));
        // Window managers that keep other windows off its strip say so (not fluxbox).
        (void)QTest::qWaitFor([] { return QGuiApplication::primaryScreen()->availableGeometry().height() == 1050; }, 3000);
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        DockSettings::instance()->setMouseFullScreen(true);
        pointerTo(QPoint(960, 300));
        OtherProgram other(QRect(200, 100, 600, 400));
        QTRY_VERIFY2(other.hasKeyboard(), qPrintable(other.state()));
        other.setState(NET::FullScreen, NET::FullScreen);
        QTRY_VERIFY(!w.autoHide()->isDockShown());
        QTRY_COMPARE(other.geometryOnScreen(), QRect(0, 0, 1920, 1080));
        QTest::qWait(300);
        const int x = w.bar()->iconRectOnScreen("b").center().x();
        pointerTo(QPoint(x, 1079));
        QTRY_VERIFY(w.autoHide()->isDockShown());
        shot("full-screen-edge");
        // Up onto it and away: it goes again.
        pointerTo(w.bar()->iconRectOnScreen("b").center());
        QTRY_VERIFY(w.autoHide()->isPointerInside());
        pointerTo(QPoint(960, 300));
        QTRY_VERIFY(!w.autoHide()->isDockShown());
        // And again, at the strip's end; the pointer goes away from the edge
        // without passing over the bar, which goes too.
        pointerTo(QPoint(w.autoHide()->strip()->geometry().left() + 2, 1079));
        QTRY_VERIFY(w.autoHide()->isDockShown());
        QTest::qWait(300);
        pointerTo(QPoint(960, 300));
        QTRY_VERIFY(!w.autoHide()->isSlidIn());
        QTRY_VERIFY(!w.autoHide()->isDockShown());
        other.setState({}, NET::FullScreen);
    }
};

int main(int argc, char *argv[])
{
    return runX11Test<TestX11Windows>(argc, argv, &g_haveX, true);
}

#include "tst_x11windows.moc"
