/*
 * Turns requests from the bar, the launch pad, icon menus, hotkeys and the tray into actions.
 * Icons open by the way their class opens from a given place, tool windows are shown through
 * DockWindows, and icons are edited or removed in the DockIconList. Much of the work goes out as
 * signals (toast, settingsRequested, launchPadRequested, popupChanged, saveRequested,
 * rebuildRequested) for other parts of the window to carry out. The language index in effect is
 * kept so that only a real change offers a restart. The bar's menu and the tray menu are built
 * afresh on each use and deleted after they close.
 */
#include "dockactions.h"
#include "dockwindows.h"

#include "common/logging.h"
#include "common/translations.h"
#include "dock/editing/formiconsettings.h"
#include "dock/icons/dockbar.h"
#include "dock/icons/dockiconmenucode.h"
#include "dock/icons/formselectdisk.h"
#include "dock/icons/productlinks.h"
#include "dock/menus/formmenu.h"
#include "dock/model/dockiconlist.h"
#include "dock/settings/docksettings.h"
#include "dock/settings/formsettings.h"
#include "dock/tools/formabout.h"
#include "dock/tools/formprotection.h"
#include "dock/tools/formshutdown.h"
#include "dock/tools/formupload.h"
#include "dock/tools/formvesk.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/style/dockstyle.h"
#include "dock/toast/desktoptools.h"
#include "dock/widgets/formweather.h"
#include "platform/dialogs.h"
#include "platform/opener.h"
#include "platform/processes.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

// m_language starts at the language index of the settings; askLanguageRestart compares later
// changes against it.
DockActions::DockActions(DockIconList *icons, DockWindows *windows, QObject *parent)
    : QObject(parent), m_icons(icons), m_windows(windows), m_language(DockSettings::instance()->language().toInt())
{
    // Failures to open something anywhere in the platform layer become toasts from this object.
    platform::setOpenFailureReporter([this](const platform::OpenFailure &failure) {
        emit toast(DesktopTools::failureText(failure));
    });
    // Of all the setting changes, only the language is handled here.
    connect(DockSettings::instance(), &DockSettings::changed, this, [this](DockSettings::Key key) {
        if (key == DockSettings::Key::language)
            askLanguageRestart();
    });
    // The settings panel's requests, once it is made.
    connect(m_windows, &DockWindows::made, this, [this](QWidget *window) {
        // DockWindows announces each window it makes; only the settings panel's update and about
        // requests are wired here.
        if (auto *panel = qobject_cast<FormSettings *>(window)) {
            connect(panel, &FormSettings::upDate, this, &DockActions::checkForUpdate);
            connect(panel, &FormSettings::showAbout, this, &DockActions::showAbout);
        }
    });
}

DockActions::~DockActions()
{
    // The reporter's lambda captures this, so it is cleared before the object goes.
    platform::setOpenFailureReporter(nullptr);
}

// ---- opening --------------------------------------------------------------

void DockActions::openIcon(const QString &id)
{
    const int r = m_icons->indexOfId(id);
    // An id no longer in the list opens nothing.
    if (r < 0)
        return;
    const DockIconRecord &row = m_icons->at(r);
    // Opened as from the bar, with the row's own class and path.
    open(row.Class, id, row.Path, IconPlace::Bar);
}

// The launch pad and the icon menus open paths and addresses themselves and
// hand over only what the dock runs.
void DockActions::openClass(const QString &cl)
{
    // Only classes that run a tool open from the launch pad here, with an empty id and path.
    if (IconClasses::of(cl).opening(IconPlace::LaunchPad) == IconOpening::Tool)
        open(cl, QString(), QString(), IconPlace::LaunchPad);
}

void DockActions::openMenuCode(const QString &id, MenuOpenCode code)
{
    const QString cl = IconClasses::ofMenuCode(code);
    // A menu code with no class gives an empty string and is ignored.
    if (!cl.isEmpty())
        open(cl, id, QString(), IconPlace::Menu);
}

void DockActions::open(const QString &cl, const QString &id, const QString &path, IconPlace place)
{
    const IconClassInfo &c = IconClasses::of(cl);
    // The class's opening depends on the place, so the same class may act differently from the
    // bar, a menu or the launch pad.
    switch (c.opening(place)) {
    case IconOpening::Tool:
        runTool(c.tool, id, place);
        break;
    case IconOpening::Drive:
        // A path of exactly "0" opens the drive chooser for the icon instead of a location.
        if (path == QLatin1String("0")) {
            chooseDrive(id);
        } else {
            // Any other path is a local file path, opened as a file URL.
            const QUrl url = QUrl::fromLocalFile(path);
            qCDebug(lcBar) << id << url;
            platform::OpenerService::get().openUrl(url);
        }
        break;
    case IconOpening::WebAddress:
        qCDebug(lcBar) << "打开" << path;
        // The path is taken as a URL just as it stands.
        platform::OpenerService::get().openUrl(QUrl(path));
        break;
    case IconOpening::Path:
        openPath(path);
        break;
    // These two openings do nothing here.
    case IconOpening::Nothing:
    case IconOpening::CloseMenu:
        break;
    }
}

