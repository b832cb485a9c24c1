#include "windowsystem.h"
#include "seethrough.h"
#include "x11atoms.h"
#include "x11shape.h"

#include <KWindowSystem>
#include <KX11Extras>
#include <netwm.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QX11Info>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

const char *const RoleProperty = "_zv_windowRole";
const char *const LevelProperty = "_zv_windowLevel";
const char *const FrontOfProperty = "_zv_frontOf";
const char *const OverProperty = "_zv_over";
const char *const PopupProperty = "_zv_popupShown";
// A window of no role that keeps out of the lists and on every desktop
// (setDesktopOverlay).
const char *const OverlayProperty = "_zv_desktopOverlay";
// The native window of an unmanaged window whose states were written.
const char *const StatesWrittenProperty = "_zv_statesWritten";
// The level's states last asked for.
const char *const LevelStatesProperty = "_zv_levelStates";

void setTransientFor(WId id, xcb_window_t front)
{
    xcb_change_property(QX11Info::connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &front);
}

NET::WindowType typeOf(WindowSystem::Role role)
{
    switch (role) {
    case WindowSystem::Role::Dock: return NET::Dock;
    case WindowSystem::Role::Notice: return NET::Notification;
    case WindowSystem::Role::Popup: return NET::Utility;
    case WindowSystem::Role::Tip: return NET::Tooltip;
    case WindowSystem::Role::DragIcon: return NET::Splash; // undecorated everywhere; DND icons are unknown to many
    case WindowSystem::Role::Overlay: return NET::Utility;
    case WindowSystem::Role::Dialog: return NET::Dialog;
    }
    return NET::Normal;
}

// Sets and clears window states. WM_STATE is read with them: a window the
// window manager manages gets its states as requests to the window manager,
// which owns the property then and would drop a value written into it; a
// withdrawn one gets the property itself, which the manager reads when it
// maps the window.
void changeStates(WId id, NET::States set, NET::States mask)
{
    NETWinInfo info(QX11Info::connection(), id, QX11Info::appRootWindow(), NET::WMState | NET::XAWMState,
                    NET::Properties2());
    info.setState(set, mask);
}

std::optional<WindowSystem::Role> roleOf(const QWidget *w)
{
    const QVariant role = w->property(RoleProperty);
    return role.isValid() ? std::optional<WindowSystem::Role>(WindowSystem::Role(role.toInt())) : std::nullopt;
}

// Whether the window's states are kept from one show to the next: it has a
// role, or was made a desktop overlay.
bool statesKept(const QWidget *w)
{
    return w->property(RoleProperty).isValid() || w->property(OverlayProperty).toBool();
}

// Out of the task list, the pager and the window switcher, and on every
// desktop if asked.
void writeOutOfLists(WId id, bool onAllDesktops)
{
    const NET::States skip = NET::SkipTaskbar | NET::SkipPager | NET::SkipSwitcher;
    changeStates(id, skip, skip);
    if (onAllDesktops)
        KX11Extras::setOnAllDesktops(id, true);
}

// The window w stands over (see standOver, else its transient parent), when
// that is one of ours.
QWidget *standsOver(const QWidget *w)
{
    const QVariant over = w->property(OverProperty);
    if (over.isValid())
        return QWidget::find(WId(over.toULongLong()));
    const QWindow *parent = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    return parent ? QWidget::find(parent->winId()) : nullptr;
}

// A window that is no dialog shows on every desktop, unless it stands over
// a window of ours: it is then where that window is, and window managers that
// move a transient's whole family with it (openbox) would carry that window
// onto every desktop too.
bool everywhere(const QWidget *w, WindowSystem::Role role)
{
    return role != WindowSystem::Role::Dialog && !standsOver(w);
}

// The level the window stands at now: the one set by setLevel, but in front
// while it shows a pop-up of its own.
std::optional<WindowSystem::Level> levelOf(const QWidget *w)
{
    if (w->property(PopupProperty).toBool())
        return WindowSystem::Above;
    const QVariant level = w->property(LevelProperty);
    return level.isValid() ? std::optional<WindowSystem::Level>(WindowSystem::Level(level.toInt())) : std::nullopt;
}

