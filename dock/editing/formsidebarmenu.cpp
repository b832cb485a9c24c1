/*
 * A frameless, translucent panel with two tabs, each a scroll area holding an ApplicationList
 * (System or Tools). setTabs swaps which list shows when a tab button is clicked. A pick from
 * either list reaches ADDIcon and leaves as AddIcon carrying the ID given to setID, so setID
 * should come before picks are relayed. Closing emits SidebarMenuClose and hides the panel. The
 * first show as a top-level window centres it on the screen under the cursor.
 */
#include "dock/editing/formsidebarmenu.h"

#include "ui_formsidebarmenu.h"
#include "common/windowdrag.h"
#include "dock/editing/formapplicationlists.h"
#include "dock/style/dockstyle.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char *const ScrollBarSheet =
    "QScrollBar:vertical{width:10px;background:transparent;border:0px;margin:1px 1px 1px 0px;}"
    "QScrollBar::handle:vertical{background:#5B5E63;border-radius:4px;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:#5294E2;}"
    "QScrollBar::sub-page:vertical,QScrollBar::add-page:vertical{background:transparent;}"
    "QScrollBar::sub-line:vertical,QScrollBar::add-line:vertical{height:10px;width:10px;border:0px;image:none;background:transparent;}"
    "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{height:13px;background:transparent;}";

// One half of the segmented tab control.
QString tabSheet(bool left, bool active)
{
    // Only the outer corners of each half are rounded, so the two buttons meet on a straight edge;
    // hover and pressed always use the highlight, and only the resting colour follows `active`.
    const QString corners = left ? QStringLiteral("border-top-left-radius:3px;border-bottom-left-radius:3px;")
                                 : QStringLiteral("border-top-right-radius:3px;border-bottom-right-radius:3px;");
    const QString rest = active ? QStringLiteral("#5294E2") : QStringLiteral("#5F616E");
    return QStringLiteral("QPushButton{color:#FFFFFF;border:0px;%1background-color:%2;}"
                          "QPushButton:hover{color:#FFFFFF;border:0px;%1background-color:#5294E2;}"
                          "QPushButton:pressed{color:#FFFFFF;border:0px;%1background-color:#5294E2;}")
        .arg(corners, rest);
}

} // namespace

FormSidebarMenu::FormSidebarMenu(QWidget *parent) : QWidget(parent), ui(new Ui::FormSidebarMenu)
{
    ui->setupUi(this);
    connect(ui->close, &QPushButton::clicked, this, &FormSidebarMenu::on_close_clicked);
    connect(ui->MButton1, &QPushButton::clicked, this, &FormSidebarMenu::on_MButton1_clicked);
    connect(ui->MButton2, &QPushButton::clicked, this, &FormSidebarMenu::on_MButton2_clicked);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    new WindowDrag(this);
    setWindowIcon(QIcon(QStringLiteral(":/image/256-2.png")));
    ui->scrollAreaSystem->hide();
    ui->scrollAreaSystem2->hide();

    // Both lists are created without a parent, and QScrollArea::setWidget takes ownership of each;
    // their picks share one ADDIcon slot, so which list a pick came from is not passed on.
    m_system = new ApplicationList(CatalogueList::System);
    connect(m_system, &ApplicationList::ADDIcon, this, &FormSidebarMenu::ADDIcon);
    ui->scrollAreaSystem->setWidget(m_system);
    m_tools = new ApplicationList(CatalogueList::Tools);
    connect(m_tools, &ApplicationList::ADDIcon, this, &FormSidebarMenu::ADDIcon);
    ui->scrollAreaSystem2->setWidget(m_tools);

    QFont font(QStringLiteral("Microsoft YaHei"), 10, 10, false);
    font.setPixelSize(18);
    ui->label_6->setFont(font);
    ui->close->setStyleSheet(closeButtonSheet());
    setStyleSheet(QString::fromLatin1(ScrollBarSheet));
    // Starts on the System tab, with the left button active and only scrollAreaSystem visible.
    on_MButton1_clicked();
}

FormSidebarMenu::~FormSidebarMenu()
{
    delete ui;
}

void FormSidebarMenu::setID(QString ID)
{
    m_id = ID;
}

void FormSidebarMenu::ADDIcon(QString ico, QString name, QString cl, QString path)
{
    // m_id is empty until setID is called, so a pick made before that carries an empty ID.
    emit AddIcon(ico, name, cl, path, m_id);
}

void FormSidebarMenu::on_close_clicked()
{
    emit SidebarMenuClose();
    hide();
}

void FormSidebarMenu::setTabs(bool systemActive)
{
    // Exactly one half is active and one list visible: setTabs(true) paints MButton1 as the active
    // left half and MButton2 as the resting right half, and shows only the System list.
    ui->MButton1->setStyleSheet(tabSheet(true, systemActive));
    ui->MButton2->setStyleSheet(tabSheet(false, !systemActive));
    ui->scrollAreaSystem->setVisible(systemActive);
    ui->scrollAreaSystem2->setVisible(!systemActive);
}

void FormSidebarMenu::on_MButton1_clicked()
{
    setTabs(true);
}

void FormSidebarMenu::on_MButton2_clicked()
{
    setTabs(false);
}

void FormSidebarMenu::showEvent(QShowEvent *)
{
    // The first showing of the top-level panel lies in the middle of the
    // screen the user works on; after that it stays where it was dragged.
    if (m_placed || !isWindow())
        return;
    // Set before the screen lookup, so if no screen is found the centring is not tried again on a
    // later show.
    m_placed = true;
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centres within the available area, e.g. a 400x600 panel on a 1920x1040 area at (0,0) moves
    // to (760, 220).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void FormSidebarMenu::resizeEvent(QResizeEvent *)
{
    // Keeps frameMain covering the whole widget at every resize.
    ui->frameMain->resize(size());
}
