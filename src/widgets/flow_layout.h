#pragma once

#include <QLayout>
#include <QList>

namespace quillmint {

// Lays its items out left to right and wraps onto further lines (runs), with fixed gaps between items and
// between runs. An item is as wide as its size hint, but never wider than the layout. The layout's extent
// is that of its widest run, and each run is aligned to the start or to the end of that extent; items are
// centred vertically in their run.
class FlowLayout : public QLayout {
public:
    enum class RunAlignment { start, end };

    FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing,
               RunAlignment alignment = RunAlignment::start);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays out within `rect`; moves the items only when `apply` is set. Returns the height used.
    int layOut(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _horizontalSpacing;
    int _verticalSpacing;
    RunAlignment _alignment;
};

} // namespace quillmint
