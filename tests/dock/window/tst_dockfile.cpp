/*
 * Tests the dock's XML icon list file: how rows turn into XML and back, how a file is read, and
 * which files are refused. Rows from `dockPresetRows()` are written with `DockFile::toXml` or
 * `DockFile::write`, read back with `DockFile::parse` or `DockFile::read`, and compared field by
 * field. Any file the reader will not take whole is expected to be copied once beside it as
 * `<name>.bad` and reported through `SafeFile::takeKeptFiles`. Other tests cover the
 * `QTableWidget` helpers and the rules `IconIds` applies to new IDs and to IDs used as file names.
 */
#include "common/safefile.h"
#include "dock/model/dockfile.h"
#include "fakeplatform.h"
#include "platform/regularfile.h"
#include "testenv.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Parses raw XML into rows and, when `ok` is given, stores the success flag from `DockFile::parse`
// there. The rows are returned even when parsing fails.
static QList<DockIconRecord> parsed(const QByteArray &xml, bool *ok = nullptr)
{
    QList<DockIconRecord> rows;
    const bool r = DockFile::parse(xml, &rows);
    if (ok)
        *ok = r;
    return rows;
}

// Builds one `<List>` element with the given id attribute and fixed child values. `extra` goes in
// just before the closing tag, so tests can add children the reader does not know.
static QByteArray list(int id, const char *iconId, const char *extra = "")
{
    return QByteArray("<List id=\"") + QByteArray::number(id) + "\"><IconID>" + iconId + "</IconID><Icon>i</Icon>"
        "<Name>n</Name><Class>ICON</Class><Path>p</Path><Note>x</Note>" + extra + "</List>";
}

