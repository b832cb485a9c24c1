#include "widget_p.h"

#include "activewindownotices.h"
#include "autohide.h"
#include "dock/icons/longpress.h"
#include "dock/icons/dockiconmenucode.h"
#include "dockactions.h"
#include "dockadding.h"
#include "dockconfig.h"
#include "dockdrag.h"
#include "dockhotkeys.h"
#include "dockmenus.h"
#include "dockmessages.h"
#include "dockshowing.h"
#include "docktoast.h"
#include "dockwindows.h"
#include "firstpaint.h"
#include "hovertips.h"
#include "removabledisks.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QPointer>
#include <QMouseEvent>

#include <algorithm>

const QString Widget::WindowTitle = QStringLiteral("Zorvane-Window");

namespace {
QString iconFile()
{
    return platform::configPath(QStringLiteral("Zorvane.xml"));
}
} // namespace

Widget::Widget(QWidget *parent) : QWidget(parent), ui(new Ui::Widget)
{
    ui->setupUi(this);
    ui->frameArea->lower();
    for (QWidget *w : { static_cast<QWidget *>(ui->frameWork), static_cast<QWidget *>(ui->Detection00),
                        static_cast<QWidget *>(ui->main), static_cast<QWidget *>(ui->Detection) })
        w->raise();
    IcoData = new DockIconList(this);
    IcoData->setRows(dockPresetRows());
    // The icons, painted in one widget over the background.
    m_bar = new DockBar(ui->frameMain);
    m_bar->setModel(IcoData);
    m_bar->raise();
    ui->frameBackground->hide(); // the bar paints it

    // The settings are read before the parts that use them are made: each
    // starts from what the file holds, and what the start writes into it (a
    // first start's defaults, the keys older files lack) is no change to
    // announce. The hot keys are made from the file meanwhile.
    m_file = DockSettings::instance();
    m_toast = new DockToast(m_file, this);
    m_hotkeys = new DockHotkeys(m_file, this);
    m_file->load();
    QString chords[DockHotkeyCount];
    DockConfig::start(*m_file, chords);
    m_hotkeys->create(chords);

    // The bar never takes the keyboard: what the user types goes on to the
    // window it was meant for, however the bar is shown or clicked.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    platform::WindowSystemService::get().setRole(this, platform::WindowSystem::Role::Dock);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // However the event loop ends, the run ends as the quit entry ends it:
    // a session manager ends the session with a quit event of its own.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Widget::finishRun);
    m_firstPaint = new FirstPaint(this);

    ui->main->hide();
    ui->Detection->hide();
    ui->frameWork->hide();

    ui->frameDragAdd->setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_MouseTracking);
    ui->frameDragAdd->hide();

    m_windows = new DockWindows(this);
    connect(m_windows, &DockWindows::made, this, &Widget::wireWindow);
    m_windows->makeStartWindows();
    m_windows->desktopClock()->setFirstScreen([this] { return screenRect(); });
    m_desktopWidget = m_windows->desktopWidgetPanel();
    wireActions();

    m_tips = new HoverTips(this, m_bar);
    m_tips->setFontSize(m_file->icoNameSize());

    // Every other file the dock writes is heard of from here on.
    m_toast->hearFiles();

    m_launchPad = new FormLaunchStarter;
    connect(m_messages, &DockMessages::minuteText, m_launchPad, &FormLaunchStarter::setTimeText);

    m_menus = new DockMenus(IcoData, this);

    m_autoHide = new AutoHide(this, ui->frameMain, this);
    m_detection = m_autoHide->strip();

    m_disks = new RemovableDisks(this);
    connect(m_disks, &RemovableDisks::toast, m_toast, &DockToast::say);
    connect(m_disks, &RemovableDisks::rescan, m_disks, &RemovableDisks::rescanIcons);
    connect(m_disks, &RemovableDisks::iconsCleared, this, [this] { m_layout->requestRelayout(); });
    m_disks->setIcons(IcoData, [this](const QString &ico, const QString &name, const QString &cl, const QString &path) {
        m_adding->add(ico, name, cl, path);
    });

    // The bar's sizes, geometry and look, and where the window stands.
    m_layout = new BarLayout(IcoData, m_bar, m_file,
                             { this, ui->main, ui->frameMain, ui->frameBackground, ui->frameArea, ui->frameWork,
                               ui->frameDragAdd, m_detection },
                             this);
    BarLayout::Others others;
    others.barOnScreen = [this] { return m_autoHide->isSlidIn() || m_autoHide->isSlidingOut(); };
    others.slidingOut = [this] { return m_autoHide->isSlidingOut(); };
    others.launchPadOpen = [this] { return m_launchPad->isShown(); };
    others.fullScreenBelow = [this] {
        return m_showing && m_showing->givingWay() == DockShowing::GiveWay::FullScreen;
    };
    others.menusShown = [this] { return m_menus->shownRegion(); };
    others.tipsShown = [this] { return m_tips->drawnRegion(); };
    m_layout->setOthers(others);
    connect(m_layout, &BarLayout::rebuildRequested, m_layout, &BarLayout::rebuild);
    connect(m_messages, &DockMessages::screenCheck, m_layout, &BarLayout::placeAgain);
    connect(m_messages, &DockMessages::screenCheck, m_notices, &ActiveWindowNotices::recheckScreen);
    connect(m_actions, &DockActions::rebuildRequested, m_layout, &BarLayout::rebuild);
    connect(m_layout, &BarLayout::menusWanted, m_menus, &DockMenus::createMissing);
    connect(m_layout, &BarLayout::weatherWanted, this, [this] {
        m_firstPaint->then([this] { m_windows->weatherWindow()->startWeather(); });
    });
    connect(m_layout, &BarLayout::relaidOut, this, [this] { m_drag->holdGap(); });
    connect(m_layout, &BarLayout::pictureDue, this, [this] {
        if (m_tips->isBubbleShown())
            followTips(m_bar->hoveredId());
    });
    // Placing the launch pad the first time reads and makes its icons: that
    // waits until the bar is on the screen.
    connect(m_layout, &BarLayout::screenChanged, m_launchPad, [this](const QRect &s) {
        m_firstPaint->then([this, s] { m_launchPad->placeOnScreen(s.x(), s.y(), s.width(), s.height()); });
    });
    connect(m_layout, &BarLayout::edgeChanged, m_menus, &DockMenus::setEdge);
    connect(m_layout, &BarLayout::iconSizeChanged, m_menus, &DockMenus::setIconSize);
    connect(m_layout, &BarLayout::doubleClickChanged, m_menus, &DockMenus::setDoubleClick);
    connect(m_layout, &BarLayout::doubleClickChanged, m_launchPad, &FormLaunchStarter::setIconDoubleClick);
    connect(m_layout, &BarLayout::nameSizeChanged, m_tips, &HoverTips::setFontSize);

    connect(m_bar, &DockBar::IconMouseIn, this, &Widget::IconMouseIn);
    connect(m_bar, &DockBar::IconMouseMove, this, &Widget::IconMouseMove);
    connect(m_bar, &DockBar::IconWidth, m_layout, &BarLayout::requestRelayout);
    connect(m_bar, &DockBar::MousePosition, this, &Widget::MousePosition);
    connect(m_bar, &DockBar::IconOpen, m_actions, &DockActions::openIcon);
    connect(m_bar, &DockBar::IconMenu, m_actions, &DockActions::runCommand);
    m_menus->setBar(m_bar, &m_layout->now(), [this] { return ui->main->pos() + ui->frameMain->pos(); });
    connect(m_bar, &DockBar::IconMove, m_menus, &DockMenus::IconMove);
    // The pop-ups inside the window: what the pointer may reach follows them.
    connect(m_menus, &DockMenus::shownChanged, m_layout, &BarLayout::updateInputShape);
    m_drag = makeDrag();
    connect(m_bar, &DockBar::IconPressMove, m_drag, &DockDrag::pressMove);
    connect(m_bar, &DockBar::IconPressRelease, m_drag, &DockDrag::pressRelease);
    connect(m_bar, &DockBar::IconPressCancel, m_drag, &DockDrag::cancel);
    m_adding = makeAdding();

    // When the bar is in sight, and the start-up work that waits for it.
    m_showing = new DockShowing({ this, ui->main, { ui->Detection, ui->Detection00 }, ui->frameDragAdd, m_autoHide,
                                  m_bar, m_tips, m_menus->startMenu(), m_launchPad, m_windows },
                                m_file, &m_layout->now(), this);
    m_showing->setMenus([this](const QString &id) { return m_menus->menu(id); },
                        [this](const QString &keep) { m_menus->hideAll(keep); });
    m_showing->setBarRegion([this] { return m_layout->barRegion(); });
    m_showing->setBarReach([this](const QPoint &at) { return m_layout->reach(at); });
    m_showing->setInputShape([this] { return m_layout->inputRegion(); });
    connect(m_showing, &DockShowing::relayoutRequested, m_layout, &BarLayout::requestRelayout);
    connect(m_showing, &DockShowing::inputShapeChanged, m_layout, &BarLayout::updateInputShape);
    connect(m_showing, &DockShowing::frameAreaRequested, m_layout, &BarLayout::showFrameArea);
    connect(m_showing, &DockShowing::availableAreaRequested, m_layout, &BarLayout::takeAvailable);
    connect(m_showing, &DockShowing::marginRequested, m_layout, &BarLayout::setMargin);
    connect(m_showing, &DockShowing::edgeRequested, m_layout, &BarLayout::setEdge);
    connect(m_showing, &DockShowing::placeAgainRequested, m_layout, &BarLayout::placeAgain);
    connect(m_actions, &DockActions::settingsRequested, m_showing, &DockShowing::openSettings);
    connect(m_actions, &DockActions::startMenuRequested, m_showing, &DockShowing::toggleStartMenu);
    connect(m_actions, &DockActions::popupChanged, m_showing, &DockShowing::setPopupOpen);
    connect(m_actions, &DockActions::menusAwayRequested, m_showing, &DockShowing::closeMenus);
    connect(m_drag, &DockDrag::menuShown, m_showing, &DockShowing::setMenuShown);
    connect(m_actions, &DockActions::showDockRequested, m_showing, &DockShowing::showDock);
    connect(m_actions, &DockActions::menuRequested, m_showing, &DockShowing::toggleIconMenu);
    connect(m_actions, &DockActions::launchPadRequested, m_showing, &DockShowing::openLaunchPad);
    connect(m_messages, &DockMessages::windowToolNotice, m_showing, &DockShowing::windowToolNotice);
    // The same notices from the desktop itself, while no window tool tells them.
    connect(m_notices, &ActiveWindowNotices::notice, m_showing, &DockShowing::windowToolNotice);
    connect(m_notices, &ActiveWindowNotices::otherWindowActivated, m_showing, &DockShowing::windowActivatedElsewhere);
    connect(m_notices, &ActiveWindowNotices::fullScreenWindowChanged, m_showing, &DockShowing::keepInFrontOfFullScreen);

    connect(m_hotkeys, &DockHotkeys::activated, m_actions, &DockActions::runHotkey);
    connect(m_actions, &DockActions::launchPadToggleRequested, m_showing, &DockShowing::toggleLaunchPad);
    connect(m_launchPad, &FormLaunchStarter::IconOpens, m_actions, &DockActions::openClass);
    connect(m_launchPad, &FormLaunchStarter::LaunchPadClose, m_showing, &DockShowing::launchPadClosed);
    connect(m_menus, &DockMenus::menuMade, this, &Widget::wireMenu);
    connect(m_menus->startMenu(), &FormStartMenu::IconOpens, m_showing, &DockShowing::hideStartMenu);

    initialize();
    m_messages->tick();
    // A window that is maximised or full screen when the dock starts.
    m_notices->check();

    // Other programs find the dock by its title, once it is ready for them.
    m_messages->listen(WindowTitle);
    m_messages->startTicking();
    m_startUpTimer = new QTimer(this);
    m_startUpTimer->setSingleShot(true);
    connect(m_startUpTimer, &QTimer::timeout, m_windows, &DockWindows::startUpOver);
    m_startUpTimer->start(20000);
}

