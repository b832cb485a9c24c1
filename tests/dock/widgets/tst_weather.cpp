/*
 * Checks the weather widgets against a local HTTP server: the feed parser that turns a province or
 * city XML list into rows of kept attributes, the map from state codes to pictures and scenes, the
 * download object with its byte, time and encoding limits, and the weather window, which chains a
 * province download, a city download and the stored place into labels and a setWeatherInit signal.
 * Before each test, init replaces the server, serves one province list and city lists for
 * provinces 0 to 33, points the feed at it through an environment variable and clears the stored
 * settings. Window tests call startWeather, wait in settle until the window is idle, then check
 * labels, signals, requested paths and stored keys.
 */
#include "testconfig.h"
#include "dock/widgets/formweather.h"
#include "dock/widgets/formweathereffects.h"
#include "dock/widgets/weatherfeed.h"
#include "dock/icons/weatherstate.h"
#include "testenv.h"
#include "localhttp.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Names the three provinces that have no city list. Any index other than 34 or 35 gives the third
// name, so callers pass only 34 to 36.
QString special(int i)
{
    return i == 34 ? "西沙" : i == 35 ? "南沙" : "钓鱼岛";
}

// 37 provinces; the last three are the places without a city list.
QByteArray provinceList()
{
    // The root element is named china, and the parser reports that name as the document root.
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<china dn=\"day\">\n";
    // Rows 0 to 33 get pyName pN, which init serves a city list for. Rows 34 to 36 have none, so
    // the window must read their weather from this list.
    for (int i = 0; i < 37; ++i) {
        const QString name = i >= 34 ? special(i) : QString("省%1").arg(i);
        // Only row 35 lacks a live tem2. readingsOfAPlace expects N/A on screen for it and tem1,
        // 24, passed on to the dock.
        const QString tem2 = i == 35 ? "暂无实况" : "30";
        // Every row has state1 18, which is the state code the dock receives for a special place.
        x += QString("<city quName=\"%1\" pyName=\"p%2\" cityname=\"首%2\" state1=\"18\" state2=\"1\" "
                     "stateDetailed=\"雾\" tem1=\"24\" tem2=\"%3\" windState=\"东风3级\"/>\n")
                 .arg(name).arg(i).arg(tem2)
                 .toUtf8();
    }
    // The trailing note element is no city, so a correct parse still counts exactly 37 rows.
    return x + "<note text=\"not a province\"/>\n</china>\n";
}

// Ten cities; city 3 has no live temperature, city 4 no humidity or wind power.
QByteArray cityList(const QString &py)
{
    // The root takes the province's pyName, so a parsed city list of p1 reports root p1.
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + py.toUtf8() + " dn=\"day\">\n";
    for (int i = 0; i < 10; ++i) {
        // For city i, state1 is i, tem1 is 1i, and tem2 and temNow are 2i. For example, p27 city 8
        // gives temNow 28, tem1 18 and state 8, which is the default reading checked in
        // firstStartShowsTheDefaultPlaceAndWritesNothing as 28/18°C.
        x += QString("<city cityname=\"%1城%2\" pyName=\"%1c%2\" state1=\"%2\" state2=\"0\" stateDetailed=\"小雨\" "
                     "tem1=\"1%2\" tem2=\"2%2\" temNow=\"%3\" windState=\"北风\" windDir=\"北\" windPower=\"%4\" "
                     "humidity=\"%5\"/>\n")
                 .arg(py).arg(i)
                 .arg(i == 3 ? "暂无实况" : QString("2%1").arg(i))
                 .arg(i == 4 ? "暂无实况" : "3级")
                 .arg(i == 4 ? "暂无实况" : "45%")
                 .toUtf8();
    }
    // The closing tag repeats the root name, so the list is well formed for any py passed.
    return x + "</" + py.toUtf8() + ">\n";
}

// Stores the place indices before the window is built, so startWeather reads them instead of the
// default place.
void writePlace(int province, int city)
{
    TestConfig::write(QVariantMap { { "Weather/Province", province }, { "Weather/City", city } });
}

// Reads the text of a window label found by its object name in the form.
QString label(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(name)->text();
}

// A province list read as the network hands it over, size bytes at a time.
WeatherFeed::Document inPieces(const QByteArray &body, int size)
{
    // Feeds the body to the incremental reader in slices of size bytes, with the last slice
    // possibly shorter, and returns what finish reports. For example, 10 bytes at size 3 arrive as
    // 3, 3, 3 and 1. An empty body skips the loop and goes straight to finish.
    WeatherFeed::Reader r(WeatherFeed::ProvinceColumns);
    for (int at = 0; at < body.size(); at += size)
        r.feed(body.mid(at, size));
    return r.finish();
}

} // namespace