// The name the window manager gives itself starts with one of these.
bool windowManagerIs(std::initializer_list<const char *> names)
{
    static const QString name = [] {
        const NETRootInfo root(QX11Info::connection(), NET::SupportingWMCheck);
        return QString::fromUtf8(root.wmName());
    }();
    return std::any_of(names.begin(), names.end(),
                       [](const char *n) { return name.startsWith(QLatin1String(n), Qt::CaseInsensitive); });
}

// Whether a dock that loses "above" or "below" goes among the ordinary
// windows rather than back into the docks' layer (fluxbox).
bool docksLeftAmongOrdinary() { return windowManagerIs({ "Fluxbox" }); }

void manageAnew(QWidget *w);

// The same once no button is held: taken on anew, the window would lose a
// drag or a press going on over it (an icon dragged out of a menu as the
// menu closes). Not at all if it was asked for a layer of its own again.
void manageAnewWhenFree(QWidget *w)
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton && !QWidget::mouseGrabber()) {
        manageAnew(w);
        return;
    }
    QPointer<QWidget> window(w);
    const QVariant states = w->property(LevelStatesProperty);
    QTimer::singleShot(100, w, [window, states] {
        if (window && window->isVisible() && window->property(LevelStatesProperty) == states)
            manageAnewWhenFree(window);
    });
}

// IceWM takes the state a window carried when it was mapped ("above" or
// "below") for its layer, and a request to drop that state then leaves the
// layer as it was: the ordinary windows' layer is asked for in its own
// older words as well. Docks keep the layer it gives docks.
void askIceWmForOrdinaryLayer(QWidget *w)
{
    static const bool iceWm = windowManagerIs({ "IceWM" });
    if (!iceWm || !w->isVisible() || roleOf(w) == WindowSystem::Role::Dock)
        return;
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    xcb_client_message_event_t e {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(w->winId());
    e.type = internAtom(c, "_WIN_LAYER", false);
    e.data.data32[0] = 4; // the ordinary windows' layer
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
}

void writeLevel(QWidget *w, WindowSystem::Level level)
{
    const NET::States both = NET::KeepAbove | NET::KeepBelow;
    const NET::States now = level == WindowSystem::Above ? NET::KeepAbove
        : level == WindowSystem::Below                   ? NET::KeepBelow
                                                         : NET::States();
    const NET::States was = NET::States(w->property(LevelStatesProperty).toInt());
    w->setProperty(LevelStatesProperty, int(now));
    changeStates(w->winId(), now, both);
    if (!now)
        askIceWmForOrdinaryLayer(w);
    if ((was & ~now) && roleOf(w) == WindowSystem::Role::Dock && w->isVisible() && docksLeftAmongOrdinary())
        manageAnewWhenFree(w);
}

void applyRole(QWidget *w);

// Whether the window manager keeps docks in front of every ordinary window,
// one that fills its screen and has the keyboard included (fluxbox, icewm);
// openbox lifts such a window above them.
bool docksStayInFront() { return windowManagerIs({ "Fluxbox", "IceWM" }); }

// A dock goes back into the docks' layer when the window manager takes it
// on anew, as a window given new flags is hidden and shown again.
void manageAnew(QWidget *w)
{
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t id = xcb_window_t(w->winId());
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    xcb_unmap_window(c, id);
    // Withdrawn, as the window manager is told of it.
    xcb_unmap_notify_event_t withdraw {};
    withdraw.response_type = XCB_UNMAP_NOTIFY;
    withdraw.event = root;
    withdraw.window = id;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&withdraw));
    // The window manager lets it go before it is mapped again: it takes the
    // map for a new window only then. A few round trips at most.
    for (int i = 0; i < 50; ++i) {
        const NETWinInfo info(c, id, root, NET::XAWMState, NET::Properties2());
        if (info.mappingState() == NET::Withdrawn)
            break;
        QThread::msleep(2);
    }
    applyRole(w);
    xcb_map_window(c, id);
    xcb_flush(c);
}

