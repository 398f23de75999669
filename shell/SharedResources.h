#pragma once

#include <QPixmap>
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

    // Eight 16x16 glyphs with transparent backgrounds, drawn at construction.
    QVector<QPixmap> ImageList;
};
