#include "dockbar.h"
#include "dockbar_p.h"

#include "dock/icons/barcurves.h"
#include "dock/icons/dockface.h"
#include "dock/icons/iconpictures.h"
#include "dock/icons/magnify.h"

#include <QBackingStore>
#include <QEasingCurve>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtMath>


namespace {

const QString PlusPicture = QStringLiteral(":/image/icon/plus.png");

// A face picture's key among an icon's kept pictures.
quint32 faceKey(const QSize &s)
{
    return quint32(s.width()) << 16 | quint32(s.height());
}

QPixmap clearPicture(const QSize &size, qreal dpr)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

int mix(int a, int b, qreal t)
{
    return int(a + (b - a) * t);
}

} // namespace


// ---------------------------------------------------------------- frames

// A change marks where the bar stood and where it stands now, and the
// toolkit paints the window once for all the changes of a turn of the event
// loop: what is drawn is always the bar as it stands, from one painter. As
// with the toolkit's own updates, nothing is kept of a hidden bar: it is
// drawn whole when shown.
//
// The screen shows at most one picture a frame, and while the pointer moves
// over the bar the pictures follow its moves: each picture costs the display
// a copy, a repaint by the compositing manager and a new shape whatever it
// holds, and a clock beside the moves would send pictures between them. So a
// change is marked for the toolkit at the end of the move that made it, or
// at the clock's tick once the pointer has rested for two frames; one that
// comes sooner than a frame after the last picture waits for the next of
// these. What the owner lays out as the picture is made goes in it.
void DockBar::dirty(const QRegion &r)
{
    if (r.isEmpty() || !isVisible())
        return;
    if (m_inFrame) {
        update(r);
        return;
    }
    m_due += r;
    startClock();
}

// Whether what waits goes out now: not sooner than a frame after the last
// picture, and at a tick only while no move leads the pictures.
void DockBar::markDue(bool fromMove)
{
    if (m_due.isEmpty())
        return;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastPicture < FrameMs || (!fromMove && now - m_lastMove < 2 * FrameMs)) {
        startClock();
        return;
    }
    update(m_due);
    m_due = QRegion();
}

void DockBar::dirty(const QRect &r)
{
    dirty(QRegion(r));
}