// A notice stands in front of the window of ours that has the keyboard as
// its transient: window managers put a window shown without the keyboard
// beneath the one that has it (openbox, fluxbox), and lift one that covers
// its screen with the keyboard above all layers. One that belongs to a
// window of ours stays with that window.
void standNoticeInFront(QWidget *w)
{
    if (w->parentWidget() || !w->windowHandle())
        return;
    QWidget *active = QApplication::activeWindow();
    const bool ours = active && active != w && active->isVisible() && active->windowHandle();
    w->windowHandle()->setTransientParent(ours ? active->windowHandle() : nullptr);
}

// The toolkit hears that a window of ours took the keyboard a moment after
// the window manager gave it: a notice shown in that moment stands over no
// window, beneath the one that now covers its screen. A shown notice
// therefore goes with each window of ours that takes the keyboard; it stays
// with the last one while another program has it.
void noticeFollowsFocus(QWidget *w, QWindow *focus)
{
    QWindow *notice = w->windowHandle();
    if (!focus || !notice || focus == notice || w->parentWidget() || !w->isVisible()
        || w->property(FrontOfProperty).isValid() || notice->transientParent() == focus)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.cbegin(), windows.cend(),
                     [focus](const QWidget *t) { return t->windowHandle() == focus && t->isVisible(); }))
        return;
    notice->setTransientParent(focus);
    // The toolkit writes the transient only when it maps the window.
    setTransientFor(w->winId(), static_cast<xcb_window_t>(focus->winId()));
    KWindowSystem::raiseWindow(w->winId());
    // Fluxbox raises no window that stands over the one with the keyboard
    // on its own request, but raises those with it: it is asked to raise
    // that window too, which stands in front already.
    const uint32_t above[] = { XCB_STACK_MODE_ABOVE };
    xcb_configure_window(QX11Info::connection(), static_cast<xcb_window_t>(focus->winId()),
                         XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(QX11Info::connection());
}

// Brings the shown windows that stand over w in front of it.
void raiseWindowsOver(const QWidget *w)
{
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (t != w && t->isVisible() && standsOver(t) == w)
            KWindowSystem::raiseWindow(t->winId());
    }
}

