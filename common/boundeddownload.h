#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkRequest;
class QSocketNotifier;
class QTimer;

// One HTTP GET that a server cannot make costly: the head and the body may
// not pass their size limits, the whole exchange has a time limit besides
// the one on silence, and the body reaches its reader in small pieces, one
// per pass of the event loop, so that the program answers while a large
// body is read and taken apart.
//
// The body streams: while what came last waits for its reader the transfer
// is paused, so memory stays flat whatever the size and the server waits on
// a slow reader. Bodies are asked for as they are, never compressed: a
// megabyte of gzip can stand for a gigabyte, and a compressed body that a
// dropped connection cut short reads as whole. An answer compressed all
// the same is no body of ours. A body whose end is the connection's close
// (neither a length nor chunks) is taken as whole when the close comes, as
// every HTTP client must.
//
// libcurl speaks HTTP, through the proxies the environment names
// (http_proxy, https_proxy, no_proxy). Its multi interface runs on the
// program's own thread, woken by the event loop (a notifier per socket and
// a timer), so a server that never stops sending holds nothing but this
// download's own budget; a failure lets go of the connection at once.
//
// Only web addresses (http, https) are asked, and only redirects to them
// followed: a file address would be read whole, a named pipe would block the
// program for ever.
class BoundedDownload : public QObject
{
    Q_OBJECT
public:
    struct Budget
    {
        qint64 maxBytes = 1 << 20; // of body
        int totalMs = 60000;       // from start to the last byte
        int idleMs = 15000;        // without a byte
    };
    enum class Failure {
        None,
        Network,   // no connection, no answer, a status other than 2xx, or too many redirects
        TimedOut,  // silent too long, or the whole exchange took too long
        TooLarge,  // the body passed maxBytes (or said it would)
        Garbled,   // an answer that is no HTTP (a head too large among them), an encoding we did not ask for (any compression), or part of a body
        Refused,   // not a web address, or a redirect to one (or to less safety than the request allows)
        Dropped,   // the connection ended before the body did
    };
    // The most a piece holds; a larger body comes in several.
    static constexpr int PieceBytes = 64 * 1024;
    // Redirects followed one after the other, as browsers allow.
    static constexpr int MaxRedirects = 20;
    // Every head of one answer together (interim 1xx heads and trailers
    // included): far more than any server of ours sends.
    static constexpr int MaxHeadBytes = 64 * 1024;

    explicit BoundedDownload(QObject *parent = nullptr);
    ~BoundedDownload() override;

    // Starts the GET. A download still running is abandoned first: nothing
    // more is heard of it. An address that is not the web's ends in a
    // Refused failure from the event loop, as a network failure would. Of
    // the request, its address, its own header fields and its redirect
    // attributes are heard (redirects are followed only when it asks).
    void start(const QNetworkRequest &request, const Budget &budget);
    // Abandons the running download without a finished() signal.
    void abort();
    bool isRunning() const { return m_running; }

    // Whether the pieces are kept for body() too (the default), or only
    // handed out by piece().
    void setKeepBody(bool keep) { m_keepBody = keep; }
    QByteArray body() const { return m_body; }
    QUrl url() const { return m_url; }
    Failure failure() const { return m_failure; }
    // The network's own words for a failure; else empty.
    QString networkError() const { return m_networkError; }
    // The status of the final answer (a redirect's is never one); 0 before.
    int httpStatus() const { return m_status; }

    // Whether url is one this download asks: http or https, with a host.
    static bool isWebAddress(const QUrl &url);
    // The certificates every download from now on trusts, in place of the
    // system's: a test's own signer. The programs never set it.
    static void setCaFile(const QString &path);

signals:
    // A piece of the body, in order.
    void piece(const QByteArray &bytes);
    // Body bytes so far, and the total when the server said it (else -1).
    void progress(qint64 received, qint64 total);
    // The end, once every piece has been handed out; ok means the whole body
    // arrived within the budget.
    void finished(bool ok);

private:
    struct Glue; // libcurl's callbacks
    friend struct Glue;
    enum class Stop { None, Failed, Redirect };

    void open(const QUrl &url);
    void release();
    void socketReady(int fd, int direction);
    void curlTimeout();
    void collect();
    void transferEnded(int code);
    // A line of a head (or of the trailers), as the server sent it.
    bool headLine(const QByteArray &line);
    bool headEnded();
    void redirect();
    void touched();
    void schedule();
    void pump();
    // A failure met inside libcurl's callbacks: the transfer stops, and
    // the download fails once libcurl has let go.
    void stopWith(Failure why, const QString &network = QString());
    void fail(Failure why, const QString &network = QString());
    void failLater(Failure why, const QString &network);
    void end(bool ok);

    void *m_multi = nullptr; // CURLM
    void *m_easy = nullptr;  // CURL
    void *m_headers = nullptr; // curl_slist of the request's own fields
    QByteArray m_errorWords; // libcurl's words for its failure
    QHash<int, QSocketNotifier *> m_notifiers; // by socket and direction
    QTimer *m_curlTimer;
    QTimer *m_total;
    QTimer *m_idle;
    QTimer *m_pump;
    Budget m_budget;
    QUrl m_url;
    QUrl m_at; // where the running request is, after the redirects so far
    QList<QByteArray> m_fields; // the request's own header fields, "Name: value"
    int m_redirectPolicy = 0; // the request's own (QNetworkRequest::RedirectPolicy)
    int m_redirects = 0;

    // The answer of the running request, as its head says.
    int m_headBytes = 0;
    int m_headStatus = 0;
    bool m_inHead = false;
    bool m_headDone = false;
    QByteArray m_location;
    QByteArray m_encoding;
    qint64 m_length = -1;

    Stop m_stop = Stop::None;
    bool m_bodyOpen = false; // the final head said a body of ours follows
    QByteArray m_waiting;    // what libcurl gave last, not yet all handed out
    int m_taken = 0;         // of m_waiting, handed out
    bool m_paused = false;
    bool m_transferDone = false;
    QByteArray m_body;
    qint64 m_delivered = 0;
    qint64 m_expected = -1;
    bool m_keepBody = true;
    bool m_running = false;
    quint64 m_run = 0; // counts the downloads started and ended
    // A failure found where libcurl may not be let go of (in one of its
    // callbacks, or before there is a transfer): raised at the next pass.
    Failure m_pending = Failure::None;
    QString m_pendingWhy;
    Failure m_failure = Failure::None;
    QString m_networkError;
    int m_status = 0;
};
