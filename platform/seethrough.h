#pragma once
#include <QImage>
#include <QRegion>

class QWidget;

namespace platform {

// Without a compositing manager the X server shows every clear pixel of a
// translucent window black, and a half-clear one darkened. While none runs,
// each translucent window of ours is cut to what it draws: after each
// picture it sends, its outline becomes the pixels it painted at least half
// opaque, and those are shown at their own colour. A window's own mask, and
// the region set as its outline (WindowSystem::setShape), bound that cut.
// What lies beneath a window is the screen around it, read before it shows
// and, as it moves, where it leaves the screen clear; for a window on the
// desktop it is the desktop's own pixels, and where nothing was read, the
// wallpaper. When one of our windows goes, what the others saw of it gives
// way to what the server now stacks behind each of them there: our windows'
// pictures, other programs' windows as the screen shows them, and the
// desktop, whose pixels are kept as last seen for where our own windows hide
// it from the server. When a compositing manager starts or stops, every
// translucent window is painted anew, whole or cut.
class SeeThrough
{
public:
    // Starts following the compositing manager; a no-op but on X11.
    static void ensure();
    // Whether windows are cut now (no compositing manager).
    static bool active();
    // The pixels of `image` within `within` (in the image's pixels) that
    // show, and all of those in `keep`, as one region: where `beneath` (what
    // lies under the image, from its top left) has a pixel (an opaque one,
    // if it has an alpha channel), those not almost clear, drawn over it;
    // elsewhere those at least half opaque, at their own colour. The half-clear ones among them are made opaque so.
    // `touched` gets the rows where a pixel changed.
    static QRegion cut(QImage &image, const QRegion &within, const QRegion &keep = QRegion(),
                       QRegion *touched = nullptr, const QImage &beneath = QImage());
    // What w may show at most (the region it is shaped to; empty: all of
    // it), and the part of it set to take the pointer (empty: none beyond
    // what it draws), as the window system is told them. True where the
    // region changed; always false but on X11.
    static bool setBound(QWidget *w, const QRegion &region);
    static bool setKept(QWidget *w, const QRegion &region);
    // The outline last given to w's window; empty while it has its whole one.
    static QRegion outlineOf(const QWidget *w);
};

} // namespace platform
