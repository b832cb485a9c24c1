#include "localhttp.h"

#include "deflated.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <zlib.h>

namespace {

// folder holds key.pem and ca.pem; caFile() points into it.
struct Credentials
{
    QString folder;
    QSslCertificate certificate;
    QSslKey key;
};

const Credentials &credentials()
{
    // Built on the first call only; the static QTemporaryDir keeps the files until the program
    // exits, so caFile() stays valid.
    static const Credentials made = [] {
        static QTemporaryDir dir;
        Credentials c;
        c.folder = dir.path();
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("ca.pem"), "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost" });
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            qFatal("openssl could not make a certificate: %s", openssl.readAllStandardError().constData());
        QFile key(dir.filePath("key.pem"));
        if (!key.open(QIODevice::ReadOnly))
            qFatal("no key");
        c.key = QSslKey(&key, QSsl::Ec);
        // fromPath returns a list; value(0) gives a null certificate when it is empty, which the
        // check below turns into a fatal error.
        c.certificate = QSslCertificate::fromPath(dir.filePath("ca.pem")).value(0);
        if (c.key.isNull() || c.certificate.isNull())
            qFatal("openssl made a certificate Qt cannot read");
        return c;
    }();
    return made;
}

} // namespace

QString LocalHttp::caFile()
{
    return QDir(credentials().folder).filePath(QStringLiteral("ca.pem"));
}

void LocalHttp::incomingConnection(qintptr fd)
{
    if (m_scheme == Plain) {
        // The base class queues an ordinary QTcpSocket for this descriptor.
        QTcpServer::incomingConnection(fd);
        return;
    }
    auto *s = new QSslSocket(this);
    // A descriptor the socket cannot take is dropped, and nothing is queued.
    if (!s->setSocketDescriptor(fd)) {
        delete s;
        return;
    }
    s->setLocalCertificate(credentials().certificate);
    s->setPrivateKey(credentials().key);
    // A client that refuses the certificate goes without an answer.
    connect(s, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), s, [s] { s->abort(); });
    // Queued before the handshake starts, so the newConnection handler wires readyRead, which
    // fires only for decrypted data.
    addPendingConnection(s);
    s->startServerEncryption();
}

