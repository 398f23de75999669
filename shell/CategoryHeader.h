#pragma once

#include <QColor>
#include <QWidget>

// A category header: a black band holding one expanded category with no
// items, filled by a horizontal gradient, its caption drawn on one line at
// the left in the header's font and caption colour.
class TCategoryHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TCategoryHeader(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    void setGradient(const QColor &from, const QColor &to);

    void setCaptionColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_from = Qt::black;
    QColor m_to = Qt::black;
    QColor m_captionColor = Qt::black;
};
