#include "boundeddownload.h"

#include "common/logging.h"

#include <QNetworkRequest>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

namespace {

// Fields the exchange itself sets: the request's own are not sent for them.
bool ownField(const QByteArray &name)
{
    static const QList<QByteArray> own = { "host", "accept-encoding", "connection", "content-length",
                                           "transfer-encoding", "te", "upgrade" };
    return own.contains(name.toLower());
}

QString &caFile()
{
    static QString path;
    return path;
}

// One socket's notifier for reading (0) or writing (1).
int notifierKey(int fd, int direction)
{
    return fd * 2 + direction;
}

} // namespace

// libcurl calls these from inside its own calls: they only note what they
// see, and a failure stops the transfer by the return value. Letting go of
// the transfer waits until libcurl has returned.
struct BoundedDownload::Glue
{
    static int socket(CURL *, curl_socket_t fd, int what, void *self, void *)
    {
        auto *d = static_cast<BoundedDownload *>(self);
        for (int direction : { 0, 1 }) {
            const int mask = direction == 0 ? CURL_POLL_IN : CURL_POLL_OUT;
            const bool wanted = what != CURL_POLL_REMOVE && (what & mask);
            const int key = notifierKey(int(fd), direction);
            QSocketNotifier *n = d->m_notifiers.value(key);
            if (wanted && !n) {
                n = new QSocketNotifier(qintptr(fd), direction == 0 ? QSocketNotifier::Read : QSocketNotifier::Write, d);
                QObject::connect(n, &QSocketNotifier::activated, d,
                                 [d, fd, direction] { d->socketReady(int(fd), direction); });
                d->m_notifiers.insert(key, n);
            } else if (!wanted && n) {
                d->m_notifiers.remove(key);
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        return 0;
    }

    static int timer(CURLM *, long ms, void *self)
    {
        auto *d = static_cast<BoundedDownload *>(self);
        if (ms < 0)
            d->m_curlTimer->stop();
        else
            d->m_curlTimer->start(int(qMin<long>(ms, 24 * 3600 * 1000)));
        return 0;
    }

    static size_t head(char *data, size_t size, size_t count, void *self)
    {
        const size_t bytes = size * count;
        auto *d = static_cast<BoundedDownload *>(self);
        return d->headLine(QByteArray(data, int(bytes))) ? bytes : 0;
    }

    static size_t body(char *data, size_t size, size_t count, void *self)
    {
        const size_t bytes = size * count;
        auto *d = static_cast<BoundedDownload *>(self);
        if (d->m_pending != Failure::None || d->m_stop != Stop::None || !d->m_bodyOpen)
            return 0;
        // What came last waits for its reader: the rest stays with libcurl,
        // which reads no more from the network until it is asked to go on.
        if (!d->m_waiting.isEmpty()) {
            d->m_paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        d->m_waiting = QByteArray(data, int(bytes));
        d->m_taken = 0;
        d->touched();
        d->schedule();
        return bytes;
    }

    static int transferred(void *self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
    {
        auto *d = static_cast<BoundedDownload *>(self);
        if (received > d->m_budget.maxBytes) {
            d->stopWith(Failure::TooLarge);
            return 1;
        }
        return 0;
    }
};

bool BoundedDownload::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void BoundedDownload::setCaFile(const QString &path)
{
    caFile() = path;
}

BoundedDownload::BoundedDownload(QObject *parent)
    : QObject(parent), m_curlTimer(new QTimer(this)), m_total(new QTimer(this)), m_idle(new QTimer(this)),
      m_pump(new QTimer(this))
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready)
    m_curlTimer->setSingleShot(true);
    connect(m_curlTimer, &QTimer::timeout, this, &BoundedDownload::curlTimeout);
    m_total->setSingleShot(true);
    connect(m_total, &QTimer::timeout, this, [this] { fail(Failure::TimedOut, QStringLiteral("the time was up")); });
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, [this] { fail(Failure::TimedOut, QStringLiteral("silent too long")); });
    // One piece per pass of the event loop.
    m_pump->setSingleShot(true);
    m_pump->setInterval(0);
    connect(m_pump, &QTimer::timeout, this, &BoundedDownload::pump);
}

BoundedDownload::~BoundedDownload()
{
    release();
}

void BoundedDownload::start(const QNetworkRequest &request, const Budget &budget)
{
    abort();
    m_budget = budget;
    m_url = m_at = request.url();
    m_body.clear();
    m_delivered = 0;
    m_expected = -1;
    m_redirects = 0;
    m_failure = Failure::None;
    m_networkError.clear();
    m_status = 0;
    m_running = true;

    // Nothing but the web is opened: a file, a pipe or a resource is
    // refused before it is touched.
    if (!isWebAddress(m_url)) {
        failLater(Failure::Refused, QStringLiteral("not a web address"));
        return;
    }

    // Redirects are followed only when the request asks, and looked at
    // before they are: only to the web, and no less safe than it allows.
    const QVariant policy = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    m_redirectPolicy = policy.isValid() ? policy.toInt() : int(QNetworkRequest::ManualRedirectPolicy);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (!policy.isValid() && request.attribute(QNetworkRequest::FollowRedirectsAttribute).toBool())
        m_redirectPolicy = QNetworkRequest::NoLessSafeRedirectPolicy;
    QT_WARNING_POP

    m_fields.clear();
    for (const QByteArray &name : request.rawHeaderList()) {
        const QByteArray value = request.rawHeader(name);
        // A line break would end the field, or the head, where the server reads it.
        if (ownField(name) || name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n')
            || name.contains(':') || name.trimmed().isEmpty())
            continue;
        m_fields.append(name + ": " + value);
    }
    m_total->start(budget.totalMs);
    open(m_url);
}

void BoundedDownload::open(const QUrl &url)
{
    m_headBytes = 0;
    m_headStatus = 0;
    m_inHead = m_headDone = false;
    m_location.clear();
    m_encoding.clear();
    m_length = -1;
    m_stop = Stop::None;
    m_bodyOpen = false;
    m_waiting.clear();
    m_taken = 0;
    m_paused = m_transferDone = false;
    m_errorWords.fill('\0', CURL_ERROR_SIZE + 1);

    CURLM *multi = curl_multi_init();
    CURL *easy = curl_easy_init();
    if (!multi || !easy) {
        curl_multi_cleanup(multi);
        curl_easy_cleanup(easy);
        failLater(Failure::Network, QStringLiteral("no transfer could be made"));
        return;
    }
    m_multi = multi;
    m_easy = easy;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Glue::socket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Glue::timer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);

