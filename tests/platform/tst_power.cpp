#include "platform/power.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using platform::Power;

// The part of systemd-logind the power requests use, on a private bus.
class FakeLogind : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Both Can* methods return this string; the rows use "yes", "challenge", "no" and "na".
    QString can = "yes";
    bool refuse = false;
    QStringList calls; // method and interactive flag, "PowerOff true"
    // Set on each PowerOff or Reboot call, so it reflects only the latest action call.
    bool authorizationAllowed = false;

public slots:
    QString CanPowerOff() { return ask("CanPowerOff"); }
    QString CanReboot() { return ask("CanReboot"); }
    void PowerOff(bool interactive) { act("PowerOff", interactive); }
    void Reboot(bool interactive) { act("Reboot", interactive); }

private:
    QString ask(const char *what)
    {
        calls << what;
        return can;
    }
    void act(const char *what, bool interactive)
    {
        calls << QString("%1 %2").arg(what, interactive ? "true" : "false");
        // QDBusContext::message() is only meaningful inside a slot invoked over D-Bus, so the flag
        // is captured here.
        authorizationAllowed = message().isInteractiveAuthorizationAllowed();
        // The error text becomes the Answer's detail, which the "refused" row compares word for
        // word.
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, "Interactive authentication required.");
    }
};

class TestPower : public QObject
{
    Q_OBJECT
    QProcess daemon;
    QString address;
    // The bus's socket lives and goes with this folder: the session bus's own
    // place is the shared /tmp, where a killed daemon leaves it behind.
    QTemporaryDir busFolder;

    struct Answer
    {
        bool came = false;
        Power::Outcome outcome = Power::Accepted;
        QString detail;
    };
    // If no answer comes within 5 s, came stays false and outcome keeps its Accepted default, so
    // callers must check came before trusting outcome.
    Answer ask(Power &power, Power::Action action)
    {
        Answer a;
        QObject context;
        power.request(action, &context, [&a](Power::Outcome o, const QString &d) {
            a = { true, o, d };
        });
        // The callback must arrive later from the event loop; an answer given during request()
        // ends the run at once.
        if (a.came)
            qFatal("answered before the request returned");
        (void)QTest::qWaitFor([&a] { return a.came; }, 5000);
        return a;
    }

private slots:
    void initTestCase()
    {
        const QString exe = QStandardPaths::findExecutable("dbus-daemon");
        if (exe.isEmpty())
            QSKIP("no dbus-daemon to run a private bus");
        QVERIFY(busFolder.isValid());
        // --print-address writes the bus address as the first line of output, which
        // waitForReadyRead and readLine then pick up.
        daemon.start(exe, { "--session", "--nofork", "--print-address",
                            "--address=unix:path=" + busFolder.filePath("bus") });
        QVERIFY(daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
    }
    void cleanupTestCase()
    {
        daemon.terminate();
        // Only a daemon that ignores terminate for 5 s is killed.
        if (!daemon.waitForFinished(5000)) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }

    void requests_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("can");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("outcome");
        QTest::newRow("power off") << int(Power::PowerOff) << "yes" << false
                                   << QStringList{ "CanPowerOff", "PowerOff true" } << int(Power::Accepted);
        // "challenge" still goes on to the action and counts as Accepted, while "no" and "na" stop
        // after the Can* query, so the row's calls list holds that single query.
        QTest::newRow("after a password") << int(Power::Reboot) << "challenge" << false
                                          << QStringList{ "CanReboot", "Reboot true" } << int(Power::Accepted);
        QTest::newRow("not allowed") << int(Power::PowerOff) << "no" << false << QStringList{ "CanPowerOff" }
                                     << int(Power::NotAllowed);
        QTest::newRow("not available") << int(Power::Reboot) << "na" << false << QStringList{ "CanReboot" }
                                       << int(Power::NotAllowed);
        QTest::newRow("refused") << int(Power::PowerOff) << "yes" << true
                                 << QStringList{ "CanPowerOff", "PowerOff true" } << int(Power::Failed);
    }
    void requests()
    {
        QFETCH(int, action);
        QFETCH(QString, can);
        QFETCH(bool, refuse);
        QFETCH(QStringList, calls);
        QFETCH(int, outcome);

        // The connections are named and disconnected at the end, so the next row, and nobodyToAsk,
        // can reuse the names "server" and "client".
        QDBusConnection server = QDBusConnection::connectToBus(address, "server");
        FakeLogind logind;
        logind.can = can;
        logind.refuse = refuse;
        QVERIFY(server.registerObject("/org/freedesktop/login1", &logind, QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService("org.freedesktop.login1"));

        platform::LogindPower power(QDBusConnection::connectToBus(address, "client"));
        const Answer a = ask(power, Power::Action(action));
        QVERIFY(a.came);
        QCOMPARE(int(a.outcome), outcome);
        QCOMPARE(logind.calls, calls);
        // Only rows where the action itself was called have a flag to check.
        if (calls.size() > 1)
            QVERIFY(logind.authorizationAllowed);
        if (refuse)
            QCOMPARE(a.detail, QString("Interactive authentication required."));

        server.unregisterService("org.freedesktop.login1");
        server.unregisterObject("/org/freedesktop/login1");
        QDBusConnection::disconnectFromBus("server");
        QDBusConnection::disconnectFromBus("client");
    }

    void nobodyToAsk()
    {
        platform::LogindPower noLogind(QDBusConnection::connectToBus(address, "client"));
        // The bus runs, but nothing has registered org.freedesktop.login1 on it. The second case
        // has no bus at all, and both must report Unavailable.
        QCOMPARE(ask(noLogind, Power::PowerOff).outcome, Power::Unavailable);
        QDBusConnection::disconnectFromBus("client");

        platform::LogindPower noBus(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
        QCOMPARE(ask(noBus, Power::Reboot).outcome, Power::Unavailable);
    }

};

ZV_TEST_MAIN(TestPower)
#include "tst_power.moc"
