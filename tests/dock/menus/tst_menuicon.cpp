// One icon of an icon menu: its layout per dock edge, its faces, the mouse
// rules (click, double click, hold and drag) and its context menu.
#include "dock/icons/formdisk.h"
#include "dock/icons/formname.h"
#include "dock/icons/formrecycle.h"
#include "dock/icons/formtimingflash.h"
#include "dock/icons/longpress.h"
#include "dock/icons/pictureface.h"
#include "dock/menus/formmenuicon.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString Pic = QStringLiteral(":/image/icon/Finder.png");

// Builds one mouse event and delivers it at once with sendEvent, so the icon has handled it before
// the call returns. A move lands at (6, 6), one pixel from the press at (5, 5), and carries no
// button. A release reports no buttons still held. A press or double click reports the left button
// held.
void send(FormMenuIcon &icon, QEvent::Type type, Qt::MouseButton b = Qt::LeftButton)
{
    const bool release = type == QEvent::MouseButtonRelease, move = type == QEvent::MouseMove;
    QMouseEvent e(type, QPointF(move ? 6 : 5, move ? 6 : 5), move ? Qt::NoButton : b,
                  release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier);
    QApplication::sendEvent(&icon, &e);
}
void release(FormMenuIcon &icon, Qt::MouseButton b) { send(icon, QEvent::MouseButtonRelease, b); }
void press(FormMenuIcon &icon) { send(icon, QEvent::MouseButtonPress); }
void move(FormMenuIcon &icon) { send(icon, QEvent::MouseMove); }
void doubleClick(FormMenuIcon &icon) { send(icon, QEvent::MouseButtonDblClick); }

// Flattens the menu into its entry texts, with "-" for each separator, so one comparison checks
// both the order and where the separators fall.
QStringList entries(QMenu &m)
{
    QStringList out;
    for (QAction *a : m.actions())
        out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

} // namespace

class TestMenuIcon : public QObject
{
    Q_OBJECT
private slots:
    // A stored name that reads like HTML is shown as it is: as HTML, its
    // picture would be opened, and a named pipe there never answers.
    void namesAreText()
    {
        // The temporary directory and the pipe inside it are removed when the test leaves.
        QTemporaryDir d;
        const QString pipe = d.path() + "/pipe";
        // mkfifo returns 0 on success. Opening a FIFO for reading waits for a writer, so a label
        // that loaded the picture would hang the grab.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString name = "<img src=\"" + pipe + "\"><b>bold</b>";
        FormMenuIcon icon;
        icon.setOrientation(2);
        icon.setData("icoA", Pic, name, "ICON");
        icon.setIconSize(54, 54);
        icon.show();
        // grab() paints the widget, which is where rich text would fetch its image.
        icon.grab();
        // Every child named "name" is checked, not just the first.
        const QList<QLabel *> labels = icon.findChildren<QLabel *>("name");
        QVERIFY(!labels.isEmpty());
        for (QLabel *l : labels) {
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QCOMPARE(l->text(), name);
        }
        // The bubble the bar shows on hover is the same kind.
        FormName bubble;
        bubble.setName(2, name);
        bubble.show();
        bubble.grab();
        QCOMPARE(bubble.nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(bubble.nameLabel()->text(), name);
    }

    // Edges run 0 to 3 as top, right, bottom, left. Only the two side edges turn, in opposite
    // directions.
    void layoutPerEdge_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("rotation");
        QTest::newRow("top") << 0 << 0;
        QTest::newRow("right") << 1 << -90;
        QTest::newRow("bottom") << 2 << 0;
        QTest::newRow("left") << 3 << 90;
    }
    void layoutPerEdge()
    {
        QFETCH(int, edge);
        QFETCH(int, rotation);
        FormMenuIcon icon;
        icon.setOrientation(edge);
        icon.setData("icoA", Pic, "Editor", "ICON");
        icon.setIconSize(50, 50);
        // The bubble's width depends on the name text. Sizes below are expressed in B, and B > 26
        // confirms the name got some room.
        const int B = icon.bubble()->width();
        QVERIFY(B > 26);
        // Even edges lay the icon out across, odd edges down. For example, with B = 40 a bottom
        // icon is 100×55 with its picture at (50, 2); a right icon is 55×100 with its picture at
        // (2, 50).
        if (edge % 2 == 0) {
            QCOMPARE(icon.size(), QSize(B + 60, 55));
            QCOMPARE(icon.pictureFrame()->pos(), QPoint(B + 10, 2));
            QCOMPARE(icon.nameView()->size(), QSize(B, 50));
        } else {
            QCOMPARE(icon.size(), QSize(55, B + 60));
            QCOMPARE(icon.pictureFrame()->pos(), QPoint(2, B + 10));
            QCOMPARE(icon.nameView()->size(), QSize(50, B));
        }
        QCOMPARE(icon.rotation(), rotation);
        // Turned again, the turn stays absolute.
        icon.setIconSize(50, 50);
        QCOMPARE(icon.rotation(), rotation);
        // The name view's transform rotates only on the side edges, where the rotation is
        // non-zero.
        QCOMPARE(icon.nameView()->transform().isRotating(), rotation != 0);
    }