    // The body as it is, never compressed: a compressed body cut short where
    // the connection closes would read as whole, and a small one can stand
    // for one too large to inflate.
    curl_slist *fields = curl_slist_append(nullptr, "Accept-Encoding: identity");
    bool agent = false;
    for (const QByteArray &field : qAsConst(m_fields)) {
        fields = curl_slist_append(fields, field.constData());
        agent = agent || field.toLower().startsWith("user-agent:");
    }
    m_headers = fields;

    curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded(QUrl::RemoveFragment).constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorWords.data());
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, long(PieceBytes));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, fields);
    if (!agent)
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    // A proxy's answer to CONNECT is no head of the server's.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Glue::head);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Glue::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Glue::transferred);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (!caFile().isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile().toLocal8Bit().constData());
    touched();
    curl_multi_add_handle(multi, easy);
}

// The connection goes at once: nothing more is read, and the server sees it
// closed.
void BoundedDownload::release()
{
    CURLM *multi = m_multi;
    CURL *easy = m_easy;
    if (multi && easy)
        curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    m_easy = m_multi = nullptr;
    curl_slist_free_all(static_cast<curl_slist *>(m_headers));
    m_headers = nullptr;
    m_curlTimer->stop();
    for (QSocketNotifier *n : qAsConst(m_notifiers)) {
        n->setEnabled(false);
        n->deleteLater();
    }
    m_notifiers.clear();
    m_paused = m_transferDone = false;
}

void BoundedDownload::abort()
{
    ++m_run;
    m_running = false;
    m_pending = Failure::None;
    m_total->stop();
    m_idle->stop();
    m_pump->stop();
    release();
    m_bodyOpen = false;
    m_waiting.clear();
    m_taken = 0;
}

void BoundedDownload::socketReady(int fd, int direction)
{
    if (!m_multi)
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, curl_socket_t(fd), direction == 0 ? CURL_CSELECT_IN : CURL_CSELECT_OUT,
                             &running);
    collect();
}

void BoundedDownload::curlTimeout()
{
    if (!m_multi)
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
    collect();
}

