#pragma once
// What the two halves of the bar share: an icon as the bar keeps it, and the
// tweens its frame clock advances.
#include "dock/icons/dockbar.h"
#include "dock/model/dockicon.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class DockFace;

namespace DockBarParts {

// One animation of an icon, advanced by the bar's frame clock.
struct Tween
{
    bool on = false;
    qint64 start = 0;
    int duration = 1;
    qreal at(qint64 now) const { return qBound<qreal>(0, qreal(now - start) / duration, 1); }
};

} // namespace DockBarParts

struct DockBar::Item
{
    QString id, name, picture;
    QString cls;
    const IconClassInfo *kind = &IconClasses::of(QString()); // what cls names, looked up once
    DockFace *face = nullptr;
    QString facePicture, faceClass;
    QPoint pos;
    QSize size;
    bool hidden = false;
    bool mouseIn = false;
    bool hoverSized = false; // sized by the hover since it last went back
    float magnified = 0, magnifiedBase = 0, normal = 0, normalBase = 0;
    DockBarParts::Tween grow;  // the size towards growTo
    QSize growFrom, growTo;
    DockBarParts::Tween glide; // the place towards glideTo
    QPoint glideFrom, glideTo;
    DockBarParts::Tween jump;  // an opened icon's picture jumping
    int jumpFrom = 5;
    DockBarParts::Tween slide; // a removable disk's picture dropping in
    int jumpY = 5;   // where the picture stands across the icon (the jump moves it)
    int slideY = 0;  // a removable disk's picture dropping in
    // The face drawn once per size; magnification only picks these.
    QHash<quint32, QPixmap> renders;
    qint64 renderBytes = 0;
    void setClass(const QString &c)
    {
        cls = c;
        kind = &IconClasses::of(c);
    }
    bool isBlank() const { return kind->face == IconFace::Separator; }
};