Widget::~Widget()
{
    // A press or drag still on ends now, while everything it puts back is
    // there, not in the middle of the window's going.
    for (LongPress *press : findChildren<LongPress *>())
        press->end(LongPress::Exit::Hidden);
    m_toast->stopTelling();
    delete m_showing; // it filters the window's events, not those of its end

    // The parts go while the window they serve is whole, the newest first
    // (a part leans on those made before it). Left to ~QWidget they would
    // outlive this object: the window's children going would reach them,
    // and through their callbacks, members of ours that are gone. Nothing
    // that is ending calls us any more.
    QList<QObject *> heard = findChildren<QObject *>();
    for (QWidget *window : QApplication::topLevelWidgets())
        heard << window;
    heard << m_file;
    for (QObject *o : qAsConst(heard)) {
        disconnect(o, nullptr, this, nullptr);
        o->removeEventFilter(this);
    }
    removeEventFilter(this);
    QList<QPointer<QObject>> parts;
    for (QObject *child : children()) {
        if (!child->isWidgetType())
            parts.prepend(child);
    }
    for (const QPointer<QObject> &part : qAsConst(parts))
        delete part.data();
    // The top-level windows of our own making (the web views among them)
    // go before the application does (the toast with its part).
    delete m_launchPad;
    delete ui;
}

