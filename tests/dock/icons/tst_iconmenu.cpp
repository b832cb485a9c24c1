// The dock icon's context menu: its entries per class with their exact texts
// (trailing blanks included), the codes they send, and the run of the real
// menu, which an owner may answer by rebuilding its bar.
#include "dock/icons/formrecycle.h"
#include "dock/icons/productlinks.h"
#include "fakedockservices.h"
#include "fakeiconservices.h"
#include "iconhelpers.h"
#include "testenv.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {
// Trailing blanks some entry texts carry; comparisons use the full text, so a trimmed label would
// not match.
const QString B10 = QString(10, ' ');
const QString B7 = QString(7, ' ');
const QString B5 = QString(5, ' ');

// A menu as text: entries by their text, "—" for a separator, a submenu as
// "▸title[entry|entry]".
QStringList describe(const QMenu *menu)
{
    // Recurses into submenus, so a nested menu appears as one string holding its own entries.
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("—");
        else if (a->menu())
            out << QStringLiteral("▸") + a->menu()->title() + "[" + describe(a->menu()).join("|") + "]";
        else
            out << a->text();
    }
    return out;
}

// Flattens the menu to its triggerable actions in menu order, leaving out separators and submenu
// headers.
QList<QAction *> leaves(const QMenu *menu)
{
    QList<QAction *> list;
    for (QAction *a : menu->actions()) {
        if (a->menu())
            list << leaves(a->menu());
        else if (!a->isSeparator())
            list << a;
    }
    return list;
}

// The closing block every class's menu ends with, after a separator.
const QStringList tail { "—", "Dock设置" + B10, "使用帮助" + B5, "隐藏Dock" + B10, "退出Dock" + B10 };
// The add submenu as most classes show it; the MENU class has its own variant.
const QString standardAdd = "▸添加图标[添加应用图标|添加系统图标|添加网址|添加扩展菜单|添加文件夹|添加分栏图标]";

} // namespace

// m_trash and m_links are fakes that live for the whole test object; m_links records the URLs
// opened.
class FormCommonIconMenu : public QObject
{
    Q_OBJECT
    FakeTrash m_trash;
    FakeOpener m_links;