LocalHttp::LocalHttp(Scheme scheme) : m_scheme(scheme)
{
    // Runs openssl now rather than during a client's first handshake.
    if (scheme == Secure)
        credentials();
    // Port 0 lets the system pick a free port; base() reads it back through serverPort().
    if (!listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several queued sockets, so all of them are
        // drained.
        while (QTcpSocket *s = nextPendingConnection()) {
            accepted << s;
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

LocalHttp::~LocalHttp()
{
    // QPointer skips sockets already deleted on disconnect.
    for (const QPointer<QTcpSocket> &s : held)
        if (s)
            s->abort();
}

int LocalHttp::openConnections() const
{
    int n = 0;
    for (const QPointer<QTcpSocket> &s : accepted)
        n += s && s->state() == QAbstractSocket::ConnectedState;
    return n;
}

QString LocalHttp::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme == Secure ? "https" : "http").arg(serverPort());
}

QUrl LocalHttp::url(const QString &pathAndQuery) const
{
    return QUrl(base() + pathAndQuery);
}

void LocalHttp::answer(QTcpSocket *s)
{
    // A request may arrive over several reads, so it is kept on the socket; "answered" stops body
    // bytes that arrive later from getting a second reply.
    const QByteArray request = s->property("request").toByteArray() + s->readAll();
    s->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || s->property("answered").toBool())
        return;
    s->setProperty("answered", true);
    // "GET /path?query HTTP/1.1"
    const QByteArray line = request.left(request.indexOf("\r\n"));
    requestLines << line;
    // The + 2 keeps the last header line's CRLF: "GET / HTTP/1.1\r\nHost: a\r\n\r\n" keeps
    // "...Host: a\r\n".
    requestHeads << request.left(request.indexOf("\r\n\r\n") + 2);
    const QByteArray target = line.split(' ').value(1);
    const QString path = QUrl(QString::fromLatin1(target)).path();
    requested << path;
    // An unknown path gets a 404 route with body "not here".
    const Route r = routes.value(path, Route{ Full, 404, "not here" });
    if (silent || r.kind == Silent) {
        held << s;
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
    if (r.kind == Raw || r.kind == RawEndless) {
        head.clear();
    } else if (r.kind == EndlessHeader) {
        // The body goes on the line: the headers never end.
        head += "X-Endless: ";
    } else {
        head += "Content-Type: " + r.type + "\r\n";
        if (!r.encoding.isEmpty())
            head += "Content-Encoding: " + r.encoding + "\r\n";
        // An Endless body never ends, so it gets no length.
        if (r.sendLength && r.kind != Endless)
            head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        head += r.headers + "Connection: close\r\n\r\n";
    }
    s->write(head);
    // An endless kind with an empty body falls through to the single write and close below.
    if ((r.kind == Endless || r.kind == EndlessHeader || r.kind == RawEndless) && !r.body.isEmpty()) {
        held << s;
        // Topped up as the client reads, so that the server holds little.
        auto topUp = [s, body = r.body] {
            // Keeps at most about 1 MiB (1 << 20) waiting, refilled on each bytesWritten.
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < (1 << 20))
                s->write(body);
        };
        connect(s, &QTcpSocket::bytesWritten, s, topUp);
        topUp();
        return;
    }
    if (r.kind == Drip) {
        held << s;
        auto *t = new QTimer(s);
        // Shared because the lambda is copied; each tick sends one byte, and the tick after the
        // last byte closes the connection.
        auto sent = std::make_shared<int>(0);
        connect(t, &QTimer::timeout, s, [s, t, sent, body = r.body] {
            if (*sent >= body.size()) {
                t->stop();
                s->disconnectFromHost();
                return;
            }
            s->write(body.mid((*sent)++, 1));
        });
        t->start(r.dripMs);
        return;
    }
    // For CutOff with a 10-byte body, 5 bytes go out while Content-Length still says 10.
    s->write(r.kind == CutOff ? r.body.left(r.body.size() / 2) : r.body);
    s->disconnectFromHost();
}

LocalHttp::Route LocalHttp::redirect(const QByteArray &location, int status)
{
    Route r { Full, status, "moved" };
    r.headers = "Location: " + location + "\r\n";
    return r;
}

QByteArray LocalHttp::gzip(const QByteArray &data)
{
    // zlib reads windowBits 15 + 16 as deflate with a gzip wrapper.
    return deflated(data, 15 + 16, Z_FINISH);
}

QByteArray LocalHttp::gzipBomb(int megabytes)
{
    // After a full flush a block owes nothing to what came before it, so
    // the block that holds one megabyte of zeros stands for the next too.
    const QByteArray mb(1 << 20, '\0');
    // -15 gives raw deflate with no header, so the block can be repeated.
    const QByteArray block = deflated(mb, -15, Z_FULL_FLUSH);

    QByteArray out("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10); // gzip, no name, no time
    for (int i = 0; i < megabytes; ++i)
        out += block;
    out += QByteArray("\x03\0", 2); // the last, empty block
    // The trailer's CRC covers the uncompressed zeros, one megabyte per block.
    uLong crc = crc32(0, nullptr, 0);
    for (int i = 0; i < megabytes; ++i)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(mb.constData()), uInt(mb.size()));
    // gzip stores the size modulo 2^32: 4096 MB wraps to 0.
    const quint32 size = quint32(quint64(megabytes) << 20);
    // Trailer fields are little-endian, CRC first.
    for (quint32 v : { quint32(crc), size })
        for (int b = 0; b < 4; ++b)
            out += char((v >> (8 * b)) & 0xff);
    return out;
}