FormSystemHint *Widget::toast() const { return m_toast->window(); }

void Widget::initialize()
{
    const QString folder = platform::appConfigFolder();
    for (const char *sub : { "/icon", "/link" }) {
        if (!QDir(folder + QLatin1String(sub)).exists())
            QDir().mkpath(folder + QLatin1String(sub));
    }

    if (QFile::exists(iconFile()))
        IcoData->setRows(DockFile::readBar(iconFile()));
    else
        SaveFile();

    m_layout->applyBackground();
    m_layout->placeIcons();
    m_layout->setEdge(m_file->location());
    m_layout->setScreen(m_file->screen());
    // Once the bar is up and the launch pad has read its file (which waits
    // for the bar too), before the work that may wait on the network.
    m_firstPaint->then([this] { m_toast->barIsUp(); });
    m_layout->applyLevel(m_file->level());
    m_showing->slideOutEnded();
    m_layout->setClick(m_file->click());
    m_adding->removeUpdateNotice();
    m_disks->clearIcons();
    m_showing->slideIn();
    m_layout->createClassIco();
    DockConfig::saveAppPath(*m_file, QCoreApplication::applicationDirPath());
    m_desktopWidget->ReadSettings();
    m_launchPad->setIconDoubleClick(m_file->iconDoubleClick());
    m_actions->createTrayIcon();
}

