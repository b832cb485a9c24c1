#include "seethrough.h"
#include "logging.h"
#include "x11frame.h"
#include "x11shape.h"

#include <KX11Extras>
#include <netwm.h>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <QX11Info>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The display's pixels in r, read from the root window (all the screen
// shows) or from a picture: a picture of r's size, in which what could not
// be read is clear.
QImage readPixels(xcb_drawable_t d, const QRect &r, const QRect &readable)
{
    QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QRect part = r & readable;
    if (part.isEmpty())
        return out;
    xcb_connection_t *c = QX11Info::connection();
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, d, qint16(part.x() - readable.x()), qint16(part.y() - readable.y()),
                      quint16(part.width()), quint16(part.height()), ~0u),
        nullptr);
    if (!reply)
        return out;
    const int length = xcb_get_image_data_length(reply);
    if (reply->depth >= 24 && length == part.width() * part.height() * 4) {
        // The server leaves the byte above the colour as it likes.
        const auto *from = reinterpret_cast<const quint32 *>(xcb_get_image_data(reply));
        for (int y = 0; y < part.height(); ++y) {
            auto *to = reinterpret_cast<quint32 *>(out.scanLine(part.y() - r.y() + y)) + (part.x() - r.x());
            for (int x = 0; x < part.width(); ++x)
                to[x] = *from++ | 0xff000000u;
        }
    }
    free(reply);
    return out;
}

QRect screenRect()
{
    const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(QX11Info::connection())).data;
    return s ? QRect(0, 0, s->width_in_pixels, s->height_in_pixels) : QRect();
}

// What the screen shows in r, in the display's pixels.
QImage screenImage(const QRect &r)
{
    return readPixels(xcb_drawable_t(QX11Info::appRootWindow()), r, screenRect());
}

// The desktop's wallpaper in r, as the programs that set it name it on the
// root window: a picture of the screen, or a tile repeated over it. Clear
// where none is named.
QImage wallpaperImage(const QRect &r)
{
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    xcb_pixmap_t pixmap = XCB_NONE;
    for (const char *name : { "_XROOTPMAP_ID", "ESETROOT_PMAP_ID" }) {
        auto *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = a ? a->atom : XCB_NONE;
        free(a);
        if (atom == XCB_NONE)
            continue;
        auto *p = xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr);
        if (p && xcb_get_property_value_length(p) >= 4)
            pixmap = *static_cast<xcb_pixmap_t *>(xcb_get_property_value(p));
        free(p);
        if (pixmap != XCB_NONE)
            break;
    }
    xcb_generic_error_t *error = nullptr;
    auto *g = pixmap != XCB_NONE ? xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), &error) : nullptr;
    free(error);
    const QRect tile = g && g->depth >= 24 ? QRect(0, 0, g->width, g->height) : QRect();
    free(g);
    if (tile.isEmpty()) {
        QImage none(r.size(), QImage::Format_ARGB32_Premultiplied);
        none.fill(Qt::transparent);
        return none;
    }
    if (tile.contains(r) || tile.width() * tile.height() > 512 * 512)
        return readPixels(pixmap, r, tile);
    // A small tile, as a plain colour is set: repeated from the screen's corner.
    const QImage one = readPixels(pixmap, tile, tile);
    QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setBrushOrigin(-r.topLeft());
    p.fillRect(out.rect(), QBrush(one));
    p.end();
    return out;
}

// What the desktop itself shows in r, in the display's pixels: clear where
// a window stands in front of it, or off the screen. The server copies the
// root's pixels but where a window covers them, leaving the rest of the
// picture as it was: copied onto two colours, what differs was not copied.
QImage desktopImage(const QRect &r)
{
    xcb_connection_t *c = QX11Info::connection();
    const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (!s || r.isEmpty())
        return out;
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    const xcb_pixmap_t copy = xcb_generate_id(c);
    xcb_create_pixmap(c, s->root_depth, copy, root, quint16(r.width()), quint16(r.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = { XCB_SUBWINDOW_MODE_CLIP_BY_CHILDREN, 0 };
    xcb_create_gc(c, gc, copy, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
    const QRect all(QPoint(0, 0), r.size());
    QImage onColour[2];
    for (int i = 0; i < 2; ++i) {
        const uint32_t colour = i ? 0xffffffu : 0u;
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t whole { 0, 0, quint16(r.width()), quint16(r.height()) };
        xcb_poly_fill_rectangle(c, copy, gc, 1, &whole);
        xcb_copy_area(c, root, copy, gc, qint16(r.x()), qint16(r.y()), 0, 0, quint16(r.width()), quint16(r.height()));
        onColour[i] = readPixels(copy, all, all);
    }
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, copy);
    if (onColour[0].size() != r.size() || onColour[1].size() != r.size())
        return out;
    for (int y = 0; y < r.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(onColour[0].constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(onColour[1].constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            if (a[x] == b[x] && qAlpha(a[x]) == 255)
                to[x] = a[x];
        }
    }
    return out;
}

// The windows right under the root, from the bottom of the stack up, as the
// server stacks them: where each stands with its border, and whether it shows.
struct Stacked
{
    xcb_window_t id = XCB_NONE;
    QRect rect;
    bool shows = false;
};

QVector<Stacked> rootStack()
{
    xcb_connection_t *c = QX11Info::connection();
    auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(QX11Info::appRootWindow())), nullptr);
    if (!tree)
        return {};
    const xcb_window_t *kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    // Asked all at once: one wait for the lot.
    QVector<xcb_get_window_attributes_cookie_t> attributes(n);
    QVector<xcb_get_geometry_cookie_t> geometries(n);
    for (int i = 0; i < n; ++i) {
        attributes[i] = xcb_get_window_attributes(c, kids[i]);
        geometries[i] = xcb_get_geometry(c, kids[i]);
    }
    QVector<Stacked> out(n);
    for (int i = 0; i < n; ++i) {
        xcb_generic_error_t *error = nullptr, *geometryError = nullptr;
        auto *a = xcb_get_window_attributes_reply(c, attributes[i], &error);
        auto *g = xcb_get_geometry_reply(c, geometries[i], &geometryError);
        out[i].id = kids[i];
        out[i].shows = a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
        if (g)
            out[i].rect = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        free(a);
        free(g);
        free(error);
        free(geometryError);
    }
    free(tree);
    return out;
}

// The frame that holds w, or w itself where none is known.
xcb_window_t topLevelOf(xcb_window_t w)
{
    const xcb_window_t top = frameHolding(QX11Info::connection(), w);
    return top != XCB_NONE ? top : w;
}

// Whether the window manager manages w: it marks each window it does.
bool managed(xcb_window_t w)
{
    xcb_connection_t *c = QX11Info::connection();
    static const xcb_atom_t state = [c] {
        auto *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "WM_STATE"), nullptr);
        const xcb_atom_t atom = a ? a->atom : XCB_NONE;
        free(a);
        return atom;
    }();
    xcb_generic_error_t *error = nullptr;
    auto *p = xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, XCB_ATOM_ANY, 0, 1), &error);
    free(error);
    const bool marked = p && p->type != XCB_NONE;
    free(p);
    return marked;
}

