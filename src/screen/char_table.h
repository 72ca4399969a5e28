#pragma once

#include "core/char_status.h"

#include <QWidget>

#include <vector>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace quillmint {

// The table of the 94 universe characters: one cell per CharStatus, coloured by its flags, flowing left to
// right with 4-pixel gaps on a grey panel with 4-pixel padding. It paints all cells itself so that a
// redraw is one cheap repaint. It copies the flags it is given and never reads the generator.
class CharTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;
    static constexpr int kPadding = 4;

    explicit CharTable(QWidget *parent = nullptr);

    // Presents every table to assistive technology as a picture, which its name and description put into
    // words: QWidget's default role is one that macOS's bridge skips. Call once, before the first table.
    static void installAccessibleInterface();

    // Takes the cells to show; repaints only if something changed.
    void setCells(const std::vector<CharStatus> &cells);
    const std::vector<CharStatus> &cells() const { return _cells; }

    // The background of a cell with these flags.
    static QColor cellColor(const CharStatus &status);
    // Where every cell lies at the current width, in the order of the cells (all 94 for the universe).
    std::vector<QRect> cellRects() const;
    // The panel behind the cells at the current width.
    QRect panelRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Draws each cell's character centred in its rectangle of `cells`.
    void paintCharacters(QPainter &painter, const std::vector<QRect> &cells) const;
    QSize cellSize() const;
    int columns(int width) const;

    std::vector<CharStatus> _cells;
};

} // namespace quillmint
