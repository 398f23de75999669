#pragma once

#include <QLabel>

// A label that behaves as a link: a hand cursor, and signals for the mouse
// entering, leaving and clicking it, so one handler pair can serve every link.
// It takes the focus from Tab (drawn as a focus frame) and opens with Enter,
// Return or Space as with a click; a screen reader meets a link whose press
// action is that click.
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
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};
