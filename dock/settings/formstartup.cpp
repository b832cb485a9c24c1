#include "formstartup.h"
#include "ui_formstartup.h"

#include "common/logging.h"
#include "common/windowdrag.h"
#include "platform/autostart.h"
#include "platform/screens.h"
#include "platform/windowsystem.h"
#include "dock/settings/docksettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QWindow>

namespace {

QFont promptFont(int pixels)
{
    QFont f(QStringLiteral("Microsoft YaHei"), 10, 10, false);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

FormStartUp::FormStartUp(QWidget *parent) : QWidget(parent), ui(new Ui::FormStartUp)
{
    ui->setupUi(this);
    connect(ui->close, &QPushButton::clicked, this, &FormStartUp::on_close_clicked);
    connect(ui->okButton, &QPushButton::clicked, this, &FormStartUp::on_okButton_clicked);
    connect(ui->noButton, &QPushButton::clicked, this, &FormStartUp::on_noButton_clicked);
    connect(ui->checkBox, &QCheckBox::clicked, this, &FormStartUp::on_checkBox_clicked);
    // It comes by itself while the user works: it must not take the keyboard,
    // nor close a menu the user has open (showing any window but a tool
    // window closes the open menus).
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    new WindowDrag(this);
    ui->noButton->setFont(promptFont(15));
    ui->okButton->setFont(promptFont(15));
    ui->label_6->setFont(promptFont(18));
    // A window of ours opened or brought up while the prompt shows (the
    // settings panel, the updater) is the one the user works in now: the
    // prompt, which goes in front of it, moves out of its way, and again as
    // that window is placed or moved. Looked at once the toolkit has taken
    // the new active window.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QMetaObject::invokeMethod(this, &FormStartUp::followBusyWindow, Qt::QueuedConnection);
    });
}

FormStartUp::~FormStartUp()
{
    delete ui;
}

void FormStartUp::CheckAutoRun()
{
    // Unless the user asked not to be reminded.
    const bool remind = !DockSettings::instance()->startUpRemind();
    const QString program = platform::Autostart::programPath();
    qCDebug(lcDesktop) << "程序当前路径1：" << program;
    const QString stored = platform::AutostartService::get().value(QStringLiteral("error"));
    qCDebug(lcDesktop) << stored;
    if (stored != program && remind) {
        show();
        StartShow();
    }
}

// The free part of the bar's screen, or of the first one.
QRect FormStartUp::area() const
{
    auto &screens = platform::ScreensService::get();
    const QRect area = m_screenOf ? screens.availableGeometryAt(m_screenOf->window()->geometry().center())
                                  : screens.availableGeometry(0);
    return area.isValid() ? area : QRect(0, 0, 1280, 800);
}