void DockActions::runTool(DockTool tool, const QString &id, IconPlace from)
{
    // Each tool either shows a window owned by DockWindows or emits a request for whoever owns
    // that window or menu.
    switch (tool) {
    case DockTool::None: break;
    case DockTool::Updater: m_windows->updater()->show(); break;
    case DockTool::IconMenu: emit menuRequested(id); break;
    case DockTool::StartMenu: emit startMenuRequested(); break;
    case DockTool::LaunchPad: emit launchPadRequested(); break;
    case DockTool::Weather: {
        FormWeather *weather = m_windows->weatherWindow();
        // Opened from the launch pad, the weather is also fetched (or fetched again).
        if (from == IconPlace::LaunchPad)
            weather->startWeather();
        // showNormal comes before show, so a minimized window comes back restored.
        weather->showNormal();
        weather->show();
        break;
    }
    case DockTool::PowerPage: openPowerDialog(false); break;
    case DockTool::TimerPage: openPowerDialog(true); break;
    case DockTool::Settings: emit settingsRequested(); break;
    case DockTool::EyeProtection:
        // A false answer from toggleDisplay is reported as a toast saying that eye protection
        // needs a compositing manager.
        if (!m_windows->eyeProtection()->toggleDisplay())
            emit toast(tr("护眼模式需要窗口合成管理器！"));
        break;
    case DockTool::Search: openSearch(); break;
    case DockTool::ColorPicker: openColorPicker(); break;
    case DockTool::Screenshot: openScreenshot(); break;
    // Failures to start the calculator come back as toasts through say().
    case DockTool::Calculator: DesktopTools::start(platform::Opener::Calculator, say()); break;
    }
}

void DockActions::openPath(const QString &path)
{
    qCDebug(lcBar) << "打开" << path;
    DesktopTools::openPath(path, say());
}

DesktopTools::Say DockActions::say()
{
    // DesktopTools helpers report their errors through this callback without knowing this class.
    return [this](const QString &text) { emit toast(text); };
}

void DockActions::openHelp()
{
    platform::OpenerService::get().openUrl(ProductLinks::helpPage());
}

void DockActions::openSearch()
{
    FormVesk *search = m_windows->searchBox();
    // With no screen callback set, the search box gets an all-zero rectangle.
    const QRect r = m_screen ? m_screen() : QRect();
    search->setWindowRect(r.x(), r.y(), r.width(), r.height());
    search->toggle();
    // After the toggle, the search box is raised above other windows.
    platform::WindowSystemService::get().setLevel(search, platform::WindowSystem::Above);
}

void DockActions::openColorPicker()
{
    // Our own picker is started afresh, so that it opens where the user is now.
    auto &p = platform::ProcessesService::get();
    if (p.isRunning(QStringLiteral("Tandrel")))
        p.killByName(QStringLiteral("Tandrel"));
    p.startOwnProgram(QStringLiteral("Tandrel"));
}

void DockActions::openScreenshot()
{
    // The product's own tool where it lies beside the dock, else the desktop's.
    auto &p = platform::ProcessesService::get();
    if (p.isRunning(QStringLiteral("Ostiva.exe")))
        p.killByName(QStringLiteral("Ostiva.exe"));
    // If the product's tool cannot be started, the desktop's screenshot tool is used.
    if (!p.startOutsideProgram(QStringLiteral("Ostiva.exe")))
        DesktopTools::start(platform::Opener::Screenshot, say());
}

void DockActions::openPowerDialog(bool timerPage)
{
    FormShutDown *power = m_windows->powerDialog();
    // One dialog serves both pages; the flag picks which one shows.
    if (timerPage)
        power->showTimerPage();
    else
        power->showPowerPage();
    power->showNormal();
    power->show();
}

void DockActions::checkForUpdate()
{
    // The check starts before the updater window is shown.
    m_windows->updater()->checkUpdate();
    m_windows->updater()->show();
}

void DockActions::showAbout() { m_windows->aboutBox()->show(); }

