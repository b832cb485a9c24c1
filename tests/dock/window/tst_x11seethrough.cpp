// What the X server shows of the dock's see-through windows, read from its
// own pixels: without a compositing manager from the first paint on, and as
// one comes and goes. Runs on a private Xvfb with the window manager
// ZV_TEST_WM names (openbox unless it says fluxbox or icewm); skipped when
// either is missing.
#include "dock/settings/docksettings.h"
#include "dock/toast/formsystemhint.h"
#include "dock/widgets/formdesktoptime.h"
#include "dock/window/autohide.h"
#include "dock/window/barlayout.h"
#include "dock/window/formdetection.h"
#include "testconfig.h"
#include "widgetfixture.h"
#include "x11harness.h"

#include <QPainter>

using namespace x11test;

namespace {

bool g_haveX = false;

const QRgb Desktop = qRgb(0x3a, 0x6e, 0xa5);

// A window's rectangle on the screen, in the display's pixels.
QRect onScreen(QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size() * w->devicePixelRatioF());
}

int channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

// Where the screen over w (or `part` of it) shows a pure black pixel, but
// in `other` (another window, on the screen); empty: none.
QString blackIn(QWidget *w, const QRect &part = QRect(), const QRect &other = QRect())
{
    const QRect r = part.isNull() ? onScreen(w) : part.translated(w->mapToGlobal(QPoint(0, 0)));
    const QImage seen = screenPixels(r);
    if (seen.isNull())
        return QStringLiteral("the screen could not be read");
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if ((seen.pixel(x, y) & 0xffffffu) == 0 && !other.contains(r.topLeft() + QPoint(x, y)))
                return QStringLiteral("black at %1,%2 of %3").arg(x).arg(y).arg(w->objectName());
    return QString();
}

// What is wrong with the screen over w against a full drawing of it over
// the desktop, in `part` of it. Without a compositing manager its faint
// pixels may be cut away and show the desktop instead; with one, the
// window's own picture on the server holds the drawing's clear parts clear.
// With `opaqueOnly`, only what it draws opaque counts, and only on the screen.
QString drawnWrong(QWidget *w, bool composited, QRect part = QRect(), bool opaqueOnly = false)
{
    if (part.isNull())
        part = w->rect();
    const QRect r = part.translated(w->mapToGlobal(QPoint(0, 0)));
    const QImage drawing = w->grab(part).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected(drawing.size(), QImage::Format_RGB32);
    expected.fill(Desktop);
    QPainter(&expected).drawImage(0, 0, drawing);
    const QImage seen = screenPixels(r);
    const QImage own = composited ? windowPixels(w, part) : QImage();
    if (seen.size() != drawing.size() || (composited && own.size() != drawing.size()))
        return QStringLiteral("%1 could not be read").arg(w->objectName());
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const int alpha = qAlpha(drawing.pixel(x, y));
            if (opaqueOnly && alpha < 250)
                continue;
            const QRgb s = seen.pixel(x, y), e = expected.pixel(x, y);
            // Cut away, a pixel the window draws faintly shows the desktop.
            const bool cutAway = !composited && alpha < 128 && channelDistance(s, Desktop) <= 2;
            if (channelDistance(s, e) > 6 && !cutAway)
                return QStringLiteral("%1 shows %2 at %3,%4, drawn %5")
                    .arg(w->objectName())
                    .arg(s & 0xffffffu, 6, 16, QLatin1Char('0'))
                    .arg(x)
                    .arg(y)
                    .arg(e & 0xffffffu, 6, 16, QLatin1Char('0'));
            if (composited && !opaqueOnly && qAbs(qAlpha(own.pixel(x, y)) - alpha) > 2)
                return QStringLiteral("%1 keeps alpha %2 at %3,%4, drawn %5")
                    .arg(w->objectName())
                    .arg(qAlpha(own.pixel(x, y)))
                    .arg(x)
                    .arg(y)
                    .arg(alpha);
        }
    }
    return QString();
}

// Whether the screen shows a white pixel in r: the clock's texts are there.
bool showsWhite(const QRect &r)
{
    const QImage seen = screenPixels(r);
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if ((seen.pixel(x, y) & 0xffffffu) == 0xffffffu)
                return true;
    return false;
}