// The window's repaint is the moment the owner lays out what changed and
// sends the shape that goes with the picture: it watches the window the bar
// stands in.
void DockBar::watchWindow()
{
    QWidget *w = window();
    if (w == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    w->installEventFilter(this);
}

bool DockBar::eventFilter(QObject *o, QEvent *e)
{
    // A repaint of the window while changes of the bar wait for their
    // picture (another widget's, or one asked for the shape) lays out
    // nothing and sends no shape: they go with the picture that shows them.
    if (o == m_window && e->type() == QEvent::UpdateRequest && !m_inFrame && m_due.isEmpty()) {
        QPointer<DockBar> self(this);
        m_lastPicture = m_clock.elapsed();
        m_inFrame = true;
        emit aboutToPaint();
        if (!self)
            return false;
        m_inFrame = false;
    }
    return QWidget::eventFilter(o, e);
}

void DockBar::forgetFace(Item *it)
{
    dropFaces(it);
}

// Every animation of the bar runs from one clock: a frame advances them all
// by the same time, and what they change is marked for the toolkit's next
// paint. The clock stops when nothing moves.
void DockBar::startClock()
{
    if (!m_frameTimer->isActive())
        m_frameTimer->start(FrameMs);
}

void DockBar::tick()
{
    const bool running = advance();
    markDue(false);
    if (running || !m_due.isEmpty())
        m_frameTimer->start(FrameMs);
    else if (isVisible())
        m_warmTimer->start();
}

bool DockBar::advance()
{
    static const QEasingCurve outBack(QEasingCurve::OutBack);
    const qint64 now = m_clock.elapsed();
    bool running = false;
    const QVector<Item *> items = m_items;
    for (int i = 0; i < items.size(); ++i) {
        if (items != m_items)
            break; // a signal below rebuilt the bar: the next frame goes on
        Item *it = items[i];
        if (it->grow.on) {
            const qreal t = it->grow.at(now);
            const qreal v = outBack.valueForProgress(t);
            QSize s(mix(it->growFrom.width(), it->growTo.width(), v),
                    mix(it->growFrom.height(), it->growTo.height(), v));
            if (t >= 1) {
                it->grow.on = false;
                s = it->growTo;
            }
            running |= it->grow.on;
            resizeItem(it, s);
        }
        if (it->glide.on) {
            const qreal t = it->glide.at(now);
            QPoint p(mix(it->glideFrom.x(), it->glideTo.x(), t), mix(it->glideFrom.y(), it->glideTo.y(), t));
            if (t >= 1) {
                it->glide.on = false;
                p = it->glideTo;
            }
            running |= it->glide.on;
            moveItem(it, p);
        }
        if (it->jump.on) {
            const qreal t = it->jump.at(now);
            const int y = BarCurves::jumpY(t, it->jumpFrom);
            it->jump.on = t < 1;
            running |= it->jump.on;
            if (y != it->jumpY) {
                it->jumpY = y;
                dirty(rectOf(it));
            }
        }
        if (it->slide.on) {
            const qreal t = it->slide.at(now);
            const int y = BarCurves::slideY(t, int(it->magnified));
            it->slide.on = t < 1;
            running |= it->slide.on;
            if (y != it->slideY) {
                it->slideY = y;
                dirty(rectOf(it));
            }
        }
    }
    return running;
}

// While the bar is quiet, the faces are drawn at every size step they pass
// through when magnified, so that the first sweep only picks pictures.
void DockBar::warmFaces()
{
    if (!isVisible() || m_frameTimer->isActive() || !m_hover.isEmpty())
        return;
    const int top = int(m_M) - 10;
    for (Item *it : qAsConst(m_items)) {
        if (it->hidden || it->isBlank() || !it->face)
            continue;
        faceAt(it, QSize(top, top));
        const int first = stepAbove(qMax(8, int(m_N) - 10));
        for (int s = first; s < top && s < first + 14 * 8; s += 8)
            stepFace(it, QSize(s, s));
    }
}

// ---------------------------------------------------------------- painting

void DockBar::paintItem(QPainter &p, const Item *it)
{
    const QRect r = rectOf(it);
    QRect pic = pictureOf(it);
    if (it->slideY)
        pic.translate(0, it->slideY);
    if (!it->face || pic.width() <= 0 || pic.height() <= 0)
        return;
    const QPixmap face = faceAt(const_cast<Item *>(it), pic.size());
    // A jump or slide may carry the picture past the icon: it shows only
    // inside. Clipping costs each drawing, so only then.
    if (r.contains(pic)) {
        p.drawPixmap(pic, face);
        return;
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawPixmap(pic, face);
    p.restore();
}

// A face's picture at the size it is drawn at, drawn once. The sizes at rest
// and fully magnified, where most icons stand, are drawn from the face. A
// size between them is drawn from the step of 8 pixels at or above it, and
// kept as long as the bar's pictures stay within their budget: a magnified
// icon then costs a copy of its picture, not a scaling, on each move.
QPixmap DockBar::faceAt(Item *it, const QSize &size)
{
    const quint32 key = faceKey(size);
    auto found = it->renders.constFind(key);
    if (found != it->renders.constEnd())
        return *found;
    const int rest = int(m_N) - 10, top = int(m_M) - 10;
    const bool square = size.width() == size.height() && !it->isBlank();
    if (square && (size.width() == rest || size.width() == top))
        return keepFace(it, key, renderFace(it, size));
    const QSize step(stepAbove(size.width()), stepAbove(size.height()));
    const QPixmap stepped = stepFace(it, step);
    const qint64 cost = qint64(size.width()) * size.height() * 4 * devicePixelRatioF() * devicePixelRatioF();
    if (step == size || !square || size.width() < rest || size.width() > top || stepped.isNull()
        || m_renderBytes + cost > FacePictureBudget)
        return stepped;
    QPixmap pm = clearPicture(size, devicePixelRatioF());
    QPainter q(&pm);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    q.drawPixmap(QRect(QPoint(0, 0), size), stepped);
    q.end();
    return keepFace(it, key, pm);
}

// A face at a step size. A square face is drawn once at the largest size it
// grows to, and the smaller steps are scaled from that: the first sweep over
// a bar then scales small pictures, not each icon's full-sized file once a
// step.
QPixmap DockBar::stepFace(Item *it, const QSize &step)
{
    const quint32 key = faceKey(step);
    auto found = it->renders.constFind(key);
    if (found != it->renders.constEnd())
        return *found;
    const int top = int(m_M) - 10;
    if (it->isBlank() || step.width() != step.height() || step.width() >= top)
        return keepFace(it, key, renderFace(it, step));
    const QPixmap big = faceAt(it, QSize(top, top));
    QPixmap pm = big.scaled(step * devicePixelRatioF(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(devicePixelRatioF());
    return keepFace(it, key, pm);
}

QPixmap DockBar::renderFace(Item *it, const QSize &size) const
{
    QPixmap pm = clearPicture(size, devicePixelRatioF());
    QPainter q(&pm);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.setRenderHint(QPainter::Antialiasing);
    it->face->paint(q, QRect(QPoint(0, 0), size));
    return pm;
}

// Sizes the bar no longer uses (a new icon size, a grow between odd sizes)
// would pile up: past what every size from rest to magnified needs, the
// icon's pictures are drawn anew.
QPixmap DockBar::keepFace(Item *it, quint32 key, const QPixmap &pm)
{
    if (it->renders.size() >= 20 + qMax(0, int(m_M) - int(m_N)))
        dropFaces(it);
    const qint64 bytes = qint64(pm.width()) * pm.height() * 4;
    it->renders.insert(key, pm);
    it->renderBytes += bytes;
    m_renderBytes += bytes;
    return pm;
}

void DockBar::dropFaces(Item *it)
{
    m_renderBytes -= it->renderBytes;
    it->renderBytes = 0;
    it->renders.clear();
}

void DockBar::paintBackground(QPainter &p, bool cleared)
{
    const Background &b = m_background;
    const QRect r = m_backgroundRect;
    if (b.fill.alpha() > 0 && r.width() > 0 && r.height() > 0) {
        // The length changes with every magnified move: the rounded corners
        // are drawn once and the straight parts filled, rather than the
        // whole outline rasterised again.
        const int k = qBound(0, b.radius + 1, qMin(r.width(), r.height()) / 2);
        if (m_corners.isNull() || m_cornersKey != QPair<QColor, int>(b.fill, b.radius) || m_corners.width() != 2 * k) {
            m_corners = QPixmap(2 * k, 2 * k);
            m_corners.fill(Qt::transparent);
            QPainter q(&m_corners);
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(b.fill);
            q.drawRoundedRect(QRectF(0, 0, 2 * k, 2 * k), b.radius, b.radius);
            m_cornersKey = qMakePair(b.fill, b.radius);
        }
        const int x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width() - k, y1 = r.y() + r.height() - k;
        p.drawPixmap(QPoint(x0, y0), m_corners, QRect(0, 0, k, k));
        p.drawPixmap(QPoint(x1, y0), m_corners, QRect(k, 0, k, k));
        p.drawPixmap(QPoint(x0, y1), m_corners, QRect(0, k, k, k));
        p.drawPixmap(QPoint(x1, y1), m_corners, QRect(k, k, k, k));
        // Over a cleared window with nothing beneath the bar painted, the
        // fill is the colour itself: written, not blended.
        const bool written = testAttribute(Qt::WA_OpaquePaintEvent) && cleared;
        if (written)
            p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(x0 + k, y0, r.width() - 2 * k, r.height()), b.fill);
        p.fillRect(QRect(x0, y0 + k, k, r.height() - 2 * k), b.fill);
        p.fillRect(QRect(x1, y0 + k, k, r.height() - 2 * k), b.fill);
        if (written)
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The pieces change length with every magnified move: read once, and
    // stretched by the painter.
    auto piece = [this, &p](const QString &path, const QRect &at) {
        if (path.isEmpty() || at.isEmpty())
            return;
        auto found = m_pieces.find(path);
        if (found == m_pieces.end())
            found = m_pieces.insert(path, QPixmap(path));
        if (!found->isNull())
            p.drawPixmap(at, *found);
    };
    // The ends keep their length; the middle stretches between them.
    const int end = 50;
    if (!b.upright) {
        piece(b.first, QRect(r.x(), r.y(), qMin(end, r.width()), r.height()));
        piece(b.middle, QRect(r.x() + end, r.y(), r.width() - 2 * end, r.height()));
        piece(b.last, QRect(r.right() + 1 - end, r.y(), qMin(end, r.width()), r.height()));
    } else {
        piece(b.first, QRect(r.x(), r.y(), r.width(), qMin(end, r.height())));
        piece(b.middle, QRect(r.x(), r.y() + end, r.width(), r.height() - 2 * end));
        piece(b.last, QRect(r.x(), r.bottom() + 1 - end, r.width(), qMin(end, r.height())));
    }
}

// Whether anything of the bar is drawn in r.
bool DockBar::drawsIn(const QRegion &r) const
{
    if (r.intersects(m_backgroundRect)
        || (m_placeholderShown && r.intersects(placeholderRect().translated(m_strip.topLeft()))))
        return true;
    for (const Item *it : qAsConst(m_items)) {
        if (!it->hidden && r.intersects(rectOf(it)))
            return true;
    }
    return false;
}

// Whether the bar paints into the picture of a see-through window, which
// the toolkit clears where it is repainted before any widget paints (a grab
// of the bar paints elsewhere).
bool DockBar::paintsClearedWindow() const
{
    QBackingStore *store = window()->backingStore();
    const QPaintDevice *device = redirected(nullptr);
    if (!store || !device || device != store->paintDevice())
        return false;
    const auto *image = dynamic_cast<const QImage *>(device);
    return image && image->hasAlphaChannel();
}

void DockBar::paintEvent(QPaintEvent *e)
{
    emit painted(e->region());
    // A widget's every move over the bar repaints what lay under it, maybe
    // a strip of the bar where nothing is drawn: the toolkit has cleared it
    // already.
    const bool cleared = paintsClearedWindow();
    if (cleared && !drawsIn(e->region()))
        return;
    QPainter p(this);
    paintIn(p, e->region(), cleared);
}

// The changes of a move lie at both ends of the row and around the pointer:
// only what touches them is drawn.
void DockBar::paintIn(QPainter &p, const QRegion &dirty, bool cleared)
{
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bar paints all it covers: nothing beneath it is drawn first. A
    // see-through window's picture is cleared where it is repainted before
    // any widget paints; a grab of the bar is not.
    if (!cleared) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : dirty)
            p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (dirty.intersects(m_backgroundRect))
        paintBackground(p, cleared);
    for (const Item *it : qAsConst(m_items)) {
        if (!it->hidden && dirty.intersects(rectOf(it)))
            paintItem(p, it);
    }
    if (m_placeholderShown) {
        const QRect r = placeholderRect().translated(m_strip.topLeft());
        const QRect pic = r.adjusted(5, 5, -5, -5);
        if (dirty.intersects(r)) {
            const QPixmap pm = IconPictures::scaled(PlusPicture, pic.size());
            if (!pm.isNull())
                p.drawPixmap(pic.topLeft(), pm);
        }
    }
}

void DockBar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    watchWindow();
    m_warmTimer->start();
    for (Item *it : qAsConst(m_items))
        if (it->face)
            it->face->setActive(true);
}

void DockBar::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    m_due = QRegion(); // drawn whole when shown
    for (Item *it : qAsConst(m_items))
        if (it->face)
            it->face->setActive(false);
}

// ---------------------------------------------------------------- animations

// 300 ms towards a new size, run only while the size differs from its
// target; a new target starts the way afresh from where the icon stands.
void DockBar::animateSize(Item *it, const QSize &end)
{
    if (it->grow.on && it->growTo == end)
        return;
    if (!it->grow.on && it->size == end)
        return;
    it->grow.on = true;
    it->grow.start = m_clock.elapsed();
    it->grow.duration = 300;
    it->growFrom = it->size;
    it->growTo = end;
    startClock();
}

// The hover zoom: towards the magnified size while the pointer is in, else back.
void DockBar::startHover(Item *it)
{
    if (m_frozen)
        return;
    QSize end;
    if (!it->isBlank())
        end = it->mouseIn ? QSize(int(it->magnified), int(it->magnified)) : QSize(int(it->normal), int(it->normal));
    else if (horizontal())
        end = QSize(int(it->normal), it->mouseIn ? int(it->magnifiedBase) : int(it->magnified));
    else
        end = QSize(it->mouseIn ? int(it->magnifiedBase) : int(it->magnified), int(it->normal));
    animateSize(it, end);
}

void DockBar::setSize(const QString &id, float s)
{
    Item *it = item(id);
    if (!it || m_frozen)
        return;
    it->grow.on = false;
    if (!it->isBlank())
        resizeItem(it, QSize(int(s), int(s)));
    else if (horizontal())
        resizeItem(it, QSize(int(it->normal), int(s)));
    else
        resizeItem(it, QSize(int(s), int(it->normal)));
    it->hoverSized = true;
}

void DockBar::mouseIn(const QString &id)
{
    if (Item *it = item(id)) {
        it->mouseIn = true;
        it->hoverSized = true;
        startHover(it);
    }
}

void DockBar::restoreSize(const QString &id)
{
    Item *it = item(id);
    if (!it)
        return;
    it->hoverSized = false;
    if (it->isBlank()) {
        it->grow.on = false;
        resizeItem(it, horizontal() ? QSize(int(it->normal), int(it->magnified))
                                    : QSize(int(it->magnified), int(it->normal)));
        return;
    }
    animateSize(it, QSize(int(it->normal), int(it->normal)));
}

void DockBar::restoreAll()
{
    m_hoverAt.reset();
    // Nothing is hovered any more: the next move over an icon grows it
    // afresh, rather than sizing its neighbours around an icon at rest.
    if (Item *hovered = item(m_hover))
        hovered->mouseIn = false;
    m_hover.clear();
    for (const Item *it : qAsConst(m_items))
        restoreSize(it->id);
}

void DockBar::magnify(const QString &id, float d)
{
    const int rows = m_items.size();
    int r = -1;
    QVector<bool> blank(rows);
    for (int i = 0; i < rows; ++i) {
        if (r < 0 && m_items[i]->id == id)
            r = i;
        blank[i] = m_items[i]->isBlank();
    }
    if (r < 0)
        return;
    const Magnify::Plan plan = Magnify::plan(blank, r, d, m_M, m_N, horizontal());
    for (const Magnify::Step &step : plan.steps) {
        const QString sid = m_items[step.row]->id;
        if (step.kind == Magnify::Step::SetSize)
            setSize(sid, step.size);
        else
            mouseIn(sid);
    }
    // Icons further away go back to rest; those already there are left
    // alone, so a long bar costs no more than a short one.
    auto restore = [&](int row) {
        Item *it = m_items[row];
        const QSize rest = restSize(it);
        if (it->hoverSized || (it->size != rest && !it->grow.on))
            restoreSize(it->id);
    };
    for (int row : plan.settle) {
        Item *it = m_items[row];
        if (it->size == restSize(it) && !it->grow.on)
            continue;
        if (it->isBlank()) {
            restoreSize(it->id); // at once for a spacer
        } else {
            setSize(it->id, it->normal);
            it->hoverSized = false;
        }
    }
    for (int row = plan.restoreAfter; row < rows; ++row)
        restore(row);
    for (int row = plan.restoreBefore; row >= 0; --row)
        restore(row);
}

void DockBar::moveAnimation(const QString &id, const QPoint &p)
{
    Item *it = item(id);
    if (!it)
        return;
    it->glide.on = true;
    it->glide.start = m_clock.elapsed();
    it->glide.duration = 88;
    it->glideFrom = it->pos;
    it->glideTo = p;
    startClock();
}

void DockBar::placeAt(const QString &id, const QPoint &p)
{
    Item *it = item(id);
    if (!it)
        return;
    it->glide.on = false;
    moveItem(it, p);
}

void DockBar::jumpAnimation(const QString &id)
{
    Item *it = item(id);
    if (!it || it->kind->is(IconRule::NoJump) || m_clickStyle != 1)
        return;
    it->jump.on = true;
    it->jump.start = m_clock.elapsed();
    it->jump.duration = 700;
    it->jumpFrom = it->jumpY;
    startClock();
}

void DockBar::showAnimation(const QString &id)
{
    Item *it = item(id);
    if (!it)
        return;
    if (!it->kind->is(IconRule::SlidesIn)) {
        it->slideY = 0;
        dirty(rectOf(it));
        return;
    }
    it->slide.on = true;
    it->slide.start = m_clock.elapsed();
    it->slide.duration = 500;
    it->slideY = -int(it->magnified);
    dirty(rectOf(it));
    startClock();
}
