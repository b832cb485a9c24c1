/*
 * Shows one entry of a pop-up icon menu. The entry has a face widget chosen by its class, and its
 * name is drawn inside a QGraphicsView so the name can be rotated with the orientation. setData
 * builds the name scene and the face. setOrientation and then setIconSize lay them out, and place
 * followed by the slide animations moves the widget within its strip. Left presses go through a
 * LongPress object whose ended signal leads into pressEnded, which turns the press into an open, a
 * drag release or a cancel. The right button builds a context menu from the class's entries, and
 * every outcome leaves as a signal carrying the entry's ID.
 */
#include "dock/menus/formmenuicon.h"
#include "ui_formmenuicon.h"

#include "common/logging.h"
#include "dock/icons/formcommonicon.h"
#include "dock/icons/formdisk.h"
#include "dock/icons/formname.h"
#include "dock/icons/formrecycle.h"
#include "dock/icons/iconpictures.h"
#include "dock/icons/longpress.h"
#include "dock/icons/pictureface.h"
#include "dock/model/iconclasses.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>

namespace {

// Rounds the event's fractional local position to whole pixels, since the press signals carry a
// QPoint.
QPoint rounded(const QMouseEvent *e)
{
    return QPoint(qRound(e->localPos().x()), qRound(e->localPos().y()));
}

// Strips the view's border, padding and backgrounds and makes it transparent, so only the name's
// pill shows over the menu.
const char *const kViewSheet =
    "QGraphicsView{border:0px;border-radius:0px;border-image: url();background-image: url();"
    "background-color: rgba(0, 0, 0, 0);padding:0px;}";

} // namespace

FormMenuIcon::FormMenuIcon(QWidget *parent) : QWidget(parent), ui(new Ui::FormMenuIcon)
{
    ui->setupUi(this);
    // The widget paints no background of its own; only the face and the name pill are visible.
    setAttribute(Qt::WA_TranslucentBackground);
    // Names come from files and desktop entries: text, never HTML.
    ui->name->setTextFormat(Qt::PlainText);
    // The form's own label stays hidden, because the rotatable bubble in the graphics view shows
    // the name instead.
    ui->name->hide();
    // The bubble starts without a parent; once setData adds it to a scene, the scene owns it.
    m_bubble = new FormName(nullptr);
    m_press = new LongPress(this);
    // Every way a LongPress ends is routed to pressEnded.
    connect(m_press, &LongPress::ended, this, &FormMenuIcon::pressEnded);
}

FormMenuIcon::~FormMenuIcon()
{
    // A bubble not yet in a scene has no owner; the ring is a window of its own.
    if (!m_scene)
        delete m_bubble;
    delete ui;
}

QWidget *FormMenuIcon::pictureFrame() const { return ui->frameIcon; }
QWidget *FormMenuIcon::pictureLabel() const { return m_picture; }

QRegion FormMenuIcon::drawnRegion() const
{
    // Starts from the picture frame's rectangle, mapped into this widget's coordinates.
    QRegion r(QRect(ui->frameIcon->mapTo(this, QPoint(0, 0)), ui->frameIcon->size()));
    if (m_view && !m_view->isHidden()) {
        // graphicsProxyWidget is only set once the bubble has been added to a scene.
        if (QGraphicsProxyWidget *pill = m_bubble->graphicsProxyWidget()) {
            // The name turns with the bar: where the view shows it.
            const QRect shown = m_view->mapFromScene(pill->sceneBoundingRect()).boundingRect() & m_view->rect();
            // The pill's scene rectangle is mapped through the view's rotation and clipped to the
            // view before being moved into this widget's coordinates.
            r += shown.translated(m_view->mapTo(this, QPoint(0, 0)));
        }
    }
    // The result is clipped to the widget, so a pill reaching past the widget's edge adds nothing
    // beyond it.
    return r & rect();
}

void FormMenuIcon::setNameRoom(int px)
{
    // Setting the same room again does nothing, which avoids re-laying the bubble's text.
    if (px == m_nameRoom)
        return;
    m_nameRoom = px;
    // Before setData there is no scene yet, and setData passes m_nameRoom to the bubble itself.
    if (m_scene)
        m_bubble->setMenuText(m_name, px);
}