// Centred on the free part of the bar's screen, wherever that screen lies
// on the desktop and whatever panels take its top or left side.
QPoint FormStartUp::placeFor(const QSize &size, const QRect &area, const QRect &busy)
{
    const QPoint middle(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    if (busy.isEmpty())
        return middle;
    const int gap = 10;
    const auto within = [&](QPoint p) {
        p.setX(qBound(area.left(), p.x(), qMax(area.left(), area.right() + 1 - size.width())));
        p.setY(qBound(area.top(), p.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
        return p;
    };
    const QPoint centre = busy.center() - QPoint(size.width() / 2, size.height() / 2);
    const QPoint tries[] = {
        middle,
        within({ busy.right() + 1 + gap, centre.y() }),        // right of it
        within({ busy.left() - gap - size.width(), centre.y() }), // left
        within({ centre.x(), busy.bottom() + 1 + gap }),         // below
        within({ centre.x(), busy.top() - gap - size.height() }),  // above
        area.topLeft(),
        within({ area.right(), area.top() }),
        within({ area.left(), area.bottom() }),
        within({ area.right(), area.bottom() }),
    };
    QPoint best = middle;
    qint64 least = -1;
    for (const QPoint &p : tries) {
        const QRect covered = QRect(p, size) & busy;
        const qint64 over = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || over < least) {
            least = over;
            best = p;
        }
        if (over == 0)
            break;
    }
    return best;
}

// Where a window's frame stands as the server has it. The toolkit's idea
// can lag behind: a window manager that puts a frame in place after taking
// the window in need not tell the window, which the toolkit then takes for
// standing at the screen's corner.
static QRect frameOnScreen(QWidget *w)
{
    const QPoint real = platform::WindowSystemService::get().placeOnScreen(w);
    return w->frameGeometry().translated(real - w->geometry().topLeft());
}

// The window of ours the user works in, as the window manager shows it; not
// one that covers the whole area (the bar's window, the launch pad), over
// which the prompt shows in the middle.
static QRect busyWindow(const QWidget *prompt, const QRect &area)
{
    QWidget *active = QApplication::activeWindow();
    if (!active || active == prompt || !active->isVisible())
        return QRect();
    const QRect r = frameOnScreen(active);
    return r.contains(area) ? QRect() : r;
}

void FormStartUp::StartShow()
{
    const QRect area = this->area();
    const QPoint at = placeFor(size(), area, busyWindow(this, area));
    const int x = at.x(), y = at.y();
    followBusyWindow();

    if (m_slide)
        m_slide->stop();
    auto *slide = new QPropertyAnimation(this, "pos", this);
    m_slide = slide;
    slide->setDuration(300);
    slide->setStartValue(QPoint(x, y + 30));
    slide->setEndValue(QPoint(x, y));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);

    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(300);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormStartUp::followBusyWindow()
{
    if (!isVisible())
        return;
    QWidget *active = QApplication::activeWindow();
    if (active == this || (active && !active->isVisible()))
        active = nullptr;
    if (active != m_busy) {
        if (m_busy)
            m_busy->removeEventFilter(this);
        m_busy = active;
        if (m_busy)
            m_busy->installEventFilter(this);
    }
    stepAside();
}

// Where the prompt stands, or comes to rest while it slides in, it covers
// nothing of the window the user works in; else it goes where it covers
// none of it, or least.
void FormStartUp::stepAside()
{
    if (!isVisible())
        return;
    const QRect area = this->area();
    const QRect busy = busyWindow(this, area);
    if (busy.isEmpty())
        return;
    const bool sliding = m_slide && m_slide->state() == QAbstractAnimation::Running;
    const QRect frame = sliding ? frameGeometry().translated(m_slide->endValue().toPoint() - pos())
                                : frameOnScreen(this);
    if (!frame.intersects(busy))
        return;
    const QPoint to = placeFor(size(), area, busy);
    if (sliding) {
        m_slide->stop();
        setWindowOpacity(1.0);
    } else if (frame.topLeft() != frameGeometry().topLeft()) {
        // The toolkit takes a move to where it believes the window stands
        // for none: it first learns where the window is.
        move(pos() + frame.topLeft() - frameGeometry().topLeft());
    }
    move(to);
}

bool FormStartUp::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_busy && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &FormStartUp::stepAside, Qt::QueuedConnection);
    else if (o == m_busy && e->type() == QEvent::Hide)
        followBusyWindow();
    return QWidget::eventFilter(o, e);
}

void FormStartUp::on_close_clicked()
{
    close();
}

void FormStartUp::on_okButton_clicked()
{
    appAutoRun(true);
}

void FormStartUp::appAutoRun(bool bAutoRun)
{
    // An entry that could not be written (a full disk, a folder that is not
    // ours) is said where it was asked for; the prompt stays for another try.
    if (bAutoRun && !platform::AutostartService::get().setValue(platform::Autostart::programPath())) {
        ui->label_7->setText(tr("开机启动设置失败！"));
        return;
    }
    close();
}

void FormStartUp::on_noButton_clicked()
{
    close();
}

void FormStartUp::on_checkBox_clicked(bool checked)
{
    DockSettings &set = *DockSettings::instance();
    set.setStartUpRemind(checked);
    set.save();
}

void FormStartUp::closeEvent(QCloseEvent *event)
{
    event->accept();
}
