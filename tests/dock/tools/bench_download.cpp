// On-demand benchmark of the updater's download (not a test):
//   build/tests/bench_download [--mb 100,1024] [--folder DIR]
//   build/tests/bench_download --serve     (only the server, for curl)
// A server in a child process on 127.0.0.1 offers installers of the sizes
// asked for (made as they are sent, so the server holds none of them); the
// updater downloads each into a temporary folder. For each size it prints
// the time from the press of "开始更新" to the opener's call and the peak of
// the process's resident memory above what it held before (VmHWM, reset
// before each download).
#include "dock/tools/formupload.h"
#include "fakedockservices.h"
#include "testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Loops because send may write fewer bytes than asked. MSG_NOSIGNAL makes a peer that has hung up
// return an error instead of raising SIGPIPE in the server. Returns false on an error or a
// zero-byte send.
bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Serves one request on fd. /update-<kind>-<mb>.html returns an update answer whose DURL points at
// /<kind>-<mb>/setup.exe on the same port. That path returns mb MiB of body. Any other path gets a
// 404.
void answer(int fd, int port)
{
    std::string request;
    char buf[4096];
    // Reads until the blank line that ends the headers. A client that closes before sending it
    // gets no reply.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, size_t(n));
    }
    // The path lies between the request line's first two spaces. For example, "GET
    // /plain-100/setup.exe HTTP/1.1" gives "/plain-100/setup.exe".
    const size_t from = request.find(' ') + 1;
    const std::string path = request.substr(from, request.find(' ', from) - from);
    int mb = 0;
    char kind[16] = {};
    // %15[a-z] stops after 15 letters, which leaves room for the terminator in kind's 16 bytes.
    if (std::sscanf(path.c_str(), "/update-%15[a-z]-%d.html", kind, &mb) == 2) {
        const std::string body = "<Contents><item><VERSION>1810</VERSION><NUMBER>1.9</NUMBER><DURL>http://127.0.0.1:"
            + std::to_string(port) + "/" + kind + "-" + std::to_string(mb)
            + "/setup.exe</DURL><content>bench</content></item></Contents>";
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        // The && sends the body only if the whole header went out.
        sendAll(fd, head.data(), head.size()) && sendAll(fd, body.data(), body.size());
        return;
    }
    if (std::sscanf(path.c_str(), "/%15[a-z]-%d/setup.exe", kind, &mb) != 2) {
        const char notFound[] = "HTTP/1.1 404 X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        sendAll(fd, notFound, sizeof notFound - 1);
        return;
    }
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + std::to_string(qint64(mb) << 20) + "\r\nConnection: close\r\n\r\n";
    if (!sendAll(fd, head.data(), head.size()))
        return;
    // One 1 MiB chunk of repeating letters is built on the first download and kept. Each body is
    // sent as mb copies of it, so the server never holds more than that one chunk.
    static std::string chunk;
    if (chunk.empty())
        for (int i = 0; i < (1 << 20); ++i)
            chunk += char('a' + i % 26);
    for (int i = 0; i < mb; ++i)
        if (!sendAll(fd, chunk.data(), chunk.size()))
            return;
}

// The server, in a child that ends with its parent. Returns its port.
int startServer(pid_t *child)
{
    // The zeroed sin_port (port 0) lets the kernel pick a free port, which getsockname then reads
    // back.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 8) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        std::perror("server");
        std::exit(1);
    }
    const int port = ntohs(a.sin_port);
    // The pid is taken before fork so the child can tell whether its parent died before prctl took
    // effect. If it did, the death signal would never come, and the child exits on its own.
    const pid_t parent = ::getpid();
    *child = ::fork();
    if (*child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(0);
        // Connections are served one at a time, and a failed accept is simply retried.
        for (;;) {
            const int c = ::accept(s, nullptr, nullptr);
            if (c < 0)
                continue;
            answer(c, port);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }
    ::close(s);
    return port;
}

// Returns the first number after field in /proc/self/status, in kB, or -1 if no line starts with
// field. For example, "VmHWM:\t  20480 kB" is trimmed to "20480 kB", which gives 20480.
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// On Linux, writing 5 to clear_refs resets the process's VmHWM to its current resident size. This
// is why each peak belongs to one download only.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Checks done every millisecond inside a nested event loop, so network and timer events keep
// running. There is no timeout, so it waits forever if done never becomes true.
void waitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList sizes { QStringLiteral("100"), QStringLiteral("1024") };
    bool serveOnly = false;
    QString folderArg;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // Each entry of --mb goes through toInt, so an entry that is not a number runs as 0.
        if (a == "--mb" && i + 1 < argc)
            sizes = QString::fromLatin1(argv[++i]).split(QLatin1Char(','));
        else if (a == "--serve")
            serveOnly = true;
        else if (a == "--folder" && i + 1 < argc)
            folderArg = QString::fromLocal8Bit(argv[++i]);
    }
    pid_t child = 0;
    const int port = startServer(&child);
    // The child loops forever, so this waitpid returns only when the server is killed.
    if (serveOnly) {
        std::printf("serving on http://127.0.0.1:%d/plain-<MB>/setup.exe\n", port);
        std::fflush(stdout);
        ::waitpid(child, nullptr, 0);
        return 0;
    }
    static TestEnv env;
    // Defaults to the offscreen platform unless one is already set, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    FakeOpener opener;
    // The XXXXXX becomes a unique suffix. The folder and everything in it are removed when tmp
    // goes out of scope.
    QTemporaryDir tmp(folderArg.isEmpty() ? QDir::tempPath() + "/bench_download-XXXXXX"
                                          : folderArg + "/bench_download-XXXXXX");

    std::printf("%-6s %-5s %9s %9s %12s %12s\n", "MB", "body", "seconds", "MB/s", "peak+ (MB)", "file (MB)");
    for (const QString &size : sizes) {
        const int mb = size.toInt();
        FormUpload w;
        w.setDownloadFolder(tmp.path());
        w.setUpdatePage(QUrl(QStringLiteral("http://127.0.0.1:%1/update-%2-%3.html")
                                 .arg(port)
                                 .arg("plain")
                                 .arg(mb)));
        // The check must finish first so the window offers a version before the button is pressed.
        // urls is then cleared so only this download's call to the opener is counted.
        w.checkUpdate();
        waitFor([&] { return !w.isChecking(); });
        opener.urls.clear();

        resetPeak();
        // The peak is reset just before the baseline is read, so peak minus before is this
        // download's growth.
        const long before = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        w.findChild<QPushButton *>(QStringLiteral("pushButtonStar"))->click();
        waitFor([&] { return !w.isDownloading(); });
        const double seconds = t.elapsed() / 1000.0;
        const long peak = statusKb("VmHWM:");
        const qint64 written = QFileInfo(w.downloadTarget()).size();
        // MB/s is mb / seconds, and qMax keeps a very fast run from dividing by zero. For example,
        // 1024 MB in 4.0 s shows 256.
        std::printf("%-6d %-5s %9.2f %9.0f %12.1f %12.1f%s\n", mb, "plain", seconds,
                    mb / qMax(seconds, 0.001), (peak - before) / 1024.0, written / 1048576.0,
                    opener.urls.size() == 1 ? "" : "  (not handed to the opener)");
        std::fflush(stdout);
        // Removes the installer so the next size starts without it on disk.
        QFile::remove(w.downloadTarget());
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return 0;
}
