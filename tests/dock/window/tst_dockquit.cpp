// Every road out of the dock, after every window has been opened once (the
// web view of the add-web-site dialog among them): the tray's menu, the
// bar's menu, an icon's menu, the session manager's quit event and the quit
// signals. Each ends the event loop as the program's entry runs it, from
// inside the click that asked for it, and the dock window then goes whole. Under the sanitizer build the test
// runs with UBSAN_OPTIONS=halt_on_error=1: a report ends it.
#include "dock/editing/catalogueview.h"
#include "dock/editing/formaddurl.h"
#include "dock/editing/formiconlists.h"
#include "dock/editing/formiconsettings.h"
#include "dock/editing/formsidebarmenu.h"
#include "dock/icons/formselectdisk.h"
#include "dock/settings/formstartup.h"
#include "dock/tools/formabout.h"
#include "dock/tools/formshutdown.h"
#include "dock/tools/formupload.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/widgets/formweather.h"
#include "dock/icons/dockiconmenucode.h"
#include "dock/launchpad/formlaunchstarter.h"
#include "dock/launchpad/launchediting.h"
#include "dock/settings/formsettings.h"
#include "dock/tools/formprotection.h"
#include "dock/window/dockactions.h"
#include "dock/window/dockmessages.h"
#include "dock/window/dockwindows.h"
#include "platform/quitsignals.h"
#include "platform/webengine.h"
#include "localhttp.h"
#include "realpointer.h"
#include "testenv.h"
#include "widgetfixture.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

#include <csignal>

namespace {

constexpr int PageLoad = 120000;

// Picks the entry of the next pop-up menu whose text starts so, from inside
// that menu's own loop, once it shows.
void pickInNextMenu(const QString &text, int tries = 1000)
{
    QTimer::singleShot(0, [text, tries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && tries > 0)
            return pickInNextMenu(text, tries - 1);
        QVERIFY(menu);
        for (QAction *a : menu->actions()) {
            if (a->text().startsWith(text)) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        QFAIL(qPrintable("no entry " + text));
    });
}

} // namespace

class TestDockQuit : public QObject, public WidgetFixture
{
    Q_OBJECT

    LocalHttp server;
    std::unique_ptr<Widget> w;

    void openEveryWindow()
    {
        DockWindows *d = w->windows();
        const QList<QWidget *> windows { d->updater(), d->powerDialog(), d->weatherWindow(), d->aboutBox(),
                                         d->desktopWidgetPanel(), d->sidePanel(), d->iconSettingsDialog(),
                                         d->iconListsDialog(), d->driveChooser(), d->startUpPrompt() };
        for (QWidget *window : windows)
            window->show();
        w->showing()->openSettings();
        d->eyeProtection()->toggleDisplay();
        w->actions()->openSearch();
        w->toast()->ShowMessage(QStringLiteral("x"));
        w->toast()->show();
        // The add-web-site dialog with its page, from this machine. The web
        // engine's pages load in processes of their own, which a loaded
        // machine may start slowly: the bound only ends a page that never
        // loads.
        d->addUrlDialog()->setWebHost(server.base());
        w->actions()->runCommand(QString(), DockIconMenuCode::AddUrlIco);
        QVERIFY(d->addUrlDialog()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(d->addUrlDialog()->webView() && d->addUrlDialog()->webView()->isVisible(), PageLoad);
        // The two that take the bar's icons for themselves, opened and closed;
        // the launch pad's own add-web-site dialog stays.
        w->showing()->toggleLaunchPad();
        QVERIFY(w->launchPad()->isShown());
        FormAddUrl *padUrl = w->launchPad()->editing()->addUrlDialog();
        padUrl->setWebHost(server.base());
        w->launchPad()->findChild<QPushButton *>("addUrlButton")->click();
        QVERIFY(padUrl->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(padUrl->webView() && padUrl->webView()->isVisible(), PageLoad);
        w->showing()->toggleLaunchPad();
        QTRY_VERIFY(!w->launchPad()->isShown());
        w->showing()->toggleStartMenu();
        w->showing()->toggleStartMenu();
        QCOMPARE(d->madeCount(), 15);
    }

    // The program's entry: the loop runs until a quit ends it, then the
    // window goes, then what was handed over for deletion.
    void runUntilQuit(const std::function<void()> &road)
    {
        openEveryWindow();
        QPointer<QSystemTrayIcon> tray = w->actions()->trayIcon();
        QVERIFY(tray);
        QTimer::singleShot(0, road);
        // Only a road that does not end the loop meets this.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!w->messages()->isListening());
        QVERIFY(!w->actions()->trayIcon());
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tray);
    }

private slots:
    void initTestCase()
    {
        CatalogueViewModule::setFile(TestEnv::binDir() + "/zorvane-webview.so");
        server.serve("/addurl/index.html", "<html><body><a href='x'>site</a></body></html>",
                     "text/html; charset=utf-8");
    }
    void init()
    {
        setUpFakes();
        w.reset(new Widget);
        w->show();
        QTRY_VERIFY(w->autoHide()->isDockShown());
    }
    void cleanup()
    {
        w.reset();
        tearDownFakes();
    }

    // The entry is picked inside the tray icon's click: the icon stays
    // until that click has unwound.
    void theTrayMenu()
    {
        QPointer<QSystemTrayIcon> tray;
        bool alive = false;
        runUntilQuit([&] {
            tray = w->actions()->trayIcon();
            pickInNextMenu(QStringLiteral("退出Dock"));
            emit tray->activated(QSystemTrayIcon::Context);
            alive = tray;
        });
        QVERIFY(alive);
    }

    void theBarMenu()
    {
        runUntilQuit([&] {
            pickInNextMenu(QStringLiteral("退出Dock"));
            QTest::mouseRelease(w.get(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        });
    }

    // With the pointer on the bar, as the window system moves it: the bar
    // hears it leave as the window goes.
    void anIconMenu()
    {
        RealPointer::setStacking([this](QWindow *win) {
            return win->type() == Qt::Popup ? 0 : win == w->windowHandle() ? 1 : 2;
        });
        runUntilQuit([&] {
            const QPoint at = w->bar()->iconRectOnScreen(w->iconTable()->at(0).IconID).center();
            RealPointer::moveTo(at);
            RealPointer::press(at, Qt::RightButton);
            pickInNextMenu(QStringLiteral("退出Dock"));
            RealPointer::release(at, Qt::RightButton);
        });
        RealPointer::setStacking(nullptr);
    }

    // The session manager's end of the session: it ends the event loop the
    // way Qt does at its word, with a quit event.
    void theSessionManager()
    {
        runUntilQuit([] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
    }

    // A session's end, `kill`, Ctrl+C: as the program's entry handles them.
    void aQuitSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void aQuitSignal()
    {
        QFETCH(int, signal);
        platform::QuitSignals quitSignals;
        QVERIFY(quitSignals.isInstalled());
        connect(&quitSignals, &platform::QuitSignals::quitRequested, w.get(), [this] { w->systemClose(); });
        runUntilQuit([signal] { ::raise(signal); });
    }
};

int main(int argc, char *argv[])
{
    static TestEnv env;
    // As the program's entry prepares the web engine; under the offscreen
    // platform without GPU or sandbox.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::prepareWebEngine();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDockQuit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_dockquit.moc"