// A window, or a child, that paints all of itself in one colour, clear ones
// included.
class Fill : public QWidget
{
public:
    Fill(QColor colour, QWidget *parent = nullptr) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++m_paints;
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), m_colour);
    }

public:
    int paints() const { return m_paints; }

private:
    QColor m_colour;
    int m_paints = 0;
};

// The start-up splash as it stands: an opaque window of ours in the
// screen's middle, magenta.
struct Splash : QWidget
{
    Splash()
    {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("background-color: rgb(200, 40, 160);"));
        setGeometry(720, 405, 480, 270);
    }
};

// A faint white over `below`, as a window drawing it shows over it.
QRgb faintWhiteOver(QRgb below)
{
    const auto mix = [](int b) { return 255 * 40 / 255 + (b * (255 - 40) + 127) / 255; };
    return qRgb(mix(qRed(below)), mix(qGreen(below)), mix(qBlue(below)));
}

// A see-through window in front of all, whose picture a child that covers
// it paints in one colour, as the bar paints the dock's window.
struct FrontWindow
{
    FrontWindow(const QRect &geometry, QColor colour) : faint(colour, &window)
    {
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.setGeometry(geometry);
        faint.setAttribute(Qt::WA_OpaquePaintEvent);
        faint.setGeometry(window.rect());
    }
    QWidget window;
    Fill faint;
};

// What is wrong with the screen's pixel at p against `drawn`, within a
// shade; empty: nothing.
QString shownAgainst(const QPoint &p, QRgb drawn)
{
    const QRgb seen = screenPixel(p);
    if (channelDistance(seen, drawn) <= 3)
        return QString();
    return QStringLiteral("shows %1, drawn %2")
        .arg(seen & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(drawn & 0xffffffu, 6, 16, QLatin1Char('0'));
}

} // namespace

class TestX11SeeThrough : public QObject, public WidgetFixture
{
    Q_OBJECT

    static bool painted(QWidget *w)
    {
        return viewable(w) && w->windowHandle() && w->windowHandle()->isExposed();
    }

    // With no wallpaper named on the root: the dock shown, its edge strip
    // painted over the bar's edge.
    static void showOnABareRoot(Widget &w, QWidget *&strip)
    {
        xcb_delete_property(QX11Info::connection(), QX11Info::appRootWindow(), atom("_XROOTPMAP_ID"));
        xcb_flush(QX11Info::connection());
        w.setObjectName("bar");
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        strip = w.autoHide()->strip();
        strip->setObjectName("strip");
        QTRY_VERIFY(painted(strip));
    }

private slots:
    void initTestCase()
    {
        if (!g_haveX)
            QSKIP("Xvfb or the window manager is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(wmRunning(), 10000);
    }
    // The real window system and screens, over a desktop of one colour.
    void init()
    {
        setUpFakes();
        useRealWindows();
        writeDock({ { QStringLiteral("a"), QStringLiteral(":/image/icon/Finder.png"), QStringLiteral("a"),
                      QStringLiteral("ICON"), QString(), QString() } });
        paintDesktop(Desktop);
        pointerTo(QPoint(5, 700));
    }
    void cleanup()
    {
        tearDownFakes();
        TestConfig::reset();
    }

    // The clock lies on the desktop: its first picture shows the desktop
    // round its texts, and a window that stood over it leaves nothing of
    // itself there when it closes.
    void theClockShowsTheDesktopFromItsFirstPaint()
    {
        auto other = std::make_unique<OtherProgram>(QRect(760, 330, 400, 250));
        QVERIFY(other->id);
        QTRY_VERIFY(other->isMapped());
        QRgb otherColour = Desktop;
        QTRY_VERIFY(channelDistance(otherColour = screenPixel(other->geometryOnScreen().center()), Desktop) > 30);
        FormDesktopTime clock;
        clock.setShow(true);
        QTRY_VERIFY(painted(&clock));
        // Its first picture, once its texts show: the toolkit sends what it
        // paints before it is cut, which may flash for a moment.
        QTRY_VERIFY(showsWhite(onScreen(&clock)));
        // The other window, framed by the window manager, in front of it.
        const QRect framed = other->geometryOnScreen().adjusted(-10, -40, 10, 20);
        QString problem;
        QTRY_VERIFY2((problem = blackIn(&clock, QRect(), framed)).isEmpty(), qPrintable(problem));
        shot("clock-first");
        other.reset();
        // The server takes the closed window away and the clock repaints
        // there in its own time: what stays of it is the fault.
        const auto closedWindowShows = [&] {
            const QImage seen = screenPixels(onScreen(&clock));
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x)
                    if (channelDistance(seen.pixel(x, y), otherColour) <= 2)
                        return QStringLiteral("the closed window shows at %1,%2").arg(x).arg(y);
            return QString();
        };
        QTRY_VERIFY2((problem = closedWindowShows()).isEmpty(), qPrintable(problem));
        shot("clock-uncovered");
        QVERIFY2((problem = blackIn(&clock)).isEmpty(), qPrintable(problem));
        QVERIFY2((problem = drawnWrong(&clock, false)).isEmpty(), qPrintable(problem));
        // Dragged elsewhere, it still shows the desktop round its texts.
        clock.move(clock.pos() + QPoint(-300, 120));
        QTRY_COMPARE(onScreen(&clock).topLeft(), clock.pos());
        QTRY_VERIFY2((problem = drawnWrong(&clock, false)).isEmpty(), qPrintable(problem));
    }

