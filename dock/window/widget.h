#pragma once
#include "dock/icons/dockiconmenucode.h"
#include "dock/model/dockicon.h"
#include "dock/settings/docksettings.h"

#include <QHash>
#include <functional>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>
#include <QSet>
#include <QWidget>

class DockBar;
class FormDesktopTime;
class FormDesktopWidget;
class ActiveWindowNotices;
class AutoHide;
class BarLayout;
class FormDetection;
class FormLaunchStarter;
class FormMenu;
class FormSystemHint;
class FormWeather;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QSystemTrayIcon;
class DockIconList;
class QTimer;
class DockHotkeys;
class DockActions;
class DockDrag;
class DockMessages;
class DockWindows;
class DockMenus;
class DockAdding;
class HoverTips;
class RemovableDisks;
class DockShowing;
class DockToast;
class FirstPaint;

namespace Ui {
class Widget;
}

// The dock window: a frameless translucent window over its screen that holds
// the bar, owns every long-lived window of the dock and keeps the icon table.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    static const QString WindowTitle; // "Zorvane-Window", by which other programs find the dock

    // Read access for the tests and the windows that look at the dock.
    DockIconList *iconTable() const { return IcoData; }
    DockHotkeys *hotkeys() const { return m_hotkeys; }
    FormSystemHint *toast() const;
    // The painted row of icons.
    DockBar *bar() const { return m_bar; }
    // The screen rectangle the bar is on (a missing screen falls back to 0).
    QRect screenRect() const;
    // Where the window stands and its slides, kept by their own objects.
    AutoHide *autoHide() const { return m_autoHide; }

    // The parts the dock window hands its work to: the secondary windows,
    // what opening icons and the icon commands do, and the messages and tick.
    DockWindows *windows() const { return m_windows; }
    DockActions *actions() const { return m_actions; }
    DockMessages *messages() const { return m_messages; }

    // The windows of the bar itself, its flags and timers.
    FormLaunchStarter *launchPad() const { return m_launchPad; }
    DockMenus *menus() const { return m_menus; }
    // The name bubble and the weather scene beside the hovered icon.
    HoverTips *tips() const { return m_tips; }
    // What the bubble says over the icon of that row.
    QString bubbleText(int row) const;
    void followTips(const QString &ID);
    RemovableDisks *disks() const { return m_disks; }
    // Dragging icons in, out of and within the bar.
    DockDrag *drag() const { return m_drag; }
    // Adding and changing icons through the editing dialogs.
    DockAdding *adding() const { return m_adding; }
    // The bar's sizes, geometry and look, and where the window stands.
    BarLayout *barLayout() const { return m_layout; }
    // When the bar is in sight, and the menu and pop-up flags that keep it there.
    DockShowing *showing() const { return m_showing; }

public slots:
    // start-up and quitting
    void systemClose();

    // the icon file: false when it was refused as more than its next start
    // reads (and the user told so): the change that asked for it is taken back.
    bool SaveFile();

    // hover magnification
    void IconMouseIn(QString ID, QString types);
    void IconMouseMove(QString ID, QPoint p);
    void MousePosition(int p);

    // the weather of this run
    void setWeatherInit(QString Name, QString stateDetailed, QString temNow, QString state);

    // dragging icons in, out of and within the bar
    void returnAddIcon(QString ID, QString ico, QString name, QString cl, QString path, QPoint p);
    void returnConfirm(bool b);


protected:
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void initialize();
    // What every end of the run does once: the settings kept, the notes
    // program told, the tray icon and the message receiver gone.
    void finishRun();
    // The secondary windows, connected to the dock when first made.
    void wireWindow(QWidget *window);
    // An icon menu, connected to the parts as it is made.
    void wireMenu(FormMenu *menu);
    void wireActions();
    DockDrag *makeDrag();
    DockAdding *makeAdding();

    Ui::Widget *ui;
    DockSettings *m_file = nullptr;  // config.ini
    DockIconList *IcoData = nullptr; // the bar's rows, in bar order

    DockWindows *m_windows = nullptr;
    DockActions *m_actions = nullptr;
    DockMessages *m_messages = nullptr;
    ActiveWindowNotices *m_notices = nullptr;
    HoverTips *m_tips = nullptr;
    DockDrag *m_drag = nullptr;
    DockAdding *m_adding = nullptr;
    DockBar *m_bar = nullptr;
    FormDesktopWidget *m_desktopWidget = nullptr; // made at start, kept by m_windows
    DockToast *m_toast = nullptr; // the toast, and what it says of the files
    FormLaunchStarter *m_launchPad = nullptr;
    DockMenus *m_menus = nullptr;
    FormDetection *m_detection = nullptr; // the edge strip, owned by m_autoHide
    AutoHide *m_autoHide = nullptr;
    RemovableDisks *m_disks = nullptr;
    BarLayout *m_layout = nullptr;
    DockShowing *m_showing = nullptr;
    FirstPaint *m_firstPaint = nullptr; // start-up work that waits for the first paint

    QTimer *m_startUpTimer = nullptr;

    DockHotkeys *m_hotkeys = nullptr;
    bool m_finished = false; // the end of the run has been done

    QString m_weatherText; // the weather of this run, for the weather icon's bubble
};
