// The class table holds together: each keyword once, each menu tool code
// once and back to its class, no class a place would take in and then drop
// on the floor, and a keyword outside it treated like any other program.
#include "dock/model/dockicon.h"
#include "dock/model/iconclasses.h"

#include <QtTest>

class TestIconClasses : public QObject
{
    Q_OBJECT
private slots:
    void keywordsAndCodesAreOneEach()
    {
        QSet<QString> keywords;
        QMap<MenuOpenCode, QString> codes;
        for (const IconClassInfo &c : IconClasses::all()) {
            QVERIFY2(!c.keyword.isEmpty(), "a class without a keyword");
            QVERIFY2(!keywords.contains(c.keyword), qPrintable(c.keyword));
            keywords << c.keyword;
            QCOMPARE(&IconClasses::of(c.keyword), &c);
            if (c.menuCode != MenuOpenCode::None) {
                QVERIFY2(!codes.contains(c.menuCode), qPrintable(c.keyword));
                codes.insert(c.menuCode, c.keyword);
                QCOMPARE(IconClasses::ofMenuCode(c.menuCode), c.keyword);
            }
        }
        // Every code but None stands for one class.
        QCOMPARE(codes.size(), int(MenuOpenCode::TimeShutDown));
        QVERIFY(IconClasses::ofMenuCode(MenuOpenCode::None).isEmpty());
        // Markers, not classes of a row.
        for (const QString &k : { IconClass::Temporary, IconClass::Placeholder, IconClass::MAIN })
            QVERIFY(!IconClasses::known(k));
    }

    // What a place opens as a tool somebody must run: the bar's dispatcher a
    // tool, an icon menu a code for the dock (or the desktop program it starts).
    void everyToolHasItsRunner()
    {
        for (const IconClassInfo &c : IconClasses::all()) {
            if (c.onBar == IconOpening::Tool)
                QVERIFY2(c.tool != DockTool::None, qPrintable(c.keyword));
            if (c.inMenu == IconOpening::Tool)
                QVERIFY2(c.menuCode != MenuOpenCode::None || c.tool == DockTool::Calculator, qPrintable(c.keyword));
            else
                QVERIFY2(c.menuCode == MenuOpenCode::None, qPrintable(c.keyword));
            QVERIFY2(c.inLaunchPad != IconOpening::Drive && c.inLaunchPad != IconOpening::CloseMenu,
                     qPrintable(c.keyword));
            QVERIFY2(c.onBar != IconOpening::CloseMenu, qPrintable(c.keyword));
            // A row a menu does not take, found in a menu file all the same,
            // goes to the desktop like any other.
            if (c.refusedIn(IconPlace::Menu))
                QCOMPARE(c.inMenu, IconOpening::Path);
            // A row made while the dock runs never reaches a file of its own.
            if (c.is(IconRule::Transient))
                QVERIFY2(c.is(IconRule::StaysOnBar) && c.is(IconRule::NotDroppedInPad), qPrintable(c.keyword));
        }
    }

