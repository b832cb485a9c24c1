// What the X server shows around and of the bar, read from the server's own
// picture of the screen, not from a widget: after the bar slides in and out
// (and is called back while it slides away), gives way to a maximised window
// and comes back, takes a reordering drop, and sees a compositing manager
// come and go, the desktop above and beside it and a desktop panel below it
// show what they showed before, and the bar shows what a full drawing of it
// shows.
//
// Runs on a private Xvfb with the window manager ZV_TEST_WM names (openbox
// by default); ZV_TEST_COMPOSITOR=1 adds xcompmgr and ZV_TEST_PANEL=1 a
// tint2 panel along the bottom. Skipped without them.
#include "dock/window/autohide.h"
#include "dock/window/barlayout.h"
#include "dock/window/dockdrag.h"
#include "testconfig.h"
#include "testenv.h"
#include "widgetfixture.h"
#include "x11harness.h"

#include <QCursor>

using namespace x11test;

namespace {

bool g_haveX = false;

DockIconRecord icon(const QString &id)
{
    return { id, QStringLiteral(":/image/icon/Finder.png"), id, QStringLiteral("ICON"),
             QStringLiteral("/opt/zv/") + id, QString() };
}

bool wanted(const char *name)
{
    return qEnvironmentVariableIntValue(name) != 0;
}

// Where two pictures of one place differ by more than a step of colour (the
// edge strip lies over the desktop at an alpha of 2), outside `skip`.
QString differs(const QImage &before, const QImage &after, const QPoint &origin, const QRegion &skip = QRegion())
{
    if (before.isNull() || after.isNull() || before.size() != after.size())
        return QStringLiteral("the screen could not be read");
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (skip.contains(at))
                continue;
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > 3 || qAbs(qGreen(a) - qGreen(b)) > 3 || qAbs(qBlue(a) - qBlue(b)) > 3
                || qAbs(qAlpha(a) - qAlpha(b)) > 3)
                return QStringLiteral("at %1,%2: %3 before, %4 now")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(b, 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

} // namespace

class TestX11Pixels : public QObject, public WidgetFixture
{
    Q_OBJECT

    QProcess m_panel;
    QRect m_panelRect;

    static QRect barOnScreen(Widget &w)
    {
        QWidget *bg = frame(w, "frameBackground");
        return QRect(frame(w, "main")->mapToGlobal(bg->pos()), bg->size());
    }
    static bool horizontal(Widget &w) { return w.barLayout()->now().edge != 3; }
    // The side of the screen the bar stands on, from well inside the grown
    // icons to the edge: the desktop beside the bar and inside it, the bar,
    // and the panel at the bottom.
    static QRect band(Widget &w)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect rest = barOnScreen(w);
        if (!horizontal(w))
            return QRect(0, 0, rest.right() + 1 + 220, screen.height());
        const int top = rest.top() - 220;
        return QRect(0, top, screen.width(), screen.bottom() + 1 - top);
    }
    // A point as far inside the screen as `p` is from the bar, and 200
    // pixels further in.
    static QPoint inward(Widget &w, const QPoint &p)
    {
        return horizontal(w) ? QPoint(p.x(), barOnScreen(w).top() - 200) : QPoint(barOnScreen(w).right() + 200, p.y());
    }
    // The panel's clock changes of its own.
    QRegion ownChanges() const
    {
        return m_panelRect.isEmpty() ? QRegion() : QRegion(m_panelRect.adjusted(m_panelRect.width() - 300, 0, 0, 0));
    }
    // With the pointer away and the bar still, what the band shows.
    static QImage settled(Widget &w)
    {
        pointerTo(QPoint(1200, 300));
        (void)QTest::qWaitFor([&w] { return !w.bar()->isAnimating() && w.bar()->isAtRest(); }, 5000);
        QTest::qWait(400); // the compositing manager's picture follows
        return screenPixels(band(w));
    }
    static void waitShown(Widget &w)
    {
        if (!w.autoHide()->isSlidIn()) {
            QTRY_VERIFY(viewable(w.autoHide()->strip()));
            pointerTo(w.autoHide()->strip()->geometry().center());
        }
        QTRY_VERIFY_WITH_TIMEOUT(w.autoHide()->isDockShown(), 5000);
    }
    // What is wrong with the bar's picture against a full drawing of it:
    // with a compositing manager the window's own pixels as the server
    // keeps them, alpha and all; without one, the screen where the drawing
    // is opaque. (Without one, what the bar leaves clear is the cut's.)
    static QString barAsDrawn(Widget &w)
    {
        QWidget *bar = w.bar();
        QImage whole(bar->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        bar->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect inWindow(bar->mapTo(&w, QPoint(0, 0)), bar->size());
        if (KX11Extras::compositingActive()) {
            const QImage server = windowPixels(&w, inWindow).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            return differs(whole, server, inWindow.topLeft());
        }
        const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        const QImage seen = screenPixels(onScreen).convertToFormat(QImage::Format_RGB32);
        QImage expected = seen.copy();
        QRegion skip = w.autoHide()->strip()->isVisible() ? QRegion(w.autoHide()->strip()->geometry()) : QRegion();
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const int a = qAlpha(whole.pixel(x, y));
                if (a == 255)
                    expected.setPixel(x, y, whole.pixel(x, y) | 0xff000000u);
            }
        }
        return differs(expected, seen, onScreen.topLeft(), skip);
    }

    // The bar shown and at rest, where it stands and what the band around
    // it shows then: what every step after is held to.
    struct AtRest
    {
        QRect area, rest;
        QImage before;
    };
    static QString showAtRest(Widget &w, AtRest *s)
    {
        w.show();
        if (!QTest::qWaitFor([&w] { return w.autoHide()->isDockShown(); }, 5000))
            return QStringLiteral("the bar did not show");
        s->area = band(w);
        s->rest = barOnScreen(w);
        s->before = settled(w);
        const QString problem = barAsDrawn(w);
        return problem.isEmpty() ? problem : QStringLiteral("the first picture: ") + problem;
    }