// ---- start-up and quitting -------------------------------------------------

void Widget::systemClose()
{
    finishRun();
    QCoreApplication::exit(0);
}

void Widget::finishRun()
{
    if (m_finished)
        return;
    m_finished = true;
    // What was set in the settings panel, still open, is kept.
    if (m_file->isDirty())
        m_file->save();
    m_showing->showDesktopIcons();
    m_messages->stopTicking();
    platform::ProcessesService::get().killByName(QStringLiteral("Pravelt.exe"));
    DockMessages::send(QStringLiteral("Mirelka"), QStringLiteral("CloseMirelka"));
    m_actions->removeTrayIcon();
    // The message receiver and the single-instance lock go with the process.
    m_messages->close();
}

// ---- the icon file --------------------------------------------------------

bool Widget::SaveFile()
{
    // A row lifted by a drag is still the user's: it is stored in its place.
    // A disk that takes nothing leaves the change on the bar, for the next
    // save that reaches it.
    return DockFile::storeBar(iconFile(), m_drag ? m_drag->storedRows() : IcoData->rows())
        != SafeFile::Saved::OverLimit;
}

// ---- building the parts -----------------------------------------------------

DockDrag *Widget::makeDrag()
{
    auto *drag = new DockDrag(IcoData, m_bar, m_file, &m_layout->now(),
                              { ui->frameBackground, ui->frameDragAdd, ui->labelico }, this);
    drag->setMenuLookup([this](const QString &id) { return m_menus->menu(id); });
    drag->setLaunchPad(m_launchPad);
    connect(drag, &DockDrag::relayoutRequested, m_layout, &BarLayout::requestRelayout);
    connect(drag, &DockDrag::inputShapeChanged, m_layout, &BarLayout::updateInputShape);
    connect(drag, &DockDrag::saveRequested, this, &Widget::SaveFile);
    connect(drag, &DockDrag::rebuildRequested, m_layout, &BarLayout::rebuild);
    connect(drag, &DockDrag::toast, m_toast, &DockToast::say);
    connect(drag, &DockDrag::barLengthChanged, m_layout, &BarLayout::sizeBar);
    connect(drag, &DockDrag::iconsAtRest, m_tips, &HoverTips::hide);
    connect(drag, &DockDrag::programDropped, this, [this](const QString &file) { m_adding->addProgram(file, QStringLiteral("0")); });
    return drag;
}

// A menu's hand-over, as the menus send it to the drag.
void Widget::returnAddIcon(QString ID, QString ico, QString name, QString cl, QString path, QPoint)
{
    m_drag->returnAddIcon(ID, ico, name, cl, path);
}

void Widget::returnConfirm(bool b) { m_drag->menuReleased(b); }

DockAdding *Widget::makeAdding()
{
    auto *adding =
        new DockAdding({ IcoData, m_bar, m_drag, m_menus, m_windows, this, [this] { return SaveFile(); } }, this);
    connect(adding, &DockAdding::toast, m_toast, &DockToast::say);
    connect(adding, &DockAdding::rebuildRequested, m_layout, &BarLayout::rebuild);
    connect(adding, &DockAdding::popupChanged, this, [this](bool open) { m_showing->setPopupOpen(open); });
    adding->registerCommands(m_actions);
    connect(m_drag, &DockDrag::addRequested, adding, &DockAdding::add);
    return adding;
}

// ---- the window's own events: handed to the parts ---------------------------

void Widget::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton)
        m_actions->showBarMenu(QCursor::pos());
}

