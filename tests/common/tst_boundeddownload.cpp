// A download within its budget: the body in small pieces, one per pass of
// the event loop, as it came, and cut off at its limits.
#include "common/boundeddownload.h"
#include "localhttp.h"
#include "testenv.h"

#include <QFile>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Each test case drives BoundedDownload through get, or by hand where it needs the object
// afterwards. The shared server `http` is given the paths the case needs at its start, and several
// cases give a path such as /short or /away a new route.
class TestBoundedDownload : public QObject
{
    Q_OBJECT

    LocalHttp http;

    // What one download told its reader, gathered from its signals. finished is a count, so that a
    // second finished signal shows as 2 and fails the tests that compare it with 1.
    struct Run
    {
        bool ok = false;
        int finished = 0;
        int pieces = 0;
        int largestPiece = 0;
        // The 0 ms timer fires once on each pass of the event loop, so ticks counts passes.
        // Comparing it with pieces shows whether the program ran between pieces.
        int ticks = 0; // passes of the event loop meanwhile
        QByteArray body;
        BoundedDownload::Failure failure = BoundedDownload::Failure::None;
    };

    // The same download, addressed by a path on the shared server.
    Run get(const QString &path, const BoundedDownload::Budget &budget, bool keep = false)
    {
        return get(QNetworkRequest(http.url(path)), budget, keep);
    }
    // Runs one download to its end and returns what its signals said. The lambdas hold run and
    // keep by reference, and d and tick are locals of this call, so their connections end with it.
    Run get(const QNetworkRequest &request, const BoundedDownload::Budget &budget, bool keep = false)
    {
        Run run;
        BoundedDownload d;
        // With keep the download gathers the body itself, and it is read through body() at the
        // end. Pieces are still counted either way.
        d.setKeepBody(keep);
        connect(&d, &BoundedDownload::piece, this, [&](const QByteArray &p) {
            ++run.pieces;
            run.largestPiece = qMax(run.largestPiece, p.size());
            if (!keep)
                run.body += p;
        });
        connect(&d, &BoundedDownload::finished, this, [&](bool ok) {
            ++run.finished;
            run.ok = ok;
        });
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++run.ticks; });
        // With interval 0 the timer fires whenever the loop has nothing else to do.
        tick.start(0);
        d.start(request, budget);
        // At most 1000 waits of 10 ms, about 10 s. A download that never finishes returns with
        // finished 0, and the caller's comparison fails rather than hangs.
        for (int i = 0; i < 1000 && run.finished == 0; ++i)
            QTest::qWait(10);
        QTest::qWait(20); // nothing more comes after the end
        if (keep)
            run.body = d.body();
        // Read after the end, so it is the failure the download ended with (None on success).
        run.failure = d.failure();
        return run;
    }