void BoundedDownload::collect()
{
    while (m_multi) {
        int left = 0;
        CURLMsg *message = curl_multi_info_read(m_multi, &left);
        if (!message)
            return;
        if (message->msg == CURLMSG_DONE) {
            transferEnded(message->data.result);
            return;
        }
    }
}

void BoundedDownload::transferEnded(int code)
{
    if (m_stop == Stop::Redirect) {
        redirect();
        return;
    }
    if (m_pending != Failure::None) {
        fail(m_pending, m_pendingWhy);
        return;
    }
    if (code == CURLE_OK && !m_bodyOpen) {
        fail(Failure::Garbled, QStringLiteral("no answer"));
        return;
    }
    if (code == CURLE_OK) {
        m_transferDone = true;
        schedule();
        return;
    }
    const QString words = QString::fromUtf8(m_errorWords.constData()).trimmed();
    const QString why = words.isEmpty() ? QString::fromUtf8(curl_easy_strerror(CURLcode(code))) : words;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        fail(Failure::TimedOut, why);
        return;
    case CURLE_FILESIZE_EXCEEDED:
        fail(Failure::TooLarge, why);
        return;
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // an answer without a status line
    case CURLE_OUT_OF_MEMORY:        // a header line past libcurl's own bound
        fail(Failure::Garbled, why);
        return;
    case CURLE_PARTIAL_FILE:
        fail(Failure::Dropped, why);
        return;
    case CURLE_RECV_ERROR:
        // Framing that is no HTTP's; the network's own failures say "Recv failure".
        if (!words.startsWith(QLatin1String("Recv failure")))
            fail(Failure::Garbled, why);
        else
            fail(m_headDone ? Failure::Dropped : Failure::Network, why);
        return;
    default:
        fail(Failure::Network, why);
    }
}

bool BoundedDownload::headLine(const QByteArray &line)
{
    m_headBytes += line.size();
    touched();
    if (m_headBytes > MaxHeadBytes) {
        stopWith(Failure::Garbled, QStringLiteral("a head without end"));
        return false;
    }
    if (line.contains('\0')) {
        stopWith(Failure::Garbled, QStringLiteral("a NUL in a head"));
        return false;
    }
    if (m_headDone)
        return true; // the trailers: only their size is heard
    if (!m_inHead) {
        if (!line.startsWith("HTTP/")) {
            stopWith(Failure::Garbled, QStringLiteral("no status line"));
            return false;
        }
        bool ok = false;
        m_headStatus = line.simplified().split(' ').value(1).toInt(&ok);
        if (!ok || m_headStatus < 100 || m_headStatus > 999) {
            stopWith(Failure::Garbled, QStringLiteral("no status"));
            return false;
        }
        m_inHead = true;
        m_location.clear();
        m_encoding.clear();
        m_length = -1;
        return true;
    }
    const QByteArray field = line.trimmed();
    if (field.isEmpty()) {
        m_inHead = false;
        return headEnded();
    }
    const int colon = field.indexOf(':');
    const QByteArray name = field.left(colon).trimmed().toLower();
    const QByteArray value = field.mid(colon + 1).trimmed();
    if (name == "location")
        m_location = value;
    else if (name == "content-encoding")
        m_encoding = value.toLower();
    else if (name == "content-length") {
        // Two lengths leave the body's end to whoever reads it: no answer.
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        if (!ok || length < 0 || (m_length >= 0 && length != m_length)) {
            stopWith(Failure::Garbled, QStringLiteral("a length that is none, or two"));
            return false;
        }
        m_length = length;
    } else if (name == "transfer-encoding" && value.toLower() != "chunked") {
        // libcurl would hand out a coding we never asked for as the body.
        stopWith(Failure::Garbled, QStringLiteral("a transfer coding not asked for"));
        return false;
    }
    return true;
}

