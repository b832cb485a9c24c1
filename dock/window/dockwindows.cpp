/*
 * Makes each of the dock's secondary windows on first request through one template, `get`. It
 * creates the window into its QPointer slot, declares its window role, places a dialog over the
 * dock window or a named owner, records it, and emits `made`. `makeStartWindows` wires the desktop
 * clock to its switch panel, and `startUpOver` starts the updater and the autorun check. The
 * destructor deletes the windows still alive, newest first.
 */
#include "dockwindows.h"

#include "dock/editing/formaddurl.h"
#include "dock/editing/formiconlists.h"
#include "dock/editing/formiconsettings.h"
#include "dock/editing/formsidebarmenu.h"
#include "dock/icons/formselectdisk.h"
#include "dock/settings/formsettings.h"
#include "dock/settings/formstartup.h"
#include "dock/tools/formabout.h"
#include "dock/tools/formprotection.h"
#include "dock/tools/formshutdown.h"
#include "dock/tools/formupload.h"
#include "dock/tools/formvesk.h"
#include "dock/widgets/formdesktoptime.h"
#include "dock/widgets/formdesktopwidget.h"
#include "dock/widgets/formweather.h"
#include "platform/dialogs.h"

DockWindows::DockWindows(QWidget *dock) : QObject(dock), m_dock(dock) {}

// `get` creates each window with `new T` and gives it no parent here, so this loop deletes them. A
// slot already destroyed holds null, and deleting null does nothing.
DockWindows::~DockWindows()
{
    // Newest first: a window made later may hold on to an earlier one.
    for (int i = m_all.size() - 1; i >= 0; --i)
        delete m_all.at(i).data();
}

template<class T>
T *DockWindows::get(QPointer<T> &slot, std::optional<platform::WindowRole> role, QWidget *over)
{
    // A null slot means the window was never made or has since been destroyed. Either way a new
    // window is made.
    if (!slot) {
        slot = new T;
        if (role)
            platform::setWindowRole(slot.data(), *role);
        // The placing is skipped when there is neither an owner nor a dock window.
        if (role == platform::WindowRole::Dialog && (over || m_dock))
            platform::placeOver(slot.data(), over ? over : m_dock, platform::Placing::OwnersScreen);
        // Only dialogs placed over the dock window itself go into `m_overDock`. The about box
        // stands over the settings panel, so it is left out.
        if (role == platform::WindowRole::Dialog && !over && m_dock)
            m_overDock << slot.data();
        m_all << slot.data();
        // `made` is emitted after the role and the placing are set, so a listener gets the window
        // ready.
        emit made(slot.data());
    }
    return slot.data();
}

void DockWindows::makeStartWindows()
{
    // The switch panel starts the desktop clock from the stored switches, so
    // both are there before the settings are read.
    FormDesktopTime *clock = desktopClock();
    FormDesktopWidget *panel = desktopWidgetPanel();
    connect(panel, &FormDesktopWidget::DesktopTimeShow, clock, &FormDesktopTime::setShow);
    connect(panel, &FormDesktopWidget::DesktopTimeSize, clock, &FormDesktopTime::DesktopTimeSize);
    connect(panel, &FormDesktopWidget::DesktopTimeStyle, clock, &FormDesktopTime::DesktopTimeStyle);
    connect(panel, &FormDesktopWidget::DesktopTimelocking, clock, &FormDesktopTime::DesktopTimelocking);
    connect(panel, &FormDesktopWidget::DesktopTimeLanguage, clock, &FormDesktopTime::DesktopTimeLanguage);
    connect(panel, &FormDesktopWidget::DesktopTimeAlpha, clock, &FormDesktopTime::DesktopTimeAlpha);
}

void DockWindows::startUpOver()
{
    updater()->startCheckTimer();
    updater()->startInit2();
    startUpPrompt()->CheckAutoRun();
}

QList<QWidget *> DockWindows::dialogsOverTheDock() const
{
    QList<QWidget *> dialogs;
    // Entries whose windows are gone are null and are skipped.
    for (const QPointer<QWidget> &w : m_overDock)
        if (w)
            dialogs << w.data();
    return dialogs;
}

int DockWindows::madeCount() const
{
    int n = 0;
    // Destroyed windows stay in `m_all` as null entries and are not counted.
    for (const QPointer<QWidget> &w : m_all)
        n += !w.isNull();
    return n;
}

FormSettings *DockWindows::settingsPanel() { return get(m_settings, platform::WindowRole::Dialog); }
FormUpload *DockWindows::updater() { return get(m_updater, platform::WindowRole::Dialog); }
FormShutDown *DockWindows::powerDialog() { return get(m_power, platform::WindowRole::Dialog); }
FormProtection *DockWindows::eyeProtection() { return get(m_eye, platform::WindowRole::Overlay); }
FormWeather *DockWindows::weatherWindow() { return get(m_weather, platform::WindowRole::Dialog); }
FormDesktopWidget *DockWindows::desktopWidgetPanel() { return get(m_desktopPanel, platform::WindowRole::Dialog); }
// With no role the clock is neither placed nor listed among the dialogs over the dock.
FormDesktopTime *DockWindows::desktopClock() { return get(m_desktopClock, std::nullopt); } // an overlay of its own making
// `settingsPanel()` runs first, so asking for the about box also makes the settings panel if it is
// not there yet.
FormAbout *DockWindows::aboutBox() { return get(m_about, platform::WindowRole::Dialog, settingsPanel()); }
FormSidebarMenu *DockWindows::sidePanel() { return get(m_side, platform::WindowRole::Popup); }
FormAddUrl *DockWindows::addUrlDialog() { return get(m_addUrl, platform::WindowRole::Dialog); }
FormIconSettings *DockWindows::iconSettingsDialog() { return get(m_iconSettings, platform::WindowRole::Dialog); }
FormIconLists *DockWindows::iconListsDialog() { return get(m_iconLists, platform::WindowRole::Dialog); }
FormSelectDisk *DockWindows::driveChooser() { return get(m_drive, platform::WindowRole::Dialog); }
FormVesk *DockWindows::searchBox() { return get(m_search, platform::WindowRole::Popup); }
FormStartUp *DockWindows::startUpPrompt()
{
    // `made` is read before `get`, so `setScreenOf` runs only on the call that creates the prompt.
    // On any later call `made` is true and the screen is left as it is.
    const bool made = m_startUp;
    FormStartUp *prompt = get(m_startUp, platform::WindowRole::Notice);
    if (!made)
        prompt->setScreenOf(m_dock);
    return prompt;
}