// Whether `top`, which holds a window of `size`, is no larger than a frame
// round it: edges and a title bar, not a panel that holds it among others.
bool framesOnly(xcb_window_t top, const QSize &size)
{
    constexpr int Edges = 96;
    xcb_connection_t *c = QX11Info::connection();
    xcb_generic_error_t *error = nullptr;
    auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), &error);
    free(error);
    const bool fits = g && g->width + 2 * g->border_width <= size.width() + Edges
        && g->height + 2 * g->border_width <= size.height() + Edges;
    free(g);
    return fits;
}

// Watches the translucent windows' pictures. It sits in front of every
// object's events and lets through at once all but a window's update,
// expose, show, hide, move and resize. Whatever runs, it keeps what lies beneath
// each window, so that a compositing manager that stops finds it known;
// while none runs, it cuts each picture that goes out.
class Cutter final : public QObject
{
public:
    // What is known of one window; it goes with the window.
    struct Known
    {
        QRegion bound, kept; // as the window system was told; empty: none
        QRegion sent;        // the outline last given; empty: its own
        // The screen around it where it did not show itself, read while
        // it stood elsewhere or in the parts it left clear, in the
        // display's pixels from seenAt; clear pixels are not known.
        QImage seen;
        QPoint seenAt;
        // Where the window stood when last looked at, on the display.
        QRect at;
        // What lies under it where it stands now, as cut() takes it: made
        // when first needed after it moved, grew or was seen anew.
        QImage under;
        QRect underAt;
        // The part of the screen last read about it, and when (a count of
        // the shows and reads); when it last showed itself.
        QRegion read;
        quint64 readAt = 0, shownAt = 0;
        // The window right under the root that held it as it last showed
        // (the window manager's frame, or its own), and for which showing.
        xcb_window_t frame = XCB_NONE;
        quint64 frameAt = 0;
    };

    static Cutter &get()
    {
        static Cutter *c = new Cutter(qApp);
        return *c;
    }

    bool active() const { return m_active; }
    QRegion outlineOf(const QWidget *w) const { return m_windows.value(w).sent; }

    bool setRegion(QWidget *w, QRegion Known::*which, const QRegion &r)
    {
        auto it = m_windows.find(w);
        if (it == m_windows.end()) {
            if (r.isEmpty())
                return false;
            it = track(w);
        }
        if ((*it).*which == r)
            return false;
        (*it).*which = r;
        // What it keeps was made opaque in its picture, all of which is cut
        // again: its opaque children too.
        if (m_active)
            repaintWhole(w);
        return true;
    }

