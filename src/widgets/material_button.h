#pragma once

#include "ui.h"

#include <QAbstractButton>

namespace quillmint {

// A raised button in the Material look: a filled rounded rectangle with a soft shadow, an icon glyph and a
// label in white, at least 120 x 56. Hover, focus and press lighten the fill; keyboard focus also shows a
// dark ring. Space, Return and Enter press it.
class MaterialButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 120;
    static constexpr int kMinimumHeight = 56;

    MaterialButton(Icon icon, const QString &label, const QColor &fill, QWidget *parent = nullptr);

    Icon icon() const { return _icon; }
    QColor fill() const { return _fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Icon _icon;
    QColor _fill;
    bool _hovered = false;
};

} // namespace quillmint