// A window that bypasses the window manager is never managed: nothing but
// this program and Qt, which keeps the states it finds, writes its states.
bool unmanaged(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

// Writes the window's role and level. Before the window is mapped this sets
// the properties themselves, which Qt then merges with its own states.
void applyRole(QWidget *w)
{
    const std::optional<WindowSystem::Role> role = roleOf(w);
    if (!role) {
        // A desktop overlay keeps the type the toolkit gives it.
        if (w->property(OverlayProperty).toBool())
            writeOutOfLists(w->winId(), true);
        return;
    }
    const WindowSystem::Role r = *role;
    const WId id = w->winId();
    // Qt writes its own type and transient at every show.
    KWindowSystem::setType(id, typeOf(r));
    const QVariant front = w->property(FrontOfProperty);
    if (front.isValid())
        setTransientFor(id, xcb_window_t(front.toULongLong()));
    // The states stay on an unmanaged window from one show to the next:
    // written once, they cost its later shows no round trips to the display
    // (the weather scene and the bubble's lane show at every pass of the
    // pointer over the weather icon).
    if (unmanaged(w)) {
        if (w->property(StatesWrittenProperty).toULongLong() == id)
            return;
        w->setProperty(StatesWrittenProperty, quint64(id));
    }
    if (r != WindowSystem::Role::Dialog)
        writeOutOfLists(id, everywhere(w, r));
    if (const std::optional<WindowSystem::Level> level = levelOf(w)) {
        if (*level != WindowSystem::Normal)
            writeLevel(w, *level);
    } else if (r == WindowSystem::Role::Dialog) {
        // A dialog of the bar is no transient of the bar's window (see
        // standOver): it stands in the bar's layer itself.
        const QWidget *over = standsOver(w);
        if (over && roleOf(over) == WindowSystem::Role::Dock)
            changeStates(id, NET::KeepAbove, NET::KeepAbove | NET::KeepBelow);
    }
}

// Writes into the window's states those of `states` the window manager
// does not know (fluxbox knows no "skip pager"): it ignores a request for
// them, but keeps them in the property when it writes its own, where pagers
// read them.
void writeStatesUnknownToManager(WId id, NET::States states)
{
    static const std::pair<NET::State, const char *> names[] = {
        { NET::SkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR" }, { NET::SkipPager, "_NET_WM_STATE_SKIP_PAGER" },
        { NET::SkipSwitcher, "_NET_WM_STATE_SKIP_SWITCHER" }, { NET::KeepAbove, "_NET_WM_STATE_ABOVE" },
        { NET::KeepBelow, "_NET_WM_STATE_BELOW" },
    };
    xcb_connection_t *c = QX11Info::connection();
    const auto atomsOf = [c](xcb_window_t window, xcb_atom_t property) {
        QVector<xcb_atom_t> atoms;
        auto *r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (r && r->format == 32) {
            const auto *a = static_cast<const xcb_atom_t *>(xcb_get_property_value(r));
            atoms = QVector<xcb_atom_t>(a, a + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return atoms;
    };
    const QVector<xcb_atom_t> known =
        atomsOf(xcb_window_t(QX11Info::appRootWindow()), internAtom(c, "_NET_SUPPORTED", false));
    QVector<xcb_atom_t> unknown;
    for (const auto &n : names) {
        const xcb_atom_t a = (states & n.first) ? internAtom(c, n.second, false) : xcb_atom_t(XCB_NONE);
        if (a != XCB_NONE && !known.contains(a))
            unknown << a;
    }
    if (unknown.isEmpty())
        return;
    const xcb_atom_t property = internAtom(c, "_NET_WM_STATE", false);
    // Read and written while nobody else writes it (the manager, meanwhile
    // answering a request).
    xcb_grab_server(c);
    QVector<xcb_atom_t> now = atomsOf(xcb_window_t(id), property);
    bool added = false;
    for (const xcb_atom_t a : unknown) {
        if (!now.contains(a)) {
            now << a;
            added = true;
        }
    }
    if (added)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(id), property, XCB_ATOM_ATOM, 32,
                            uint32_t(now.size()), now.constData());
    xcb_ungrab_server(c);
    xcb_flush(c);
}

// What a window may lack of what its role calls for.
enum Lacking { LacksStates = 1, LacksDesktop = 2 };

// Asks again for what the window's role and level call for and the window
// manager left out of its properties: its states, or its place on every
// desktop, each on its own (a manager that handles both at once can drop
// the one while it writes the other). Asks only for what `may` allows;
// returns all that was missing.
int askForMissingStates(QWidget *w, int may)
{
    // A desktop overlay wants what an overlay's role does.
    const WindowSystem::Role r = roleOf(w).value_or(WindowSystem::Role::Overlay);
    const WId id = w->winId();
    // WM_STATE read with them: a managed window's states are asked of the
    // window manager (see changeStates).
    NETWinInfo info(QX11Info::connection(), id, QX11Info::appRootWindow(),
                    NET::WMState | NET::WMDesktop | NET::XAWMState, NET::Properties2());
    NET::States wanted, mask;
    bool notEverywhere = false;
    if (r != WindowSystem::Role::Dialog) {
        wanted = mask = NET::SkipTaskbar | NET::SkipPager | NET::SkipSwitcher;
        notEverywhere = everywhere(w, r) && info.desktop() != NETWinInfo::OnAllDesktops;
    }
    const std::optional<WindowSystem::Level> level = levelOf(w);
    if (level && *level != WindowSystem::Normal) {
        wanted |= *level == WindowSystem::Above ? NET::KeepAbove : NET::KeepBelow;
        mask |= NET::KeepAbove | NET::KeepBelow;
    }
    // Window managers that know no switcher leave that state out.
    const bool statesMissing = (info.state() & wanted & ~NET::SkipSwitcher) != (wanted & ~NET::SkipSwitcher);
    if (statesMissing && (may & LacksStates)) {
        const NET::States absent = wanted & ~info.state();
        info.setState(wanted, mask);
        // Lost with a quick hide and show the manager handled late, they
        // come back only so.
        if (info.mappingState() != NET::Withdrawn)
            writeStatesUnknownToManager(id, absent);
    }
    if (notEverywhere && (may & LacksDesktop))
        KX11Extras::setOnAllDesktops(id, true);
    return (statesMissing ? LacksStates : 0) | (notEverywhere ? LacksDesktop : 0);
}

// How many times a window of ours was handed the keyboard (forceActivate).
quint64 g_keyboardHandedOver = 0;

// Whether the user's last click or key press on one of our windows came a
// moment ago: a window shown now answers it. Global hot keys reach no window
// of ours; what they open hands itself the keyboard (forceActivate).
bool answersTheUser()
{
    const quint32 input = QX11Info::appUserTime();
    if (!input)
        return false;
    // Server time runs in milliseconds and wraps: the difference does too.
    const quint32 since = QX11Info::getTimestamp() - input;
    return since < 3000;
}

// Window managers drop a window's states when it is withdrawn: each show
// writes them again, before the window is mapped. They can still be lost when
// the manager handles an earlier withdrawal late (a quick hide and show):
// once the window is painted, and so mapped, they are asked for once more.
// A dialog shown to answer the user is handed the keyboard once the show has
// asked for the mapping.
class RoleKeeper final : public QObject
{
public:
    explicit RoleKeeper(QWidget *w) : QObject(w)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [w](QWindow *focus) {
            if (roleOf(w) == WindowSystem::Role::Notice)
                noticeFollowsFocus(w, focus);
        });
    }
    static RoleKeeper *of(const QWidget *w)
    {
        for (QObject *child : w->children())
            if (auto *keeper = dynamic_cast<RoleKeeper *>(child))
                return keeper;
        return nullptr;
    }
    // Asks for the states again when the window manager wrote them without
    // those the role calls for; a few times in a row, so that a manager that
    // refuses them is not asked without end. The count starts again once
    // the manager has granted them: a window that shows for long (the bar)
    // is guarded all along, not only for its first few changes. The states
    // and the place on every desktop are counted apart: a manager that
    // takes a while over the one (fluxbox under load, with a quick hide and
    // show) must not use up the asks for the other, which it may drop last.
    void statesWritten(QWidget *w)
    {
        if (!w->isVisible())
            return;
        const int may = (m_statesAsked < 8 ? LacksStates : 0) | (m_desktopAsked < 8 ? LacksDesktop : 0);
        const int lacking = askForMissingStates(w, may);
        m_statesAsked = (lacking & LacksStates) ? qMin(m_statesAsked + 1, 8) : 0;
        m_desktopAsked = (lacking & LacksDesktop) ? qMin(m_desktopAsked + 1, 8) : 0;
        if (lacking & may)
            xcb_flush(QX11Info::connection());
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != parent())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (e->type() == QEvent::Show) {
            if (roleOf(w) == WindowSystem::Role::Notice)
                standNoticeInFront(w);
            applyRole(w);
            m_askAgain = true;
            m_statesAsked = m_desktopAsked = 0;
            if (roleOf(w) == WindowSystem::Role::Dialog && answersTheUser()) {
                QPointer<QWidget> shown(w);
                // Not when another window of ours was handed the keyboard
                // meanwhile (the launch pad by its hot key): the user went
                // there after.
                const quint64 handedBefore = g_keyboardHandedOver;
                QTimer::singleShot(0, this, [shown, handedBefore] {
                    if (shown && g_keyboardHandedOver == handedBefore)
                        WindowSystemService::get().forceActivate(shown);
                });
            }
        } else if (e->type() == QEvent::Paint && m_askAgain) {
            m_askAgain = false;
            applyRole(w);
            // Mapped now. A window shown without the keyboard goes beneath
            // the one that has it (openbox), where a notice is not seen.
            if (roleOf(w) == WindowSystem::Role::Notice) {
                KWindowSystem::raiseWindow(w->winId());
                xcb_flush(QX11Info::connection());
            }
        }
        return false;
    }

private:
    bool m_askAgain = false;
    int m_statesAsked = 0;
    int m_desktopAsked = 0;
};