    // The face is chosen by the class string given to setData, not by the picture.
    void facesByClass()
    {
        FormMenuIcon disk;
        disk.setData("icoD", ":/image/icon/Disk.png", "D", "DISK");
        disk.setIconSize(40, 40);
        QVERIFY(disk.diskFace());
        QCOMPARE(disk.diskFace()->size(), QSize(40, 40));
        disk.setDisk("/media/usb");
        QCOMPARE(disk.diskFace()->disk(), QString("/media/usb"));

        FormMenuIcon plain;
        plain.setData("icoP", Pic, "P", "ICON");
        plain.setIconSize(40, 40);
        plain.setDisk("/media/usb"); // not a drive: nothing
        QVERIFY(!plain.diskFace() && !plain.recycleFace());
        // A plain icon wraps its picture in a FaceWidget whose face is a PictureFace, sized to the
        // icon size.
        auto *still = qobject_cast<FaceWidget *>(plain.pictureLabel());
        QVERIFY(still && qobject_cast<PictureFace *>(still->face()));
        QCOMPARE(still->size(), QSize(40, 40));

        FormMenuIcon site;
        site.setData("icoU", ":/image/icon/url.png", "example", "URL");
        site.setIconSize(40, 40);
        auto *tile = qobject_cast<UrlTileFace *>(qobject_cast<FaceWidget *>(site.pictureLabel())->face());
        QVERIFY(tile);
        // The tile's letter is the first letter of the name "example".
        QCOMPARE(tile->letter(), QString("e"));
        QCOMPARE(tile->letterPixelSize(40), 20); // half the picture's width in a menu

        // A second setData builds the face anew, not a second one.
        FormMenuIcon bin;
        bin.setData("icoR", "", "R", "RECYCLE");
        bin.setData("icoR", "", "R", "RECYCLE");
        QCOMPARE(bin.pictureFrame()->findChildren<FormRecycle *>().size(), 1);
        // Counting views across the whole icon also shows that nothing of the first face was left
        // behind outside the picture frame.
        QCOMPARE(bin.findChildren<QGraphicsView *>().size(), 1);
    }