    void setActive(bool on)
    {
        if (!m_watching) {
            m_watching = true;
            qApp->installEventFilter(this);
        }
        if (on == m_active)
            return;
        m_active = on;
        qCDebug(lcDesktop) << (on ? "no compositing manager: translucent windows are cut to what they draw"
                                  : "a compositing manager runs: translucent windows are whole again");
        // The compositing manager painted the desktop as it liked, and the
        // windows over it, and leaves its last picture on it: the desktop is
        // painted again as the server has it, and what a window on the
        // desktop saw while it ran is forgotten and read again.
        if (on) {
            xcb_connection_t *c = QX11Info::connection();
            xcb_clear_area(c, 0, xcb_window_t(QX11Info::appRootWindow()), 0, 0, 0, 0);
            for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
                auto *w = const_cast<QWidget *>(it.key());
                if (!liesOnTheDesktop(w) || !w->isVisible())
                    continue;
                it->seen = QImage();
                it->at = QRect();
                lookAround(w, false);
            }
            // What the others read while it ran holds its desktop too:
            // what the server stacks behind each stands for it, but for
            // other programs' windows, which it showed as they are.
            Stack stack;
            bool stacked = false;
            for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
                auto *w = const_cast<QWidget *>(it.key());
                if (liesOnTheDesktop(w) || !w->isVisible() || it->seen.isNull())
                    continue;
                if (!stacked) {
                    stacked = true;
                    stack = stackWithout(nullptr);
                }
                const QRect seen(it->seenAt, it->seen.size());
                it->seen = beneath(w, seen, stack, &it->seen, it->seenAt);
                it->under = QImage();
            }
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->testAttribute(Qt::WA_TranslucentBackground) || !w->testAttribute(Qt::WA_WState_Created))
                continue;
            if (!on) {
                if (auto it = m_windows.find(w); it != m_windows.end() && !it->sent.isEmpty()) {
                    it->sent = QRegion();
                    restoreOutline(w, *it);
                }
            }
            // The picture kept for the window was made for the other case:
            // cut, its half-clear pixels made opaque, or whole, its clear
            // ones shown black: all of it is painted anew.
            if (!w->isVisible())
                continue;
            repaintWhole(w);
        }
    }

    // Marks all of a window for its next paint. The toolkit takes a child
    // that paints all it covers (an opaque one) as unchanged where only its
    // window is marked, and keeps its old pixels: each is marked too.
    static void repaintWhole(QWidget *w)
    {
        w->update();
        const QList<QWidget *> children = w->findChildren<QWidget *>();
        for (QWidget *c : children) {
            if (c->testAttribute(Qt::WA_OpaquePaintEvent) && !c->isWindow() && c->isVisible())
                c->update();
        }
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::UpdateRequest && t != QEvent::Expose && t != QEvent::Show && t != QEvent::Hide
            && t != QEvent::Move && t != QEvent::Resize)
            return false;
        QWidget *w = nullptr;
        // The toolkit paints a window and sends its picture while its native
        // window handles being exposed, and being made larger or smaller
        // (which the window manager may do well after it was asked).
        const bool sends = o->isWindowType() && (t == QEvent::Expose || t == QEvent::Resize);
        if (sends) {
            auto *window = static_cast<QWindow *>(o);
            // Frames matter only while we cut: noted at no cost to the
            // compositing manager's sweeps.
            if (!m_active || (t == QEvent::Resize && !window->isExposed()))
                return false;
            if (t == QEvent::Expose && window->isExposed())
                noteFrame(QWidget::find(window->winId()));
            w = QWidget::find(window->winId());
        } else if (t == QEvent::Expose) {
            return false;
        } else if (o->isWidgetType()) {
            w = static_cast<QWidget *>(o);
        }
        if (!w || !w->isWindow() || m_inside.contains(o))
            return false;
        if (t == QEvent::Show)
            windowOf(w).shownAt = ++m_count;
        else if (t == QEvent::Hide)
            forgetPixelsOf(w);
        if (!w->testAttribute(Qt::WA_TranslucentBackground)) {
            // What lies beneath our other windows, for the see-through ones
            // they may come to stand in front of.
            if (t == QEvent::Show)
                lookAround(w, false);
            return false;
        }
        if (!sends && (t == QEvent::Move || t == QEvent::Resize)) {
            // Until it is exposed, the screen there still shows what lies
            // beneath it.
            if (w->testAttribute(Qt::WA_WState_Created) && w->isVisible())
                lookAround(w, w->windowHandle() && w->windowHandle()->isExposed());
            return false;
        }
        if (t == QEvent::Hide) {
            if (m_active && m_windows.contains(w))
                showThrough(w, windowOf(w), nullptr);
            return false;
        }
        if (t == QEvent::Show) {
            // Not yet on the screen: all the screen shows there lies beneath.
            lookAround(w, false);
            if (!m_active)
                return false;
            // A window shown whole would flash black until its first picture.
            QImage first = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            apply(w, first, false);
            return false;
        }
        if (!m_active)
            return false;
        // The picture goes out while the event is handled; the cut follows
        // it at once, before anything else reaches the server.
        m_inside.insert(o);
        QCoreApplication::sendEvent(o, e);
        m_inside.remove(o);
        if (QImage *picture = pictureOf(w))
            apply(w, *picture, true);
        return true;
    }

