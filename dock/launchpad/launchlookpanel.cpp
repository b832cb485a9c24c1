/*
 * Runs the launch pad's look panel over widgets it does not own. The constructor wires the
 * sliders, the picture check box and chooser, and the colour buttons to private setters. Each
 * setter updates m_look and its label, then emits a signal. changed() copies m_look into the
 * settings only between open() and release(), while the panel holds the settings' saves. read()
 * loads the stored look and pushes it through the same setters. The close button hides the panel,
 * which releases the hold, and then saves.
 */
#include "launchlookpanel.h"

#include "ui_formlaunchstarter.h"

#include "dock/settings/docksettings.h"
#include "dock/style/dockstyle.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QPropertyAnimation>
#include <QSignalBlocker>

namespace {

using Form = Ui::FormLaunchStarter;
// Pairs a pointer to a form member with its colour, so one table lets the constructor and
// plainColours() reach all eight buttons through ui->*.
struct Colour
{
    QPushButton *Form::*button;
    const char *rgb;
};
const Colour Colours[] = { { &Form::white, "#FFFFFF" },  { &Form::black, "#000000" }, { &Form::red, "#FF0000" },
                           { &Form::yellow, "#FFFF00" }, { &Form::blue, "#0080FF" },  { &Form::green, "#00FF00" },
                           { &Form::purple, "#7F00FF" }, { &Form::powder, "#FF00FF" } };

} // namespace

LaunchLookPanel::LaunchLookPanel(Ui::FormLaunchStarter *form, QObject *parent) : QObject(parent), ui(form)
{
    ui->frameLSet->hide();
    // The file name of a picture chosen by the user: shown as it is written.
    ui->labelImg->setTextFormat(Qt::PlainText);
    connect(ui->SetClose, &QPushButton::clicked, this, [this] {
        // Hiding first ends the hold on the settings' saves before the look is written.
        hide();
        save();
    });
    connect(ui->horizontalSliderSize, &QSlider::valueChanged, this, &LaunchLookPanel::setIconSize);
    connect(ui->horizontalSliderBlurry, &QSlider::valueChanged, this, &LaunchLookPanel::setBlur);
    connect(ui->horizontalSliderBrightness, &QSlider::valueChanged, this, &LaunchLookPanel::setBrightness);
    connect(ui->imgButton, &QCheckBox::clicked, this, &LaunchLookPanel::setOwnPicture);
    connect(ui->imgButtonS, &QPushButton::clicked, this, &LaunchLookPanel::choosePicture);
    for (const Colour &c : Colours) {
        QPushButton *b = ui->*c.button;
        const QString rgb = QLatin1String(c.rgb);
        // Each lambda captures its own button and colour, so one slot serves all eight buttons.
        connect(b, &QPushButton::clicked, this, [this, b, rgb] { markColour(b, rgb); });
    }

    const struct
    {
        QPushButton *button;
        const char *picture;
    } marks[] = { { ui->addFolderButton_2, "size1" }, { ui->blurryButton, "blurry1" }, { ui->brightnessButton, "brightness1" } };
    for (const auto &m : marks) {
        const QString pic = QStringLiteral(":/image/menu/%1.png").arg(QLatin1String(m.picture));
        // The same picture is given for both states, so these three buttons look the same whatever
        // their state.
        m.button->setStyleSheet(pictureButtonSheet(pic, pic));
    }
    ui->imgButtonS->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: #5F616E;border:0px;border-radius:2px;color: rgb(255, 255, 255);}"
        "QPushButton:hover{background-color: #5294E2;}QPushButton:pressed{background-color: #5294E2;}"));
    ui->imgButton->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator{width:32px;height:32px;}"
        "QCheckBox::indicator:unchecked{border-image: url(:/image/menu/img.png);}"
        "QCheckBox::indicator:checked{border-image: url(:/image/menu/img1.png);}"));
    const QString sliderSheet = QStringLiteral(
        "QSlider::groove:horizontal{height:1px;background:#bcbcbc;border:0px;}"
        "QSlider::handle:horizontal{width:10px;height:10px;margin:-5px 0px;border-image: url(:/image/menu/Volume2.png);}"
        "QSlider::handle:horizontal:hover{border-image: url(:/image/menu/Volume3.png);}");
    for (QSlider *s : { ui->horizontalSliderSize, ui->horizontalSliderBlurry, ui->horizontalSliderBrightness })
        s->setStyleSheet(sliderSheet);
    // Starts with no colour marked; read() marks none either.
    plainColours();
    // The chooser stays off until the check box is turned on, or until read() finds the switch
    // stored as on.
    ui->imgButtonS->setEnabled(false);
}

LaunchLookPanel::~LaunchLookPanel()
{
    release();
}

bool LaunchLookPanel::showsOwnPicture() const
{
    // The label gets text only from a chosen picture or from a stored switch, so an empty label
    // means there is no picture to show.
    return m_look.useBackgroundImage && !ui->labelImg->text().isEmpty();
}