// Window managers that handle a quick hide and show late drop the states
// asked for at the show, also after the first paint asked again (fluxbox
// under load): what they write into the window's own properties is watched,
// and a window of ours left without the states of its role asks again.
class StateWatch final : public QAbstractNativeEventFilter
{
public:
    static void ensure()
    {
        static StateWatch *watch = nullptr;
        if (!watch && QX11Info::isPlatformX11()) {
            watch = new StateWatch;
            qApp->installNativeEventFilter(watch);
        }
    }

    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        if ((e->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
        if (p->atom != m_state && p->atom != m_desktop)
            return false;
        QWidget *w = QWidget::find(WId(p->window));
        if (!w || !statesKept(w) || unmanaged(w))
            return false;
        if (RoleKeeper *keeper = RoleKeeper::of(w)) {
            // Handled once the event is through: the check reads the properties.
            QPointer<QWidget> window(w);
            QPointer<RoleKeeper> k(keeper);
            QTimer::singleShot(0, k, [window, k] {
                if (window && k)
                    k->statesWritten(window);
            });
        }
        return false;
    }

private:
    StateWatch()
        : m_state(internAtom(QX11Info::connection(), "_NET_WM_STATE", false)),
          m_desktop(internAtom(QX11Info::connection(), "_NET_WM_DESKTOP", false))
    {
    }
    xcb_atom_t m_state;
    xcb_atom_t m_desktop;
};

class X11WindowSystem final : public WindowSystem
{
public:
    // Asked on every pointer move over the bar: the platform's name is
    // compared once, when the application is there to say it.
    bool isX11() const override
    {
        if (!m_platformKnown && QGuiApplication::instance()) {
            m_x11 = QX11Info::isPlatformX11();
            m_platformKnown = true;
        }
        return m_platformKnown ? m_x11 : QX11Info::isPlatformX11();
    }