private:
    explicit Cutter(QObject *parent) : QObject(parent)
    {
        connect(KX11Extras::self(), &KX11Extras::compositingChanged, this, [this](bool on) { setActive(!on); });
    }

    QHash<const QWidget *, Known>::iterator track(QWidget *w)
    {
        connect(w, &QObject::destroyed, this, [this, w] { m_windows.remove(w); });
        return m_windows.insert(w, Known());
    }

    Known &windowOf(QWidget *w)
    {
        const auto it = m_windows.find(w);
        return it != m_windows.end() ? *it : *track(w);
    }

    // The window's picture as the toolkit keeps it to send, if it has one
    // with an alpha channel.
    static QImage *pictureOf(QWidget *w)
    {
        QBackingStore *store = w->backingStore();
        QPaintDevice *device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image)
            return nullptr;
        auto *picture = static_cast<QImage *>(device);
        return picture->hasAlphaChannel() ? picture : nullptr;
    }

    // Where the window stands on the screen: as the server has it, and as
    // it was asked, for the window manager may be moving it from the one
    // place to the other.
    static QRect whereShown(const QWidget *w)
    {
        const QRect asked = nativeGeometry(w);
        const QRect shown = serverRect(w);
        return shown.isNull() ? asked : shown | asked;
    }

    // Where the server has the window now, at the size it has there (null:
    // it could not tell).
    static QRect serverRect(const QWidget *w)
    {
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t id = xcb_window_t(w->winId());
        const auto place = xcb_translate_coordinates(c, id, xcb_window_t(QX11Info::appRootWindow()), 0, 0);
        const auto size = xcb_get_geometry(c, id);
        xcb_generic_error_t *error = nullptr, *sizeError = nullptr;
        auto *t = xcb_translate_coordinates_reply(c, place, &error);
        auto *g = xcb_get_geometry_reply(c, size, &sizeError);
        const QRect shown = t && g ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
        free(t);
        free(g);
        free(error);
        free(sizeError);
        return shown;
    }

    static QRect nativeGeometry(const QWidget *w)
    {
        return nativeRegion(w->geometry(), w->devicePixelRatioF()).boundingRect();
    }

    // Windows that lie on the desktop, below all others: what lies beneath
    // them is the wallpaper, whatever comes and goes over them.
    static bool liesOnTheDesktop(const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnBottomHint); }

    // Gives a window back the outline it has of its own: its mask, or all of
    // it, within its bound.
    static void restoreOutline(QWidget *w, const Known &known)
    {
        const qreal dpr = w->devicePixelRatioF();
        QRegion mask = nativeRegion(w->mask(), dpr);
        if (!known.bound.isEmpty())
            mask = mask.isEmpty() ? nativeRegion(known.bound, dpr) : mask & nativeRegion(known.bound, dpr);
        sendShape(QX11Info::connection(), xcb_window_t(w->winId()), XCB_SHAPE_SK_BOUNDING, mask);
    }

    // Reads the screen about the window. One that is on it already shows
    // itself where its outline (or, with a compositing manager, all of it)
    // stands or stood: there what was known before stays, and only the rest
    // is read anew. The window manager moves a window well after it was
    // asked, and tells of each place it had late: where the toolkit believes
    // it stands, where it stood, and where the server has it as the screen is
    // read all count as its own. For a window on the desktop only what the
    // desktop itself shows is read, for nothing else lies beneath it. What
    // was known farther off is kept while the window stays near, so that one
    // moved away and back still knows what lies beneath each place.
    void lookAround(QWidget *w, bool onScreen)
    {
        Known &known = windowOf(w);
        const QRect now = nativeGeometry(w);
        const QRect before = known.at;
        known.at = now;
        // The window manager telling where it put the window, as it was
        // asked: nothing moved.
        if (onScreen && now == before && !known.seen.isNull())
            return;
        known.under = QImage();
        if (now.isEmpty())
            return;
        const QRect area = now.adjusted(-Margin, -Margin, Margin, Margin);
        const bool onDesktop = liesOnTheDesktop(w);
        // The first of our windows to show finds the desktop whole, as it
        // will not be again while any stands over it.
        if (!onScreen && m_active && m_desktop.isNull())
            readDesktop(screenRect());
        QRegion own;
        QImage read;
        if (onDesktop) {
            read = readDesktop(area);
        } else {
            // The desktop it is about to hide, while the server still shows it.
            if (!onScreen && m_active)
                readDesktop(area);
            const QRect shownBefore = onScreen ? serverRect(w) : QRect();
            read = screenWithoutLeaving(w, onScreen, area);
            if (onScreen) {
                const QRegion drawn = known.sent.isEmpty() ? QRegion(QRect(QPoint(0, 0), now.size())) : known.sent;
                for (const QRect &at : { now, before, shownBefore, serverRect(w) }) {
                    if (!at.isEmpty())
                        own += drawn.translated(at.topLeft());
                }
            }
        }
        const QRect knownRect = known.seen.isNull() ? QRect() : QRect(known.seenAt, known.seen.size());
        QRect keep = area;
        if (!knownRect.isEmpty()) {
            const QRect both = area | knownRect;
            if (qint64(both.width()) * both.height() <= 4 * qint64(area.width()) * area.height())
                keep = both;
        }
        QImage fresh(keep.size(), QImage::Format_ARGB32_Premultiplied);
        fresh.fill(Qt::transparent);
        QPainter p(&fresh);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.translate(-keep.topLeft());
        if (!knownRect.isEmpty())
            p.drawImage(knownRect.topLeft(), known.seen);
        if (onDesktop) {
            // What the desktop did not show (a window stood there) stays as
            // it was known.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.drawImage(area.topLeft(), read);
        } else {
            p.setClipRegion(QRegion(area) - own);
            p.drawImage(area.topLeft(), read);
            p.setClipping(false);
        }
        // Where another of our windows stands in front of it, what lay
        // beneath that one lies beneath this one. Not for one on the desktop:
        // what lay beneath the other holds this one's own picture, and other
        // windows; only the desktop lies beneath it.
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
            const QWidget *front = it.key();
            if (onDesktop || front == w || !front->isVisible() || it->seen.isNull() || layerOf(front) <= layerOf(w))
                continue;
            // With the edges the window manager may have drawn it at as
            // it placed it, which the screen may still show.
            const QRect covered = whereShown(front).adjusted(-Margin / 2, -Margin / 2, Margin / 2, Margin / 2) & area
                & QRect(it->seenAt, it->seen.size());
            if (covered.isEmpty())
                continue;
            p.drawImage(covered.topLeft(), it->seen, covered.translated(-it->seenAt));
        }
        p.end();
        known.seen = fresh;
        known.seenAt = keep.topLeft();
        if (!onDesktop) {
            known.read = QRegion(area) - own;
            known.readAt = ++m_count;
        }
        // A window on the desktop that moved shows a picture cut over what
        // lay beneath its last place: it is cut anew.
        if (m_active && onScreen && onDesktop)
            repaintWhole(w);
    }

    // The screen in area as it shows without the frames of ours that went
    // and may still show: what lies beneath w there instead. The windows
    // are stacked before the screen is read, for the window manager may
    // take a frame down in between: one gone by then shows nothing there.
    QImage screenWithoutLeaving(QWidget *w, bool onScreen, const QRect &area)
    {
        if (m_leaving.isEmpty())
            return screenImage(area);
        const Stack s = stackWithout(nullptr);
        QRegion stale, covered;
        for (int i = s.windows.size() - 1; i >= 0; --i) {
            const Stacked &one = s.windows[i];
            if (!one.shows)
                continue;
            const QRegion drawn = drawnOf(s, one);
            if (s.going.contains(one.id))
                stale += (drawn & area) - covered;
            covered += drawn;
        }
        QImage read = screenImage(area);
        if (stale.isEmpty())
            return read;
        const QRect box = stale.boundingRect();
        const QImage now = beneath(onScreen ? w : nullptr, box, s);
        QPainter p(&read);
        p.translate(-area.topLeft());
        p.setClipRegion(stale);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(box.topLeft(), now);
        p.end();
        return read;
    }

    // What lies under the window where it stands now: what was seen there,
    // and the wallpaper where nothing was (all of it, for a window on the
    // desktop). Pixels known of neither are clear.
    const QImage &underOf(QWidget *w, Known &known)
    {
        const QRect now = nativeGeometry(w);
        if (!known.under.isNull() && known.underAt == now)
            return known.under;
        known.underAt = now;
        known.under = QImage(now.size(), QImage::Format_ARGB32_Premultiplied);
        known.under.fill(Qt::transparent);
        QPainter p(&known.under);
        p.drawImage(0, 0, wallpaperImage(now));
        // What was seen lies over the wallpaper, or for a window on the
        // desktop under it, where no wallpaper is named.
        if (!known.seen.isNull()) {
            if (liesOnTheDesktop(w))
                p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            const QRect seen = QRect(known.seenAt, known.seen.size()) & now;
            p.drawImage(seen.topLeft() - now.topLeft(), known.seen, seen.translated(-known.seenAt));
        }
        // Where our windows stood over the desktop as one there looked, it
        // lies beneath as it was last seen.
        if (liesOnTheDesktop(w)) {
            p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            const QRect kept = now & QRect(QPoint(0, 0), m_desktop.size());
            if (!kept.isEmpty())
                p.drawImage(kept.topLeft() - now.topLeft(), m_desktop, kept);
        }
        p.end();
        // A desktop of one colour, as the server paints one that has no
        // picture, is that colour beneath the window too, where nothing was
        // seen of it: the window stood there, or another, from the first.
        if (liesOnTheDesktop(w))
            fillPlain(known.under);
        return known.under;
    }

    // Fills the clear pixels of a picture whose other pixels are all of one
    // opaque colour with that colour.
    static void fillPlain(QImage &image)
    {
        QRgb colour = 0;
        bool clear = false;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) != 255) {
                    clear = true;
                    continue;
                }
                if (colour == 0)
                    colour = line[x];
                else if (line[x] != colour)
                    return;
            }
        }
        if (!clear || colour == 0)
            return;
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        p.fillRect(image.rect(), QColor::fromRgb(colour));
    }

    void apply(QWidget *w, QImage &picture, bool shown)
    {
        if (!w->windowHandle())
            return;
        Known &known = windowOf(w);
        const qreal dpr = w->devicePixelRatioF();
        QRegion within(QRect(QPoint(0, 0), picture.size()));
        if (!known.bound.isEmpty())
            within &= nativeRegion(known.bound, dpr);
        if (!w->mask().isEmpty())
            within &= nativeRegion(w->mask(), dpr);
        QRegion touched;
        QRegion *rows = shown ? &touched : nullptr;
        const QImage &under = underOf(w, known);
        QRegion outline = SeeThrough::cut(picture, within, nativeRegion(known.kept, dpr) & within, rows, under);
        // A window that draws nothing but takes the pointer is there for it
        // (an edge strip): all of it stays, drawn over what lies beneath.
        const bool takesPointer = !w->windowFlags().testFlag(Qt::WindowTransparentForInput)
            && !w->testAttribute(Qt::WA_TransparentForMouseEvents);
        if (outline.isEmpty() && !within.isEmpty() && takesPointer)
            outline = SeeThrough::cut(picture, within, within, rows, under);
        if (!touched.isEmpty())
            w->backingStore()->flush(nativeRegion(touched, 1 / dpr), w->windowHandle());
        // An outline of nothing would never be exposed, and so never painted.
        if (outline.isEmpty())
            outline = QRect(0, 0, 1, 1);
        if (known.sent != outline) {
            known.sent = outline;
            sendShape(QX11Info::connection(), xcb_window_t(w->winId()), XCB_SHAPE_SK_BOUNDING, outline);
        }
        // A picture that goes out late, for a window already hidden, shows
        // nowhere.
        if (shown && w->isVisible())
            showThrough(w, known, &picture);
    }

    // The screen read about our other windows while w showed held w where it
    // stood in front of them (or where they stood in front of it, without a
    // picture of it yet): once it is gone, what they saw there is no longer
    // beneath them. What lies beneath each there now stands for it, as the
    // server stacks the windows. A window shown before any was watched (the
    // start-up splash) counts as shown from the first.
    void forgetPixelsOf(QWidget *w)
    {
        const Known &gone = windowOf(w);
        noteLeaving(w, gone);
        const QRect at = whereShown(w);
        Stack stack;
        bool stacked = false;
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            auto *other = const_cast<QWidget *>(it.key());
            Known &known = *it;
            if (other == w || known.seen.isNull() || known.readAt <= gone.shownAt)
                continue;
            const QRegion stale = known.read & at;
            if (stale.isEmpty())
                continue;
            if (!stacked) {
                stacked = true;
                stack = stackWithout(w);
            }
            const QRect box = stale.boundingRect();
            const QImage now = beneath(other, box, stack);
            QPainter p(&known.seen);
            p.translate(-known.seenAt);
            p.setClipRegion(stale);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(box.topLeft(), now);
            p.end();
            known.read -= stale;
            known.under = QImage();
            if (m_active && other->isVisible())
                repaintWhole(other);
        }
    }

    // The windows on the screen as the server stacks them, with those of
    // ours among them, and the one of ours that is going, which still shows
    // until the server and the window manager have taken it away.
    struct Stack
    {
        QVector<Stacked> windows;
        QHash<xcb_window_t, QWidget *> ours;
        QSet<xcb_window_t> going;
    };

    Stack stackWithout(QWidget *going)
    {
        Stack s;
        s.windows = rootStack();
        if (going && going->testAttribute(Qt::WA_WState_Created))
            s.going.insert(topLevelOf(xcb_window_t(going->winId())));
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
            auto *mine = const_cast<QWidget *>(it.key());
            if (mine != going && mine->isVisible() && mine->testAttribute(Qt::WA_WState_Created))
                s.ours.insert(topLevelOf(xcb_window_t(mine->winId())), mine);
        }
        // The frames of ours that went and the window manager has not yet
        // taken down; one it has, or has given again to a window of ours
        // that shows, is forgotten.
        QSet<xcb_window_t> up;
        for (const Stacked &one : qAsConst(s.windows)) {
            if (one.shows && !s.ours.contains(one.id))
                up.insert(one.id);
        }
        m_leaving &= up;
        s.going += m_leaving;
        return s;
    }

    // Notes the frame the window manager holds w in as it shows: once w
    // goes, the window manager may take it out of that frame before it takes
    // the frame down, and the frame, with w's last picture, is no longer
    // known to be w's. A window it does not manage (a tray icon in a panel)
    // is held by no frame of its; it may mark one it does only after the
    // window shows, and a frame is not much larger than what it holds.
    void noteFrame(QWidget *w)
    {
        if (!w || !w->isWindow() || !w->isVisible() || !w->testAttribute(Qt::WA_WState_Created))
            return;
        // No window manager holds a window that passes it by; asked at
        // every expose (each move of a bubble) it would cost round trips.
        const Qt::WindowType type = w->windowType();
        if ((w->windowFlags() & Qt::X11BypassWindowManagerHint) || type == Qt::ToolTip || type == Qt::Popup)
            return;
        Known &known = windowOf(w);
        const xcb_window_t own = xcb_window_t(w->winId());
        // The window manager may mark it only after it shows: asked again
        // until it does.
        if (known.frameAt == known.shownAt && known.frame != own)
            return;
        const xcb_window_t top = topLevelOf(own);
        known.frame = top != own && (managed(own) || framesOnly(top, nativeGeometry(w).size())) ? top : own;
        known.frameAt = known.shownAt;
        m_leaving.remove(known.frame);
    }

    // A window of ours goes: the frame that held it shows its last picture
    // until the window manager takes it down, and stands for nothing that
    // lies beneath the others.
    void noteLeaving(QWidget *w, const Known &gone)
    {
        const xcb_window_t own = xcb_window_t(w->winId());
        if (!w->testAttribute(Qt::WA_WState_Created) || gone.frameAt != gone.shownAt || gone.frame == own)
            return;
        // The frame it had, and the one that holds it now, which may be new.
        for (const xcb_window_t frame : { gone.frame, topLevelOf(own) }) {
            if (frame != XCB_NONE && frame != own)
                m_leaving.insert(frame);
        }
    }

    // Where a stacked window covers the screen: one of ours only where it
    // draws, and its frame's edges round it.
    QRegion drawnOf(const Stack &s, const Stacked &one) const
    {
        QRegion drawn(one.rect);
        if (const QWidget *mine = s.ours.value(one.id))
            drawn = drawn - QRegion(nativeGeometry(mine)) + shownOf(mine);
        return drawn;
    }

    // What one of our windows shows of itself on the screen: its outline,
    // or all of it within its mask and bound.
    QRegion shownOf(const QWidget *mine) const
    {
        const Known known = m_windows.value(mine);
        const QRect at = nativeGeometry(mine);
        const qreal dpr = mine->devicePixelRatioF();
        QRegion own = known.sent;
        if (own.isEmpty()) {
            own = QRect(QPoint(0, 0), at.size());
            if (!mine->mask().isEmpty())
                own &= nativeRegion(mine->mask(), dpr);
            if (!known.bound.isEmpty())
                own &= nativeRegion(known.bound, dpr);
        }
        return own.translated(at.topLeft());
    }

    // What lies beneath `other` in r now: from the desktop up, the windows
    // stacked behind it, ours with the pictures they show and those of
    // other programs as the screen shows them where nothing stands in front.
    // Clear where it cannot be told: another program's window hidden there.
    // Without `other`, what lies beneath a window about to show in front of
    // all. With `kept` (what was known, in the display's pixels from keptAt),
    // other programs' windows are taken from that instead of the screen.
    QImage beneath(const QWidget *other, const QRect &r, const Stack &s, const QImage *kept = nullptr,
                   const QPoint &keptAt = QPoint())
    {
        QImage out = desktopIn(r);
        // Nothing of another window lies beneath one that does not show.
        int top = other ? 0 : s.windows.size();
        for (int i = 0; other && i < s.windows.size(); ++i) {
            if (s.ours.value(s.windows[i].id) == other)
                top = i;
        }
        QVector<QRegion> shape(top), inSight(top);
        QRegion covered;
        for (int i = s.windows.size() - 1; i >= 0; --i) {
            const Stacked &one = s.windows[i];
            if (!one.shows)
                continue;
            const QRegion drawn = drawnOf(s, one);
            if (i < top) {
                shape[i] = drawn & r;
                inSight[i] = shape[i] - covered;
            }
            covered += drawn;
        }
        QPainter p(&out);
        p.translate(-r.topLeft());
        for (int i = 0; i < top; ++i) {
            const Stacked &one = s.windows[i];
            QRegion part = shape[i];
            if (!one.shows || s.going.contains(one.id) || part.isEmpty())
                continue;
            if (const QWidget *mine = s.ours.value(one.id)) {
                const QRegion own = shownOf(mine) & part;
                QBackingStore *store = mine->backingStore();
                QPaintDevice *device = store ? store->paintDevice() : nullptr;
                p.setClipRegion(own);
                if (device && device->devType() == QInternal::Image) {
                    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    p.drawImage(nativeGeometry(mine).topLeft(), *static_cast<QImage *>(device));
                } else {
                    p.setCompositionMode(QPainter::CompositionMode_Source);
                    p.fillRect(own.boundingRect(), Qt::transparent);
                }
                part -= own;
            }
            // Another program's window, or the edges of a frame.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            if (kept) {
                p.setClipRegion(part);
                p.fillRect(part.boundingRect(), Qt::transparent);
                p.drawImage(keptAt, *kept);
                continue;
            }
            const QRegion shown = part & inSight[i];
            p.setClipRegion(part - shown);
            p.fillRect(part.boundingRect(), Qt::transparent);
            if (!shown.isEmpty()) {
                p.setClipRegion(shown);
                p.drawImage(shown.boundingRect().topLeft(), screenImage(shown.boundingRect()));
            }
        }
        p.end();
        return out;
    }

    // The desktop's own pixels in r, as the server shows them; while no
    // compositing manager runs they are kept, for where the desktop is
    // hidden later (under our own windows, which hide it from the server).
    QImage readDesktop(const QRect &r)
    {
        QImage read = desktopImage(r);
        if (m_active) {
            const QRect screen = screenRect();
            if (m_desktop.size() != screen.size()) {
                m_desktop = QImage(screen.size(), QImage::Format_ARGB32_Premultiplied);
                m_desktop.fill(Qt::transparent);
            }
            // What it hid keeps what was known.
            QPainter p(&m_desktop);
            p.drawImage(r.topLeft(), read);
        }
        return read;
    }

    // What the desktop shows in r, hidden or not: its own pixels where the
    // server shows them, else the wallpaper named, else what it showed when
    // last seen there. Clear where none is known.
    QImage desktopIn(const QRect &r)
    {
        // A compositing manager paints the root as it likes.
        QImage out;
        if (m_active) {
            out = readDesktop(r);
        } else {
            out = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::transparent);
        }
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        p.drawImage(0, 0, wallpaperImage(r));
        const QRect kept = r & QRect(QPoint(0, 0), m_desktop.size());
        if (!kept.isEmpty())
            p.drawImage(kept.topLeft() - r.topLeft(), m_desktop, kept);
        p.end();
        return out;
    }

    // Windows that lie on the desktop, in the middle, and in front of all.
    static int layerOf(const QWidget *w)
    {
        const Qt::WindowFlags flags = w->windowFlags();
        if (flags.testFlag(Qt::WindowStaysOnBottomHint))
            return -1;
        const bool front = flags.testFlag(Qt::WindowStaysOnTopHint) || flags.testFlag(Qt::X11BypassWindowManagerHint)
            || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip;
        return front ? 1 : 0;
    }

    // Our windows in front of w see it through their clear parts: what they
    // saw of it is now its new picture (null: it went away), over what lies
    // beneath it, and they are cut again over that.
    void showThrough(QWidget *w, Known &known, const QImage *picture)
    {
        const QRect at = nativeGeometry(w);
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            auto *front = const_cast<QWidget *>(it.key());
            Known &other = *it;
            if (front == w || !front->isVisible() || other.seen.isNull() || layerOf(front) <= layerOf(w))
                continue;
            const QRect overlap = at & QRect(other.seenAt, other.seen.size());
            if (overlap.isEmpty())
                continue;
            const QRect inW = overlap.translated(-at.topLeft());
            QPainter p(&other.seen);
            p.translate(-other.seenAt);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(overlap.topLeft(), underOf(w, known), inW);
            if (picture) {
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                p.setClipRegion((known.sent.isEmpty() ? QRegion(QRect(QPoint(0, 0), at.size())) : known.sent)
                                    .translated(at.topLeft()));
                p.drawImage(overlap.topLeft(), *picture, inW);
            }
            p.end();
            other.under = QImage();
            // Its picture was cut over the window that went: all of it,
            // what its opaque children paint as well, is cut anew.
            repaintWhole(front);
        }
    }

    // About as far as a window slides on its own (a notice rising into
    // place): what lies beneath it there is read with it.
    static constexpr int Margin = 48;

    bool m_active = false;
    bool m_watching = false;
    // The desktop's own pixels over the screen, as last seen; clear where
    // never seen.
    QImage m_desktop;
    quint64 m_count = 0;
    QSet<QObject *> m_inside;
    QHash<const QWidget *, Known> m_windows;
    // Frames of our windows that went, which may still show.
    QSet<xcb_window_t> m_leaving;
};