    // Each call returns a new shown icon with no parent; callers own it and free it.
    FormCommonIcon *make(const QString &cl)
    {
        auto *icon = new FormCommonIcon;
        icon->setIcon("ico7", 128, 64, 256, 256, 2, "名字", ":/none.png", cl);
        icon->show();
        return icon;
    }

private slots:
    void entriesPerClass_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("RECYCLE") << "RECYCLE"
                                 << QStringList { "打开回收站", "清空回收站", "—",
                                                  "▸图标设置[设置回收站图标（空）|设置回收站图标（满）]", standardAdd,
                                                  "删除图标" + B10 } + tail;
        // UDISK is expected to show only Open before the shared tail.
        QTest::newRow("DISK") << "DISK" << QStringList { "打开", "盘符设置", standardAdd, "—", "删除图标" + B7 } + tail;
        QTest::newRow("UDISK") << "UDISK" << QStringList { "打开" } + tail;
        QTest::newRow("MENU") << "MENU"
                              << QStringList { "打开", "图标设置", "—", "桌面工具",
                                               "▸添加图标[菜单中添加应用图标|菜单中添加网址|菜单中添加系统图标|菜单中添加文件夹]",
                                               "删除扩展菜单" + B7 } + tail;
        QTest::newRow("WEATHER") << "WEATHER"
                                 << QStringList { "打开", "图标背景设置", "—", "桌面工具", standardAdd, "删除图标" } + tail;
        const QStringList clock = QStringList { "打开", "—", "桌面工具", standardAdd, "删除图标" } + tail;
        QTest::newRow("TIME1") << "TIME1" << clock;
        QTest::newRow("TIME2") << "TIME2" << clock;
        QTest::newRow("BLANK") << "BLANK" << QStringList { "桌面工具", standardAdd, "删除图标" } + tail;
        const QStringList other = QStringList { "打开", "图标设置", "—", "桌面工具", standardAdd, "删除图标" } + tail;
        QTest::newRow("EXE") << "EXE" << other;
        QTest::newRow("URL") << "URL" << other;
        QTest::newRow("STARTMENU") << "STARTMENU" << other;
        // Class names are matched case-sensitively, so "recycle" gets the generic menu.
        QTest::newRow("lower-case class is another class") << "recycle" << other;
    }
    void entriesPerClass()
    {
        QFETCH(QString, cl);
        QFETCH(QStringList, entries);
        QScopedPointer<FormCommonIcon> icon(make(cl));
        QMenu main, add, set;
        icon->fillContextMenu(&main, &add, &set);
        QCOMPARE(describe(&main), entries);
    }

    void entriesSendTheirCodes_data()
    {
        QTest::addColumn<QString>("cl");
        QTest::addColumn<QStringList>("expected"); // "text=code", "text=open", or "text=-" for none
        using C = DockIconMenuCode;
        // Builds "text=code" with the code as its integer value, matching how results are recorded
        // below.
        const auto e = [](const QString &text, C code) { return text + "=" + QString::number(int(code)); };
        // Help sends no code; the check after the loop shows it opens a web page instead.
        const QStringList tailCodes { e("Dock设置" + B10, C::ShowSet), "使用帮助" + B5 + "=-",
                                      e("隐藏Dock" + B10, C::HideWindows), e("退出Dock" + B10, C::SystemClose) };
        const QStringList addCodes { e("添加应用图标", C::AddIcon), e("添加系统图标", C::AddSystemIcon),
                                     e("添加网址", C::AddUrlIco), e("添加扩展菜单", C::AddExtendedMenu),
                                     e("添加文件夹", C::AddFolder), e("添加分栏图标", C::AddBlank) };
        QTest::newRow("RECYCLE") << "RECYCLE"
                                 << QStringList { "打开回收站=open", "清空回收站=-", e("设置回收站图标（空）", C::RecycleIconAir),
                                                  e("设置回收站图标（满）", C::RecycleIconFull) } + addCodes
                                        + QStringList { e("删除图标" + B10, C::DeleteIcon) } + tailCodes;
        QTest::newRow("DISK") << "DISK"
                              << QStringList { "打开=open", e("盘符设置", C::IconSetDisk) } + addCodes
                                     + QStringList { e("删除图标" + B7, C::DeleteIcon) } + tailCodes;
        QTest::newRow("MENU") << "MENU"
                              << QStringList { "打开=open", e("图标设置", C::IconSet), e("桌面工具", C::AddDesktopWidget),
                                               e("菜单中添加应用图标", C::MenuAddIcon), e("菜单中添加网址", C::MenuAddUrlIco),
                                               e("菜单中添加系统图标", C::MenuAddSystemIcon),
                                               e("菜单中添加文件夹", C::MenuAddFolder), e("删除扩展菜单" + B7, C::DeleteIcon) }
                                     + tailCodes;
    }
    void entriesSendTheirCodes()
    {
        QFETCH(QString, cl);
        QFETCH(QStringList, expected);
        QScopedPointer<FormCommonIcon> icon(make(cl));
        icon->setClickStyle(0);
        // Answering no to the empty-bin question means that entry sends nothing, hence "=-" in the
        // table.
        FormRecycle::confirmEmpty() = [] { return false; };
        QMenu main, add, set;
        icon->fillContextMenu(&main, &add, &set);
        QSignalSpy codes(icon.data(), &FormCommonIcon::IconMenu), open(icon.data(), &FormCommonIcon::IconOpen);
        QStringList got;
        for (QAction *a : leaves(&main)) {
            codes.clear();
            open.clear();
            a->trigger();
            // Each action sends at most one signal, either a code or an open.
            QVERIFY(codes.count() + open.count() <= 1);
            // A code always carries the icon's ID first.
            QVERIFY(codes.isEmpty() || codes.first().at(0) == "ico7");
            got << a->text() + "=" + (!open.isEmpty() ? "open" : codes.isEmpty() ? "-"
                                                                 : QString::number(int(codes.first().at(1).value<DockIconMenuCode>())));
        }
        QCOMPARE(got, expected);
        // Help opens the forum page on the product's host.
        QCOMPARE(m_links.urls.takeLast(), QUrl(ProductLinks::webHost() + "/bbs/forum.php?mod=forumdisplay&fid=36"));
    }

    // The real menu: opening and closing are announced, a command follows the
    // close, and the owner may delete the icon in its answer.
    void realMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("rebuild");
        using C = DockIconMenuCode;
        QTest::addColumn<QList<C>>("codes");
        // Dismissing sends only MenuClosed; a choice sends MenuClosed and then the entry's code.
        QTest::newRow("closed without a choice") << "" << false << QList<C> { C::MenuClosed };
        QTest::newRow("entry chosen") << "删除图标" << false << QList<C> { C::MenuClosed, C::DeleteIcon };
        QTest::newRow("bar rebuilt in the answer") << "删除图标" << true << QList<C> { C::MenuClosed, C::DeleteIcon };
    }
    void realMenu()
    {
        QFETCH(QString, choice);
        QFETCH(bool, rebuild);
        QFETCH(QList<DockIconMenuCode>, codes);
        // A QPointer becomes null if the slot deletes the icon, which shows whether the owner
        // rebuilt.
        QPointer<FormCommonIcon> icon = make("EXE");
        QList<DockIconMenuCode> sent;
        connect(icon.data(), &FormCommonIcon::IconMenu, this, [&](const QString &, DockIconMenuCode code) {
            sent << code;
            // The owner's answer may delete the icon while the menu is still unwinding.
            if (rebuild && code == DockIconMenuCode::DeleteIcon)
                delete icon.data();
        });
        QPointer<QMenu> seen;
        // A zero-delay timer runs inside the menu's own event loop once the popup is up.
        QTimer::singleShot(0, this, [&] {
            seen = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(seen);
            QCOMPARE(seen->styleSheet(), FormCommonIcon::menuStyleSheet());
            for (QAction *a : seen->actions())
                if (a->text() == choice)
                    seen->setActiveAction(a);
            // Escape closes without a choice; Return triggers the action made active above.
            QTest::keyClick(seen, choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        icon->runContextMenu();
        QCOMPARE(sent, codes);
        // The popup must be freed once the run ends.
        QVERIFY(seen.isNull()); // freed after use
        QCOMPARE(icon.isNull(), rebuild);
        // If the slot already deleted the icon, the QPointer is null, and deleting a null pointer
        // does nothing.
        delete icon.data();
    }
};

ZV_TEST_MAIN(FormCommonIconMenu)
#include "tst_iconmenu.moc"