void Widget::wheelEvent(QWheelEvent *e) { m_showing->turnPages(e); }

// ---- the weather of this run -----------------------------------------------

void Widget::setWeatherInit(QString Name, QString stateDetailed, QString temNow, QString state)
{
    const QList<DockIconRecord> &rows = IcoData->rows();
    if (std::none_of(rows.begin(), rows.end(),
                     [](const DockIconRecord &r) { return IconClasses::of(r.Class).face == IconFace::Weather; }))
        return;
    // The weather lives for this run only: the bubble shows it, the row
    // (and so the icon file) keeps the icon's own name.
    QStringList parts;
    for (const QString &part : { Name, stateDetailed }) {
        if (!part.isEmpty())
            parts << part;
    }
    m_weatherText = parts.join(QLatin1Char(','));
    m_bar->setWeather(Name, stateDetailed, temNow, state);
}

// What opening and the icon commands ask of the bar itself.
void Widget::wireActions()
{
    m_actions = new DockActions(IcoData, m_windows, this);
    m_actions->setScreenOfBar([this] { return screenRect(); });
    connect(m_actions, &DockActions::toast, m_toast, &DockToast::say);

    m_actions->setCommand(DockIconMenuCode::SystemClose, [this](const QString &) { systemClose(); });
    m_actions->setCommand(DockIconMenuCode::HideWindows, [this](const QString &) { m_showing->hideDock(); });
    m_actions->setBar(m_bar);
    connect(m_actions, &DockActions::saveRequested, this, &Widget::SaveFile);

    m_messages = new DockMessages(IcoData, m_file, this);
    connect(m_messages, &DockMessages::notesClosed, m_desktopWidget, [this] {
        m_desktopWidget->ReceiveSystemMessage(QStringLiteral("Mirelka"), QStringLiteral("MirelkaClose"));
    });
    m_notices = new ActiveWindowNotices([this] { return screenRect(); }, &DockMessages::windowToolRunning, this);
}

// ---- where the window stands: BarLayout ------------------------------------

QRect Widget::screenRect() const
{
    return DockPlacement::screenRect(m_file->screen());
}

void Widget::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_layout->resendInputShape();
}

// ---- the secondary windows -------------------------------------------------

// The secondary windows are made by m_windows when first needed; here each
// is connected to the dock as it comes.
void Widget::wireWindow(QWidget *window)
{
    if (auto *panel = qobject_cast<FormSettings *>(window)) {
        // The panel's settings travel through DockSettings::changed.
        connect(panel, &FormSettings::setClose, m_showing, &DockShowing::settingsClosed);
        connect(panel, &FormSettings::setKey, m_hotkeys, &DockHotkeys::setKey);
    } else if (auto *weather = qobject_cast<FormWeather *>(window)) {
        connect(weather, &FormWeather::setWeatherInit, this, &Widget::setWeatherInit);
        connect(weather, &FormWeather::setWeatherInit, m_tips->scene(), &FormWeatherEffects::setWeatherInit);
    }
}

void Widget::wireMenu(FormMenu *menu)
{
    connect(menu, &FormMenu::menuAddIco, m_adding, &DockAdding::choosePrograms);
    connect(menu, &FormMenu::menuAddSystemIco, m_adding, &DockAdding::openSidePanel);
    connect(menu, &FormMenu::menuAddFolder, m_adding, &DockAdding::chooseFolder);
    connect(menu, &FormMenu::menuAddUrlIco, m_adding, &DockAdding::openAddUrl);
    connect(menu, &FormMenu::menuOpenIco, m_actions, &DockActions::openMenuCode);
    connect(menu, &FormMenu::setIcoBShow, m_showing, &DockShowing::menuShownChanged);
    connect(menu, &FormMenu::menuIcoMove, m_showing, &DockShowing::menuIconMoved);
    connect(menu, &FormMenu::setIcoBMoveShow, m_showing, &DockShowing::setMenuDragging);
    connect(menu, &FormMenu::returnAddIcon, m_drag, &DockDrag::returnAddIcon);
    connect(menu, &FormMenu::returnConfirm, m_drag, &DockDrag::menuReleased);
}

// ---- a drop from outside: DockDrag -----------------------------------------

void Widget::dragEnterEvent(QDragEnterEvent *e) { m_drag->dragEnter(e); }
void Widget::dragMoveEvent(QDragMoveEvent *e) { m_drag->dragMove(e, mapToGlobal(e->pos())); }
void Widget::dragLeaveEvent(QDragLeaveEvent *) { m_drag->dragLeave(); }
void Widget::dropEvent(QDropEvent *e) { m_drag->drop(e); }