// ---------------------------------------------------------------- data and layout

void FormMenuIcon::dropView()
{
    // The scene owns the bubble: a new view needs a new bubble.
    if (!m_scene)
        return;
    // The view is deleted before the scene it shows. Deleting the scene also deletes the embedded
    // bubble, so the pointer must be replaced afterwards.
    delete m_view;
    delete m_scene;
    m_view = nullptr;
    m_scene = nullptr;
    // The fresh, unparented bubble is handed to the next scene that setData creates.
    m_bubble = new FormName(nullptr);
}

void FormMenuIcon::setData(const QString &ID, const QString &ico, const QString &name, const QString &cl)
{
    m_id = ID;
    m_icon = ico;
    m_name = name;
    m_class = cl;
    // Logs the class keyword in the menus category.
    qCDebug(lcMenus) << cl;

    // The name passes through tr("%1"), so the label shows the name itself.
    ui->name->setText(tr("%1").arg(name));
    ui->name->adjustSize();
    // Pads the label by 10 pixels in width and 2 in height beyond its fitted size.
    ui->name->resize(ui->name->width() + 10, ui->name->height() + 2);

    // Any earlier view, scene and bubble are discarded, so calling setData again rebuilds the name
    // from scratch.
    dropView();
    // The new view starts unrotated, so the recorded rotation is reset to match; otherwise
    // nameRotate would undo a turn the view never had.
    m_rotation = 0;
    // The text and room are set before the bubble enters the scene.
    m_bubble->setMenuText(name, m_nameRoom);
    m_scene = new QGraphicsScene(this);
    m_scene->addWidget(m_bubble);
    // The view is a child of the form's frame, so it moves and hides with that frame.
    m_view = new QGraphicsView(ui->frame);
    m_view->setScene(m_scene);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setCacheMode(QGraphicsView::CacheNone);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setStyleSheet(QLatin1String(kViewSheet));
    // The name is only shown: the icon under it takes the pointer.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The view is shown explicitly, since a child created after its parent is already visible
    // stays hidden until shown.
    m_view->show();

    // One face widget, of the class's kind; a new row replaces it.
    const QSize size = m_picture ? m_picture->size() : QSize(60, 60);
    // The old face is deleted, and m_recycle and m_disk are cleared with it because they point at
    // the same widget.
    delete m_picture;
    m_picture = nullptr;
    m_recycle = nullptr;
    m_disk = nullptr;
    // The class table picks the face: a recycle bin, a drive, a URL tile when the icon string
    // equals IconPictures::UrlTile, or else a still picture.
    const IconFace face = IconClasses::of(m_class).face;
    if (face == IconFace::RecycleBin) {
        m_picture = m_recycle = new FormRecycle(ui->frameIcon);
        // The recycle face is given the icon string.
        m_recycle->setIcons(m_icon);
    } else if (face == IconFace::Drive) {
        m_picture = m_disk = new FormDisk(ui->frameIcon);
    } else if (face == IconFace::WebSite && m_icon == IconPictures::UrlTile) {
        auto *tile = new UrlTileFace(nullptr);
        // With a zero margin, the tile's letter takes half the picture's width.
        tile->setIconMargin(0); // the letter is half the picture's width here
        tile->setName(name);
        m_picture = new FaceWidget(tile, ui->frameIcon);
    } else {
        // A menu shows every picture still, a GIF too.
        m_picture = new FaceWidget(new PictureFace(m_icon, nullptr), ui->frameIcon);
    }
    // The new face keeps the size of the one it replaces, or 60×60 on the first call, until
    // setIconSize resizes it.
    m_picture->setObjectName(QStringLiteral("Icon"));
    m_picture->setAttribute(Qt::WA_MouseTracking);
    m_picture->setGeometry(QRect(QPoint(0, 0), size));
    m_picture->show();
}