bool onX11() { return QX11Info::isPlatformX11() && qApp; }

} // namespace

bool SeeThrough::setBound(QWidget *w, const QRegion &region)
{
    return onX11() && Cutter::get().setRegion(w, &Cutter::Known::bound, region);
}

bool SeeThrough::setKept(QWidget *w, const QRegion &region)
{
    return onX11() && Cutter::get().setRegion(w, &Cutter::Known::kept, region);
}

void SeeThrough::ensure()
{
    if (onX11())
        Cutter::get().setActive(!KX11Extras::compositingActive());
}

bool SeeThrough::active()
{
    return onX11() && Cutter::get().active();
}

QRegion SeeThrough::outlineOf(const QWidget *w)
{
    return onX11() ? Cutter::get().outlineOf(w) : QRegion();
}

QRegion SeeThrough::cut(QImage &image, const QRegion &within, const QRegion &keep, QRegion *touched,
                        const QImage &beneath)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return QRegion();
    // Over a picture of what lies beneath even a faint shadow shows right;
    // over nothing, a pixel shows only where it is mostly the window's own.
    constexpr int OverThreshold = 32, AloneThreshold = 128;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    // A picture with an alpha channel knows only its opaque pixels.
    const bool allKnown = !beneath.hasAlphaChannel();
    const QImage under = beneath.isNull() || beneath.format() == QImage::Format_RGB32
            || beneath.format() == QImage::Format_ARGB32_Premultiplied
        ? beneath
        : beneath.convertToFormat(allKnown ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    const QRect box(QPoint(0, 0), image.size());
    const QRegion area = within & box;
    const QRegion kept = keep & area;
    // Rectangles banded from the top: the runs of the row above that are
    // still open, each growing downwards while the next row has the very
    // same runs.
    QVector<QRect> out, open, runs;
    int lastRow = -2;
    auto closeBand = [&] {
        out += open;
        open.clear();
    };
    // One row's spans of a region, left to right.
    auto spans = [](const QRegion &r, int y, QVector<QPair<int, int>> *into) {
        into->clear();
        for (const QRect &q : r) {
            if (q.top() > y)
                break;
            if (q.bottom() >= y)
                into->append({ q.left(), q.right() });
        }
    };
    QVector<QPair<int, int>> areaSpans, keptSpans;
    const QRect bounds = area.boundingRect();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        spans(area, y, &areaSpans);
        spans(kept, y, &keptSpans);
        runs.clear();
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const QRgb *below = y < under.height() ? reinterpret_cast<const QRgb *>(under.constScanLine(y)) : nullptr;
        const int belowWidth = below ? under.width() : 0;
        bool changed = false;
        int k = 0;
        for (const auto &span : areaSpans) {
            int start = -1;
            for (int x = span.first; x <= span.second + 1; ++x) {
                bool in = false;
                if (x <= span.second) {
                    while (k < keptSpans.size() && keptSpans[k].second < x)
                        ++k;
                    const bool held = k < keptSpans.size() && keptSpans[k].first <= x;
                    QRgb &p = line[x];
                    const int a = qAlpha(p);
                    const bool over = x < belowWidth && (allKnown || qAlpha(below[x]) == 255);
                    in = held || a >= (over ? OverThreshold : AloneThreshold);
                    if (in && a < 255) {
                        const QRgb q = premultiplied ? p : qPremultiply(p);
                        if (over) {
                            const QRgb b = below[x];
                            const int rest = 255 - a;
                            p = qRgb(qRed(q) + (qRed(b) * rest + 127) / 255, qGreen(q) + (qGreen(b) * rest + 127) / 255,
                                     qBlue(q) + (qBlue(b) * rest + 127) / 255);
                        } else if (a > 0) {
                            // Shown at its own colour: undo the blend with the
                            // clear black the server would show.
                            p = qRgb(qMin(255, qRed(q) * 255 / a), qMin(255, qGreen(q) * 255 / a),
                                     qMin(255, qBlue(q) * 255 / a));
                        } else {
                            p = qRgb(0, 0, 0);
                        }
                        changed = true;
                    }
                }
                if (in) {
                    if (start < 0)
                        start = x;
                } else if (start >= 0) {
                    if (!runs.isEmpty() && runs.last().right() + 1 == start)
                        runs.last().setRight(x - 1);
                    else
                        runs.append(QRect(start, y, x - start, 1));
                    start = -1;
                }
            }
        }
        if (changed && touched)
            *touched += QRect(0, y, image.width(), 1);
        bool same = lastRow == y - 1 && runs.size() == open.size();
        for (int i = 0; same && i < runs.size(); ++i)
            same = runs[i].left() == open[i].left() && runs[i].right() == open[i].right();
        if (same) {
            for (QRect &r : open)
                r.setBottom(y);
        } else {
            closeBand();
            open = runs;
        }
        lastRow = y;
    }
    closeBand();
    QRegion region;
    region.setRects(out.constData(), out.size());
    return region;
}

} // namespace platform