void LaunchLookPanel::setIconSize(int value)
{
    ui->labelSize->setText(QStringLiteral("%1px").arg(value));
    m_look.iconSize = value;
    changed();
    emit iconSizeChanged(value);
}

void LaunchLookPanel::setBlur(int value)
{
    ui->labelBlurry->setText(QStringLiteral("%1%").arg(value));
    m_look.blurRadius = value;
    changed();
    emit blurChanged(value);
}

void LaunchLookPanel::setBrightness(int value)
{
    m_look.brightness = value;
    changed();
    ui->labelBrightness->setText(LaunchStyle::brightnessText(value));
    // The tint is the colour of the full-window button over the picture.
    ui->closeButton->setStyleSheet(LaunchStyle::brightnessSheet(value));
}

void LaunchLookPanel::setNameColor(const QString &rgb)
{
    m_look.nameColor = rgb;
    changed();
    emit nameColorChanged(rgb);
}

void LaunchLookPanel::plainColours()
{
    for (const Colour &c : Colours) {
        QPushButton *b = ui->*c.button;
        b->setStyleSheet(LaunchStyle::colourButtonSheet(b->objectName(), false));
    }
}

void LaunchLookPanel::markColour(QPushButton *button, const QString &rgb)
{
    // Clearing all marks first leaves at most one colour button marked.
    plainColours();
    button->setStyleSheet(LaunchStyle::colourButtonSheet(button->objectName(), true));
    setNameColor(rgb);
}

void LaunchLookPanel::setOwnPicture(bool on)
{
    m_look.useBackgroundImage = on;
    changed();
    ui->imgButtonS->setEnabled(on);
    emit backgroundChanged();
}

void LaunchLookPanel::choosePicture()
{
    // Sent before the modal chooser opens, so the pad's loss of focus to the dialog does not close
    // it.
    emit closeOnDeactivateChanged(false);
    const QStringList files = platform::DialogsService::get().openFileNames(
        ui->imgButtonS->window(), tr("选择文件"), platform::desktopFolder(),
        tr("files(*.jpg *.JPG *.png *.PNG)"));
    // Cancelled: the pad stays open when it loses the focus until it closes.
    if (files.isEmpty())
        return;
    // Only the first chosen file is used.
    m_look.backgroundImage = files.first();
    ui->labelImg->setText(QFileInfo(m_look.backgroundImage).fileName());
    changed();
    emit backgroundChanged();
    emit closeOnDeactivateChanged(true);
}

bool LaunchLookPanel::open()
{
    // The false return also keeps a second open() from taking the hold on saves again.
    if (ui->frameLSet->isVisible())
        return false;
    ui->frameLSet->show();
    ui->frameLSet->raise();
    m_holding = true;
    // The panel passes itself here and again in release(), so the same owner takes and drops the
    // hold.
    DockSettings::instance()->holdSaves(true, this);
    // Parented to the panel and deleted when it stops. It slides in from one panel width left of
    // the edge (for a 300 px panel, x = -300) to x = 10 over 200 ms.
    auto *a = new QPropertyAnimation(ui->frameLSet, "pos", this);
    a->setDuration(200);
    a->setEasingCurve(QEasingCurve::OutQuad);
    a->setStartValue(QPoint(-ui->frameLSet->width(), 30));
    a->setEndValue(QPoint(10, 30));
    a->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

void LaunchLookPanel::hide()
{
    ui->frameLSet->hide();
    release();
}

void LaunchLookPanel::changed()
{
    // Outside open(), for example during read(), changes stay in m_look until save().
    if (m_holding)
        m_look.store();
}

void LaunchLookPanel::release()
{
    // Makes release() safe to call again; hide() and the destructor both call it.
    if (!m_holding)
        return;
    m_holding = false;
    DockSettings::instance()->holdSaves(false, this);
}

void LaunchLookPanel::read()
{
    // Loading over m_look keeps the last picture path when the stored path is empty.
    m_look = LaunchLook::load(m_look);
    const LaunchLook l = m_look;
    {
        // The sliders' own slots would apply each value a second time below.
        const QSignalBlocker size(ui->horizontalSliderSize), blur(ui->horizontalSliderBlurry),
            brightness(ui->horizontalSliderBrightness);
        ui->horizontalSliderSize->setValue(l.iconSize);
        ui->horizontalSliderBlurry->setValue(l.blurRadius);
        ui->horizontalSliderBrightness->setValue(l.brightness);
    }
    ui->imgButton->setChecked(l.useBackgroundImage);
    // Without a stored switch the label keeps whatever text it had.
    if (l.backgroundStored)
        ui->labelImg->setText(QFileInfo(l.backgroundImage).fileName());
    ui->imgButtonS->setEnabled(l.backgroundStored && l.useBackgroundImage);
    // These run the same path as a user's change: labels, tint and signals, and a store only while
    // the panel is open.
    setIconSize(l.iconSize);
    setBlur(l.blurRadius);
    setBrightness(l.brightness);
    setNameColor(l.nameColor);
}

void LaunchLookPanel::save() const
{
    // Writes the look held now; store() in changed() may already have set the same values.
    m_look.save();
}
