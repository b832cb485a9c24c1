/*
 * Reads the launch pad's look from the dock settings, brings each number into its slider's range,
 * and writes it back. store() only sets the values in the settings; save() sets them and then has
 * the settings write at once. The LaunchStyle functions turn a look value into a style sheet or a
 * label text for the panel.
 */
#include "launchlook.h"

#include "dock/settings/docksettings.h"
#include "dock/style/dockstyle.h"

#include <QColor>

LaunchLook LaunchLook::load(const LaunchLook &current)
{
    // Starting from the given look keeps its picture path whenever the stored path key has no
    // text.
    LaunchLook l = current;
    // Within the range given by the header constants, e.g. a stored size of 40 becomes 86 and 300
    // becomes 256.
    const DockSettings &set = *DockSettings::instance();
    using Key = DockSettings::Key;
    // A value that is not a number reads as 0 and is then brought into range.
    l.iconSize = qBound(int(MinIconSize), set.launchPadIconSize(), int(MaxIconSize));
    // Blur is kept to 0..100 and brightness to 0..200; a negative value becomes 0.
    l.blurRadius = qBound(0, set.launchPadBlurry(), int(MaxBlur));
    l.brightness = qBound(0, set.launchPadLuminance(), int(MaxBrightness));
    if (set.hasText(Key::launchPadBackgroundImage))
        l.backgroundImage = set.launchPadBackgroundImage();
    // Only the text "true", in any case, chooses the own picture.
    l.backgroundStored = set.hasText(Key::launchPadBackground);
    l.useBackgroundImage = l.backgroundStored
        && set.stored(Key::launchPadBackground).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QString colour = set.launchPadNameColor();
    // Only a colour the style sheet can take; anything else gives white names.
    l.nameColor = QColor::isValidColor(colour) && colour.startsWith(QLatin1Char('#')) ? colour
                                                                                       : QStringLiteral("#FFFFFF");
    return l;
}

void LaunchLook::store() const
{
    DockSettings &set = *DockSettings::instance();
    set.setLaunchPadIconSize(iconSize);
    set.setLaunchPadBlurry(blurRadius);
    set.setLaunchPadLuminance(brightness);
    set.setLaunchPadBackground(useBackgroundImage);
    set.setLaunchPadBackgroundImage(backgroundImage);
    set.setLaunchPadNameColor(nameColor);
}

void LaunchLook::save() const
{
    // The values are set first, so the settings' save writes this look and not older ones.
    store();
    DockSettings::instance()->save();
}

namespace LaunchStyle {

QString brightnessSheet(int p)
{
    QString colour;
    // Below 100 the tint darkens, above it lightens: 90 gives rgba(0,0,0,10%), 135 gives
    // rgba(255,255,255,35%).
    if (p < 100)
        colour = QStringLiteral("rgba(0,0,0,") + QString::number(100 - p) + QStringLiteral("%)");
    else if (p == 100)
        colour = QStringLiteral("rgba(0,0,0,0)");
    else
        colour = QStringLiteral("rgba(255,255,255,") + QString::number(p - 100) + QStringLiteral("%)");
    return QStringLiteral("QPushButton{border-image: url();background-image: url();background-color: ") + colour
        + QStringLiteral(";border-radius:0px;border:0px;border-style:solid;border-color: #535B6F;}");
}

QString brightnessText(int p)
{
    // 100 falls through to the second branch and reads "0%".
    if (p < 100)
        return QStringLiteral("-%1%").arg(100 - p);
    return QStringLiteral("%1%").arg(p - 100);
}

QString colourButtonSheet(const QString &name, bool marked)
{
    // For the name "red" the pictures are red.png and red1.png; the marked picture is always
    // passed second, whichever one is shown.
    const QString plain = QStringLiteral(":/image/menu/") + name + QStringLiteral(".png");
    const QString mark = QStringLiteral(":/image/menu/") + name + QStringLiteral("1.png");
    return pictureButtonSheet(marked ? mark : plain, mark);
}

} // namespace LaunchStyle
