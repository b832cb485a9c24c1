/*
 * Draws a tinted overlay over the whole desktop that stays on top and lets clicks through. A
 * separate control window drives it: its setDisplay signal sets the strength and its setClose
 * signal turns the overlay off. toggleDisplay switches the overlay on only when translucency
 * works; it then fits it to the desktop, shows it, and shows the control with its settings read.
 * While the overlay is shown, screen changes refit it, and losing the compositor turns it off.
 */
#include "dock/tools/formprotection.h"

#include "common/logging.h"
#include "dock/tools/formprotectionsetting.h"
#include "platform/screens.h"
#include "platform/windowsystem.h"
#include "ui_formprotection.h"

#include <KX11Extras>
#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

FormProtection::FormProtection(QWidget *parent) : QWidget(parent), ui(new Ui::FormProtection)
{
    ui->setupUi(this);
    // Above everything, unmanaged, and never the target of the mouse: input
    // passes through to what lies below.
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint
                   | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Made without a parent, so it is a top-level window of its own; the destructor deletes it
    // explicitly.
    m_control = new FormProtectionSetting;
    platform::setWindowRole(m_control, platform::WindowRole::Overlay);
    connect(m_control, &FormProtectionSetting::setDisplay, this, &FormProtection::setDisplay);
    connect(m_control, &FormProtectionSetting::setClose, this, &FormProtection::setClose);
    m_control->hide();

    // The veil follows the screens while it is shown.
    auto follow = [this](QScreen *s) {
        // Connected screen by screen, because virtualGeometryChanged is a QScreen signal; screens
        // added later are connected in the screenAdded handler.
        connect(s, &QScreen::virtualGeometryChanged, this, &FormProtection::fitScreens);
    };
    for (QScreen *s : QGuiApplication::screens())
        follow(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen *s) {
        follow(s);
        fitScreens();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &FormProtection::fitScreens);
    // Only on X11 is the tint switched off when the compositor stops.
    if (QX11Info::isPlatformX11())
        connect(KX11Extras::self(), &KX11Extras::compositingChanged, this, &FormProtection::compositingChanged);
}

FormProtection::~FormProtection()
{
    delete m_control;
    delete ui;
}

QString FormProtection::frameSheet(int alpha)
{
    // The strength becomes the fourth rgba value; the default 50 gives rgba(170, 170, 0,50).
    return QStringLiteral("QFrame{background-color: rgba(170, 170, 0,%1);border-radius:0px;border:0px;"
                          "border-style:solid;border-color: #535B6F;}")
        .arg(alpha);
}

void FormProtection::setDisplay(int v)
{
    // Kept so alpha() reports the last strength even while the veil is hidden.
    m_alpha = v;
    ui->frame->setStyleSheet(frameSheet(v));
}

void FormProtection::setClose()
{
    // Cleared first, so that fitScreens ignores screen changes while the veil is off.
    shown = false;
    hide();
    m_control->hide();
}

bool FormProtection::toggleDisplay()
{
    if (shown) {
        setClose();
        return true;
    }
    // Without a compositor the translucent veil would be painted opaque and
    // black out the screen.
    if (!platform::WindowSystemService::get().translucencyWorks()) {
        qCDebug(lcDesktop) << "eye protection needs a compositing manager; the tint stays off";
        return false;
    }
    shown = true;
    // Fitted before show(), so the first mapping already covers every screen.
    fitScreens();
    show();
    raise();
    m_control->ReadSettings();
    m_control->show();
    return true;
}

void FormProtection::fitScreens()
{
    const QRect all = platform::ScreensService::get().desktopGeometry();
    // An empty desktop rectangle keeps the last geometry instead of shrinking the veil to nothing.
    if (shown && !all.isEmpty())
        setGeometry(all);
}

void FormProtection::compositingChanged(bool active)
{
    // Compositing that comes back does not turn the tint on again; only toggleDisplay does.
    if (!active && shown) {
        qCDebug(lcDesktop) << "the compositing manager stopped; eye protection turned off";
        setClose();
    }
}