// Holds one LocalHttp server per test function. init deletes and rebuilds it, and cleanupTestCase
// deletes the last one.
class TestWeather : public QObject
{
    Q_OBJECT

    LocalHttp *server = nullptr;

    // A weather window that has loaded (or failed) and is idle again.
    void settle(FormWeather &w)
    {
        // QTRY polls while processing events, so pending downloads and their callbacks run while
        // this waits up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 5000);
    }

private slots:
    // Runs before every test function, so routes, the silent flag and the request log never carry
    // over between tests.
    void init()
    {
        delete server;
        server = new LocalHttp;
        QVERIFY(server->isListening());
        // The province list lives at china.xml under the base URL. Window tests expect that path
        // to be the first request.
        server->serve("/wmaps/xml/china.xml", provinceList());
        // City lists are served for p0 to p33 only. A request for any other name gets whatever the
        // server answers for an unknown path.
        for (int p = 0; p < 34; ++p) {
            const QString py = QString("p%1").arg(p);
            server->serve("/wmaps/xml/" + py + ".xml", cityList(py));
        }
        // The feed base URL comes from this variable, so it must be set before any window or
        // download in the test is created.
        qputenv("ZV_WEATHER_URL", server->base().toUtf8());
        // With no stored place, the window falls back to its default of province 27, city 8.
        TestConfig::reset();
    }

    // The last server built by init is freed here.
    void cleanupTestCase() { delete server; }

    // ---- parsing ----------------------------------------------------------

    void parsesOnlyTheCityChildrenAndTheirAttributes()
    {
        // Only direct city children of the root become rows, so the town element and the nested
        // city are skipped and two rows remain. Attributes outside the province columns, such as
        // extra, are dropped.
        const auto doc = WeatherFeed::parse(
            "<?xml version=\"1.0\"?><china><city quName=\"北京\" pyName=\"beijing\" extra=\"x\"/>"
            "<town quName=\"skip\"/><city pyName=\"noname\"><city quName=\"too deep\"/></city></china>",
            WeatherFeed::ProvinceColumns);
        QVERIFY(doc.parsed);
        QCOMPARE(doc.root, QString("china"));
        QCOMPARE(doc.cities.size(), 2);
        QCOMPARE(doc.cities[0].value("quName"), QString("北京"));
        QVERIFY(!doc.cities[0].contains("extra"));
        QVERIFY(!doc.cities[1].contains("quName")); // missing stays missing

        // What follows a NUL is no part of the list.
        QByteArray body("<china><city quName=\"a\"/></china>");
        // The parser stops at a NUL byte, so the unclosed tag after it neither fails the parse nor
        // adds a row.
        body.append('\0');
        body.append("<junk");
        QCOMPARE(WeatherFeed::parse(body, WeatherFeed::ProvinceColumns).cities.size(), 1);
    }

