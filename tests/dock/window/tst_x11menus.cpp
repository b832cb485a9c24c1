// An icon menu under a real X server and window manager: a long press on
// one of its icons and a reorder inside it leave it open, a click on another
// icon of the bar opens that icon while it is open, and a menu longer than
// the screen stays on it, every icon brought into view by the wheel. Runs on
// a private Xvfb with the window manager ZV_TEST_WM names (openbox by
// default); skipped without them.
#include "dock/menus/formmenuicon.h"
#include "testconfig.h"
#include "testenv.h"
#include "widgetfixture.h"
#include "x11harness.h"

#include <QCursor>

using namespace x11test;

namespace {

bool g_haveX = false;

DockIconRecord icon(const QString &id, const QString &cls = QStringLiteral("ICON"))
{
    return { id, QStringLiteral(":/image/icon/Finder.png"), id + "-name", cls, QStringLiteral("/opt/zv/") + id,
             QString() };
}

QPoint pictureOf(FormMenuIcon *i)
{
    return i->pictureFrame()->mapToGlobal(i->pictureFrame()->rect().center());
}

} // namespace

class TestX11Menus : public QObject, public WidgetFixture
{
    Q_OBJECT

    std::unique_ptr<Widget> w;

    void go(const QPoint &p)
    {
        pointerTo(p);
        QTest::qWait(20); // the hand's pace, not a wait for the dock
    }
    void glide(const QPoint &from, const QPoint &to, int count)
    {
        for (int i = 1; i <= count; ++i)
            go(from + (to - from) * i / count);
    }
    void clickAt(const QPoint &p)
    {
        go(p);
        button(true);
        QTest::qWait(30);
        button(false);
    }
    // A dock whose bar holds a, the menu ico1001 with the given icons, b and
    // a second menu ico1002; shown, at rest.
    bool startDock(const QList<DockIconRecord> &menu)
    {
        setUpFakes();
        useRealWindows();
        writeDock({ icon("a"), icon("ico1001", QStringLiteral("MENU")), icon("b"), icon("ico1002", QStringLiteral("MENU")) });
        DockFile::write(FormMenu::menuFilePath("ico1001"), menu);
        DockFile::write(FormMenu::menuFilePath("ico1002"), { FormMenu::backRow(), icon("other") });
        w.reset(new Widget);
        w->show();
        return QTest::qWaitFor([this] { return w->autoHide()->isDockShown(); });
    }
    FormMenu *openMenu(const QString &id)
    {
        go(w->bar()->iconRectOnScreen(id).center());
        if (!QTest::qWaitFor([this, id] { return w->bar()->hoveredId() == id && !w->bar()->isAnimating(); }))
            return nullptr;
        button(true);
        QTest::qWait(30);
        button(false);
        FormMenu *m = w->menus()->menu(id);
        if (!m || !QTest::qWaitFor([m] { return m->isShown(); }))
            return nullptr;
        // Its icons at their slots.
        for (const DockIconRecord &r : m->rows()) {
            FormMenuIcon *i = m->iconWidget(r.IconID);
            if (!i || !QTest::qWaitFor([i] { return i->pos() == i->shownPoint(); }))
                return nullptr;
        }
        return m;
    }
    // Long enough for whatever the release of the keyboard brings (the
    // window manager's focus events, the toolkit's delay before it calls a
    // window left) to have come.
    static void letTheFocusSettle() { QTest::qWait(800); }

private slots:
    void initTestCase()
    {
        if (!g_haveX)
            QSKIP("Xvfb or the window manager is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(wmRunning(), 10000);
    }
    void cleanup()
    {
        w.reset();
        leaveRealWindows(QPoint(960, 540));
    }

    // The hold takes the keyboard for Esc; giving it back does not count as
    // the dock losing it.
    void aLongPressAndAReorderLeaveTheMenuOpen()
    {
        QVERIFY(startDock({ FormMenu::backRow(), icon("in1"), icon("in2"), icon("in3") }));
        FormMenu *m = openMenu("ico1001");
        QVERIFY(m);
        const QPoint in2 = pictureOf(m->iconWidget("in2"));
        go(in2);
        button(true);
        QTRY_VERIFY(m->iconWidget("in2")->isDragging());
        QTest::qWait(200);
        button(false);
        QTRY_VERIFY(!m->iconWidget("in2")->isDragging());
        letTheFocusSettle();
        QVERIFY2(m->isShown(), "a long press closed the menu");
        shot(QStringLiteral("menu-after-long-press"));

        // in3 held, carried onto the upper half of in1 and let go there.
        FormMenuIcon *in1 = m->iconWidget("in1");
        const QPoint from = pictureOf(m->iconWidget("in3"));
        const QPoint to = in1->mapToGlobal(QPoint(in1->width() / 2, in1->height() / 4));
        go(from);
        button(true);
        QTRY_VERIFY(m->iconWidget("in3")->isDragging());
        glide(from, to, 10);
        QTRY_VERIFY(m->isDragging());
        QTRY_COMPARE(m->targetSlot(), 1);
        button(false);
        QTRY_VERIFY(!m->isDragging());
        QCOMPARE(ids(DockFile::read(FormMenu::menuFilePath("ico1001"))),
                 (QStringList{ "ico000000", "in3", "in1", "in2" }));
        letTheFocusSettle();
        QVERIFY2(m->isShown(), "a reorder closed the menu");
        // Still the user's: a click on one of its icons opens it.
        clickAt(pictureOf(m->iconWidget("in2")));
        QTRY_VERIFY(opener->paths.contains(QStringLiteral("/opt/zv/in2")));
    }

    // The bar stays still while a menu is open, but its icons still open:
    // another icon opens, another menu's icon opens that menu instead.
    void aClickOnAnotherIconOfTheBarOpensIt()
    {
        QVERIFY(startDock({ FormMenu::backRow(), icon("in1") }));
        FormMenu *m = openMenu("ico1001");
        QVERIFY(m);
        shot(QStringLiteral("menu-open"));
        const QPoint b = w->bar()->iconRectOnScreen("b").center();
        clickAt(b);
        QTRY_VERIFY2(opener->paths.contains(QStringLiteral("/opt/zv/b")), "a click on the bar opened nothing");
        FormMenu *second = openMenu("ico1002");
        QVERIFY2(second, "a click on another menu's icon did not open it");
        QTRY_VERIFY(!m->isShown());
        QTRY_VERIFY(m->isHidden());
    }

    // Far more icons than the screen holds: the strip ends at the screen's
    // edge with whole icons, and the wheel brings up the rest, BACK last,
    // which closes it.
    void aLongMenuStaysOnTheScreen()
    {
        QList<DockIconRecord> rows { FormMenu::backRow() };
        for (int i = 0; i < 60; ++i)
            rows << icon(QStringLiteral("in%1").arg(i));
        QVERIFY(startDock(rows));
        FormMenu *m = openMenu("ico1001");
        QVERIFY(m);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(screen.contains(m->screenRect()), "the menu runs off the screen");
        QVERIFY(m->shownSlots() < rows.size());
        const auto onScreen = [&](const QString &id) {
            FormMenuIcon *i = m->iconWidget(id);
            const QRect r(i->mapToGlobal(QPoint(0, 0)), i->size());
            return i->isVisible() && m->screenRect().contains(r) && screen.contains(r);
        };
        QVERIFY(onScreen("in59")); // the last added, next to the bar
        shot(QStringLiteral("menu-long"));
        QSet<QString> seen;
        for (const DockIconRecord &r : m->rows())
            if (onScreen(r.IconID))
                seen << r.IconID;
        xcb_connection_t *c = QX11Info::connection();
        const auto turnWheelAway = [c] {
            xcb_test_fake_input(c, XCB_BUTTON_PRESS, 4, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 4, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(c);
        };
        // The wheel scrolls under a drag too: an icon carried towards the
        // far end reaches slots out of view; let go where it stood, it stays.
        const QPoint over = pictureOf(m->iconWidget("in59"));
        go(over);
        button(true);
        QTRY_VERIFY(m->iconWidget("in59")->isDragging());
        glide(over, over - QPoint(0, 3), 2);
        QTRY_VERIFY(m->isDragging());
        const int before = m->firstShownRow();
        turnWheelAway();
        QTRY_COMPARE(m->firstShownRow(), before - 1);
        QVERIFY(m->isDragging());
        turnWheelAway();
        QTRY_COMPARE(m->firstShownRow(), before - 2);
        button(false);
        QTRY_VERIFY(!m->isDragging());
        QVERIFY(m->isShown());
        QCOMPARE(DockFile::read(FormMenu::menuFilePath("ico1001")).size(), rows.size());
        go(over);
        for (int k = 0; k < rows.size() && !onScreen(FormMenu::backRow().IconID); ++k) {
            for (const DockIconRecord &r : m->rows())
                if (onScreen(r.IconID))
                    seen << r.IconID;
            const int first = m->firstShownRow();
            turnWheelAway(); // button 4
            QTRY_VERIFY(m->firstShownRow() == first - 1);
        }
        for (const DockIconRecord &r : m->rows())
            if (onScreen(r.IconID))
                seen << r.IconID;
        QCOMPARE(seen.size(), rows.size());
        shot(QStringLiteral("menu-long-scrolled"));
        clickAt(pictureOf(m->iconWidget(FormMenu::backRow().IconID)));
        QTRY_VERIFY(m->isHidden());
    }
};

int main(int argc, char *argv[])
{
    return runX11Test<TestX11Menus>(argc, argv, &g_haveX);
}

#include "tst_x11menus.moc"
