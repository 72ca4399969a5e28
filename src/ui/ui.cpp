#include "ui/ui.h"

#include "platform/fonts.h"
#include "ui/ui_texts.h"
#include "widgets/material_button.h"
#include "widgets/snack_bar.h"

#include <QAction>
#include <QPalette>
#include <QWidget>

namespace quillmint {

QFont TextStyle::font(const QFont &base) const {
    QFont font = base;
    if (!family.isEmpty())
        font.setFamilies(familiesFor(family));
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
    return TextStyle{color, QColor::fromRgba(theme::kTransparent), 18, kMonospaceFamily};
}

MaterialButton *buildButton(QWidget *parent, const char *objectName, Icon icon, const QString &label,
                            std::function<void()> onPressed, Meanings meaning) {
    auto *button = new MaterialButton(icon, label, QColor::fromRgba(meaningColors[meaning]), parent);
    button->setObjectName(QLatin1String(objectName));
    if (onPressed)
        QObject::connect(button, &QAbstractButton::clicked, button, std::move(onPressed));
    return button;
}

Chip *buildToggle(QWidget *parent, const char *objectName, const QString &label, bool selected,
                  Chip::OnSelected onSelected) {
    auto *chip = new Chip(label, std::move(onSelected), parent);
    chip->setObjectName(QLatin1String(objectName));
    chip->setSelected(selected);
    return chip;
}

SnackBar *buildSnackBar(const QString &message, Meanings meaning, QWidget *parent) {
    auto *bar = new SnackBar(meaningIcons[meaning], QColor::fromRgba(meaningColors[meaning]), message,
                             texts::dismiss, parent);
    bar->setObjectName(QStringLiteral("snackBar"));
    // What the button is called, and its tooltip: "×" alone would be read as a multiplication sign.
    bar->dismissAction()->setText(texts::dismissName);
    return bar;
}

} // namespace quillmint