void DockActions::askLanguageRestart()
{
    DockSettings *file = DockSettings::instance();
    // The key's text may change without its index ("" and "0" are both the first).
    const int x = file->language().toInt();
    if (x == m_language)
        return;
    // The new index is stored before the question is asked, so it is asked once per change
    // whatever the answer.
    m_language = x;
    // Saved first: a restart reads the new language from the file.
    file->save();
    // Qt's own texts follow at once, the question among them; the notes
    // program and the picker take the language when next started.
    Translations::install(Translations::languageOfSetting(x));
    // Asked over the settings panel, where the language was changed.
    QMessageBox question(QMessageBox::Question, tr("提示！"),
                         tr("系统语言已经改变，需要重启Zorvane程序才能生效！是否马上重启？"),
                         QMessageBox::Yes | QMessageBox::No);
    // Yes is the default, so Enter restarts.
    question.setDefaultButton(QMessageBox::Yes);
    platform::placeOver(&question, m_windows->settingsPanel());
    // exec returns the button pressed; any answer other than Yes or No ends here without a toast.
    const auto answer = QMessageBox::StandardButton(question.exec());
    if (answer == QMessageBox::Yes) {
        // The new copy must find the single-instance key free: the entry gives
        // it up when the event loop has ended, before the new copy starts.
        qApp->setProperty("zvRestart", true);
        QCoreApplication::exit(0);
    } else if (answer == QMessageBox::No) {
        // After No, the language takes effect at the next start.
        emit toast(tr("Dock下次启动时生效！"));
    }
}

void DockActions::runHotkey(int i)
{
    // An index outside the hotkey table is ignored; dockHotkeys maps each index to its settings
    // key.
    if (i < 0 || i >= DockHotkeyCount)
        return;
    using Key = DockSettings::Key;
    switch (dockHotkeys[i].key) {
    case Key::hotkeyLaunchPad: emit launchPadToggleRequested(); break;
    case Key::hotkeyVesk: openSearch(); break;
    case Key::hotkeyScreenshot: openScreenshot(); break;
    case Key::hotkeyColorPicker: openColorPicker(); break;
    case Key::hotkeyDock: emit showDockRequested(); break;
    // Hotkey keys not listed here do nothing.
    default: break;
    }
}

// ---- icon commands --------------------------------------------------------

void DockActions::runCommand(const QString &id, DockIconMenuCode code)
{
    // Built-in codes are handled here; the others are looked up among the registered commands in
    // m_commands.
    switch (code) {
    case DockIconMenuCode::ShowSet: emit settingsRequested(); return;
    case DockIconMenuCode::IconSet:
    // The empty-bin variant edits like IconSet with fullBin false; RecycleIconFull passes true.
    case DockIconMenuCode::RecycleIconAir: editIcon(id, false); return;
    case DockIconMenuCode::RecycleIconFull: editIcon(id, true); return;
    case DockIconMenuCode::IconSetDisk:
        // The chooser opens only for an id still in the list.
        if (m_icons->indexOfId(id) >= 0)
            chooseDrive(id);
        return;
    case DockIconMenuCode::DeleteIcon: deleteIcon(id); return;
    case DockIconMenuCode::AddDesktopWidget: m_windows->desktopWidgetPanel()->show(); return;
    case DockIconMenuCode::MenuOpening: emit popupChanged(true); return;
    case DockIconMenuCode::MenuClosed: emit popupChanged(false); return;
    default:
        // A code with no registered command yields an empty Command, which tests false and is
        // skipped.
        if (const Command c = m_commands.value(code))
            c(id);
        return;
    }
}

void DockActions::editIcon(const QString &id, bool fullBin)
{
    const int r = m_icons->indexOfId(id);
    if (r < 0)
        return;
    // The record is copied so that the dialog is filled from a fixed snapshot.
    const DockIconRecord rec = m_icons->record(r);
    // The popup flag goes up before the dialog shows.
    emit popupChanged(true);
    FormIconSettings *dialog = m_windows->iconSettingsDialog();
    dialog->setIconData(id, rec.Icon, rec.Name, rec.Note, rec.Path, rec.Class, fullBin ? 1 : 0);
    dialog->showNormal();
    dialog->show();
}

void DockActions::chooseDrive(const QString &id)
{
    const int r = m_icons->indexOfId(id);
    // An unknown id still opens the chooser, with an empty path.
    m_windows->driveChooser()->setIconData(id, r < 0 ? QString() : m_icons->at(r).Path);
    m_windows->driveChooser()->show();
}

bool DockActions::removeIcon(const QString &id)
{
    const int r = m_icons->indexOfId(id);
    if (r < 0)
        return false;
    // Icons whose class runs the icon menu tool keep their items in a menu file, which is deleted
    // with the row.
    if (IconClasses::of(m_icons->at(r).Class).tool == DockTool::IconMenu)
        FormMenu::deleteMenuFile(id);
    m_icons->removeAt(r);
    return true;
}