    bool translucencyWorks() const override { return !isX11() || KX11Extras::compositingActive(); }

    QPoint placeOnScreen(QWidget *w) const override
    {
        if (!isX11() || !w->testAttribute(Qt::WA_WState_Created))
            return WindowSystem::placeOnScreen(w);
        xcb_connection_t *c = QX11Info::connection();
        auto *t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(w->winId()), xcb_window_t(QX11Info::appRootWindow()), 0, 0),
            nullptr);
        if (!t)
            return WindowSystem::placeOnScreen(w);
        const QPoint p(t->dst_x, t->dst_y);
        free(t);
        return p;
    }

    void forceActivate(QWidget *w) override
    {
        ++g_keyboardHandedOver;
        if (!w || !w->isVisible() || w->isActiveWindow())
            return;
        w->activateWindow();
        if (isX11())
            KX11Extras::forceActiveWindow(w->winId());
        // A window hidden while it had the keyboard can still be Qt's focus
        // window: the keyboard coming back to it would then go unnoticed, and
        // so would losing it later. It is the active window from now on.
        if (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == w->windowHandle())
            QApplication::setActiveWindow(w);
    }

    void setLevel(QWidget *w, Level level) override
    {
        if (!w || !isX11())
            return;
        w->setProperty(LevelProperty, int(level));
        writeLevel(w, *levelOf(w));
    }

    void raiseOnce(QWidget *w) override
    {
        if (!w)
            return;
        w->raise();
        if (!isX11())
            return;
        KWindowSystem::raiseWindow(w->winId());
        // The dialogs standing over it stay in front of it, also where the
        // window manager does not keep them there (see applyRole), unless it
        // shows a pop-up meanwhile.
        if (!w->property(PopupProperty).toBool())
            raiseWindowsOver(w);
        xcb_flush(QX11Info::connection());
    }

    void standOver(QWidget *dialog, QWidget *owner) override
    {
        if (!dialog || !owner || !isX11()) {
            WindowSystem::standOver(dialog, owner);
            return;
        }
        dialog->setProperty(OverProperty, quint64(owner->winId()));
        // A transient of the bar's window would stay in front of the bar and
        // of the pop-ups inside it; the window manager is told of none (Qt
        // then names the program's group) and the dialog is kept in the
        // bar's layer (applyRole).
        WindowSystem::standOver(dialog, roleOf(owner) == Role::Dock ? nullptr : owner);
    }

    void setPopupShown(QWidget *w, bool shown) override
    {
        if (!w || !isX11() || w->property(PopupProperty).toBool() == shown)
            return;
        w->setProperty(PopupProperty, shown);
        if (!w->testAttribute(Qt::WA_WState_Created))
            return;
        // Window managers stack by layer first: the window steps into the
        // layer of its dialogs before it is raised, and back after.
        writeLevel(w, levelOf(w).value_or(Normal));
        if (shown)
            KWindowSystem::raiseWindow(w->winId());
        else
            raiseWindowsOver(w);
        xcb_flush(QX11Info::connection());
    }

    void setRole(QWidget *w, Role role) override
    {
        if (!w || !isX11())
            return;
        keepStates(w);
        if (w->property(RoleProperty) != int(role))
            w->setProperty(StatesWrittenProperty, QVariant()); // a new role's states are written anew
        w->setProperty(RoleProperty, int(role));
        if (w->testAttribute(Qt::WA_WState_Created))
            applyRole(w);
    }

    void keepInFrontOfWindow(QWidget *w, quint64 other) override
    {
        if (!w || !isX11())
            return;
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t win = static_cast<xcb_window_t>(w->winId());
        if (other && roleOf(w) == Role::Dock && QWidget::find(WId(other)) && docksStayInFront()) {
            // In front of that window of ours already, in a layer of its
            // own: made its transient, it would go down into that window's,
            // beneath the desktop's own panels (fluxbox).
            KWindowSystem::raiseWindow(w->winId());
        } else if (other) {
            if (!m_ownTransientFor.contains(win)) {
                xcb_window_t own = XCB_NONE;
                const xcb_get_property_cookie_t ck =
                    xcb_get_property(c, 0, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
                if (xcb_get_property_reply_t *r = xcb_get_property_reply(c, ck, nullptr)) {
                    if (xcb_get_property_value_length(r) >= 4)
                        own = *static_cast<xcb_window_t *>(xcb_get_property_value(r));
                    free(r);
                }
                m_ownTransientFor.insert(win, own);
            }
            setTransientFor(win, static_cast<xcb_window_t>(other));
            w->setProperty(FrontOfProperty, other);
        } else if (m_ownTransientFor.contains(win)) {
            w->setProperty(FrontOfProperty, QVariant());
            const xcb_window_t own = m_ownTransientFor.take(win);
            if (own != XCB_NONE)
                setTransientFor(win, own);
            else
                xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
            // A window manager that stacked the dock with the window it stood
            // in front of may leave it among the ordinary ones.
            if (roleOf(w) == Role::Dock && w->isVisible() && docksLeftAmongOrdinary())
                manageAnewWhenFree(w);
        }
        xcb_flush(c);
    }

    void setDesktopOverlay(QWidget *w) override
    {
        if (!w || !isX11())
            return;
        keepStates(w);
        w->setProperty(OverlayProperty, true);
        if (w->testAttribute(Qt::WA_WState_Created))
            applyRole(w);
    }

    void setNoInput(QWidget *w) override
    {
        if (!w || !isX11() || !w->windowHandle())
            return;
        xcb_connection_t *c = QX11Info::connection();
        SeeThrough::setKept(w, QRegion());
        inputOf(w).followsOutline = false;
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             static_cast<xcb_window_t>(w->winId()), 0, 0, 0, nullptr);
        xcb_flush(c);
    }

    void setInputRegion(QWidget *w, const QRegion &region) override
    {
        if (!w || !isX11() || !w->windowHandle())
            return;
        SeeThrough::setKept(w, region);
        inputOf(w).followsOutline = false;
        sendShape(w, XCB_SHAPE_SK_INPUT, region);
    }

    // The window's outline is what it draws: nothing it holds beyond that
    // ever shows. Without a compositing manager, the window is cut to what
    // it draws within all it takes the pointer in (SeeThrough), with its
    // next picture.
    //
    // A window that takes the pointer nowhere beyond its outline has no
    // input shape of its own: the server takes the outline for it. A bar
    // that changes its outline with every picture then tells the window
    // manager one change, not two; each is copied onto the frame, and the
    // compositing manager repaints all the frame's box for every change of
    // the frame's outline, which cost the server more than the picture did.
    void setShape(QWidget *w, const QRegion &region, const QRegion &alsoTakes) override
    {
        if (!w)
            return;
        const QRegion takes = region + alsoTakes;
        SeeThrough::setBound(w, takes);
        if (SeeThrough::active() || !isX11() || !w->windowHandle()) {
            setInputRegion(w, takes);
            return;
        }
        if (takes == region)
            followOutline(w, takes);
        else
            setInputRegion(w, takes);
        sendShape(w, XCB_SHAPE_SK_BOUNDING, region);
    }