    // Each count covers the whole sequence. BACK opens 3 times even in double mode, so its opens
    // are not limited to the double click.
    void clicksAndDoubleClicks_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<bool>("doubleMode");
        QTest::addColumn<int>("opens"); // after click, release, double click, release
        QTest::newRow("single mode") << "ICON" << false << 2;
        QTest::newRow("double mode") << "ICON" << true << 1;
        QTest::newRow("double mode, BACK") << "BACK" << true << 3;
        QTest::newRow("ghost") << "Temporary" << false << 0;
    }
    void clicksAndDoubleClicks()
    {
        QFETCH(QString, cl);
        QFETCH(bool, doubleMode);
        QFETCH(int, opens);
        FormMenuIcon icon;
        icon.setData("icoA", Pic, "A", cl);
        // Temporary is always given double mode, so its zero shows that neither the click nor the
        // double click opens it.
        icon.setDoubleClick(doubleMode || cl == "Temporary");
        QSignalSpy open(&icon, &FormMenuIcon::IconOpen);
        press(icon);
        release(icon, Qt::LeftButton);
        doubleClick(icon);
        release(icon, Qt::LeftButton);
        QCOMPARE(open.count(), opens);
        // Whatever the mode, no hold may still be pending once the sequence has ended.
        QVERIFY(!icon.longPress()->holdTimer()->isActive());
    }

    // Held 500 ms the icon comes loose; the ring shows from the 200th tick.
    void holdAndDrag()
    {
        FormMenuIcon icon;
        icon.setData("icoA", Pic, "A", "ICON");
        QSignalSpy moved(&icon, &FormMenuIcon::IconPressMove), dropped(&icon, &FormMenuIcon::IconPressRelease),
            open(&icon, &FormMenuIcon::IconOpen);
        // Until the hold fires, a move emits nothing.
        press(icon);
        move(icon);
        QCOMPARE(moved.count(), 0); // not loose yet
        // The ring is ticked by hand. After 200 ticks it is still hidden; the next tick shows it.
        for (int i = 0; i < 200; ++i)
            icon.longPress()->ringTick();
        QVERIFY(!icon.longPress()->ring()->isVisible());
        icon.longPress()->ringTick();
        QVERIFY(icon.longPress()->ring()->isVisible());
        // Calling hold() directly makes the icon loose. From then on each move emits
        // IconPressMove.
        icon.longPress()->hold();
        QVERIFY(icon.isDragging());
        move(icon);
        QCOMPARE(moved.count(), 1);
        // Once the tick count passes 501, the ring hides and its timer stops, but the drag itself
        // lasts until the release.
        while (icon.longPress()->ringTicks() <= 501)
            icon.longPress()->ringTick();
        QVERIFY(!icon.longPress()->ring()->isVisible());
        QVERIFY(!icon.longPress()->ringTimer()->isActive());
        QVERIFY(icon.isDragging()); // until the release
        // A release after a drag reports the drop and does not open the icon.
        release(icon, Qt::LeftButton);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(open.count(), 0);
        QVERIFY(!icon.isDragging());

        // BACK comes loose but never moves; a middle release only resets.
        FormMenuIcon back;
        back.setData("ico000000", Pic, "返回", "BACK");
        QSignalSpy backMoved(&back, &FormMenuIcon::IconPressMove);
        press(back);
        back.longPress()->hold();
        move(back);
        QCOMPARE(backMoved.count(), 0);
        // A middle-button release ends the drag and stops the hold timer without a drop.
        release(back, Qt::MiddleButton);
        QVERIFY(!back.isDragging());
        QVERIFY(!back.longPress()->holdTimer()->isActive());
    }

    void onlyBackEndsTheSlideOut()
    {
        FormMenuIcon back, other;
        back.setData("ico000000", Pic, "返回", "BACK");
        other.setData("icoA", Pic, "A", "ICON");
        QSignalSpy b(&back, &FormMenuIcon::backOutEnd), o(&other, &FormMenuIcon::backOutEnd);
        for (FormMenuIcon *i : { &back, &other }) {
            i->setIconSize(40, 40);
            i->place(0, 500, 90);
            i->hideAnimated();
        }
        // The wait lasts until BACK's slide-out finishes. The extra 50 ms give the other icon time
        // to show that it never signals.
        QTRY_COMPARE(b.count(), 1);
        QTest::qWait(50);
        QCOMPARE(o.count(), 0);
        // After the slide-out, BACK rests at its hidden point.
        QCOMPARE(back.pos(), back.hiddenPoint());
    }

    // The delete entry's trailing spaces are part of its text, so the comparison is exact.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<QStringList>("main");
        QTest::newRow("BACK") << "BACK" << QStringList();
        QTest::newRow("ICON") << "ICON"
                              << QStringList{ "打开", "图标设置", "-", "添加图标", "删除图标           " };
    }
    void contextMenus()
    {
        QFETCH(QString, cl);
        QFETCH(QStringList, main);
        FormMenuIcon icon;
        icon.setData("icoA", Pic, "A", cl);
        QMenu m, add;
        // The caller owns both menus; the icon only fills the main menu and the add submenu.
        icon.fillContextMenu(&m, &add);
        QCOMPARE(entries(m), main);
        // Only ICON has an add submenu to check.
        if (cl != "ICON")
            return;
        QCOMPARE(entries(add), (QStringList{ "菜单中添加应用图标", "菜单中添加网址", "菜单中添加系统图标", "菜单中添加文件夹" }));
        QSignalSpy codes(&icon, &FormMenuIcon::IconMenu);
        // The actions are triggered in a fixed order: the four add entries, then entry 1
        // (settings), then the last entry (delete). The expected codes follow that order.
        for (QAction *a : add.actions())
            a->trigger();
        m.actions().at(1)->trigger();
        m.actions().last()->trigger();
        QList<MenuIconMenuCode> got;
        for (const QList<QVariant> &c : codes)
            got << c.at(1).value<MenuIconMenuCode>();
        using C = MenuIconMenuCode;
        QCOMPARE(got, (QList<C>{ C::AddIcon, C::AddUrlIco, C::AddSystemIcon, C::AddFolder, C::IconSet, C::DeleteIcon }));
    }
};

ZV_TEST_MAIN(TestMenuIcon)
#include "tst_menuicon.moc"
