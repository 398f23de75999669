#pragma once

#include <QIcon>
#include <QVector>
#include <QWidget>

// Holder of the pictures the windows share: a form that is never shown and
// only carries ImageList. The host finds it by its object name, "qvVCForm".
class TqvVCForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int GlyphSize = 16;
    static constexpr int HelpGlyph = 0;
    static constexpr int ExitGlyph = 2;
    static constexpr int AboutGlyph = 3;

    explicit TqvVCForm(QWidget *owner = nullptr);

    // Eight 16x16 glyphs with transparent backgrounds, each drawn the first
    // time it is shown or asked for: the first window shows none of them.
    QVector<QIcon> ImageList;
};