private slots:
    void initTestCase()
    {
        // Lets downloads trust the certificate authority the local servers sign with.
        // LocalHttp::Secure servers need it, and untrustedServersAreRefused clears it for one
        // download only.
        BoundedDownload::setCaFile(LocalHttp::caFile());
    }

    // The body is the decimal numbers from 0 up, each followed by a space, until it holds at least
    // 1,000,000 bytes. It is served once as it is and once in chunked framing.
    void bodiesComeInPiecesBetweenOtherWork()
    {
        QByteArray body;
        for (int i = 0; body.size() < 1000000; ++i)
            body += QByteArray::number(i) + ' ';
        http.serve("/plain", body);
        // In chunks of the network's framing too.
        QByteArray chunks;
        // Each chunk is its size in hex, CRLF, the data, CRLF. A full 70000-byte chunk is headed
        // "11170". The last chunk is shorter, because mid clips at the end, and "0\r\n\r\n" ends
        // the body.
        for (int at = 0; at < body.size(); at += 70000)
            chunks += QByteArray::number(body.mid(at, 70000).size(), 16) + "\r\n" + body.mid(at, 70000) + "\r\n";
        // The false, as for /over-unsaid, leaves the length unsaid, so that the Transfer-Encoding
        // header alone frames this body.
        LocalHttp::Route chunked { LocalHttp::Full, 200, chunks + "0\r\n\r\n", "text/plain", QByteArray(), false };
        chunked.headers = "Transfer-Encoding: chunked\r\n";
        http.route("/chunked", chunked);
        for (const char *path : { "/plain", "/chunked" }) {
            // A size limit of 2 << 20 = 2,097,152 bytes sits above the roughly 1 MB body, so only
            // the framing ends it. The two other numbers are the time limits.
            const Run r = get(path, { 2 << 20, 5000, 5000 });
            QVERIFY2(r.ok, path);
            QCOMPARE(r.finished, 1);
            QCOMPARE(r.body, body);
            QVERIFY(r.largestPiece <= BoundedDownload::PieceBytes);
            // For example, a 1,000,000-byte body needs at least 1,000,000 / PieceBytes pieces when
            // none exceeds PieceBytes.
            QVERIFY(r.pieces >= body.size() / BoundedDownload::PieceBytes);
            QVERIFY2(r.ticks >= r.pieces - 1, path); // the program went on between the pieces
        }
        // With keep the whole body comes back through body(), and it is the same bytes.
        QCOMPARE(get("/plain", { 2 << 20, 5000, 5000 }, true).body, body);
    }

    // Each row is a route and the failure it must end with. None means the download succeeds.
    void budgetsEndTheDownload_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("failure");
        QTest::newRow("at the limit exactly") << "/limit" << int(BoundedDownload::Failure::None);
        QTest::newRow("a byte more, said") << "/over" << int(BoundedDownload::Failure::TooLarge);
        QTest::newRow("a byte more, unsaid") << "/over-unsaid" << int(BoundedDownload::Failure::TooLarge);
        QTest::newRow("a gzip bomb, never inflated") << "/bomb" << int(BoundedDownload::Failure::Garbled);
        QTest::newRow("cut short") << "/short" << int(BoundedDownload::Failure::Dropped);
        QTest::newRow("an encoding not asked for") << "/brotli" << int(BoundedDownload::Failure::Garbled);
        QTest::newRow("trickling") << "/drip" << int(BoundedDownload::Failure::TimedOut);
        QTest::newRow("silent") << "/silent" << int(BoundedDownload::Failure::TimedOut);
        QTest::newRow("an error status") << "/missing" << int(BoundedDownload::Failure::Network);
    }

    void budgetsEndTheDownload()
    {
        QFETCH(QString, path);
        QFETCH(int, failure);
        // exact is 100000 bytes, the size limit. /limit is exactly that much and succeeds. /over
        // and /over-unsaid are one byte more, with and without a length, so the second is caught
        // only by counting bytes as they come.
        const int limit = 100000;
        const QByteArray exact(limit, 'x');
        http.serve("/limit", exact);
        http.serve("/over", exact + 'x');
        http.route("/over-unsaid", { LocalHttp::Full, 200, exact + 'x', "text/plain", QByteArray(), false });
        // A gzip bomb with a gzip encoding ends as Garbled, not TooLarge: a compressed body is
        // refused and never inflated (see compressedAnswersAreRefused).
        http.route("/bomb", { LocalHttp::Full, 200, LocalHttp::gzipBomb(1), "text/plain", "gzip" });
        http.route("/short", { LocalHttp::CutOff, 200, exact });
        http.route("/brotli", { LocalHttp::Full, 200, exact.left(500), "text/plain", "br" });
        // /drip sends only 100 bytes yet must time out, and /silent sends nothing; both end as
        // TimedOut. /missing has no route and ends as Network.
        http.route("/drip", { LocalHttp::Drip, 200, exact.left(100), "text/plain", QByteArray(), true, 20 });
        http.route("/silent", { LocalHttp::Silent, 200, exact });
        QElapsedTimer t;
        t.start();
        // Small time limits keep the timed-out rows short. The whole download must end within 3000
        // ms.
        const Run r = get(path, { limit, 600, 300 });
        QCOMPARE(r.finished, 1);
        QCOMPARE(r.ok, failure == int(BoundedDownload::Failure::None));
        QCOMPARE(int(r.failure), failure);
        // Even a failed download never hands on more than the limit, and only a success reaches it
        // exactly.
        QVERIFY(r.body.size() <= limit);
        if (r.ok)
            QCOMPARE(r.body.size(), limit);
        QVERIFY(t.elapsed() < 3000);
        // The server must see every connection closed, so a failed download does not keep its
        // socket.
        QTRY_COMPARE(http.openConnections(), 0);
    }

    // Only the web is asked: a local address (a file, a pipe, a resource, data)
    // is refused before anything is opened, and so is a redirect to one.
    void onlyWebAddresses()
    {
        // The temporary file's text holds "network", which the redirect checks look for to tell
        // whether its content leaked.
        QTemporaryDir dir;
        const QString secret = TestEnv::writeFile(dir.path() + "/secret.txt", "not for the network");
        // The policy allows any redirect that is no less safe, so that a refused local target is
        // refused for its scheme and not by the policy.
        const QNetworkRequest::RedirectPolicy follow = QNetworkRequest::NoLessSafeRedirectPolicy;
        // A local file, a resource, inline data, an ftp address and a file address with an
        // upper-case scheme. Each must end once, unsuccessfully, with no body.
        for (const QString &address : { QUrl::fromLocalFile(secret).toString(), QString("qrc:/image/menu/c0.png"),
                                        QString("data:text/plain,hello"), QString("ftp://127.0.0.1:1/x"),
                                        QString("FILE://") + secret }) {
            QNetworkRequest request { QUrl(address) };
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, follow);
            const Run r = get(request, { 1 << 20, 2000, 2000 });
            QVERIFY2(!r.ok, qPrintable(address));
            QCOMPARE(r.finished, 1);
            QVERIFY2(r.body.isEmpty(), qPrintable(address));
        }
        // Redirects from the web to a local file and to inline data. Neither may succeed, and the
        // file's text may never arrive.
        for (const QByteArray &to : { QUrl::fromLocalFile(secret).toEncoded(), QByteArray("data:text/plain,hello") }) {
            http.route("/away", LocalHttp::redirect(to));
            QNetworkRequest request { http.url("/away") };
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, follow);
            const Run r = get(request, { 1 << 20, 2000, 2000 });
            QVERIFY2(!r.ok, to.constData());
            QVERIFY(!r.body.contains("network"));
        }
        // A redirect to the web is followed as before.
        http.serve("/there", "arrived");
        http.route("/away", LocalHttp::redirect(http.url("/there").toEncoded()));
        QNetworkRequest request { http.url("/away") };
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, follow);
        const Run r = get(request, { 1 << 20, 2000, 2000 });
        QVERIFY(r.ok);
        QCOMPARE(r.body, QByteArray("arrived"));
        // A loop ends after so many, as the network's failure it is.
        http.route("/loop", LocalHttp::redirect(http.url("/loop").toEncoded()));
        // Cleared here so that only the loop's requests are counted.
        http.requested.clear();
        BoundedDownload d;
        QSignalSpy finished(&d, &BoundedDownload::finished);
        request.setUrl(http.url("/loop"));
        d.start(request, { 1 << 20, 5000, 5000 });
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(int(d.failure()), int(BoundedDownload::Failure::Network));
        // A redirect loop reports no HTTP status, 0, even though each answer was a redirect.
        QCOMPARE(d.httpStatus(), 0);
        // The first request plus one for each redirect followed, up to MaxRedirects. The next
        // redirect is not asked for.
        QCOMPARE(http.requested.size(), BoundedDownload::MaxRedirects + 1);
    }

    // A redirect is no less safe than the request allows: from https only
    // to https, from http to either; one that asks for the same origin
    // stays on its scheme, host and port.
    void redirectsKeepTheirSafety_data()
    {
        QTest::addColumn<bool>("fromSecure");
        QTest::addColumn<bool>("toSecure");
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("followed");
        const int noLess = QNetworkRequest::NoLessSafeRedirectPolicy;
        const int same = QNetworkRequest::SameOriginRedirectPolicy;
        // NoLessSafe follows http to http or https and https to https, and refuses https to http.
        QTest::newRow("http to http") << false << false << noLess << true;
        QTest::newRow("http to https") << false << true << noLess << true;
        QTest::newRow("https to https") << true << true << noLess << true;
        QTest::newRow("https to http") << true << false << noLess << false;
        // The two servers differ in scheme and port, so a same-origin redirect between them is
        // refused in either direction.
        QTest::newRow("same origin, to https") << false << true << same << false;
        QTest::newRow("same origin, to http") << true << false << same << false;
    }
    void redirectsKeepTheirSafety()
    {
        QFETCH(bool, fromSecure);
        QFETCH(bool, toSecure);
        QFETCH(int, policy);
        QFETCH(bool, followed);
        // A TLS server of this test case alone. from and to each name it or the shared plain
        // server, so "https to https" stays on one server.
        LocalHttp secure(LocalHttp::Secure);
        LocalHttp &from = fromSecure ? secure : http;
        LocalHttp &to = toSecure ? secure : http;
        to.serve("/there", "arrived");
        from.route("/away", LocalHttp::redirect(to.url("/there").toEncoded()));
        // Cleared so that the check for /there sees only what this redirect caused.
        to.requested.clear();
        QNetworkRequest request { from.url("/away") };
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
        const Run r = get(request, { 1 << 20, 5000, 5000 });
        QCOMPARE(r.finished, 1);
        QCOMPARE(r.ok, followed);
        QCOMPARE(r.body, followed ? QByteArray("arrived") : QByteArray());
        if (!followed) {
            // A refused redirect ends as Refused, and the target server is never asked.
            QCOMPARE(int(r.failure), int(BoundedDownload::Failure::Refused));
            QVERIFY(!to.requested.contains("/there"));
        }
    }

    // A server whose certificate nobody we trust signed gets no request.
    void untrustedServersAreRefused()
    {
        LocalHttp secure(LocalHttp::Secure);
        secure.serve("/there", "arrived");
        // An empty CA file leaves no authority trusted. It is put back before the checks, since a
        // failing QVERIFY returns at once and would leave it empty for later test cases.
        BoundedDownload::setCaFile(QString());
        const Run r = get(QNetworkRequest(secure.url("/there")), { 1 << 20, 5000, 5000 });
        BoundedDownload::setCaFile(LocalHttp::caFile());
        QVERIFY(!r.ok);
        QVERIFY(r.body.isEmpty());
        // The handshake fails, so the server never reads a request line.
        QVERIFY(secure.requested.isEmpty());
    }

    // The proxies the environment names are asked, for the addresses they
    // cover: a plain request by its whole address, a secure one through a
    // tunnel; those no_proxy names go straight to their server.
    void proxiesAreHonoured()
    {
        LocalHttp proxy;
        // The .invalid host never resolves, so "via the proxy" can only have come through the
        // proxy.
        proxy.serve("/through", "via the proxy");
        http.serve("/direct", "straight");
        qputenv("http_proxy", proxy.base().toLatin1());
        qputenv("https_proxy", proxy.base().toLatin1());
        // localhost does not cover zorvane.invalid, so both requests go to the proxy.
        qputenv("no_proxy", "localhost");
        const Run plain = get(QNetworkRequest(QUrl("http://zorvane.invalid/through")), { 1 << 20, 5000, 5000 });
        const Run secure = get(QNetworkRequest(QUrl("https://zorvane.invalid/through")), { 1 << 20, 5000, 5000 });
        const QList<QByteArray> asked = proxy.requestLines;
        proxy.requestLines.clear();
        // The shared server's address is now excluded, so /direct must bypass the proxy. The
        // variables are unset before any check, so a failing check leaves none of them set.
        qputenv("no_proxy", "127.0.0.1");
        const Run direct = get("/direct", { 1 << 20, 5000, 5000 });
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        qunsetenv("no_proxy");
        QVERIFY(plain.ok);
        QCOMPARE(plain.body, QByteArray("via the proxy"));
        QVERIFY(!secure.ok); // this proxy opens no tunnel
        // A plain request goes through the proxy as a GET with the whole address. A secure one
        // asks for a CONNECT tunnel to port 443, which this proxy does not open, so it fails.
        QCOMPARE(asked.value(0), QByteArray("GET http://zorvane.invalid/through HTTP/1.1"));
        QVERIFY2(asked.value(1).startsWith("CONNECT zorvane.invalid:443 "), asked.value(1).constData());
        QVERIFY(direct.ok);
        QCOMPARE(direct.body, QByteArray("straight"));
        QVERIFY(proxy.requestLines.isEmpty());
    }

    // A reader may start the next download from any signal of the last:
    // nothing more is heard of the one it left, and the next runs whole.
    void aReaderStartsAnotherFromItsSignals()
    {
        // 300000 bytes, so that progress and piece signals come before finished.
        const QByteArray large(300000, 'l');
        http.serve("/first", large);
        http.serve("/second", "the second");
        for (const char *first : { "/first" }) {
            // The second download is started from progress, from piece, or from finished.
            for (int from = 0; from < 3; ++from) { // progress, piece, finished
                BoundedDownload d;
                QList<bool> ends;
                QByteArray body;
                bool restarted = false;
                // restarted lets only the first signal restart. body is cleared so that only the
                // second download's pieces remain.
                auto next = [&] {
                    if (restarted)
                        return;
                    restarted = true;
                    body.clear();
                    d.start(QNetworkRequest(http.url("/second")), { 1 << 20, 5000, 5000 });
                };
                connect(&d, &BoundedDownload::progress, this, [&] { if (from == 0) next(); });
                connect(&d, &BoundedDownload::piece, this, [&](const QByteArray &p) {
                    body += p;
                    if (from == 1)
                        next();
                });
                connect(&d, &BoundedDownload::finished, this, [&](bool ok) {
                    ends << ok;
                    if (from == 2)
                        next();
                });
                d.setKeepBody(false);
                d.start(QNetworkRequest(http.url(first)), { 1 << 20, 5000, 5000 });
                QTRY_VERIFY(restarted && !d.isRunning());
                // Waits for late signals of the first download, which must not come.
                QTest::qWait(20);
                // Restarted from progress or piece, the first download never signals finished, so
                // only the second's true is seen. From finished, both are seen.
                QCOMPARE(ends, (from == 2 ? QList<bool>{ true, true } : QList<bool>{ true }));
                QCOMPARE(body, QByteArray("the second"));
            }
        }
    }

    // A named pipe at a file address never blocks the program: it is not
    // opened at all. (Should it be, a writer opens it after a while so that
    // the test fails rather than hangs.)
    void aPipeIsNeverOpened()
    {
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.path() + "/pipe");
        // A FIFO readable and writable by the owner only.
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        std::atomic<bool> done { false };
        std::atomic<bool> opened { false };
        // A write-only nonblocking open of a FIFO fails while no reader has it open. So it
        // succeeds only if the download opened the pipe for reading, and that also frees such a
        // reader. It gives up after 300 tries of 10 ms.
        std::thread writer([&] {
            for (int i = 0; i < 300 && !done; ++i) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened = true;
                    ::close(fd);
                    return;
                }
                ::usleep(10000);
            }
        });
        QElapsedTimer t;
        t.start();
        BoundedDownload d;
        QSignalSpy finished(&d, &BoundedDownload::finished);
        d.start(QNetworkRequest(QUrl::fromLocalFile(QFile::decodeName(pipe))), { 1 << 20, 60000, 60000 });
        // start must return at once, not block on the pipe.
        const qint64 started = t.elapsed();
        QTRY_COMPARE(finished.count(), 1);
        // Stops the writer's tries once the download has ended.
        done = true;
        writer.join();
        QVERIFY(started < 1000);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!opened);
    }

    // Bodies are asked for as they are: one that comes compressed all the
    // same is no body, however it is framed (a compressed body cut where
    // the connection closes would read as whole, and a small one can stand
    // for a large one).
    void compressedAnswersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<bool>("length");
        QTest::addColumn<bool>("taken");
        // length says whether Content-Length is sent. Even with no compression asked for, a
        // compressed answer must be refused, framed or not.
        QTest::newRow("gzip") << QByteArray("gzip") << true << false;
        QTest::newRow("gzip, unsaid") << QByteArray("gzip") << false << false;
        QTest::newRow("x-gzip") << QByteArray("x-gzip") << true << false;
        QTest::newRow("deflate") << QByteArray("deflate") << true << false;
        // An identity coding is taken, also capitalised.
        QTest::newRow("identity, said") << QByteArray("Identity") << true << true;
    }
    void compressedAnswersAreRefused()
    {
        QFETCH(QByteArray, coding);
        QFETCH(bool, length);
        QFETCH(bool, taken);
        const QByteArray body = QByteArray("a body, ").repeated(5000);
        // qCompress puts a 4-byte length before the zlib stream, and mid(4) strips it to leave the
        // deflate body.
        const QByteArray sent = taken ? body : coding == "deflate" ? qCompress(body).mid(4) : LocalHttp::gzip(body);
        http.route("/coded", { LocalHttp::Full, 200, sent, "text/plain", coding, length });
        http.requestHeads.clear();
        const Run r = get("/coded", { 1 << 20, 3000, 3000 });
        QCOMPARE(r.finished, 1);
        QCOMPARE(r.ok, taken);
        QCOMPARE(r.body, taken ? body : QByteArray());
        if (!taken)
            QCOMPARE(int(r.failure), int(BoundedDownload::Failure::Garbled));
        QCOMPARE(http.requestHeads.size(), 1);
        // The single request must ask for the body uncompressed.
        QVERIFY2(http.requestHeads.at(0).contains("\r\nAccept-Encoding: identity\r\n"), http.requestHeads.at(0).constData());
        QTRY_COMPARE(http.openConnections(), 0);
    }

    // The length the server said is reached, or the body is no success.
    void lengthNotReached()
    {
        const QByteArray body(300000, 'c');
        // 300000 bytes, plain and gzipped, each cut off before the end. Both must fail.
        for (const QByteArray &coding : { QByteArray(), QByteArray("gzip") }) {
            const QByteArray sent = coding.isEmpty() ? body : LocalHttp::gzip(body);
            http.route("/short", { LocalHttp::CutOff, 200, sent, "text/plain", coding });
            const Run r = get("/short", { 1 << 20, 3000, 3000 });
            QCOMPARE(r.finished, 1);
            QVERIFY2(!r.ok, coding.constData());
        }
    }

    // A failed download lets go of its connection at once, whatever it was
    // reading: a header line without end is cut, and so are interim heads
    // without end, long before the time limit, and the server sees the
    // connection close.
    void endlessHeadsAreCut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("sent");
        // 64 KiB of 'h' without a line end, or 102 interim heads that never stop.
        QTest::newRow("a header line") << int(LocalHttp::EndlessHeader) << QByteArray(64 * 1024, 'h');
        QTest::newRow("interim heads") << int(LocalHttp::RawEndless) << QByteArray("HTTP/1.1 102 Processing\r\n\r\n");
    }
    void endlessHeadsAreCut()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, sent);
        LocalHttp own;
        own.route("/header", { LocalHttp::Kind(kind), 200, sent });
        BoundedDownload d;
        QSignalSpy finished(&d, &BoundedDownload::finished);
        // The time limits are 60 s, and the wait allows 30 s, so the cut must come from reading
        // the heads and not from the clock.
        d.start(QNetworkRequest(own.url("/header")), { 1 << 20, 60000, 60000 });
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(int(d.failure()), int(BoundedDownload::Failure::Garbled));
        QTRY_COMPARE(own.openConnections(), 0);
    }

    // An answer's body is what its framing says, and no body at all where
    // the framing is wrong, passes its limits or is not all there.
    void answersAreReadAsTheirFramingSays_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body"); // empty: refused
        // The body is 38 bytes: 7 for "<china>", 14 up to the quote, 6 for the two UTF-8
        // characters, 3 and 8.
        const QByteArray body = "<china><city quName=\"北京\"/></china>";
        QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        // Parts of 7, 20 and 11 bytes give sizes 7, 14 and b. Each carries a chunk extension that
        // must be skipped, and a trailer follows the last chunk.
        for (const QByteArray &part : { body.left(7), body.mid(7, 20), body.mid(27) })
            chunked += QByteArray::number(part.size(), 16) + ";name=value\r\n" + part + "\r\n";
        chunked += "0\r\nTrailer: x\r\n\r\n";
        const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        // Bytes past the said length are not part of the body.
        QTest::newRow("length") << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body + "after the end" << body;
        QTest::newRow("chunks") << chunked + "after the end" << body;
        // HTTP/1.0 with no length: the body runs until the connection closes.
        QTest::newRow("until the end") << "HTTP/1.0 200 OK\r\n\r\n" + body << body;
        // Bare LF line ends, with an interim 100 answer before the real one.
        QTest::newRow("bare line ends, a 100 first") << QByteArray("HTTP/1.1 100 Continue\n\nHTTP/1.1 200 OK\n"
                                                                   "Content-Length: 4\n\nbody") << QByteArray("body");
        // A length of 99 with only 38 bytes sent.
        QTest::newRow("cut short") << "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n" + body << QByteArray();
        // Dropping the last 10 bytes cuts into the closing zero chunk and its trailer.
        QTest::newRow("chunks cut short") << chunked.left(chunked.size() - 10) << QByteArray();
        QTest::newRow("no http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << QByteArray();
        // Each line is 1005 bytes. MaxHeadBytes / 1000 + 1 of them always exceed MaxHeadBytes.
        QTest::newRow("a head too large") << "HTTP/1.1 200 OK\r\n"
                + QByteArray("X: " + QByteArray(1000, 'h') + "\r\n").repeated(BoundedDownload::MaxHeadBytes / 1000 + 1)
                + "Content-Length: 4\r\n\r\nbody" << QByteArray();
        QTest::newRow("a chunk line without end") << chunkedHead + "1;" + QByteArray(200000, 'x') << QByteArray();
        QTest::newRow("no chunk size") << chunkedHead + "zz\r\n" << QByteArray();
        // A chunk size is plain hex: a prefix or a sign is refused.
        QTest::newRow("a chunk size with 0x") << chunkedHead + "0x5\r\nhello\r\n0\r\n\r\n" << QByteArray();
        QTest::newRow("a chunk size with +") << chunkedHead + "+5\r\nhello\r\n0\r\n\r\n" << QByteArray();
        // The size is given so that the array keeps the NUL and what follows it.
        QTest::newRow("a NUL in a header") << QByteArray("HTTP/1.1 200 OK\r\nX-A: b\0c\r\nContent-Length: 4\r\n\r\nbody", 52)
                                           << QByteArray();
        // A folded field is taken, and the body still reads as its length says.
        QTest::newRow("a folded field") << QByteArray("HTTP/1.1 200 OK\r\nX-Folded: a\r\n b\r\nContent-Length: 4\r\n\r\nbody")
                                        << QByteArray("body");
        QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\nbodyX")
                                     << QByteArray();
        // A transfer coding other than chunked, and a partial body, are refused.
        QTest::newRow("a transfer coding") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                                                         "4\r\nbody\r\n0\r\n\r\n") << QByteArray();
        QTest::newRow("a part of a body") << QByteArray("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-3/9\r\n"
                                                        "Content-Length: 4\r\n\r\nbody") << QByteArray();
    }
    void answersAreReadAsTheirFramingSays()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        http.route("/raw", { LocalHttp::Raw, 200, answer });
        const Run r = get("/raw", { 1 << 20, 5000, 5000 });
        QCOMPARE(r.finished, 1);
        // No malformed answer may be left to run into the time limit; it is refused as soon as it
        // is read.
        QCOMPARE(r.ok, !body.isEmpty());
        if (r.ok)
            QCOMPARE(r.body, body);
        else
            QVERIFY(r.failure != BoundedDownload::Failure::TimedOut);
    }

    // A body without end is read as fast as the reader takes it and never
    // held: memory stays flat until the size limit ends it, also when the
    // reader (a slow disk) takes each piece more slowly than the network
    // brings it.
    void endlessBodyIsNeverHeld()
    {
        // About 256 KiB of text, sent again and again without end.
        QByteArray chunk;
        for (int i = 0; chunk.size() < 256 * 1024; ++i)
            chunk += QByteArray::number(i) + ' ';
        http.route("/endless", { LocalHttp::Endless, 200, chunk });
        // 64 MiB, 67,108,864 bytes.
        const qint64 limit = qint64(64) << 20;
        BoundedDownload d;
        d.setKeepBody(false);
        qint64 seen = 0;
        connect(&d, &BoundedDownload::piece, this, [&](const QByteArray &p) {
            seen += p.size();
            // A slow reader: each piece holds up the loop for 200 µs.
            QThread::usleep(200);
        });
        QSignalSpy finished(&d, &BoundedDownload::finished);
        // Resets the peak first, so that it measures this download alone.
        TestEnv::resetPeakMemory();
        const long before = TestEnv::peakMemoryKb();
        d.start(QNetworkRequest(http.url("/endless")), { limit, 120000, 10000 });
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
        QCOMPARE(int(d.failure()), int(BoundedDownload::Failure::TooLarge));
        QVERIFY(seen <= limit);
        // The download ends within 4 MiB of the limit, and never past it.
        QVERIFY(seen > limit - (4 << 20));
        const long grown = TestEnv::peakMemoryKb() - before;
        // Growth must stay under 16 MiB, a quarter of the limit, so the pieces are not held.
        QVERIFY2(grown < 16 * 1024, qPrintable(QString("grew by %1 KiB").arg(grown)));
    }
};

ZV_TEST_MAIN(TestBoundedDownload)
#include "tst_boundeddownload.moc"