// Reads m_orientation, so setOrientation must come first. For example, with w = h = 48, a bubble
// 80 wide and orientation 1, the widget becomes 53×138, the view is 48×80 at (0,5), and the frame
// sits at (2,90).
void FormMenuIcon::setIconSize(int w, int h)
{
    ui->frameIcon->resize(w, h);
    if (m_picture)
        m_picture->resize(w, h);

    // B is the bubble's width as it is now.
    const int B = m_bubble->width();
    // Orientations 1 and 3 stack the name above the picture and turn it by -90 and 90 degrees
    // respectively; every other value puts the name to the left, unturned.
    if (m_orientation == 1 || m_orientation == 3) {
        resize(w + 5, B + h + 10);
        if (m_view) {
            m_view->resize(w, B);
            m_view->move(0, 5);
        }
        // The picture is centred across the widget's width and sits against the bottom edge.
        ui->frameIcon->move((width() - w) / 2, height() - h);
        nameRotate(m_orientation == 1 ? -90 : 90);
    } else {
        resize(B + w + 10, h + 5);
        if (m_view) {
            m_view->resize(B, h);
            m_view->move(5, 0);
        }
        // The picture sits against the right edge and is centred vertically.
        ui->frameIcon->move(width() - w, (height() - h) / 2);
        nameRotate(0);
    }
}

// QGraphicsView::rotate adds to the current transform, so the old angle is undone before the new
// one is applied. Without a view, only the angle is recorded.
void FormMenuIcon::nameRotate(int v)
{
    if (m_view) {
        m_view->rotate(-m_rotation);
        m_view->rotate(v);
    }
    m_rotation = v;
}

void FormMenuIcon::setDisk(const QString &drive)
{
    // The call is ignored unless the face built by setData is a drive face.
    if (m_disk)
        m_disk->setDisk(drive);
}

// Gives a shown slot and a hidden slot outside the strip on the side the slides enter from, then
// jumps to the shown slot. For example, with orientation 0, index 3, firstSlot 1, H = 70 and a
// strip height of 400: i = 2, the shown y is 400 - 3×70 = 190, and the hidden y is -70.
void FormMenuIcon::place(int cross, int stripWidth, int stripHeight, int firstSlot)
{
    // i is counted from the first slot in view; an index below firstSlot gives a negative i, which
    // places the icon past the strip's far end.
    const int i = m_index - firstSlot;
    const int W = width(), H = height();
    switch (m_orientation) {
    case 0:
        m_shown = QPoint(cross, stripHeight - (i + 1) * H);
        // For orientation 0, slots fill upward from the bottom, and the icon hides one height
        // above the top.
        m_hidden = QPoint(m_shown.x(), -H);
        break;
    case 1:
        m_shown = QPoint(i * W, cross);
        // For orientation 1, slots run rightward from x = 0, and the icon hides just past the
        // right edge.
        m_hidden = QPoint(stripWidth, m_shown.y());
        break;
    case 3:
        // For orientation 3, slots run leftward from the right edge, and the icon hides one width
        // left of zero.
        m_shown = QPoint(stripWidth - (i + 1) * W, cross);
        m_hidden = QPoint(-W, m_shown.y());
        break;
    default:
        // Any other orientation fills downward from the top and hides just below the strip.
        m_shown = QPoint(cross, i * H);
        m_hidden = QPoint(m_shown.x(), stripHeight);
        break;
    }
    move(m_shown);
}

// ---------------------------------------------------------------- slides