void DockActions::deleteIcon(const QString &id)
{
    if (m_icons->indexOfId(id) < 0)
        return;
    // Open menus are sent away before the checks below, even if nothing ends up removed.
    emit menusAwayRequested();
    // Only an id the bar itself holds is removed; with no bar, nothing is.
    if (!m_bar || !m_bar->contains(id) || !removeIcon(id))
        return;
    // Saving, rebuilding and the toast follow only a successful removal.
    emit saveRequested();
    emit rebuildRequested();
    emit toast(tr("图标删除成功！"));
}

// ---- the bar's own menu and the tray ------------------------------------------

void DockActions::showBarMenu(const QPoint &at)
{
    // The popup flag goes up here; the menu's aboutToHide lowers it again.
    emit popupChanged(true);
    QMenu *menu = buildBarMenu();
    // exec blocks until an entry is chosen or the menu is dismissed; the parentless menu is then
    // deleted once control returns to the event loop.
    menu->exec(at);
    menu->deleteLater();
}

QMenu *DockActions::buildBarMenu()
{
    // Bar-menu entries concern no icon, so each runs its code with an empty id.
    const auto command = [this](DockIconMenuCode code) { return [this, code] { runCommand(QString(), code); }; };
    // The top menu has no parent; the submenu is parented to it and goes with it.
    QMenu *menu = DockStyle::popupMenu(new QMenu(nullptr));
    QMenu *add = DockStyle::popupMenu(new QMenu(tr("添加图标"), menu));
    connect(menu, &QMenu::aboutToHide, this, [this] { emit popupChanged(false); });

    menu->addAction(tr("桌面工具"), this, command(DockIconMenuCode::AddDesktopWidget));
    menu->addMenu(add);
    menu->addSeparator();
    menu->addAction(tr("Dock设置          "), this, command(DockIconMenuCode::ShowSet));
    menu->addAction(tr("使用帮助     "), this, &DockActions::openHelp);
    menu->addAction(tr("隐藏Dock          "), this, command(DockIconMenuCode::HideWindows));
    menu->addAction(tr("退出Dock          "), this, command(DockIconMenuCode::SystemClose));

    add->addAction(tr("添加应用图标"), this, command(DockIconMenuCode::AddIcon));
    add->addAction(tr("添加系统图标"), this, command(DockIconMenuCode::AddSystemIcon));
    add->addAction(tr("添加网址"), this, command(DockIconMenuCode::AddUrlIco));
    add->addAction(tr("添加扩展菜单"), this, command(DockIconMenuCode::AddExtendedMenu));
    add->addAction(tr("添加文件夹"), this, command(DockIconMenuCode::AddFolder));
    add->addAction(tr("添加分栏图标"), this, command(DockIconMenuCode::AddBlank));
    return menu;
}

QMenu *DockActions::buildTrayMenu()
{
    QMenu *menu = DockStyle::popupMenu(new QMenu(nullptr));
    // Tray entries mostly emit the class's request signals directly.
    menu->addAction(tr("显示Dock"), this, &DockActions::showDockRequested);
    menu->addSeparator();
    menu->addAction(tr("Dock设置"), this, &DockActions::settingsRequested);
    menu->addAction(tr("退出Dock        "), this, [this] { runCommand(QString(), DockIconMenuCode::SystemClose); });
    return menu;
}

void DockActions::createTrayIcon()
{
    // Without a tray the icon simply stays unseen; it shows up should a tray
    // appear later.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCDebug(lcDesktop) << "no system tray: the dock works on without its tray icon";
    // The tray icon is parented to this object, so it also goes when this object does.
    m_tray = new QSystemTrayIcon(this);
    m_tray->setIcon(QIcon(QStringLiteral(":/image/tray.png")));
    m_tray->setToolTip(tr("Zorvane"));
    m_tray->setVisible(true);
    connect(m_tray, &QSystemTrayIcon::activated, this, &DockActions::trayActivated);
}

void DockActions::removeTrayIcon()
{
    // What asks for this may run inside the tray icon's own click (its
    // menu's quit entry, or a quit signal while that menu is open): the
    // icon goes once the click has unwound, back in the main loop, or with
    // us when the loop has ended.
    if (m_tray)
        m_tray->deleteLater();
    // The pointer is cleared at once, so later tray handling no longer touches an icon that is
    // about to go.
    m_tray = nullptr;
}

void DockActions::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    // Click and double click show the dock; a middle click shows a welcome balloon for 10000 ms,
    // ten seconds; any other reason opens the tray menu at the pointer.
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        emit showDockRequested();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (m_tray)
            m_tray->showMessage(tr("Zorvane"), tr("欢迎使用Zorvane！"), QSystemTrayIcon::Information, 10000);
        break;
    default: {
        QMenu *menu = buildTrayMenu();
        menu->exec(QCursor::pos());
        menu->deleteLater();
        break;
    }
    }
}