private slots:
    void initTestCase()
    {
        if (!g_haveX)
            QSKIP("Xvfb or the window manager is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(wmRunning(), 10000);
        paintDesktop(qRgb(0x3a, 0x6e, 0xa5));
        if (wanted("ZV_TEST_PANEL")) {
            const QString tint2 = QStandardPaths::findExecutable(QStringLiteral("tint2"));
            if (tint2.isEmpty())
                QSKIP("tint2 is not installed");
            m_panel.start(tint2, QStringList());
            QVERIFY(m_panel.waitForStarted());
            // The panel is up once the desktop's free part leaves its strip.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::primaryScreen()->availableGeometry().bottom() < screen.bottom(),
                                     10000);
            const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
            m_panelRect = QRect(0, free.bottom() + 1, screen.width(), screen.bottom() - free.bottom());
            QTest::qWait(500);
        }
    }
    void cleanupTestCase()
    {
        if (m_panel.state() != QProcess::NotRunning) {
            m_panel.terminate();
            m_panel.waitForFinished(3000);
        }
    }
    void init()
    {
        setUpFakes();
        useRealWindows();
        QList<DockIconRecord> rows;
        for (int i = 0; i < 8; ++i)
            rows << icon(QStringLiteral("i%1").arg(i));
        writeDock(rows);
    }
    void cleanup() { leaveRealWindows(); }

    // One run through what left wrong pixels: the pixels are checked with
    // the bar out of sight after the slides, and with the bar back at rest
    // after everything.
    void theScreenAroundTheBarShowsWhatItShowedBefore_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("bottom") << 2;
        QTest::newRow("left") << 3;
    }
    void theScreenAroundTheBarShowsWhatItShowedBefore()
    {
        QFETCH(int, edge);
        TestConfig::write({ { "System/Location", edge }, { "System/Level", 1 } });
        Widget w;
        AtRest start;
        QString problem = showAtRest(w, &start);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QRect area = start.area, rest = start.rest;
        const QImage before = start.before;

        // Ten slides out and in; on every other one the hand comes back to
        // the end of the row while the bar slides away.
        DockSettings::instance()->setHide(true);
        for (int k = 0; k < 10; ++k) {
            waitShown(w);
            const QString id = QStringLiteral("i%1").arg(k % 2 ? 7 : 3);
            const QPoint on = w.bar()->iconRectOnScreen(id).center();
            pointerTo(on);
            QTRY_VERIFY(w.bar()->hoveredId() == id);
            pointerTo(inward(w, on));
            QTRY_VERIFY(w.autoHide()->isSlidingOut() || !w.autoHide()->isSlidIn());
            if (k % 2) {
                QTest::qWait(40 + 20 * k);
                if (w.autoHide()->isSlidingOut()) {
                    // Back to the end of the row where it stood.
                    pointerTo(horizontal(w) ? QPoint(on.x(), rest.center().y()) : QPoint(rest.center().x(), on.y()));
                    QTRY_VERIFY(w.autoHide()->isDockShown());
                    pointerTo(inward(w, on));
                }
            }
            QTRY_VERIFY_WITH_TIMEOUT(!w.autoHide()->isSlidIn() && !w.autoHide()->isSlidingOut(), 5000);
        }
        // Out of sight: the desktop and the panel show, nothing of the bar.
        QTest::qWait(400);
        problem = differs(before, screenPixels(area), area.topLeft(), QRegion(rest) + ownChanges());
        shot(QStringLiteral("pixels-hidden-%1").arg(edge));
        QVERIFY2(problem.isEmpty(), qPrintable("with the bar out of sight: " + problem));
        const QImage place = screenPixels(rest);
        QImage desktop(place.size(), place.format());
        desktop.fill(qRgb(0x3a, 0x6e, 0xa5));
        // (The edge strip, a window of its own, is not the bar's picture.)
        problem = differs(desktop, place, rest.topLeft(), w.autoHide()->strip()->geometry());
        QVERIFY2(problem.isEmpty(), qPrintable("the bar's place out of sight: " + problem));
        DockSettings::instance()->setHide(false);
        waitShown(w);

        // A maximised window: the bar gives way and comes back. The bar
        // keeps no room of its own on the screen, so the window covers the
        // bar's edge whichever edge it is.
        {
            OtherProgram other(QRect(300, 200, 500, 300));
            QTRY_VERIFY2(other.id && other.isMapped(), qPrintable(other.state()));
            QTRY_VERIFY2(other.hasKeyboard(), qPrintable(other.state()));
            DockSettings::instance()->setMouseMaximize(false);
            other.setState(NET::Max, NET::Max);
            QTRY_VERIFY_WITH_TIMEOUT(!w.autoHide()->isDockShown(), 5000);
            QTest::qWait(300);
            other.setState({}, NET::Max);
            QTRY_VERIFY_WITH_TIMEOUT(w.autoHide()->isDockShown(), 5000);
        }

        // A reordering drop: i1 to the far side of i5.
        pointerTo(QPoint(1200, 300));
        QTRY_VERIFY(w.bar()->isAtRest());
        const QPoint from = w.bar()->iconRectOnScreen("i1").center();
        const QPoint to = w.bar()->iconRectOnScreen("i5").center() + (horizontal(w) ? QPoint(16, 0) : QPoint(0, 16));
        pointerTo(from);
        QTRY_VERIFY(w.bar()->hoveredId() == QLatin1String("i1"));
        button(true);
        QTest::qWait(900); // held until it lifts
        for (int i = 1; i <= 8; ++i) {
            pointerTo(from + (to - from) * i / 8);
            QTest::qWait(30);
        }
        QTRY_VERIFY(w.drag()->isDragging());
        button(false);
        QTRY_VERIFY(!w.drag()->isDragging());
        QCOMPARE(w.bar()->ids().indexOf("i1"), 5);
        // The row holds the same icons in another order: its picture
        // differs there, so the row itself is checked against a full
        // drawing, and the rest of the band against before.
        const QImage after = settled(w);
        shot(QStringLiteral("pixels-after-%1").arg(edge));
        problem = differs(before, after, area.topLeft(), QRegion(rest) + ownChanges());
        QVERIFY2(problem.isEmpty(), qPrintable("back at rest: " + problem));
        QVERIFY2(rest == barOnScreen(w), "the bar stands elsewhere");
        problem = barAsDrawn(w);
        QVERIFY2(problem.isEmpty(), qPrintable("the bar's picture: " + problem));
    }

    // A compositing manager stopped and started five times under the
    // running dock: after each start and each stop the bar shows a full
    // drawing of itself, and the desktop beside it what it showed before.
    // (Run where the test starts none of its own.)
    void theBarFollowsTheCompositorEveryTime()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (program.isEmpty())
            QSKIP("xcompmgr is not installed");
        if (KX11Extras::compositingActive())
            QSKIP("a compositing manager runs already");
        Widget w;
        AtRest start;
        QString problem = showAtRest(w, &start);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const auto check = [&](const QString &when) {
            const QImage now = settled(w);
            QString wrong = differs(start.before, now, start.area.topLeft(), QRegion(start.rest) + ownChanges());
            if (!wrong.isEmpty())
                return when + QStringLiteral(", beside the bar: ") + wrong;
            if (QTest::qWaitFor([&] { return (wrong = barAsDrawn(w)).isEmpty(); }, 2000))
                return QString();
            return when + QStringLiteral(", the bar: ") + wrong;
        };
        for (int cycle = 1; cycle <= 5; ++cycle) {
            QProcess compositor;
            compositor.start(program, QStringList());
            QVERIFY(compositor.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(KX11Extras::compositingActive(), 10000);
            problem = check(QStringLiteral("start %1").arg(cycle));
            if (!problem.isEmpty())
                shot(QStringLiteral("pixels-composited-%1").arg(cycle));
            compositor.terminate();
            QVERIFY(compositor.waitForFinished(5000));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QTRY_VERIFY_WITH_TIMEOUT(!KX11Extras::compositingActive(), 10000);
            problem = check(QStringLiteral("stop %1").arg(cycle));
            if (!problem.isEmpty())
                shot(QStringLiteral("pixels-alone-%1").arg(cycle));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
};

int main(int argc, char *argv[])
{
    return runX11Test<TestX11Pixels>(argc, argv, &g_haveX, wanted("ZV_TEST_COMPOSITOR"));
}

#include "tst_x11pixels.moc"
