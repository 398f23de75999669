#pragma once

#include <QLabel>

// A label that behaves as a link: a hand cursor, and signals for the mouse
// entering, leaving and clicking it, so one handler pair can serve every link.
class TqvLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TqvLinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();
    void mouseEnter();
    void mouseLeave();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
