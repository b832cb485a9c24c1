#include "singleinstance.h"
#include "paths.h"
#include "platform/logging.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The abstract address of a lock: per user, per runtime folder (a nested
// session or a test with a folder of its own has its own copies) and key.
struct AbstractAddress
{
    sockaddr_un address {};
    socklen_t length = 0;

    explicit AbstractAddress(const QString &lockPath)
    {
        const QByteArray name = "zorvane-lock/" + QByteArray::number(uint(::geteuid())) + '/'
            + QCryptographicHash::hash(QFile::encodeName(lockPath), QCryptographicHash::Sha256).toHex().left(40);
        address.sun_family = AF_UNIX;
        // A first byte of zero puts the name in the abstract namespace.
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&address); }
};

// Whether the process listening on the address runs as our user. Anyone on
// the machine may take a name there; only one of ours is a running copy.
bool heldByUs(const AbstractAddress &a)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return false;
    bool ours = false;
    if (::connect(s, a.get(), a.length) == 0) {
        ucred peer {};
        socklen_t size = sizeof peer;
        ours = ::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
    }
    ::close(s);
    return ours;
}

// Takes the abstract name: the socket, or -1 when it is not ours to take.
// `taken` says a copy of ours holds it.
int takeAbstractName(const AbstractAddress &a, bool *taken)
{
    *taken = false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    if (::bind(s, a.get(), a.length) == 0 && ::listen(s, SOMAXCONN) == 0)
        return s;
    const int err = errno;
    ::close(s);
    if (err == EADDRINUSE) {
        *taken = heldByUs(a);
        if (!*taken)
            qCWarning(lcDesktop) << "the single-instance name is held by another user: only the lock file counts";
    }
    return -1;
}

} // namespace

SingleInstance::SingleInstance(const QString &key) : m_key(key)
{
}

SingleInstance::~SingleInstance()
{
    release();
}

SingleInstance::Result SingleInstance::acquire()
{
    if (m_fd >= 0)
        return Result::Acquired;
    m_error.clear();
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        m_error = runtimeFolderProblem();
        return Result::Failed;
    }
    m_path = folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
    // The name first: a copy that holds it runs, whatever became of its file.
    bool taken = false;
    const int socket = takeAbstractName(AbstractAddress(m_path), &taken);
    if (taken)
        return Result::Taken;
    const auto giveUpName = [socket] {
        if (socket >= 0)
            ::close(socket);
    };
    const QByteArray path = QFile::encodeName(m_path);
    // No links followed and nothing but a regular file taken: the lock must
    // not become a way to open something else.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        giveUpName();
        m_error = QStringLiteral("cannot open the lock \"%1\": %2")
                      .arg(m_path, QString::fromLocal8Bit(std::strerror(err)));
        return Result::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        giveUpName();
        m_error = QStringLiteral("the lock \"%1\" is not a regular file").arg(m_path);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        giveUpName();
        if (err == EWOULDBLOCK)
            return Result::Taken;
        m_error = QStringLiteral("cannot lock \"%1\": %2").arg(m_path, QString::fromLocal8Bit(std::strerror(err)));
        return Result::Failed;
    }
    m_fd = fd;
    m_socket = socket;
    return Result::Acquired;
}

void SingleInstance::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

int startOrExitCode(SingleInstance &instance, const char *program, bool *goOn)
{
    *goOn = false;
    switch (instance.acquire()) {
    case SingleInstance::Result::Acquired:
        *goOn = true;
        return 0;
    case SingleInstance::Result::Taken:
        return 0;
    case SingleInstance::Result::Failed:
        break;
    }
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(instance.error()));
    return 1;
}

} // namespace platform