class TestDockFile : public QObject
{
    Q_OBJECT
private slots:
    void presetsRoundTrip()
    {
        const QList<DockIconRecord> presets = dockPresetRows();
        // The expected prefix pins the XML declaration, the `<Zorvane>` root, four-space
        // indentation and ids counted from 0.
        const QByteArray xml = DockFile::toXml(presets);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvane>\n    <List id=\"0\">\n"
                               "        <IconID>ico000001</IconID>\n"));
        // There are 14 presets, so the last row is numbered 13.
        QVERIFY(xml.contains("<List id=\"13\">"));
        QCOMPARE(parsed(xml), presets);
        // An empty list is written as a self-closed root. Parsing it gives no rows but still
        // reports success.
        const QByteArray empty = DockFile::toXml({});
        QVERIFY(empty.contains("<Zorvane/>"));
        bool ok = false;
        QVERIFY(parsed(empty, &ok).isEmpty());
        QVERIFY(ok);
    }

    void textIsEscapedAndSurvives()
    {
        // Every field holds characters that must be escaped in XML (`&`, `<`, `>` and quotes),
        // plus text outside ASCII, so the round trip checks escaping and UTF-8 together.
        DockIconRecord r { "ico1", "/a&b<c>.png", "Tom & Jerry <1> 🎵", "URL", "https://x.org/?a=1&b=2", "\"q\" '中文'" };
        const QList<DockIconRecord> back = parsed(DockFile::toXml({ r }));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first(), r);
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("honoured"); // the ids decided the order
        QTest::newRow("in order") << list(0, "a") + list(1, "b") + list(2, "c") << QStringList { "a", "b", "c" } << true;
        QTest::newRow("a clean sequence in another order") << list(2, "c") + list(0, "a") + list(1, "b")
                                                           << QStringList { "a", "b", "c" } << true;
        // Ids that cannot all be honoured decide nothing: no row is lost to them.
        QTest::newRow("negative id") << list(0, "a") + list(-1, "b") + list(1, "c") << QStringList { "a", "b", "c" }
                                     << false;
        QTest::newRow("id past the end") << list(0, "a") + list(5, "b") + list(1, "c") << QStringList { "a", "b", "c" }
                                         << false;
        // None of these ids lies in 0..2, so the file order is kept.
        QTest::newRow("counting down") << list(100, "a") + list(99, "b") + list(98, "c")
                                       << QStringList { "a", "b", "c" } << false;
        QTest::newRow("same id twice") << list(0, "a") + list(0, "b") << QStringList { "a", "b" } << false;
        // A row with no id attribute is still read, in its place in the file.
        QTest::newRow("missing id") << QByteArray("<List><IconID>z</IconID></List>") + list(0, "a")
                                    << QStringList { "z", "a" } << false;
        QTest::newRow("id not a number") << list(0, "a") + QByteArray("<List id=\"1x\"><IconID>b</IconID></List>")
                                         << QStringList { "a", "b" } << false;
        // The element name under the root does not matter; each child element is read as one row.
        QTest::newRow("any tag counts") << QByteArray("<Row id=\"0\"><IconID>r</IconID></Row>") << QStringList { "r" }
                                        << true;
        QTest::newRow("extra child ignored") << list(0, "a", "<Colour>red</Colour>") << QStringList { "a" } << true;
    }

    void readingRules()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(bool, honoured);
        QStringList got;
        // Each body is wrapped in the root element here, so the data rows hold only the rows.
        for (const DockIconRecord &r : parsed("<Zorvane>" + body + "</Zorvane>"))
            got << r.IconID;
        QCOMPARE(got, ids);

        // Read from a file: one whose ids were not honoured is kept as it
        // was before a save numbers its rows anew, and only once.
        QTemporaryDir d;
        const QString p = TestEnv::writeFile(d.path() + "/m.xml", "<Zorvane>" + body + "</Zorvane>");
        QList<DockIconRecord> rows;
        // `Read` is reported whether or not the ids were honoured; only the `.bad` copy tells the
        // two cases apart.
        QCOMPARE(DockFile::read(p, &rows), DockFile::ReadStatus::Read);
        QCOMPARE(rows.size(), ids.size());
        QCOMPARE(QFile::exists(p + ".bad"), !honoured);
        DockFile::read(p, &rows);
        // A second read of the same unchanged file finds the same unhonoured ids, yet no numbered
        // second copy appears.
        QVERIFY(!QFile::exists(p + ".bad.1"));
        if (!honoured)
            QCOMPARE(TestEnv::readFile(p + ".bad"), "<Zorvane>" + body + "</Zorvane>");
    }

    void missingFieldIsEmptyAndOtherRootIsRead()
    {
        // The root is `<History>`, not `<Zorvane>`, and the row has only an IconID. The row is
        // still read, and the fields it lacks come back empty.
        const QList<DockIconRecord> rows = parsed("<History><List id=\"0\"><IconID>a</IconID></List></History>");
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().Path.isEmpty());
        // Six columns, one for each record field. `rowOf` reads row 0 back into a record.
        QTableWidget t(0, 6);
        DockFile::toTable(&t, rows);
        QVERIFY(t.item(0, 4)); // every cell holds an item, also for a missing field
        QCOMPARE(DockFile::rowOf(&t, 0).IconID, QString("a"));
    }

    void malformedFileIsKeptAsBad()
    {
        QTemporaryDir d;
        const QString p = d.path() + "/Zorvane.xml";
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The element is left unclosed, so the XML is malformed.
        f.write("<Zorvane><List id=\"0\"><IconID>mine</IconID>");
        f.close();
        QVERIFY(DockFile::read(p).isEmpty());
        QVERIFY(QFile::exists(p + ".bad"));
        // A later write does not touch the `.bad` copy, which still holds the user's text
        // ("mine").
        QVERIFY(DockFile::write(p, dockPresetRows()));
        QFile bad(p + ".bad");
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QVERIFY(bad.readAll().contains("mine"));
        QCOMPARE(DockFile::read(p).size(), 14);
        // A missing file gives an empty list. A write into a folder that does not exist fails.
        QVERIFY(DockFile::read(d.path() + "/missing.xml").isEmpty());
        QVERIFY(!DockFile::write(d.path() + "/no/folder/x.xml", QList<DockIconRecord>()));
    }

    // The icon list, each menu and the launch pad share this writer: up to
    // the cap its reader reads with it writes, and the file reads back
    // whole; a byte over, nothing is touched. A file over the cap (not one of
    // ours) is kept aside as more than we take, not as damaged.
    void writtenUpToWhatTheReaderTakes()
    {
        QTemporaryDir d;
        const QString p = d.path() + "/Zorvane.xml";
        QList<DockIconRecord> rows;
        // Nine rows, each with a note of 1 MiB less 512 characters, push the XML past `ListCap`.
        // The last note is then cut so the output is exactly the cap.
        for (int i = 0; i < 9; ++i)
            rows << DockIconRecord { QString("ico%1").arg(i), ":/image/icon/Finder.png", QString::fromUtf8("名字 & <b>"),
                                     "ICON", "/usr/bin/x", QString(1024 * 1024 - 512, QLatin1Char('n')) };
        const qint64 cap = platform::RegularFile::ListCap;
        const qint64 over = DockFile::toXml(rows).size() - cap;
        QVERIFY(over > 0);
        rows.last().Note.chop(int(over)); // one ASCII character a byte
        QCOMPARE(DockFile::toXml(rows).size(), cap);
        QVERIFY(DockFile::write(p, rows));
        QCOMPARE(QFileInfo(p).size(), cap);
        QList<DockIconRecord> back;
        QCOMPARE(DockFile::read(p, &back), DockFile::ReadStatus::Read);
        QCOMPARE(back, rows);

        // Two ways to go one byte over: one more note character, or a tenth row whose cut note
        // leaves it still over. Both writes fail, the file on disk stays as it was, and no `.bad`
        // copy is made.
        QList<DockIconRecord> more = rows;
        more.last().Note += 'm';
        QVERIFY(!DockFile::write(p, more));
        QCOMPARE(DockFile::read(p), rows);
        more.append(DockIconRecord { "ico9", "", "", "ICON", "/usr/bin/y", "" });
        more.last().Note.chop(1);
        QVERIFY(!DockFile::write(p, more));
        QCOMPARE(DockFile::read(p), rows);
        QVERIFY(!QFile::exists(p + ".bad"));

        SafeFile::takeKeptFiles(); // those of the tests before
        // A trailing space puts the file one byte over the cap. The reader refuses it and keeps it
        // aside with reason `Cut`, not as malformed.
        TestEnv::writeFile(p, DockFile::toXml(rows) + ' ');
        QVERIFY(DockFile::read(p).isEmpty());
        QVERIFY(QFile::exists(p + ".bad"));
        const QList<SafeFile::KeptFile> kept = SafeFile::takeKeptFiles();
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().why == SafeFile::Why::Cut);
        // The notice names the file and its `.bad` copy.
        QCOMPARE(SafeFile::keptNotice(kept), QString("Zorvane.xml 超出上限，原文件已另存为 Zorvane.xml.bad！"));
    }

    void tableHelpers()
    {
        QTableWidget t(0, 6);
        DockFile::toTable(&t, dockPresetRows());
        // `findRow` matches the exact cell text in the given column (here column 3) and is
        // case-sensitive. It returns -1 when nothing matches.
        QCOMPARE(DockFile::findRow(&t, 3, "WEATHER"), 4);
        QCOMPARE(DockFile::findRow(&t, 3, "weather"), -1);
        QVERIFY(DockFile::anyCellEquals(&t, "LAUNCHPAD"));
        // `anyCellEquals` needs a whole-cell match; a prefix such as "LAUNCH" does not count.
        QVERIFY(!DockFile::anyCellEquals(&t, "LAUNCH"));
        // Filling the table from an empty list leaves no rows.
        DockFile::toTable(&t, {});
        QCOMPARE(t.rowCount(), 0);
    }

    void newIds()
    {
        const QDateTime t(QDate(2026, 1, 2), QTime(3, 7, 0, 45));
        // The expected IDs show the minute as two digits, then the millisecond padded to three
        // digits, then the millisecond unpadded: 07, 045, 45 gives ico0704545, and 59, 999, 999
        // gives ico59999999.
        QCOMPARE(IconIds::newId(t), QString("ico0704545"));
        QCOMPARE(IconIds::newId(QDateTime(QDate(2026, 1, 2), QTime(3, 7, 0, 0))), QString("ico070000"));
        QCOMPARE(IconIds::newId(QDateTime(QDate(2026, 1, 2), QTime(3, 59, 9, 999))), QString("ico59999999"));
        // Same minute and millisecond, another hour and second: the same ID
        // (the widget steps past a taken one).
        QCOMPARE(IconIds::newId(QDateTime(QDate(2026, 5, 2), QTime(9, 7, 31, 45))), IconIds::newId(t));
        // With `FakeClock` set, the no-argument `newId()` uses time `t`.
        FakeClock clock(t);
        QCOMPARE(IconIds::newId(), QString("ico0704545"));
        // Every new and preset ID may name a file.
        QVERIFY(IconIds::isSafeFileName(IconIds::newId()));
        for (const DockIconRecord &r : dockPresetRows())
            QVERIFY(IconIds::isSafeFileName(r.IconID));
    }

    void idsFromFilesNameNoPathUnlessSafe_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("safe");
        QTest::newRow("new") << "ico0704545" << true;
        // Only "ico" followed by a bounded run of ASCII digits is accepted. Path parts, leading
        // dots or dashes, letters, whitespace, characters outside ASCII and 200 digits are all
        // rejected.
        QTest::newRow("climbs out") << "../../home/x/precious" << false;
        QTest::newRow("climbs out behind the prefix") << "ico1/../../x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("option") << "-rf" << false;
        QTest::newRow("hidden") << ".ico1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "icoOther" << false;
        QTest::newRow("the icon file's own name") << "Zorvane" << false;
        QTest::newRow("line break") << "ico1\n" << false;
        QTest::newRow("space") << "ico 1" << false;
        QTest::newRow("not ASCII") << "ico计算机" << false;
        QTest::newRow("endless") << "ico" + QString(200, '1') << false;
    }

    void idsFromFilesNameNoPathUnlessSafe()
    {
        QFETCH(QString, id);
        QFETCH(bool, safe);
        QCOMPARE(IconIds::isSafeFileName(id), safe);
        // `menuFilePath` returns an empty string for any rejected ID. For an accepted one it ends
        // in "/<id>.xml".
        QCOMPARE(IconIds::menuFilePath(id).isEmpty(), !safe);
        if (safe)
            QVERIFY(IconIds::menuFilePath(id).endsWith("/" + id + ".xml"));
    }

    void hostileFilesAreNotRead()
    {
        QTemporaryDir d;
        QList<DockIconRecord> rows;
        // Deeper than the format ever goes: refused before any DOM, kept aside.
        QByteArray deep = "<Zorvane>";
        // Thirty thousand unclosed, nested elements.
        for (int i = 0; i < 30000; ++i)
            deep += "<List id=\"0\"><Name>";
        const QString p = TestEnv::writeFile(d.path() + "/Zorvane.xml", deep);
        QCOMPARE(DockFile::read(p, &rows), DockFile::ReadStatus::Unreadable);
        QVERIFY(rows.isEmpty());
        QVERIFY(QFile::exists(p + ".bad"));
        // Not a file at all: refused at once, nothing to keep.
        const QString pipe = d.path() + "/pipe.xml";
        // A FIFO and a link to /dev/zero are both refused as `Unreadable`, and neither gets a
        // `.bad` copy.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(DockFile::read(pipe, &rows), DockFile::ReadStatus::Unreadable);
        QVERIFY(QFile::link("/dev/zero", d.path() + "/zero.xml"));
        QCOMPARE(DockFile::read(d.path() + "/zero.xml", &rows), DockFile::ReadStatus::Unreadable);
        QVERIFY(!QFile::exists(pipe + ".bad") && !QFile::exists(d.path() + "/zero.xml.bad"));
        // A link to a file that is not ours (a menu file pointing at a
        // system file): not read, and nothing of it copied into our folder.
        const QString foreign = TestEnv::writeFile(d.path() + "/shadow", "root:$6$x:1::::::");
        const QString menu = d.path() + "/ico1234567.xml";
        QVERIFY(QFile::link(foreign, menu));
        QCOMPARE(DockFile::read(menu, &rows), DockFile::ReadStatus::Unreadable);
        QVERIFY(!QFile::exists(menu + ".bad"));
        // The write succeeds, yet the link target keeps its bytes and the menu path then reads as
        // `Read`. The write puts its own file at the menu path rather than writing through the
        // link.
        QVERIFY(DockFile::write(menu, dockPresetRows()));
        QCOMPARE(TestEnv::readFile(foreign), QByteArray("root:$6$x:1::::::"));
        QCOMPARE(DockFile::read(menu, &rows), DockFile::ReadStatus::Read);
        // A path that does not exist gives `Missing`, not `Unreadable`.
        QCOMPARE(DockFile::read(d.path() + "/none.xml", &rows), DockFile::ReadStatus::Missing);
        // Writing over the refused deep file gives a normal file again with all 14 presets.
        QVERIFY(DockFile::write(p, dockPresetRows()));
        QCOMPARE(DockFile::read(p, &rows), DockFile::ReadStatus::Read);
        QCOMPARE(rows.size(), 14);
    }
};

ZV_TEST_MAIN(TestDockFile)
#include "tst_dockfile.moc"