bool BoundedDownload::headEnded()
{
    // An interim head is followed by another; their bytes still count.
    if (m_headStatus < 200)
        return true;
    if (m_headStatus >= 300 && m_headStatus < 400 && !m_location.isEmpty()
        && m_redirectPolicy != QNetworkRequest::ManualRedirectPolicy) {
        m_stop = Stop::Redirect;
        return false;
    }
    m_headDone = true;
    m_status = m_headStatus;
    // An error page is no body of ours: its reader never sees a byte of it.
    if (m_status < 200 || m_status > 299) {
        stopWith(Failure::Network, QStringLiteral("HTTP %1").arg(m_status));
        return false;
    }
    // We never ask for a part: one is no whole body.
    if (m_status == 206) {
        stopWith(Failure::Garbled, QStringLiteral("a part of a body"));
        return false;
    }
    if (m_length > m_budget.maxBytes) {
        stopWith(Failure::TooLarge);
        return false;
    }
    if (!m_encoding.isEmpty() && m_encoding != "identity") {
        stopWith(Failure::Garbled, QStringLiteral("an encoding not asked for"));
        return false;
    }
    m_bodyOpen = true;
    m_expected = m_length;
    return true;
}

void BoundedDownload::redirect()
{
    const QUrl next = m_at.resolved(QUrl(QString::fromUtf8(m_location)));
    bool allowed = isWebAddress(next);
    if (m_redirectPolicy == QNetworkRequest::NoLessSafeRedirectPolicy)
        allowed = allowed && !(m_at.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http"));
    else if (m_redirectPolicy == QNetworkRequest::SameOriginRedirectPolicy)
        allowed = allowed && next.scheme() == m_at.scheme() && next.host() == m_at.host()
            && next.port(next.scheme() == QLatin1String("https") ? 443 : 80)
                == m_at.port(m_at.scheme() == QLatin1String("https") ? 443 : 80);
    if (!allowed) {
        fail(Failure::Refused, QStringLiteral("redirect to %1").arg(next.toString()));
        return;
    }
    // A loop is no answer, and no status the server gave.
    if (++m_redirects > MaxRedirects) {
        fail(Failure::Network, QStringLiteral("Too many redirects"));
        return;
    }
    release();
    m_at = next;
    open(next);
}

void BoundedDownload::touched()
{
    m_idle->start(m_budget.idleMs);
}

void BoundedDownload::schedule()
{
    if (m_running && !m_pump->isActive())
        m_pump->start();
}

// One piece per pass: libcurl goes on reading only when what it gave last
// has been handed out, so what waits is one read's worth and the wire, never
// a growing buffer.
void BoundedDownload::pump()
{
    if (!m_running)
        return;
    if (m_pending != Failure::None) {
        fail(m_pending, m_pendingWhy);
        return;
    }
    if (!m_bodyOpen)
        return;
    // A reader may abandon this download, or start another, from any signal.
    const quint64 run = m_run;
    const QByteArray out = m_waiting.mid(m_taken, PieceBytes);
    m_taken += out.size();
    if (m_taken >= m_waiting.size()) {
        m_waiting.clear();
        m_taken = 0;
    }
    if (!out.isEmpty()) {
        m_delivered += out.size();
        if (m_delivered > m_budget.maxBytes) {
            fail(Failure::TooLarge);
            return;
        }
        touched();
        if (m_keepBody)
            m_body += out;
        emit progress(m_delivered, m_expected);
        if (run != m_run)
            return;
        emit piece(out);
        if (run != m_run)
            return;
    }
    if (m_waiting.isEmpty() && m_paused && m_easy) {
        m_paused = false;
        // What libcurl held comes through the body callback at once.
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
        collect();
        if (run != m_run)
            return;
    }
    if (!m_waiting.isEmpty() || m_pending != Failure::None) {
        schedule();
        return;
    }
    if (m_transferDone)
        end(true);
}

void BoundedDownload::stopWith(Failure why, const QString &network)
{
    if (m_pending != Failure::None)
        return;
    m_pending = why;
    m_pendingWhy = network;
    m_stop = Stop::Failed;
}

void BoundedDownload::failLater(Failure why, const QString &network)
{
    if (m_pending != Failure::None)
        return;
    m_pending = why;
    m_pendingWhy = network;
    schedule();
}

void BoundedDownload::fail(Failure why, const QString &network)
{
    if (!m_running)
        return;
    m_failure = why;
    m_networkError = network;
    if (why == Failure::Refused || why == Failure::TooLarge)
        qCWarning(lcNet) << "download failed:" << m_url.toString() << int(why) << network;
    else
        qCDebug(lcNet) << "download failed:" << m_url.toString() << int(why) << network;
    end(false);
}

void BoundedDownload::end(bool ok)
{
    abort();
    if (!ok)
        m_body.clear();
    emit finished(ok);
}