    // The classes each place's adding refuses, as the dock has always
    // refused them: the launch pad takes a recycle bin, a spacer and a
    // removable disk, which it only keeps from being dropped into it.
    void refusedByPlace()
    {
        using namespace IconClass;
        const QMap<IconPlace, QStringList> refused {
            { IconPlace::Bar, {} },
            { IconPlace::Menu, { RECYCLE, MENU, STARTMENU, LAUNCHPAD, WEATHER, TIME1, TIME2 } },
            { IconPlace::LaunchPad, { MENU, STARTMENU, LAUNCHPAD, DISK, UPGRADE, TIME1, TIME2 } },
        };
        for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
            QStringList got;
            for (const IconClassInfo &c : IconClasses::all()) {
                if (c.refusedIn(it.key()))
                    got << c.keyword;
            }
            QCOMPARE(got, it.value());
        }
    }

    void aKeywordOutsideTheTableIsAProgram()
    {
        for (const QString &k : { QString("NOSUCHCLASS"), QString("url"), QString(" URL"), QString() }) {
            QVERIFY(!IconClasses::known(k));
            const IconClassInfo &c = IconClasses::of(k);
            QCOMPARE(&c, &IconClasses::unknown());
            QCOMPARE(c.face, IconFace::Picture);
            for (const IconPlace p : { IconPlace::Bar, IconPlace::Menu, IconPlace::LaunchPad }) {
                QCOMPARE(c.opening(p), IconOpening::Path);
                QVERIFY(!c.refusedIn(p));
            }
            QVERIFY(c.rules == IconRules());
            QVERIFY(!IconClass::isTransient(k));
            QCOMPARE(c.barMenu, IconClasses::of(IconClass::ICON).barMenu);
            QCOMPARE(c.menuMenu, IconClasses::of(IconClass::ICON).menuMenu);
        }
    }

    // The columns of a row that go together: a face and the opening that
    // feeds it, a rule and what it needs; each of the dock's tools is one
    // class's.
    void columnsGoTogether()
    {
        QMap<DockTool, QString> toolOf;
        for (const IconClassInfo &c : IconClasses::all()) {
            const QByteArray k = c.keyword.toUtf8();
            // The spacer: nothing opens it and it has no name to show.
            QCOMPARE(c.face == IconFace::Separator, c.is(IconRule::NoClick) && c.is(IconRule::NoBubble));
            // A drive face opens its drive on the bar and in a menu.
            QVERIFY2((c.face == IconFace::Drive) == (c.onBar == IconOpening::Drive), k);
            QVERIFY2((c.face == IconFace::Drive) == (c.inMenu == IconOpening::Drive), k);
            // A web tile opens its address everywhere, and only a web tile does.
            for (const IconPlace p : { IconPlace::Bar, IconPlace::Menu, IconPlace::LaunchPad })
                QVERIFY2((c.face == IconFace::WebSite) == (c.opening(p) == IconOpening::WebAddress), k);
            // Named by the date: a clock.
            QVERIFY2(c.is(IconRule::DateName) == (c.face == IconFace::Clock1 || c.face == IconFace::Clock2), k);
            // The menu's back row closes its menu, and nothing else does.
            QVERIFY2(c.is(IconRule::MenuBack) == (c.inMenu == IconOpening::CloseMenu), k);
            // Dropping in belongs to a row made while the dock runs.
            if (c.is(IconRule::SlidesIn))
                QVERIFY2(c.is(IconRule::Transient), k);
            // The pop-ups beside their icon are the menus.
            QVERIFY2(c.is(IconRule::PopUpBeside) == (c.tool == DockTool::IconMenu || c.tool == DockTool::StartMenu), k);
            // Its program's picture: a program's row, opened by its path.
            if (c.is(IconRule::ProgramPicture))
                QVERIFY2(c.face == IconFace::Picture && c.onBar == IconOpening::Path, k);
            if (c.tool != DockTool::None) {
                QVERIFY2(!toolOf.contains(c.tool), qPrintable(c.keyword + " and " + toolOf.value(c.tool)));
                toolOf.insert(c.tool, c.keyword);
            }
        }
        // A keyword outside the table answers every question no.
        const IconClassInfo &none = IconClasses::unknown();
        QVERIFY(none.rules == IconRules() && none.tool == DockTool::None && none.face == IconFace::Picture);
        // The markers have no row: they answer no question.
        for (const QString &k : { IconClass::Temporary, IconClass::Placeholder, IconClass::MAIN })
            QCOMPARE(&IconClasses::of(k), &IconClasses::unknown());
    }

    // Every row of the side panel's catalogue adds an icon of a class the
    // table knows, once, that a file keeps; a keyword that is not (a typo, a
    // class renamed) or a row listed twice is what the check finds.
    void catalogueRowsAreOfKnownClasses()
    {
        QVector<CatalogueEntry> rows = IconClasses::catalogue();
        QVERIFY(!rows.isEmpty());
        QVERIFY2(IconClasses::catalogueFaults(rows).isEmpty(), qPrintable(IconClasses::catalogueFaults(rows).join(' ')));
        for (const CatalogueEntry &e : qAsConst(rows)) {
            const IconClassInfo &c = IconClasses::of(e.keyword);
            QVERIFY2(!c.is(IconRule::Transient) && !c.is(IconRule::MenuBack), qPrintable(e.keyword));
            QVERIFY2(!e.name.isEmpty() && !e.picture.isEmpty() && !e.path.isEmpty(), qPrintable(e.keyword));
        }
        for (const CatalogueList list : { CatalogueList::System, CatalogueList::Tools })
            QVERIFY(!IconClasses::catalogue(list).isEmpty());
        rows[4].keyword = "DISC";
        rows << rows.at(0);
        QCOMPARE(IconClasses::catalogueFaults(rows), QStringList({ "DISC", rows.at(0).keyword }));
    }

    // A row that takes drops puts them where its tool is, and the rows that
    // stand for a place keep to it.
    void rulesHoldTogether()
    {
        for (const IconClassInfo &c : IconClasses::all()) {
            const QByteArray k = c.keyword.toUtf8();
            if (c.is(IconRule::TakesDrops))
                QVERIFY2(c.tool == DockTool::IconMenu || c.tool == DockTool::LaunchPad, k);
            if (c.is(IconRule::PopUpBeside))
                QVERIFY2(c.onBar == IconOpening::Tool && c.is(IconRule::NotInMenu), k);
            QVERIFY2(!(c.is(IconRule::OneClick) && c.is(IconRule::NoClick)), k);
            if (c.is(IconRule::NeverStored))
                QVERIFY2(c.is(IconRule::Transient), k);
            if (c.is(IconRule::MenuBack))
                QVERIFY2(c.inMenu == IconOpening::CloseMenu && c.menuMenu.isEmpty(), k);
        }
    }

    // The preset rows name classes of the table.
    void presetsAreOfKnownClasses()
    {
        for (const DockIconRecord &r : dockPresetRows())
            QVERIFY2(IconClasses::known(r.Class), qPrintable(r.Class));
        QVERIFY(IconClass::isTransient(IconClass::UPGRADE) && IconClass::isTransient(IconClass::UDISK));
    }
};

QTEST_GUILESS_MAIN(TestIconClasses)
#include "tst_iconclasses.moc"
