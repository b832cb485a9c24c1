#include "platform/opener.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/singleinstance.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Our children that have ended and wait to be reaped, by command name.
QStringList zombieChildren()
{
    QStringList out;
    const QString me = QString::number(::getpid());
    for (const QString &e : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/" + e + "/stat");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        const int open = s.indexOf('('), close = s.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> rest = s.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(0) == "Z" && rest.at(1) == me.toLatin1())
            out << QString::fromLocal8Bit(s.mid(open + 1, close - open - 1));
    }
    return out;
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void pathsFollowXdgFolders()
    {
        QVERIFY(platform::appConfigFolder().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(platform::configPath("config.ini").endsWith("/config.ini"));
        QVERIFY(!platform::configPath("config.ini").contains('\\'));
        QCOMPARE(platform::runtimeFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }

    void secondHolderIsRefusedUntilRelease()
    {
        platform::SingleInstance a("tst-key"), b("tst-key");
        QVERIFY(a.tryAcquire());
        QVERIFY(a.tryAcquire()); // idempotent
        QVERIFY(!b.tryAcquire());
        a.release();
        QVERIFY(b.tryAcquire());
        platform::SingleInstance other("tst-other");
        QVERIFY(other.tryAcquire());
    }

    // Deleted, replaced by another file or by a folder: the holder keeps
    // the key, and gives it up at release as before.
    void theLockHoldsWhateverBecomesOfItsFile()
    {
        platform::SingleInstance a("tst-file"), b("tst-file");
        QVERIFY(a.tryAcquire());
        const QString lock = a.lockPath();
        QVERIFY(QFile::remove(lock));
        QCOMPARE(b.acquire(), platform::SingleInstance::Result::Taken);
        TestEnv::writeFile(lock, "");
        QCOMPARE(b.acquire(), platform::SingleInstance::Result::Taken);
        QVERIFY(QFile::remove(lock));
        QVERIFY(QDir().mkpath(lock));
        QCOMPARE(b.acquire(), platform::SingleInstance::Result::Taken);
        QVERIFY(QDir().rmdir(lock));
        a.release();
        QVERIFY(b.tryAcquire());
        // Another runtime folder is another session: its own key.
        QTemporaryDir other;
        QFile::setPermissions(other.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
        platform::SingleInstance elsewhere("tst-file");
        const bool acquired = elsewhere.tryAcquire();
        qputenv("XDG_RUNTIME_DIR", old);
        QVERIFY(acquired);
    }

    void killedHolderDoesNotBlock()
    {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            platform::SingleInstance held("tst-killed");
            const char ok = held.tryAcquire() ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        QCOMPARE(ok, char(1));
        platform::SingleInstance mine("tst-killed");
        QVERIFY(!mine.tryAcquire());
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QVERIFY(mine.tryAcquire());
        ::close(ready[0]);
        ::close(ready[1]);
    }

    void ownProgramsBesideUsOrOnPath()
    {
        QCOMPARE(platform::Processes::bareName("Ostiva.EXE"), QString("Ostiva"));
        QTemporaryDir path;
        ScopedEnv onPathFirst("PATH", QFile::encodeName(path.path()) + ":" + qgetenv("PATH"));
        const QString onPath = TestEnv::writeFile(path.path() + "/zvsibling", "#!/bin/sh\n", true);
        const QString beside = QCoreApplication::applicationDirPath() + "/zvsibling";
        QCOMPARE(platform::Processes::ownProgramFile("zvsibling.exe"), onPath);
        // A file beside us that cannot run is no program; one that can wins.
        TestEnv::writeFile(beside, "#!/bin/sh\n", false);
        QCOMPARE(platform::Processes::ownProgramFile("zvsibling"), onPath);
        QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(platform::Processes::ownProgramFile("zvsibling"), beside);
        QFile::remove(beside);
        QFile::remove(onPath);
        QCOMPARE(platform::Processes::ownProgramFile("zvsibling"), QString());
        QVERIFY(!platform::ProcessesService::get().startOwnProgram("zvsibling"));
    }

    // Programs we start end up reaped, even where orphans come to us (as to a
    // subreaper, or the first process of a namespace): none stays a zombie.
    void everyProgramWeStartIsReaped()
    {
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        // The rest of the run must not adopt orphans, also after a failed check.
        const auto noSubreaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
        QTemporaryDir path;
        ScopedEnv onPathFirst("PATH", QFile::encodeName(path.path()) + ":" + qgetenv("PATH"));
        TestEnv::writeFile(path.path() + "/zvquick", "#!/bin/sh\nexit 0\n", true);
        const QString beside = QCoreApplication::applicationDirPath() + "/zvquickout";
        TestEnv::writeFile(beside, "#!/bin/sh\nexit 3\n", true);

        // An application's desktop file and a program opened from an icon.
        const QString app = TestEnv::writeFile(path.path() + "/quick.desktop",
                                               "[Desktop Entry]\nType=Application\nName=Quick\nExec=zvquick %U\n");
        const QString program = TestEnv::writeFile(path.path() + "/zvquickprog", "#!/bin/sh\nexit 0\n", true);

        auto &p = platform::ProcessesService::get();
        QVERIFY(p.startOwnProgram("zvquick"));
        QVERIFY(p.startOutsideProgram("zvquickout.exe"));
        platform::SystemOpener opener;
        QVERIFY(opener.openPath(app));
        QVERIFY(opener.openPath(program));
        QVERIFY(platform::startReapedChild("zvquick", {}, QString()));
        QTest::qWait(300);
        QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), QStringList(), 3000);
        QTRY_COMPARE(platform::unreapedChildren(), 0);
        QFile::remove(beside);
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 0) == 0);
    }

    // A child of its own session, in its folder; what cannot be started says
    // so and leaves nothing behind.
    void reapedChildrenStartAsDetachedOnes()
    {
        QTemporaryDir dir;
        qint64 pid = 0;
        QVERIFY(platform::startReapedChild("/bin/sh", { "-c", "cut -d' ' -f6 /proc/$$/stat > sid; pwd > where" },
                                           dir.path(), &pid));
        QVERIFY(pid > 0);
        QTRY_VERIFY(QFile::exists(dir.path() + "/where") && QFile::exists(dir.path() + "/sid"));
        QTRY_COMPARE(TestEnv::readFile(dir.path() + "/where").trimmed(), QFile::encodeName(dir.path()));
        QTRY_COMPARE(TestEnv::readFile(dir.path() + "/sid").trimmed(), QByteArray::number(pid));
        QTRY_COMPARE(platform::unreapedChildren(), 0);

        const QString notRunnable = TestEnv::writeFile(dir.path() + "/data.bin", "x", false);
        QVERIFY(!platform::startReapedChild(notRunnable, {}, QString()));
        QVERIFY(!platform::startReapedChild("zvnosuchprogram", {}, QString()));
        QVERIFY(!platform::startReapedChild("/bin/true", {}, dir.path() + "/gone"));
        QCOMPARE(platform::unreapedChildren(), 0);
        QCOMPARE(zombieChildren(), QStringList());
    }

    // Nothing on the desktop opens web addresses, the trash or folders: the
    // desktop's opener says so only by its end, and the program hears of
    // each failure, once; the trash falls back to its files folder first.
    void whatTheDesktopCannotOpenIsReported()
    {
        QTemporaryDir bin, data;
        ScopedEnv onlyOurs("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        ScopedEnv noBrowser("BROWSER", QByteArray());
        ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString asked = bin.path() + "/asked";
        // Refuses what its file names; opens the rest.
        const QString refused = bin.path() + "/refused";
        TestEnv::writeFile(bin.path() + "/xdg-open",
                           "#!/bin/sh\necho \"$1\" >> '" + asked.toUtf8() + "'\n"
                           "grep -qxF -- \"$1\" '" + refused.toUtf8() + "' && exit 3\nexit 0\n", true);
        QList<platform::OpenFailure> failures;
        platform::setOpenFailureReporter([&](const platform::OpenFailure &f) { failures << f; });
        auto cleanup = qScopeGuard([] { platform::setOpenFailureReporter(nullptr); });
        platform::SystemOpener opener;
        const QString trashFiles = data.path() + "/Trash/files";
        const QString trash = "::{645FF040-5081-101B-9F08-00AA002F954E}";

        // Everything refused.
        TestEnv::writeFile(refused, "https://example.org/?q=1\ntrash:///\n" + trashFiles.toUtf8() + "\n"
                                        + QFile::encodeName(QDir::homePath()) + "\n");
        QVERIFY(opener.openUrl(QUrl("https://example.org/?q=1")));
        QTRY_COMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).kind, platform::OpenFailure::WebAddress);
        QVERIFY(opener.openPath(trash));
        QTRY_COMPARE(failures.size(), 2);
        QCOMPARE(failures.at(1).kind, platform::OpenFailure::Trash);
        QVERIFY(opener.openPath("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")); // the computer: the home folder
        QTRY_COMPARE(failures.size(), 3);
        QCOMPARE(failures.at(2).kind, platform::OpenFailure::Folder);
        QTRY_COMPARE(platform::unreapedChildren(), 0);
        QCOMPARE(TestEnv::readFile(asked).split('\n').count("trash:///"), 1);
        QCOMPARE(TestEnv::readFile(asked).split('\n').count(QFile::encodeName(trashFiles)), 1);

        // A trash the desktop cannot show: its files folder, and no failure.
        TestEnv::writeFile(refused, "trash:///\n");
        QFile::remove(asked);
        QVERIFY(opener.openPath(trash));
        QTRY_VERIFY(TestEnv::readFile(asked).contains(QFile::encodeName(trashFiles)));
        QTRY_COMPARE(platform::unreapedChildren(), 0);
        QCOMPARE(failures.size(), 3);

        // A path that leads nowhere, and no opener at all: at once.
        QVERIFY(!opener.openPath(bin.path() + "/gone.txt"));
        QCOMPARE(failures.size(), 4);
        QCOMPARE(failures.at(3).kind, platform::OpenFailure::Missing);
        QFile::remove(bin.path() + "/xdg-open");
        ScopedEnv nothing("PATH", QFile::encodeName(bin.path()));
        QVERIFY(!opener.openUrl(QUrl("https://example.org/")));
        QCOMPARE(failures.size(), 5);
        QCOMPARE(failures.at(4).kind, platform::OpenFailure::WebAddress);
    }

    void outsideProgramIsNotStartedWhenAbsent()
    {
        QVERIFY(!platform::ProcessesService::get().startOutsideProgram("NoSuchToolZv.exe"));
    }

    // A copy of sleep under a name of our own, so nothing else is touched;
    // one of this session, one whose session has another runtime folder.
    void findsAndEndsOwnProcessesByName()
    {
        QTemporaryDir dir;
        auto sleeper = [&](QProcess &proc, const QString &name, const QString &runtime) {
            const QString prog = dir.path() + "/" + name;
            QVERIFY(QFile::copy("/bin/sleep", prog));
            QFile::setPermissions(prog, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_RUNTIME_DIR", runtime);
            proc.setProcessEnvironment(env);
            proc.start(prog, { "30" });
            QVERIFY(proc.waitForStarted());
        };
        QProcess mine, other;
        sleeper(mine, "zvsleeper", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        sleeper(other, "zvsleeper2", dir.path());
        auto &p = platform::ProcessesService::get();
        QTRY_VERIFY(p.isRunning("zvsleeper"));
        QVERIFY(p.isRunning("zvsleeper.exe"));
        QVERIFY(!p.isRunning("zvsleeper2"));
        QCOMPARE(p.killByName("zvsleeper2"), 0);
        QCOMPARE(p.killByName("zvsleeper"), 1);
        QVERIFY(mine.waitForFinished(3000));
        QVERIFY(!p.isRunning("zvsleeper"));
        QCOMPARE(p.killByName("zvsleeper"), 0);
        QCOMPARE(other.state(), QProcess::Running);
        other.kill();
        other.waitForFinished();
    }
};

ZV_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
