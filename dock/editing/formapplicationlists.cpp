/*
 * Builds the side panel's preset lists: ApplicationList takes its rows from
 * IconClasses::catalogue, fixes its size from the row count, and makes one FormApplicationItem per
 * row only on first show. A row's add button emits its keyword through clas, and AddIco maps that
 * keyword back to its row to emit ADDIcon with the row's picture, name, keyword and path.
 */
#include "dock/editing/formapplicationlists.h"

#include "ui_formapplicationitem.h"
#include "common/logging.h"
#include "dock/model/iconclasses.h"
#include "dock/style/dockstyle.h"

#include <QGridLayout>
#include <QPixmap>

FormApplicationItem::FormApplicationItem(QWidget *parent) : QWidget(parent), ui(new Ui::FormApplicationItem)
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &FormApplicationItem::on_pushButton_clicked);
    ui->bj->hide();
    ui->name->setTextFormat(Qt::PlainText);
    ui->Class->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Microsoft YaHei"), 10, 10, false);
    font.setPixelSize(16);
    ui->name->setFont(font);
    ui->pushButton->setStyleSheet(
        pictureButtonSheet(QStringLiteral(":/image/menu/add.png"), QStringLiteral(":/image/menu/add1.png")));
}

FormApplicationItem::~FormApplicationItem()
{
    delete ui;
}

void FormApplicationItem::setData(QString ico, QString name, QString group, QString cl)
{
    m_class = cl;
    const QPixmap pixmap(ico);
    // A picture that failed to load is set as it is; otherwise it is stretched to the label's
    // size, ignoring aspect ratio.
    ui->Icon->setPixmap(pixmap.isNull() ? pixmap
                                        : pixmap.scaled(ui->Icon->size(), Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation));
    ui->name->setText(name);
    ui->Class->setText(group);
}

void FormApplicationItem::on_pushButton_clicked()
{
    emit clas(m_class);
}

void FormApplicationItem::enterEvent(QEvent *)
{
    ui->bj->show();
}

void FormApplicationItem::leaveEvent(QEvent *)
{
    ui->bj->hide();
}

ApplicationList::ApplicationList(CatalogueList list, QWidget *parent)
    : QWidget(parent), m_list(list), m_rows(IconClasses::catalogue(list))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_frame = new QFrame(this);
    m_frame->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_frame, 0, 0);
    // As wide as the side panel's page; as high as its rows.
    const QSize fixed(350, m_rows.size() * RowHeight);
    setMinimumSize(fixed);
    setMaximumSize(fixed);
    resize(fixed);
    for (const QString &keyword : IconClasses::catalogueFaults(m_rows))
        qCWarning(lcBar) << "a catalogue row the class table does not take:" << keyword;
}

QString ApplicationList::groupLabel() const
{
    return m_list == CatalogueList::System ? QStringLiteral("系统应用") : QStringLiteral("佐凡工具");
}

void ApplicationList::showEvent(QShowEvent *)
{
    // The rows are built only once: later shows find m_built set and add no duplicate rows.
    if (!m_built)
        buildItems();
}

void ApplicationList::buildItems()
{
    m_built = true;
    for (int r = 0; r < m_rows.size(); ++r) {
        const CatalogueEntry &e = m_rows.at(r);
        auto *item = new FormApplicationItem(m_frame);
        connect(item, &FormApplicationItem::clas, this, &ApplicationList::AddIco);
        item->setData(e.picture, e.name, groupLabel(), e.keyword);
        // Rows are placed by hand rather than by a layout, so row r sits at y = 84 × r (row 2 at
        // 168), matching the fixed height.
        item->move(0, RowHeight * r);
        item->show();
    }
}

void ApplicationList::AddIco(QString c)
{
    for (const CatalogueEntry &e : qAsConst(m_rows)) {
        // The first row with that keyword wins; a keyword that matches no row emits nothing.
        if (e.keyword == c) {
            emit ADDIcon(e.picture, e.name, e.keyword, e.path);
            return;
        }
    }
}
