#pragma once
#include <QCache>
#include <QPixmap>
#include <QWidget>

namespace Ui {
class FormName;
}
class QLabel;

// The bubble with an icon's name beside the hovered icon. It sizes itself to
// its text; its owner places and shows it.
class FormName : public QWidget
{
    Q_OBJECT
public:
    explicit FormName(QWidget *parent = nullptr);
    ~FormName() override;

    // A dock icon's name; on a top or bottom bar (edge 0 or 2) an arrow
    // points at the icon.
    void setName(int edge, const QString &name);
    // An icon's name inside a pop-up icon menu: a dark pill, no arrow. A
    // name wider than `maxWidth` pixels (when given) is cut short with an
    // ellipsis.
    void setMenuText(const QString &text, int maxWidth = -1);
    void setFontSize(int px) { m_fontSize = px; }
    int fontSize() const { return m_fontSize; }

    // Into another window, keeping the pictures drawn so far.
    void reparent(QWidget *parent);

    // The name shown, and where its arrow stands (empty when it has none),
    // in the bubble's own coordinates.
    QString text() const { return m_text; }
    QRect arrowRect() const { return m_arrowRect; }
    // The label as last filled: a bubble shown before is not filled again
    // until it has to be drawn anew.
    QLabel *nameLabel() const;
    // What the bubble draws, in its own coordinates: the name and its arrow.
    QRegion drawnRegion() const;
    // What the bubble shows: its labels as last filled, drawn once.
    QPixmap picture();

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // The name in the label, sized to it unless its size is known.
    void fill(const QString &text, int pixelSize, const QSize &known = QSize());
    // The labels filled and placed for a dock icon's name.
    void fillName(int edge, const QString &text, const QSize &known);
    void keepPlaces();
    QString keyOf(int edge, const QString &text) const;
    // Whether a picture drawn for a bubble of that size shows at this one's
    // pixel ratio.
    bool fits(const QPixmap &pm, const QSize &size) const;

    Ui::FormName *ui;
    int m_fontSize = 15;
    QPixmap m_picture;
    // The bubbles of the names shown lately, by edge, font size and name: a
    // sweep along the bar passes the same names again and again.
    struct Bubble
    {
        QPixmap picture;
        QSize size;
        QRect name; // the name's label, which sizes the bubble
        QRect arrow;
    };
    QCache<QString, Bubble> m_bubbles{ 64 };
    QString m_key; // of the bubble shown, while it comes from setName
    QString m_filledKey; // of the bubble the labels hold
    QString m_text;
    int m_edge = 2;
    QRect m_nameRect;
    QRect m_arrowRect;
    bool m_reparenting = false;
};
