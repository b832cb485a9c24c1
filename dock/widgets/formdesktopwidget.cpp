/*
 * The switch panel for the desktop clock and the notes program: a frameless, translucent,
 * draggable window whose three check boxes turn the clock on or off, lock it, and start or end the
 * notes program. Clock changes leave through the DesktopTimeShow and DesktopTimelocking signals,
 * while the notes program is started and killed by name through the platform process service.
 * ReadSettings sets the boxes from the dock settings and runs each click handler so signals and
 * labels follow. Every click writes the boxes back to the settings, and closing or any system
 * message also saves them.
 */
#include "dock/widgets/formdesktopwidget.h"

#include "common/logging.h"
#include "common/windowdrag.h"
#include "dock/settings/docksettings.h"
#include "platform/processes.h"
#include "ui_formdesktopwidget.h"
#include "dock/style/dockstyle.h"

namespace {
// The process name used both to start the notes program and to find and kill it;
// ReceiveSystemMessage compares against the same text.
const char *const NotesProgram = "Mirelka";
} // namespace

FormDesktopWidget::FormDesktopWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::FormDesktopWidget)
{
    ui->setupUi(this);
    connect(ui->close, &QPushButton::clicked, this, &FormDesktopWidget::on_close_clicked);
    connect(ui->TimeSwitch, &QCheckBox::clicked, this, &FormDesktopWidget::on_TimeSwitch_clicked);
    connect(ui->Timelocking, &QCheckBox::clicked, this, &FormDesktopWidget::on_Timelocking_clicked);
    connect(ui->NotesSwitch, &QCheckBox::clicked, this, &FormDesktopWidget::on_NotesSwitch_clicked);
    // A switch the user turns is set in the settings at once, which save it
    // at their next turn: the panel may stay open until the dock is killed.
    for (QCheckBox *box : { ui->TimeSwitch, ui->Timelocking, ui->NotesSwitch })
        connect(box, &QCheckBox::clicked, this, &FormDesktopWidget::storeSwitches);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    new WindowDrag(this);

    QFont title("Microsoft YaHei", 10, 10, false);
    title.setPixelSize(18);
    ui->label_6->setFont(title);
    QFont names("Microsoft YaHei", 10, 10, false);
    names.setPixelSize(16);
    ui->name->setFont(names);
    ui->name_2->setFont(names);

    ui->close->setStyleSheet(closeButtonSheet());
    ui->Timelocking->setStyleSheet(QStringLiteral(
        "QCheckBox{color: rgb(255, 255, 255);spacing: 5px;}"
        "QCheckBox::indicator{width: 20px;height: 20px;}"
        "QCheckBox::indicator:unchecked{image: url(:/image/menu/s1.png);}"
        "QCheckBox::indicator:checked{image: url(:/image/menu/s2.png);}"));
    // This panel-wide sheet gives the two on/off switches their 32-pixel images; the lock box's
    // own sheet, set on it directly, overrides them with 20-pixel ones.
    setStyleSheet(QStringLiteral(
        "QCheckBox::indicator{width: 32px;height: 32px;}"
        "QCheckBox::indicator:unchecked{image: url(:/image/menu/chenck.png);}"
        "QCheckBox::indicator:checked{image: url(:/image/menu/chenck1.png);}"
        "QScrollBar:vertical{width: 10px;background: transparent;}"
        "QScrollBar::groove:vertical, QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
        "{background: transparent;}"
        "QScrollBar::handle:vertical{background: #5B5E63;border-radius: 4px;min-height: 20px;}"
        "QScrollBar::handle:vertical:hover{background: #5294E2;}"));
}

FormDesktopWidget::~FormDesktopWidget()
{
    delete ui;
}

void FormDesktopWidget::on_close_clicked()
{
    hide();
    SaveSettings();
}

void FormDesktopWidget::on_TimeSwitch_clicked(bool checked)
{
    emit DesktopTimeShow(checked);
    // The lock box can only be turned while the clock is on.
    ui->Timelocking->setEnabled(checked);
    ui->TimeSwitch->setText(checked ? tr("开") : tr("关"));
}

void FormDesktopWidget::on_Timelocking_clicked(bool checked)
{
    emit DesktopTimelocking(checked);
    ui->Timelocking->setText(checked ? tr("锁定") : tr("未锁"));
}

void FormDesktopWidget::on_NotesSwitch_clicked(bool checked)
{
    platform::Processes &processes = platform::ProcessesService::get();
    if (checked) {
        ui->NotesSwitch->setText(tr("开"));
        qCDebug(lcDesktop) << "开启";
        // A second copy of the notes program ends by itself.
        processes.startOwnProgram(NotesProgram);
    } else {
        ui->NotesSwitch->setText(tr("关"));
        // Killing happens only when the program is running, so unchecking with nothing running
        // just relabels the box.
        if (processes.isRunning(NotesProgram)) {
            processes.killByName(NotesProgram);
            qCDebug(lcDesktop) << "关闭";
        }
    }
}

void FormDesktopWidget::ReadSettings()
{
    bool locking = false;
    bool timeOn = false;
    bool notesOn = false;
    bool hasTime = false;
    bool hasNote = false;
    {
        const DockSettings &settings = *DockSettings::instance();
        // A key counts only when it holds some text.
        hasTime = settings.hasText(DockSettings::Key::desktopTimeSwitch);
        locking = settings.desktopTimeLocking();
        timeOn = settings.desktopTimeSwitch();
        hasNote = settings.hasText(DockSettings::Key::desktopNote);
        notesOn = settings.desktopNote();
    }

    if (hasTime) {
        // Lock first, so a clock that comes up locked is never movable.
        if (locking) {
            ui->Timelocking->setChecked(true);
            // setChecked does not emit clicked, so each handler is run by hand to send the signal
            // and set the label; storeSwitches is not triggered either, so reading writes nothing
            // back.
            on_Timelocking_clicked(true);
        }
        ui->TimeSwitch->setChecked(timeOn);
        on_TimeSwitch_clicked(timeOn);
    } else {
        // With no stored clock switch, the clock is told to stay off and the lock box is disabled,
        // its check state left as the form made it.
        on_TimeSwitch_clicked(false);
    }

    if (hasNote) {
        ui->NotesSwitch->setChecked(notesOn);
        on_NotesSwitch_clicked(notesOn);
    } else {
        // With nothing stored, a notes program that is already running is ended.
        on_NotesSwitch_clicked(false);
    }
}

void FormDesktopWidget::storeSwitches()
{
    DockSettings &settings = *DockSettings::instance();
    settings.setDesktopTimeSwitch(ui->TimeSwitch->isChecked());
    settings.setDesktopTimeLocking(ui->Timelocking->isChecked());
    settings.setDesktopNote(ui->NotesSwitch->isChecked());
}

void FormDesktopWidget::SaveSettings()
{
    // The boxes are copied into the settings first, so the saved file matches what the panel
    // shows.
    storeSwitches();
    DockSettings::instance()->save();
}

void FormDesktopWidget::ReceiveSystemMessage(QString object, QString content)
{
    // Only the notes program's own close notice unticks its switch; the handler then sees it
    // stopped, so it kills nothing more.
    if (object == "Mirelka" && content == "MirelkaClose") {
        ui->NotesSwitch->setChecked(false);
        on_NotesSwitch_clicked(false);
    }
    // Every system message saves, whatever object it came from.
    SaveSettings();
}