    // With no wallpaper named on the root (the server paints its plain
    // background), a window of ours stands where the clock shows, as the
    // dock's first picture does at start: gone, it leaves nothing of itself.
    void theClockShowsTheDesktopWhereOurWindowStood()
    {
        xcb_delete_property(QX11Info::connection(), QX11Info::appRootWindow(), atom("_XROOTPMAP_ID"));
        xcb_flush(QX11Info::connection());
        Splash splash;
        splash.show();
        QTRY_VERIFY(painted(&splash));
        QTRY_COMPARE(screenPixel(QPoint(720, 405)), qRgb(200, 40, 160) & 0xffffffu);
        QTRY_COMPARE(screenPixel(QPoint(1199, 674)), qRgb(200, 40, 160) & 0xffffffu);
        FormDesktopTime clock;
        clock.setShow(true);
        QTRY_VERIFY(painted(&clock));
        splash.hide();
        QTRY_VERIFY(!viewable(&splash));
        QTRY_VERIFY(showsWhite(onScreen(&clock)));
        QString problem;
        QTRY_VERIFY2((problem = drawnWrong(&clock, false)).isEmpty(), qPrintable(problem));
        shot("clock-no-wallpaper");
    }

    // The program's start: the splash shows, then the dock's window, not yet
    // cut, over all the screen, and the clock behind both, on a desktop
    // whose picture the root names nowhere (set as the root's background
    // only). Once the splash has gone, the clock shows no black pixel: what
    // the desktop showed before any of it came stands beneath it.
    void theClockAtStartShowsNoBlack()
    {
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
        xcb_delete_property(c, root, atom("_XROOTPMAP_ID"));
        // Two colours side by side, split through the clock's place.
        const xcb_pixmap_t picture = xcb_generate_id(c);
        xcb_create_pixmap(c, 24, picture, root, 1920, 1080);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        const uint32_t left = Desktop & 0xffffffu, right = 0x6a8a3a;
        xcb_create_gc(c, gc, picture, XCB_GC_FOREGROUND, &left);
        const xcb_rectangle_t halves[2] = { { 0, 0, 960, 1080 }, { 960, 0, 960, 1080 } };
        xcb_poly_fill_rectangle(c, picture, gc, 1, &halves[0]);
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &right);
        xcb_poly_fill_rectangle(c, picture, gc, 1, &halves[1]);
        xcb_free_gc(c, gc);
        xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &picture);
        xcb_clear_area(c, 0, root, 0, 0, 0, 0);
        xcb_free_pixmap(c, picture);
        xcb_flush(c);
        QTRY_COMPARE(screenPixel(QPoint(1500, 300)), right);

        TestConfig::write({ { "DesktopWidget/TimeSwitch", true } });
        Splash splash;
        splash.show();
        QTRY_VERIFY(painted(&splash));
        Widget w;
        w.show();
        FormDesktopTime *clock = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<FormDesktopTime *>(top))
                clock = found;
        }
        QVERIFY(clock);
        clock->setObjectName("clock");
        QTRY_VERIFY(painted(clock));
        QTRY_VERIFY(w.autoHide()->isDockShown());
        splash.hide();
        QTRY_VERIFY(!viewable(&splash));
        QTRY_VERIFY(showsWhite(onScreen(clock)));
        QString problem;
        QTRY_VERIFY2((problem = blackIn(clock)).isEmpty(), qPrintable(problem));
        shot("clock-at-start");
    }

    // The start-up splash stands in front of the dock's window as that one
    // first looks at the screen: once the splash is gone, nothing of it lies
    // beneath the dock's window, nor beneath a see-through window shown
    // later in front of it, which the dock's next picture is handed on to.
    void aSplashGoneLeavesNothingBeneathOurWindows()
    {
        const QRgb magenta = qRgb(200, 40, 160);
        Splash splash;
        splash.show();
        QTRY_VERIFY(painted(&splash));
        const QPoint middle(960, 540);
        QTRY_COMPARE(screenPixel(middle), magenta & 0xffffffu);
        // As the dock's window: wide, drawing only a corner of it.
        QWidget back;
        back.setAttribute(Qt::WA_TranslucentBackground);
        back.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        back.setGeometry(500, 300, 900, 500);
        Fill patch(Qt::white, &back);
        patch.setGeometry(0, 0, 20, 20);
        back.show();
        QTRY_VERIFY(painted(&back));
        splash.hide();
        QTRY_VERIFY(!viewable(&splash));
        QTRY_COMPARE(screenPixel(middle), Desktop & 0xffffffu);

        FrontWindow front(QRect(810, 430, 300, 200), QColor(255, 255, 255, 40));
        Fill &faint = front.faint;
        front.window.show();
        QTRY_VERIFY(painted(&front.window));
        const QRgb expected = faintWhiteOver(Desktop);
        QTRY_VERIFY(channelDistance(screenPixel(middle), expected) <= 3);
        // The dock's window paints again: the window in front is cut anew
        // over what it hands on.
        const int paints = faint.paints();
        back.update();
        QTRY_VERIFY(faint.paints() > paints);
        QString problem;
        QTRY_VERIFY2((problem = shownAgainst(middle, expected)).isEmpty(), qPrintable(problem));
        shot("splash-gone-under-prompt");
    }

    // A window of ours in front of another sees it through its faint parts;
    // the one behind closes and the front one shows the desktop there, though
    // all its picture is painted by a child that covers it (as the bar's is).
    void aWindowInFrontForgetsOneBehindThatCloses()
    {
        const QRgb magenta = qRgb(200, 40, 160);
        Fill back(QColor::fromRgb(magenta));
        back.setAttribute(Qt::WA_TranslucentBackground);
        back.setWindowFlags(Qt::FramelessWindowHint);
        back.setGeometry(700, 350, 400, 300);
        back.show();
        QTRY_VERIFY(painted(&back));
        const QPoint middle(900, 500);
        QTRY_COMPARE(screenPixel(middle), magenta & 0xffffffu);

        FrontWindow front(QRect(600, 300, 600, 400), QColor(255, 255, 255, 40));
        front.window.show();
        QTRY_VERIFY(painted(&front.window));
        QTRY_VERIFY(channelDistance(screenPixel(middle), faintWhiteOver(magenta)) <= 3);

        back.hide();
        QTRY_VERIFY(!viewable(&back));
        const QRgb expected = faintWhiteOver(Desktop);
        QString problem;
        QTRY_VERIFY2((problem = shownAgainst(middle, expected)).isEmpty(), qPrintable(problem));
    }

    // A window of ours opens where another of ours has just closed, before
    // the window manager has taken down the frame that held that one, with
    // its last picture: nothing of the frame lies beneath the new window,
    // which shows the desktop through its faint parts once the frame goes.
    void aWindowOpenedWhereOneClosedTakesNothingOfItsFrame()
    {
        if (windowManagerPid() <= 0)
            QSKIP("the window manager's process is not known");
        const QRgb magenta = qRgb(200, 40, 160);
        Fill gone(QColor::fromRgb(magenta));
        gone.setWindowFlags(Qt::FramelessWindowHint);
        gone.setGeometry(700, 350, 400, 300);
        gone.show();
        QTRY_VERIFY(painted(&gone));
        const QPoint middle(900, 500);
        QTRY_COMPARE(screenPixel(middle), magenta & 0xffffffu);
        if (topOf(xcb_window_t(gone.winId())) == xcb_window_t(gone.winId()))
            QSKIP("the window manager puts no frame round a window");

        FrontWindow front(QRect(600, 300, 600, 400), QColor(255, 255, 255, 40));
        {
            WindowManagerHeld held;
            gone.hide();
            // The frame stays up, showing what it held, until the window
            // manager takes it down.
            QTest::qWait(50);
            QVERIFY(channelDistance(screenPixel(middle), Desktop) > 30);
            front.window.show();
        }
        QTRY_VERIFY(painted(&front.window));
        QTRY_VERIFY(!viewable(&gone));
        const QRgb expected = faintWhiteOver(Desktop);
        QString problem;
        QTRY_VERIFY2((problem = shownAgainst(middle, expected)).isEmpty(), qPrintable(problem));
    }

    // The part of a window kept to take the pointer shows even where it is
    // all but clear; given up, it shows the desktop again, though a child
    // that covers the window paints all of it.
    void aPartNoLongerKeptShowsTheDesktop()
    {
        FrontWindow front(QRect(600, 300, 600, 400), QColor(255, 255, 255, 12));
        QWidget &w = front.window;
        // Something it draws, so that it is not taken for an edge strip.
        Fill patch(Qt::white, &front.faint);
        patch.setGeometry(0, 0, 20, 20);
        w.show();
        QTRY_VERIFY(painted(&w));
        const QPoint middle(900, 500);
        QTRY_COMPARE(screenPixel(middle), Desktop & 0xffffffu);
        platform::SeeThrough::setKept(&w, QRegion(200, 100, 200, 200));
        QTRY_VERIFY(channelDistance(screenPixel(middle), Desktop) > 3);
        platform::SeeThrough::setKept(&w, QRegion(0, 0, 10, 10));
        QTRY_COMPARE(screenPixel(middle), Desktop & 0xffffffu);
    }

    // The edge strip is all but clear, as it grows and moves with the bar;
    // a notice shows its rounded shape on the desktop, without a frame,
    // once it has risen into place.
    void theStripAndANoticeShowNoFrame()
    {
        FormDetection strip;
        strip.setObjectName("strip");
        strip.setGeometry(500, 0, 800, 2);
        strip.show();
        QTRY_VERIFY(painted(&strip));
        strip.setGeometry(493, 0, 933, 2);
        QTRY_COMPARE(onScreen(&strip), QRect(493, 0, 933, 2));
        QString problem;
        QTRY_VERIFY2((problem = drawnWrong(&strip, false)).isEmpty(), qPrintable(problem));
        strip.setGeometry(0, 493, 2, 933 - 493);
        QTRY_COMPARE(onScreen(&strip), QRect(0, 493, 2, 440));
        QTRY_VERIFY2((problem = drawnWrong(&strip, false)).isEmpty(), qPrintable(problem));

        FormSystemHint toast;
        toast.setObjectName("toast");
        toast.ShowMessage(QStringLiteral("图标删除成功！"));
        toast.show();
        QTRY_VERIFY(painted(&toast));
        QTRY_COMPARE(onScreen(&toast).topLeft(), toast.restingPos());
        QTRY_VERIFY2((problem = blackIn(&toast)).isEmpty(), qPrintable(problem));
        QTRY_VERIFY2((problem = drawnWrong(&toast, false)).isEmpty(), qPrintable(problem));
        shot("toast");
        const QRect t = onScreen(&toast);
        for (const QPoint &corner : { t.topLeft(), t.topRight(), t.bottomLeft(), t.bottomRight() })
            QTRY_COMPARE(screenPixel(corner), Desktop & 0xffffffu);
    }

    // The strip shows as the pointer leaves the bar, over the bar, which
    // then slides away: the strip shows the desktop it leaves, slide after
    // slide.
    void theStripShowsWhatTheBarLeaves()
    {
        Widget w;
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        DockSettings::instance()->setHide(true);
        QWidget *strip = w.autoHide()->strip();
        strip->setObjectName("strip");
        const QRect bar = w.barLayout()->inputRegion().boundingRect().translated(w.pos());
        for (int slide = 1; slide <= 3; ++slide) {
            // Back as a user brings it: at the screen's edge, where the
            // strip lies once the bar has slid away (on a loaded machine it
            // may be all gone before the pointer comes back).
            if (!w.autoHide()->isDockShown() && strip->isVisible())
                pointerTo(strip->geometry().center());
            QTRY_VERIFY(w.autoHide()->isDockShown());
            pointerTo(bar.center());
            QTRY_VERIFY(w.autoHide()->isDockShown());
            pointerTo(QPoint(960, 300));
            QTRY_VERIFY(!w.autoHide()->isDockShown());
            QTRY_VERIFY(painted(strip));
            QString problem;
            QTRY_VERIFY2((problem = drawnWrong(strip, false)).isEmpty(),
                         qPrintable(QStringLiteral("slide %1: %2").arg(slide).arg(problem)));
        }
    }

    // With no wallpaper named on the root, the strip lies over the bar's
    // bottom edge and steps aside while the pointer is on the bar: the bar
    // beneath it knows the desktop there all along, and the strip, back,
    // shows the bar through itself, sweep after sweep.
    void theStripOverTheBarShowsTheBarAfterASweep()
    {
        Widget w;
        QWidget *strip = nullptr;
        showOnABareRoot(w, strip);
        if (QTest::currentTestFailed())
            return;
        const QRect onBar = w.bar()->iconRectOnScreen(QStringLiteral("a"));
        QString problem;
        // What the bar draws where the strip lies, over the desktop.
        const auto barUnderStrip = [&] { return drawnWrong(&w, false, strip->geometry().translated(-w.pos())); };
        for (int sweep = 1; sweep <= 3; ++sweep) {
            for (int x = onBar.left() - 40; x <= onBar.right() + 40; x += 8) {
                pointerTo(QPoint(x, onBar.center().y()));
                QTest::qWait(10);
            }
            QTRY_VERIFY(!viewable(strip));
            QTRY_VERIFY2((problem = barUnderStrip()).isEmpty(),
                         qPrintable(QStringLiteral("sweep %1, the strip aside: %2").arg(sweep).arg(problem)));
            pointerTo(QPoint(960, 300));
            QTRY_VERIFY(painted(strip));
            QTRY_VERIFY(w.bar()->isAtRest() && !w.bar()->isAnimating());
            QTRY_VERIFY2((problem = barUnderStrip()).isEmpty(),
                         qPrintable(QStringLiteral("sweep %1: %2").arg(sweep).arg(problem)));
        }
        shot("strip-after-sweeps");
    }

    // With no wallpaper named on the root, a compositing manager paints the
    // desktop as it likes while it runs: once it stops, the bar with an
    // icon grown and the strip over it show the desktop the server paints
    // round what they draw, nothing of the compositing manager's picture.
    void theCompositorGoneLeavesNothingOfItsDesktop()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (program.isEmpty())
            QSKIP("xcompmgr is not installed");
        Widget w;
        QWidget *strip = nullptr;
        showOnABareRoot(w, strip);
        if (QTest::currentTestFailed())
            return;
        const QRect onBar = w.bar()->iconRectOnScreen(QStringLiteral("a"));
        QProcess compositor;
        compositor.start(program, QStringList());
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(KX11Extras::compositingActive(), 10000);
        // The icon grows under the pointer while the compositing manager runs.
        pointerTo(onBar.center());
        QTRY_VERIFY(w.bar()->hoveredId() == QLatin1String("a"));
        QTRY_VERIFY(!w.bar()->isAnimating());
        QTest::qWait(300); // the compositing manager's picture follows
        compositor.terminate();
        QVERIFY(compositor.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!KX11Extras::compositingActive(), 10000);
        const QRect grown = w.bar()->iconRectOnScreen(QStringLiteral("a"));
        QVERIFY(grown.height() > onBar.height());
        // From the grown icon's top to the bar's bottom, across the bar and
        // beside it (the name bubble above is a window of its own now, and
        // a panel may lie below).
        QWidget *background = w.findChild<QFrame *>("frameBackground");
        const QRect bar(background->mapTo(&w, QPoint(0, 0)), background->size());
        const int top = grown.top() - w.y() - 8;
        const QRect band(bar.left() - 40, top, bar.width() + 80, bar.bottom() + 1 - top);
        QString problem;
        // The strip, aside or back, lies within it and shows the bar.
        const auto allRight = [&] { return drawnWrong(&w, false, band); };
        QTRY_VERIFY2((problem = allRight()).isEmpty(), qPrintable(QStringLiteral("grown: ") + problem));
        pointerTo(QPoint(960, 300));
        QTRY_VERIFY(w.bar()->isAtRest() && !w.bar()->isAnimating() && painted(strip));
        QTRY_VERIFY2((problem = allRight()).isEmpty(), qPrintable(QStringLiteral("at rest: ") + problem));
        pointerTo(onBar.center());
        QTRY_VERIFY(w.bar()->hoveredId() == QLatin1String("a"));
        QTRY_VERIFY(!w.bar()->isAnimating() && w.bar()->iconRectOnScreen(QStringLiteral("a")) == grown);
        QTRY_VERIFY2((problem = allRight()).isEmpty(), qPrintable(QStringLiteral("grown again: ") + problem));
        shot("compositor-gone-no-wallpaper");
    }

    // A compositing manager stopped and started again and again under the
    // running dock: each time, every window shows a full drawing of itself,
    // and while one runs the server holds each window's clear parts clear.
    void everyWindowFollowsTheCompositorEveryTime()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (program.isEmpty())
            QSKIP("xcompmgr is not installed");
        Widget w;
        w.setObjectName("bar");
        w.show();
        QTRY_VERIFY(w.autoHide()->isDockShown());
        FormDesktopTime clock;
        clock.setObjectName("clock");
        clock.setShow(true);
        FormDetection strip;
        strip.setObjectName("strip");
        strip.setGeometry(493, 0, 933, 2);
        strip.show();
        QTRY_VERIFY(painted(&clock) && painted(&strip));
        // The bar's window covers the screen; what it draws is its band.
        QWidget *background = w.findChild<QFrame *>("frameBackground");
        const QRect band(0, background->mapTo(&w, QPoint(0, 0)).y() - 40, w.width(), background->height() + 40);
        const QList<QPair<QWidget *, QRect>> windows { { &clock, QRect() }, { &strip, QRect() }, { &w, band } };
        const auto allRight = [&](bool composited) {
            QString problem;
            for (const auto &window : windows) {
                const auto check = [&] {
                    // The bar paints itself by its own decisions, its
                    // outline its own: it is held to showing what it draws
                    // opaque, and no black where it is see-through.
                    if (window.first == &w) {
                        const QString black = blackIn(&w, window.second);
                        return black.isEmpty() ? drawnWrong(&w, composited, window.second, true) : black;
                    }
                    return drawnWrong(window.first, composited, window.second);
                };
                if (QTest::qWaitFor([&] { return (problem = check()).isEmpty(); }, 5000))
                    continue;
                return problem;
            }
            return QString();
        };
        QString problem = allRight(false);
        shot("alone-0");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (int cycle = 1; cycle <= 5; ++cycle) {
            QProcess compositor;
            compositor.start(program, QStringList());
            QVERIFY(compositor.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(KX11Extras::compositingActive(), 10000);
            problem = allRight(true);
            shot(QStringLiteral("composited-%1").arg(cycle));
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cycle %1: %2").arg(cycle).arg(problem)));
            compositor.terminate();
            QVERIFY(compositor.waitForFinished(5000));
            QTRY_VERIFY_WITH_TIMEOUT(!KX11Extras::compositingActive(), 10000);
            problem = allRight(false);
            shot(QStringLiteral("alone-%1").arg(cycle));
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cycle %1: %2").arg(cycle).arg(problem)));
        }
    }
};

int main(int argc, char *argv[])
{
    return runX11Test<TestX11SeeThrough>(argc, argv, &g_haveX);
}

#include "tst_x11seethrough.moc"