private:
    struct Input
    {
        QRegion takes;               // where the window takes the pointer
        bool followsOutline = false; // no input shape of its own: its outline is that
    };
    Input &inputOf(QWidget *w)
    {
        auto it = m_input.find(w);
        if (it == m_input.end()) {
            QObject::connect(w, &QObject::destroyed, qApp, [this, w] { m_input.remove(w); });
            it = m_input.insert(w, Input());
        }
        return *it;
    }

    void followOutline(QWidget *w, const QRegion &takes)
    {
        SeeThrough::setKept(w, takes);
        Input &input = inputOf(w);
        input.takes = takes;
        if (input.followsOutline)
            return;
        input.followsOutline = true;
        sendShape(w, XCB_SHAPE_SK_INPUT, QRegion());
        // Without a compositing manager the outline is cut to what the
        // window paints (SeeThrough): from then on, and at once, the input
        // shape is the window's own again, not whatever the cut leaves.
        if (!m_watchingCompositor) {
            m_watchingCompositor = true;
            QObject::connect(KX11Extras::self(), &KX11Extras::compositingChanged, qApp, [this](bool on) {
                if (on)
                    return;
                for (auto it = m_input.begin(); it != m_input.end(); ++it) {
                    if (!it->followsOutline)
                        continue;
                    auto *w = const_cast<QWidget *>(it.key());
                    it->followsOutline = false;
                    if (w->windowHandle())
                        sendShape(w, XCB_SHAPE_SK_INPUT, it->takes);
                }
            });
        }
    }

    // From now on the window's states are written at each show (see RoleKeeper).
    static void keepStates(QWidget *w)
    {
        if (statesKept(w))
            return;
        w->installEventFilter(new RoleKeeper(w));
        StateWatch::ensure();
    }

    // One of the window's shapes; an empty region gives it all of the window.
    static void sendShape(QWidget *w, xcb_shape_kind_t kind, const QRegion &region)
    {
        platform::sendShape(QX11Info::connection(), static_cast<xcb_window_t>(w->winId()), kind,
                            nativeRegion(region, w->devicePixelRatioF()));
    }

    QHash<xcb_window_t, xcb_window_t> m_ownTransientFor;
    QHash<const QWidget *, Input> m_input;
    bool m_watchingCompositor = false;
    mutable bool m_platformKnown = false;
    mutable bool m_x11 = false;
};

} // namespace

void WindowSystem::keepInFrontOf(QWidget *w, QWidget *other)
{
    keepInFrontOfWindow(w, other && isX11() ? quint64(other->winId()) : 0);
}

void WindowSystem::standOver(QWidget *dialog, QWidget *owner)
{
    if (QWindow *w = dialog ? dialog->windowHandle() : nullptr)
        w->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

void WindowSystem::forceActivate(QWidget *w)
{
    if (w && w->isVisible() && !w->isActiveWindow())
        w->activateWindow();
}

template <>
WindowSystem &Service<WindowSystem>::real()
{
    static X11WindowSystem w;
    return w;
}

} // namespace platform
