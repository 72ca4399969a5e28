#include "ui.h"

#include "chip.h"
#include "fonts.h"
#include "material_button.h"
#include "snack_bar.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <utility>

namespace quillmint {

QFont TextStyle::font(const QFont &base) const {
    QFont font = base;
    if (!family.isEmpty())
        font.setFamilies({family});
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

void TextStyle::applyTo(QWidget *widget) const {
    widget->setFont(font(widget->font()));
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Base, background);
    }
    widget->setPalette(palette);
}

TextStyle monospaceStyle(QColor color) {
    return TextStyle{color, QColor::fromRgba(colors::transparent), 18, kMonospaceFamily};
}

void paintIcon(QPainter &painter, const QRectF &rect, Icon icon, const QColor &color, qreal pixelSize) {
    QFont font(kIconFamily);
    font.setPixelSize(qRound(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(icon))));
    painter.restore();
}

MaterialButton *buildButton(Icon icon, const QString &label, std::function<void()> onPressed,
                            Meanings meaning, QWidget *parent) {
    auto *button = new MaterialButton(icon, label, QColor::fromRgba(meaningColor(meaning)), parent);
    button->setObjectName(QStringLiteral("button"));
    if (onPressed)
        QObject::connect(button, &MaterialButton::clicked, button,
                         [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

Chip *buildToggle(const QString &label, bool selected, std::function<void(bool)> onSelected,
                  QWidget *parent) {
    auto *chip = new Chip(label, parent);
    chip->setObjectName(QStringLiteral("toggle"));
    chip->setSelected(selected);
    chip->setOnSelected(std::move(onSelected));
    return chip;
}

SnackBar *buildSnackBar(const QString &message, Meanings meaning, QWidget *parent) {
    auto *bar = new SnackBar(meaningIcon(meaning), QColor::fromRgba(meaningColor(meaning)), message, parent);
    bar->setObjectName(QStringLiteral("snackBar"));
    return bar;
}

} // namespace quillmint