    // Each row must fail as a whole: empty, an HTML page, a list cut mid-way, 5000 nested levels,
    // an entity that expands, and a declaration inside the root.
    void parseRejectsBadCutAndHostileBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html error page") << QByteArray("<html><body>502</body>");
        QTest::newRow("cut") << provinceList().left(300);
        QByteArray deep = "<china>";
        for (int i = 0; i < 5000; ++i)
            deep += "<a>";
        for (int i = 0; i < 5000; ++i)
            deep += "</a>";
        QTest::newRow("too deep") << deep + "</china>";
        // Entity b expands to five copies of a. Rejecting entity declarations keeps such expansion
        // from growing.
        QTest::newRow("entities") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE china [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
            "<china><city quName=\"&b;\"/></china>");
        QTest::newRow("declaration inside the root")
            << QByteArray("<china><city quName=\"a\"/><!DOCTYPE x><city quName=\"b\"/></china>");
    }

    // A failed parse leaves root and cities empty. The same body fed in 1- and 3-byte slices must
    // fail too, so the reader keeps no partial list.
    void parseRejectsBadCutAndHostileBodies()
    {
        QFETCH(QByteArray, body);
        const auto doc = WeatherFeed::parse(body, WeatherFeed::ProvinceColumns);
        QVERIFY(!doc.parsed);
        QVERIFY(doc.cities.isEmpty()); // never half a list
        QVERIFY(doc.root.isEmpty());
        // Nor when it comes in pieces.
        for (int size : { 1, 3 }) {
            QVERIFY(!inPieces(body, size).parsed);
        }
    }

    // cityListPath wraps a plain name as /wmaps/xml/name.xml and returns an empty string
    // otherwise. The window treats an empty path as no download, which
    // aHostileProvinceNameReachesNoOtherFile checks.
    void cityFilesAreNamedOnlyByPlainNames()
    {
        QCOMPARE(WeatherFeed::cityListPath("beijing"), QString("/wmaps/xml/beijing.xml"));
        // Empty names, path climbs, slashes, spaces, percent escapes and query strings are all
        // refused.
        for (const char *bad : { "", "../../etc/passwd", "a/b", "a b", "%2e%2e", "x?y=1" })
            QVERIFY2(WeatherFeed::cityListPath(bad).isEmpty(), bad);
    }

    // ---- state codes -------------------------------------------------------------

    void stateCodesPickPicturesAndScenes_data()
    {
        // Several codes share a picture and scene. For example, 10, 12, 21 and 25 all give picture
        // 9 and Rain.
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("scene");
        QTest::newRow("0") << "0" << 0 << "sunnyDay";
        QTest::newRow("7") << "7" << 7 << "Rain";
        QTest::newRow("10") << "10" << 9 << "Rain";
        QTest::newRow("12") << "12" << 9 << "Rain";
        QTest::newRow("16") << "16" << 15 << "Snow";
        QTest::newRow("19") << "19" << 6 << "Sleet";
        QTest::newRow("21") << "21" << 9 << "Rain";
        QTest::newRow("25") << "25" << 9 << "Rain";
        QTest::newRow("27") << "27" << 14 << "Snow";
        QTest::newRow("31") << "31" << 31 << "Gale";
        QTest::newRow("32") << "32" << 32 << "Nodeta";
        // Codes outside 0 to 32 fall to picture 32 and the Nodeta scene.
        QTest::newRow("-1") << "-1" << 32 << "Nodeta";
        QTest::newRow("99") << "99" << 32 << "Nodeta";
        // A state that is not a number reads as code 0, unlike an out-of-range number, which reads
        // as 32.
        QTest::newRow("no number") << "abc" << 0 << "sunnyDay";
    }

    void stateCodesPickPicturesAndScenes()
    {
        QFETCH(QString, state);
        QFETCH(int, picture);
        QFETCH(QString, scene);
        // pictureNumber works on the parsed code, while sceneFor takes the raw string, so both
        // paths must agree on non-numeric input.
        QCOMPARE(WeatherState::pictureNumber(WeatherState::code(state)), picture);
        QCOMPARE(QString(FormWeatherEffects::sceneFor(state)), scene);
    }

    // Every code the feed can send has a picture built into the program.
    void everyStateHasAPicture()
    {
        // Each code from 0 to 32 must load a non-null pixmap from the path that picture returns.
        for (int code = 0; code <= 32; ++code)
            QVERIFY2(!QPixmap(WeatherState::picture(QString::number(code))).isNull(), qPrintable(QString::number(code)));
    }

    // ---- downloads -----------------------------------------------------------------

    void downloadsTakeOneFailurePath()
    {
        // get takes a path, the columns to keep and a callback. isBusy stays true until the
        // callback has run.
        WeatherDownload d;
        WeatherFeed::Document got;
        auto keep = [&](const WeatherFeed::Document &doc) { got = doc; };
        d.get("/wmaps/xml/p1.xml", WeatherFeed::CityColumns, keep);
        QTRY_VERIFY(!d.isBusy());
        QVERIFY(got.parsed);
        QCOMPARE(got.root, QString("p1"));
        QCOMPARE(got.cities.size(), 10);

        // A missing file arrives as an error page, which takes the same path as a bad body: the
        // callback gets an unparsed, empty document.
        d.get("/wmaps/xml/nothere.xml", WeatherFeed::CityColumns, keep);
        QTRY_VERIFY(!d.isBusy());
        QVERIFY(!got.parsed); // an error page is no list
        QVERIFY(got.cities.isEmpty());

        // A new request abandons the pending one: only the second answers.
        int calls = 0;
        d.get("/wmaps/xml/p1.xml", WeatherFeed::CityColumns, [&](const WeatherFeed::Document &) { calls += 10; });
        // The second get replaces the first, so only its callback runs and calls ends at 1, not
        // 11.
        d.get("/wmaps/xml/p2.xml", WeatherFeed::CityColumns, [&](const WeatherFeed::Document &) { calls += 1; });
        QTRY_VERIFY(!d.isBusy());
        // The short wait gives a late callback from the abandoned request time to show up in
        // calls.
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // What the server sends is held to a budget: in bytes, and in time,
    // however slowly it trickles in. A compressed answer, never asked for,
    // is none.
    void downloadsKeepToTheirBudget_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("taken");
        const QByteArray list = cityList("p1");
        // Only the plain, uncompressed list is taken. Every other row must reach the callback as a
        // failure.
        QTest::newRow("plain") << list << QByteArray() << true << int(LocalHttp::Full) << true;
        QTest::newRow("gzip") << LocalHttp::gzip(list) << QByteArray("gzip") << true << int(LocalHttp::Full) << false;
        // qCompress puts a 4-byte length before a zlib stream, and mid(4) strips it to leave the
        // deflate body.
        QTest::newRow("deflate") << qCompress(list).mid(4) << QByteArray("deflate")
                                 << true << int(LocalHttp::Full) << false;
        // 1 MB of gzip that stands for 1 GB: never inflated.
        QTest::newRow("gzip bomb") << LocalHttp::gzipBomb(1024) << QByteArray("gzip") << true << int(LocalHttp::Full)
                                   << false;
        // 9 MB of spaces, once with a Content-Length header and once without, so the size limit
        // must hold while the body is still streaming.
        QTest::newRow("too large, said") << QByteArray(9 * 1024 * 1024, ' ') << QByteArray() << true
                                         << int(LocalHttp::Full) << false;
        QTest::newRow("too large, unsaid") << QByteArray(9 * 1024 * 1024, ' ') << QByteArray() << false
                                           << int(LocalHttp::Full) << false;
        QTest::newRow("cut gzip") << LocalHttp::gzip(list).left(200) << QByteArray("gzip") << false
                                  << int(LocalHttp::Full) << false;
        // Brotli was not requested, so the plain list sent under that label is still refused.
        QTest::newRow("an encoding not asked for") << list << QByteArray("br") << true << int(LocalHttp::Full) << false;
        // Drip sends the list a byte at a time, so only the overall time limit can stop it.
        QTest::newRow("a byte at a time") << list << QByteArray() << true << int(LocalHttp::Drip) << false;
        // EndlessHeader never finishes the headers, so the body never starts.
        QTest::newRow("a header without end") << QByteArray(64 * 1024, 'h') << QByteArray() << false
                                              << int(LocalHttp::EndlessHeader) << false;
    }

    void downloadsKeepToTheirBudget()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, sendLength);
        QFETCH(int, kind);
        QFETCH(bool, taken);
        // The route fields are, in order: kind, status, body, content type, encoding, whether to
        // send a length, and the value 20 passed as is.
        LocalHttp::Route r { LocalHttp::Kind(kind), 200, body, "text/xml", encoding, sendLength, 20 };
        server->route("/wmaps/xml/p1.xml", r);
        WeatherDownload d;
        // The one-second timeout is what ends the drip and endless-header rows well inside the 5 s
        // check below.
        d.setTimeout(1000);
        bool called = false;
        WeatherFeed::Document got;
        // Peak memory is in KB, so the bound below of 200 * 1024 KB allows at most 200 MB of
        // growth.
        const long before = TestEnv::peakMemoryKb();
        QElapsedTimer t;
        t.start();
        d.get("/wmaps/xml/p1.xml", WeatherFeed::CityColumns, [&](const WeatherFeed::Document &doc) {
            called = true;
            got = doc;
        });
        // Every row, failed or not, must reach the callback within 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
        QCOMPARE(got.parsed, taken);
        QCOMPARE(got.cities.size(), taken ? 10 : 0);
        QVERIFY2(t.elapsed() < 5000, "the whole exchange has a time limit"); // a drip would take 30 s
        QVERIFY2(TestEnv::peakMemoryKb() - before < 200 * 1024, "a body is never held past its limit");
        // Whatever ended it, the connection is closed.
        QTRY_COMPARE(server->openConnections(), 0);
    }

    void listsPastTheLimitsAreNoLists()
    {
        QByteArray many = "<china>";
        // The loop runs MaxCities + 1 times, one row past the limit, which turns the whole list
        // into a failure.
        for (int i = 0; i <= WeatherFeed::MaxCities; ++i)
            many += "<city quName=\"q\" pyName=\"p\"/>";
        QVERIFY(!WeatherFeed::parse(many + "</china>", WeatherFeed::ProvinceColumns).parsed);
        // A kept column one byte past MaxValueLength also fails the whole list.
        const QByteArray longName = "<china><city quName=\"" + QByteArray(WeatherFeed::MaxValueLength + 1, 'q')
            + "\"/></china>";
        QVERIFY(!WeatherFeed::parse(longName, WeatherFeed::ProvinceColumns).parsed);
        // An attribute not kept may be as long as it likes.
        const QByteArray longOther = "<china><city other=\"" + QByteArray(100000, 'q') + "\" quName=\"a\"/></china>";
        // The 100000-byte value belongs to an attribute the province columns do not keep, so it is
        // ignored and the row still counts.
        QCOMPARE(WeatherFeed::parse(longOther, WeatherFeed::ProvinceColumns).cities.size(), 1);

        // Fed in pieces of any size, a list reads as it does whole.
        const QByteArray whole = provinceList();
        for (int size : { 1, 7, 64, 4096 }) {
            const WeatherFeed::Document doc = inPieces(whole, size);
            QVERIFY(doc.parsed);
            QCOMPARE(doc.cities.size(), 37);
            // Row 34 is the first special place, which confirms that order is kept across slice
            // edges.
            QCOMPARE(doc.cities.at(34).value("quName"), QString("西沙"));
        }
        // Also where a piece ends inside a character, a broken one too.
        QByteArray broken = provinceList();
        // Province 3's name is replaced with a byte run that includes invalid sequences, so slice
        // edges can fall inside multi-byte characters.
        broken.replace("省3", "\xe5\xb0\xe9\x8f\x9b\xa8\xff\xc0");
        const WeatherFeed::Document once = WeatherFeed::parse(broken, WeatherFeed::ProvinceColumns);
        // Parsed whole, the damaged list still succeeds. Every slice size from 1 to 5 must then
        // give the same rows.
        QVERIFY(once.parsed);
        for (int size = 1; size <= 5; ++size) {
            QCOMPARE(inPieces(broken, size).cities, once.cities);
        }
        // What follows the root is no part of the list, however it comes.
        const QByteArray trailing = "<china><city quName=\"a\"/></china>,<junk";
        // Slice sizes of 1, 3 and the full length cover the trailing bytes arriving together with
        // the closing tag or after it.
        for (int size : { 1, 3, trailing.size() }) {
            const WeatherFeed::Document doc = inPieces(trailing, size);
            QVERIFY(doc.parsed);
            QCOMPARE(doc.cities.size(), 1);
        }
    }

    void aServerThatNeverAnswersTimesOut()
    {
        // A silent server accepts the connection and never replies, so only the 300 ms timeout can
        // end the request.
        server->silent = true;
        WeatherDownload d;
        d.setTimeout(300);
        bool called = false;
        WeatherFeed::Document got;
        // Setting parsed beforehand shows that the callback really delivered a failed document
        // instead of leaving got untouched.
        got.parsed = true;
        d.get("/wmaps/xml/china.xml", WeatherFeed::ProvinceColumns, [&](const WeatherFeed::Document &doc) {
            called = true;
            got = doc;
        });
        QVERIFY(d.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(called, 3000);
        QVERIFY(!got.parsed);
        // A timeout gives one request and no retry.
        QCOMPARE(server->requested.size(), 1);
    }

    // What the service names is shown as it is.
    void namesFromTheServiceAreText()
    {
        QByteArray list = cityList("p27");
        // Province 27 city 8 is the default place. Its name gets escaped markup, which the parser
        // decodes into literal angle brackets.
        list.replace("p27城8", "&lt;b&gt;p27城8&lt;/b&gt;");
        server->serve("/wmaps/xml/p27.xml", list);
        FormWeather w;
        w.startWeather();
        settle(w);
        auto *name = w.findChild<QLabel *>("cityname");
        QCOMPARE(name->text(), QString("<b>p27城8</b>"));
        // A plain-text label shows the brackets as they are instead of rendering bold text.
        QCOMPARE(name->textFormat(), Qt::PlainText);
    }

    // ---- the weather window ------------------------------------------------------------

    void firstStartShowsTheDefaultPlaceAndWritesNothing()
    {
        FormWeather w;
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        w.startWeather();
        // startWeather returns while the downloads are still pending.
        QVERIFY(w.isBusy()); // the dock goes on while the weather loads
        settle(w);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(w.findChild<QComboBox *>("province")->currentIndex(), 27);
        QCOMPARE(w.findChild<QComboBox *>("citycity")->currentIndex(), 8);
        // The signal carries the name, stateDetailed and windState joined by a comma, the
        // temperature passed on, and state1.
        QCOMPARE(sent[0], (QVariantList { "p27城8", "小雨,北风", "28", "8" }));
        QCOMPARE(label(&w, "temNow"), QString("28°C"));
        QCOMPARE(label(&w, "tem"), QString("28/18°C"));
        QCOMPARE(label(&w, "humidity"), QString("45%"));
        QCOMPARE(w.scenes()->currentScene(), QString("Rain"));
        // One province list, one city list: no second download of the same file.
        QCOMPARE(server->requested, (QStringList { "/wmaps/xml/china.xml", "/wmaps/xml/p27.xml" }));
        // The default place is only shown, never written to settings.
        QVERIFY(!TestConfig::stored("Weather/Province").isValid());

        // Started again: the same reading, from the tables.
        w.startWeather();
        // The count is checked with no wait, so a second start re-sends the reading from the
        // loaded tables at once and asks the server for nothing.
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent[1], sent[0]);
        QCOMPARE(server->requested.size(), 2);
    }

    // Missing observations show as N/A; stored indices that name no row read
    // as an empty place: nothing shown, nothing sent, no crash.
    void readingsOfAPlace_data()
    {
        QTest::addColumn<int>("province");
        QTest::addColumn<int>("city");
        QTest::addColumn<QString>("temNow");
        QTest::addColumn<QString>("passedOn"); // empty: nothing sent
        QTest::addColumn<QString>("humidity");
        QTest::addColumn<QString>("windPower");
        // Province 2, city 3 has no live temperature: N/A is shown, and tem1, 13, is passed on.
        QTest::newRow("no live temperature") << 2 << 3 << "N/A" << "13" << "45%" << "3级";
        QTest::newRow("no humidity or wind") << 2 << 4 << "24°C" << "24" << "N/A" << "N/A";
        // Special places read from the province list, where tem2 is the live value. It has no
        // humidity or wind power, so both show N/A.
        QTest::newRow("special place") << 34 << 0 << "30°C" << "30" << "N/A" << "N/A";
        QTest::newRow("special place, no tem2") << 35 << 0 << "N/A" << "24" << "N/A" << "N/A";
        // Indices outside the lists, including negatives, leave the window blank and emit no
        // signal.
        QTest::newRow("province past the list") << 99 << 0 << "N/A" << "" << "" << "";
        QTest::newRow("negative province") << -5 << 0 << "N/A" << "" << "" << "";
        QTest::newRow("city past the list") << 3 << 50 << "N/A" << "" << "" << "";
    }

    void readingsOfAPlace()
    {
        QFETCH(int, province);
        QFETCH(int, city);
        QFETCH(QString, passedOn);
        writePlace(province, city);
        FormWeather w;
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        w.startWeather();
        settle(w);
        // The province list loads even when the stored indices name no row.
        QVERIFY(w.isProvinceLoaded());
        QTEST(label(&w, "temNow"), "temNow");
        QCOMPARE(sent.count(), passedOn.isEmpty() ? 0 : 1);
        if (passedOn.isEmpty())
            return;
        QCOMPARE(sent[0][2].toString(), passedOn);
        QTEST(label(&w, "humidity"), "humidity");
        QTEST(label(&w, "windPower"), "windPower");
        // For special places the name comes from quName and the state from state1, which is 18 in
        // every row.
        if (province >= 34) {
            QCOMPARE(sent[0][0].toString(), special(province));
            QCOMPARE(sent[0][3].toString(), QString("18"));
        }
    }

    void aHostileProvinceNameReachesNoOtherFile()
    {
        // This pyName fails cityListPath, so the window must stop after the province list.
        server->serve("/wmaps/xml/china.xml",
                             "<china><city quName=\"x\" pyName=\"../../secret\"/></china>");
        writePlace(0, 0);
        FormWeather w;
        w.startWeather();
        settle(w);
        QCOMPARE(server->requested, QStringList { "/wmaps/xml/china.xml" });
    }

    void aSilentServerAtStartThenRefresh()
    {
        server->silent = true;
        writePlace(5, 2);
        FormWeather w;
        // The shorter timeout makes the silent province request fail well inside settle's 5 s.
        w.provinceDownload()->setTimeout(300);
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        w.startWeather();
        settle(w);
        QVERIFY(!w.isProvinceLoaded());
        // On failure, stateDetailed shows the network-error message set by the window.
        QCOMPARE(label(&w, "stateDetailed"), QString("网路数据异常...请检查网络连接"));
        // No reading anywhere, not even the form's placeholder.
        for (const char *reading : { "tem", "humidity", "windPower", "temNow" })
            QCOMPARE(label(&w, reading), QString("N/A"));
        QCOMPARE(sent.count(), 1);
        // The failure signal has an empty name and temperature, the message, and state 32, which
        // the state table maps to Nodeta.
        QCOMPARE(sent[0], (QVariantList { "", "网路数据异常...请检查网络连接", "", "32" }));
        // With no province list loaded, a restart neither emits nor downloads again.
        w.startWeather(); // nothing loaded: nothing to re-send, nothing fetched
        QCOMPARE(server->requested.size(), 1);

        server->silent = false;
        // Update fetches again from scratch, now that the server answers.
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);
        QVERIFY(w.isProvinceLoaded());
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent[1][0].toString(), QString("p5城2"));
    }

    // The city list of a refresh that comes to nothing: the place stays
    // named, the window says the service is out of reach, and the window
    // and the dock keep the last good reading until a new one comes. Back
    // online, the next refresh shows the weather again.
    void aFailedRefreshKeepsTheLastReading_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Five ways a city list can fail: an error status, no answer, a cut body, a non-XML body,
        // and valid XML with no city rows.
        QTest::newRow("500") << int(LocalHttp::Full) << 500 << cityList("p5");
        QTest::newRow("no answer") << int(LocalHttp::Silent) << 200 << QByteArray();
        QTest::newRow("cut off") << int(LocalHttp::CutOff) << 200 << cityList("p5");
        QTest::newRow("not XML") << int(LocalHttp::Full) << 200 << QByteArray("<html><body>busy");
        QTest::newRow("no city") << int(LocalHttp::Full) << 200 << QByteArray("<p5/>");
    }

    void aFailedRefreshKeepsTheLastReading()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        writePlace(5, 2);
        FormWeather w;
        // The shorter timeout ends the no-answer row inside settle's wait.
        w.cityDownload()->setTimeout(300);
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        w.startWeather();
        settle(w);
        // p5 city 2 gives a live temperature of 22, which the failure signal later keeps.
        QCOMPARE(label(&w, "temNow"), QString("22°C"));
        const char *readings[] = { "tem", "humidity", "windPower", "temNow" };
        QStringList shown;
        for (const char *reading : readings)
            shown << label(&w, reading);
        const QString scene = w.scenes()->currentScene();

        // This brace form fills only kind, status and body and leaves the other route fields at
        // their defaults.
        server->route("/wmaps/xml/p5.xml", { LocalHttp::Kind(kind), status, body });
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);
        QCOMPARE(label(&w, "cityname"), QString("p5城2"));
        QCOMPARE(label(&w, "stateDetailed"), QString("网路数据异常...请检查网络连接"));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(label(&w, readings[i]), shown[i]);
        QCOMPARE(sent.count(), 2);
        // The failure signal keeps the name, the last temperature, 22, and the last state, 2, and
        // puts the message where the conditions were.
        QCOMPARE(sent[1], (QVariantList { "p5城2", "网路数据异常...请检查网络连接", "22", "2" }));
        QCOMPARE(w.scenes()->currentScene(), scene);
        QCOMPARE(w.place(), QString("p5城2"));

        // Serving the list again lets the next Update restore the normal conditions text.
        server->serve("/wmaps/xml/p5.xml", cityList("p5"));
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);
        QCOMPARE(sent.count(), 3);
        QCOMPARE(sent[2], (QVariantList { "p5城2", "小雨,北风", "22", "2" }));
        QCOMPARE(label(&w, "temNow"), QString("22°C"));
    }

    // "+" then "确定" over a city list that did not come: the stored place
    // stays stored and chosen, also when another province was picked.
    void confirmingWithoutACityListKeepsTheStoredPlace()
    {
        writePlace(5, 2);
        FormWeather w;
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        w.startWeather();
        settle(w);
        // Both the stored province and the one picked later fail, so no city list is ever loaded.
        server->route("/wmaps/xml/p5.xml", { LocalHttp::Full, 500, QByteArray() });
        server->route("/wmaps/xml/p7.xml", { LocalHttp::Full, 500, QByteArray() });
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);

        auto *ok = w.findChild<QPushButton *>("addok");
        // add shows the place bar. Confirming with no city list leaves the stored keys as they
        // were.
        QTest::mouseClick(w.findChild<QPushButton *>("add"), Qt::LeftButton);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(TestConfig::stored("Weather/Province").toString(), QString("5"));
        QCOMPARE(TestConfig::stored("Weather/City").toString(), QString("2"));
        QCOMPARE(w.place(), QString("p5城2"));

        // Picking province 7 starts its city download, which fails with 500.
        w.findChild<QComboBox *>("province")->setCurrentIndex(7);
        // The confirm is clicked while the download is pending and again after it fails. Neither
        // click may store province 7.
        QTest::mouseClick(ok, Qt::LeftButton); // before the list fails, and after
        settle(w);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(TestConfig::stored("Weather/Province").toString(), QString("5"));
        QCOMPARE(TestConfig::stored("Weather/City").toString(), QString("2"));
        QCOMPARE(label(&w, "cityname"), QString("p5城2"));
        QCOMPARE(sent.last()[1].toString(), QString("网路数据异常...请检查网络连接"));

        // Back online, a refresh finds the stored place again.
        server->serve("/wmaps/xml/p5.xml", cityList("p5"));
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);
        // After a later Update, the stored place is fetched and sent with its live temperature.
        QCOMPARE(sent.last()[0].toString(), QString("p5城2"));
        QCOMPARE(sent.last()[2].toString(), QString("22"));
    }

    // The window's scene plays again each time the window comes back, closed
    // or minimised, as it played before.
    void theSceneReplaysWhenTheWindowComesBack()
    {
        FormWeather w;
        w.startWeather();
        settle(w);
        FormWeatherEffects *scene = w.scenes();
        auto *cloud = scene->findChild<QLabel *>("cloud2");
        // Counts the scene's child animations that are running right now.
        auto playing = [&] {
            int n = 0;
            for (const QAbstractAnimation *a : scene->findChildren<QAbstractAnimation *>())
                n += a->state() == QAbstractAnimation::Running;
            return n;
        };
        w.show();
        QCOMPARE(scene->currentScene(), QString("Rain"));
        QVERIFY(cloud->isVisible());
        // The close button hides the window and, with it, the scene's cloud label.
        QTest::mouseClick(w.findChild<QPushButton *>("close"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(cloud->isHidden());
        // Showing the window again restarts the animations and keeps the Rain scene.
        w.showNormal();
        w.show();
        QVERIFY(cloud->isVisible());
        QVERIFY(playing() > 0);
        QCOMPARE(scene->currentScene(), QString("Rain"));

        // The animations end within 3 s. Restoring from a minimised state must start them again.
        QTRY_COMPARE_WITH_TIMEOUT(playing(), 0, 3000);
        w.showMinimized();
        w.showNormal();
        QVERIFY(playing() > 0);
        QVERIFY(cloud->isVisible());
    }

    void confirmingAPlaceSavesIt()
    {
        FormWeather w;
        auto *ok = w.findChild<QPushButton *>("addok");
        auto *bar = w.findChild<QFrame *>("frameset");
        w.show();
        // Never loaded: the confirm only hides the bar.
        QTest::mouseClick(w.findChild<QPushButton *>("add"), Qt::LeftButton);
        QVERIFY(bar->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        // With nothing loaded, confirming writes no settings file.
        QVERIFY(!QFile::exists(DockSettings::defaultPath()));

        w.startWeather();
        settle(w);
        QSignalSpy sent(&w, &FormWeather::setWeatherInit);
        auto *province = w.findChild<QComboBox *>("province");
        auto *city = w.findChild<QComboBox *>("citycity");
        // Changing the province starts its city download at once.
        province->setCurrentIndex(6); // its cities are fetched at once
        // A confirm before the cities arrive is held and applied on arrival, and it picks city 0.
        QTest::mouseClick(ok, Qt::LeftButton); // before they are in: taken when they arrive
        settle(w);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent[0][0].toString(), QString("p6城0"));
        city->setCurrentIndex(5);
        // With the list already loaded, the confirm emits at once and stores both indices.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent[1][0].toString(), QString("p6城5"));
        QCOMPARE(TestConfig::stored("Weather/Province").toString(), QString("6"));
        QCOMPARE(TestConfig::stored("Weather/City").toString(), QString("5"));

        // A refresh reads the stored place again and keeps it.
        QTest::mouseClick(w.findChild<QPushButton *>("Update"), Qt::LeftButton);
        settle(w);
        // Update reads the newly stored place, province 6 city 5, and sends it again.
        QCOMPARE(sent.count(), 3);
        QCOMPARE(sent[2][0].toString(), QString("p6城5"));
    }
};

ZV_TEST_MAIN(TestWeather)
#include "tst_weather.moc"