void FormMenuIcon::moveAnimated(int x, int y)
{
    // Each call starts its own animation, parented to this widget and deleted when it stops.
    auto *a = new QPropertyAnimation(this, "pos", this);
    a->setDuration(GlideMs);
    a->setStartValue(pos());
    a->setEndValue(QPoint(x, y));
    a->setEasingCurve(QEasingCurve::Linear);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormMenuIcon::showAnimated()
{
    auto *a = new QPropertyAnimation(this, "pos", this);
    a->setDuration(SlideMs);
    // Key 0 is the start value, so the slide always begins at the hidden slot, wherever the widget
    // is at that moment.
    a->setKeyValueAt(0, m_hidden);
    a->setEndValue(m_shown);
    a->setEasingCurve(QEasingCurve::Linear);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormMenuIcon::hideAnimated()
{
    auto *a = new QPropertyAnimation(this, "pos", this);
    a->setDuration(SlideMs);
    a->setKeyValueAt(0, m_shown);
    a->setEndValue(m_hidden);
    a->setEasingCurve(QEasingCurve::Linear);
    // myOutEnd runs once the slide out has finished.
    connect(a, &QPropertyAnimation::finished, this, &FormMenuIcon::myOutEnd);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormMenuIcon::myOutEnd()
{
    // Only a class with the MenuBack rule reports that its slide out has ended.
    if (IconClasses::of(m_class).is(IconRule::MenuBack))
        emit backOutEnd();
}

// ---------------------------------------------------------------- pointer

bool FormMenuIcon::isDragging() const { return m_press->isLoose(); }

void FormMenuIcon::mousePressEvent(QMouseEvent *e)
{
    // An icon of class Temporary ignores all mouse input.
    if (isClass(IconClass::Temporary))
        return;
    // A second button while one is down ends the press; none of it counts.
    if (!m_press->isIdle() || m_press->isSpent() || (e->buttons() & ~e->button())) {
        if (!m_press->isIdle())
            m_press->end(LongPress::Exit::OtherButton, e->buttons());
        else
            m_press->spend(e->buttons());
        return;
    }
    // Only the left button starts a press; other buttons are handled on release.
    if (e->button() == Qt::LeftButton)
        m_press->press();
}

void FormMenuIcon::mouseMoveEvent(QMouseEvent *e)
{
    if (isClass(IconClass::Temporary))
        return;
    // While a press is spent, each move lets the LongPress settle against the buttons still held.
    if (m_press->isSpent())
        m_press->settle(e->buttons());
    // Moving only counts as a drag while the left button is still held, the press has turned
    // loose, and the class is not a MenuBack.
    if (!m_press->stillHeld(e->buttons()) || !m_press->isLoose()
        || IconClasses::of(m_class).is(IconRule::MenuBack))
        return;
    m_press->startDragging();
    // A slot connected to IconPressMove may rebuild the menu and delete this icon, so the QPointer
    // is checked before the icon is touched again.
    QPointer<FormMenuIcon> self(this);
    emit IconPressMove(m_id, rounded(e));
    if (self && m_press->isLoose())
        setCursor(Qt::ClosedHandCursor);
}

void FormMenuIcon::mouseReleaseEvent(QMouseEvent *e)
{
    if (isClass(IconClass::Temporary))
        return;
    if (m_press->isSpent()) {
        // The release that clears a spent press has no other effect.
        m_press->settle(e->buttons());
        return;
    }
    if (e->button() == Qt::LeftButton) {
        // The position is stored first, because pressEnded sends it with IconPressRelease.
        m_releasePos = rounded(e);
        // A release with no press seen (the second of a double click) is a click.
        if (m_press->isIdle())
            pressEnded(LongPress::State::Pressed, LongPress::Exit::Release);
        else
            m_press->end(LongPress::Exit::Release, e->buttons());
    } else if (!m_press->isIdle()) {
        // Releasing any other button while a left press runs ends that press without a click.
        m_press->end(LongPress::Exit::OtherButton, e->buttons());
    } else if (e->button() == Qt::RightButton) {
        // A right release with no left press running opens the context menu.
        runContextMenu();
    }
}

// Every way out of a left press ends here.
void FormMenuIcon::pressEnded(LongPress::State from, LongPress::Exit how)
{
    // Any state other than Pressed means the press had turned loose for dragging.
    const bool loose = from != LongPress::State::Pressed;
    if (how != LongPress::Exit::Release) {
        // A plain press that ends by any other route emits nothing; only a drag is cancelled.
        if (loose)
            emit IconPressCancel(m_id);
        return;
    }
    // The menu may rebuild its icons in answer to either signal.
    if (loose)
        emit IconPressRelease(m_id, m_releasePos);
    else if (!m_doubleClick || IconClasses::of(m_class).opening(IconPlace::Menu) == IconOpening::CloseMenu)
        emit IconOpen(m_id);
}

void FormMenuIcon::mouseDoubleClickEvent(QMouseEvent *)
{
    if (isClass(IconClass::Temporary))
        return;
    // Logs the double click in the menus category.
    qCDebug(lcMenus) << "双击";
    // Without double-click mode, the first click's release has already opened the icon.
    if (m_doubleClick)
        emit IconOpen(m_id);
}

void FormMenuIcon::ClearRecycle()
{
    // Empties the bin through FormRecycle's static call, so no recycle face is needed.
    FormRecycle::clearRecycleBin();
}

// ---------------------------------------------------------------- context menu

void FormMenuIcon::fillContextMenu(QMenu *main, QMenu *addMenu)
{
    addMenu->setTitle(tr("添加图标"));
    // The entries follow the class's in-menu list, so a keyword outside the table gets the
    // standard menu.
    for (const IconMenuEntry entry : IconClasses::of(m_class).menuMenu) {
        switch (entry) {
        case IconMenuEntry::Open: main->addAction(tr("打开"), this, &FormMenuIcon::OpenIcon); break;
        case IconMenuEntry::OpenBin: main->addAction(tr("打开回收站"), this, &FormMenuIcon::OpenRecycle); break;
        case IconMenuEntry::ClearBin: main->addAction(tr("清空回收站"), this, &FormMenuIcon::ClearRecycle); break;
        case IconMenuEntry::Separator: main->addSeparator(); break;
        // Icon settings and background settings share one action.
        case IconMenuEntry::IconSettings:
        case IconMenuEntry::BackgroundSettings:
            main->addAction(tr("图标设置"), this, &FormMenuIcon::IconSet);
            break;
        case IconMenuEntry::DriveSettings: main->addAction(tr("盘符设置"), this, &FormMenuIcon::IconSetDisk); break;
        case IconMenuEntry::AddToMenu:
            addMenu->addAction(tr("菜单中添加应用图标"), this, &FormMenuIcon::AddIcon);
            addMenu->addAction(tr("菜单中添加网址"), this, &FormMenuIcon::AddUrlIco);
            addMenu->addAction(tr("菜单中添加系统图标"), this, &FormMenuIcon::AddSystemIcon);
            addMenu->addAction(tr("菜单中添加文件夹"), this, &FormMenuIcon::AddFolder);
            // The sub-menu is attached at the point where AddToMenu stands in the list.
            main->addMenu(addMenu);
            break;
        case IconMenuEntry::Delete:
        case IconMenuEntry::DeleteMenu:
            // The three delete labels differ only in their trailing spaces, and all of them send
            // DeleteIcon.
            main->addAction(tr("删除图标           "), this, &FormMenuIcon::DeleteIcon);
            break;
        case IconMenuEntry::DeleteBin:
            main->addAction(tr("删除图标          "), this, &FormMenuIcon::DeleteIcon);
            break;
        case IconMenuEntry::DeleteDrive:
            main->addAction(tr("删除图标       "), this, &FormMenuIcon::DeleteIcon);
            break;
        case IconMenuEntry::BinPictures:
        case IconMenuEntry::DesktopTools:
        case IconMenuEntry::AddIcons:
            // These entries belong to the bar and add nothing to a menu icon's context menu.
            break; // the bar's own commands
        }
    }
}

void FormMenuIcon::runContextMenu()
{
    // Without parents: an entry may make the menu rebuild its icons, this
    // one with them, while the context menu still runs.
    QMenu addMenu;
    // main is declared after addMenu, so it is destroyed first. QMenu::addMenu does not take
    // ownership of the sub-menu.
    QMenu main;
    for (QMenu *m : { &addMenu, &main }) {
        // Both menus are styled alike as frameless, translucent pop-ups.
        m->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m->setAttribute(Qt::WA_TranslucentBackground);
        m->setStyleSheet(FormCommonIcon::menuStyleSheet());
    }
    fillContextMenu(&main, &addMenu);
    // exec blocks until the user picks an entry or dismisses the menu, with the menu opening at
    // the cursor.
    main.exec(QCursor::pos());
}
