#pragma once
#include "dock/model/iconclasses.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class FormApplicationItem;
}
class QFrame;

// One row of a preset list: picture, name, group label and an add button.
class FormApplicationItem : public QWidget
{
    Q_OBJECT

public:
    explicit FormApplicationItem(QWidget *parent = nullptr);
    ~FormApplicationItem() override;

    void setData(QString ico, QString name, QString group, QString cl);
    QString classKey() const { return m_class; }

signals:
    void clas(QString c);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_class;
    Ui::FormApplicationItem *ui;

private:
    // Bound to the form's widgets in the constructor.
    void on_pushButton_clicked();
};

// One list of the side panel's catalogue (IconClasses::catalogue): a row per
// item, each with its add button.
class ApplicationList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 84;
    explicit ApplicationList(CatalogueList list, QWidget *parent = nullptr);

    const QVector<CatalogueEntry> &rows() const { return m_rows; }
    // The group each row shows under its name.
    QString groupLabel() const;
    // The rows are made when the list is first shown.
    bool built() const { return m_built; }

signals:
    void ADDIcon(QString ico, QString name, QString cl, QString path);

public slots:
    // The row of that class was picked.
    void AddIco(QString c);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildItems();

    CatalogueList m_list;
    QVector<CatalogueEntry> m_rows;
    QFrame *m_frame = nullptr;
    bool m_built = false;
};
