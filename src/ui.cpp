#include "ui.h"

#include "fonts.h"
#include "widgets/chip.h"
#include "widgets/material_button.h"
#include "widgets/snack_bar.h"

#include <QPalette>
#include <QWidget>

namespace quillmint {

QRgb meaningColor(Meanings meaning) {
    switch (meaning) {
    case Meanings::primary:
        return theme::kTeal;
    case Meanings::secondary:
        return theme::kBlueGrey;
    case Meanings::info:
        return theme::kBlueAccent;
    case Meanings::success:
        return theme::kGreen;
    case Meanings::warning:
        return theme::kOrange;
    case Meanings::danger:
        return theme::kDeepOrangeAccent;
    }
    return theme::kTeal;
}

Icon meaningIcon(Meanings meaning) {
    switch (meaning) {
    case Meanings::primary:
    case Meanings::secondary:
    case Meanings::info:
    case Meanings::success:
        return Icon::info;
    case Meanings::warning:
        return Icon::warning;
    case Meanings::danger:
        return Icon::error;
    }
    return Icon::info;
}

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
                            Meanings meaning) {
    auto *button = new MaterialButton(icon, label, QColor::fromRgba(meaningColor(meaning)), parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

Chip *buildToggle(QWidget *parent, const char *objectName, const QString &label) {
    auto *chip = new Chip(label, parent);
    chip->setObjectName(QLatin1String(objectName));
    return chip;
}

SnackBar *buildSnackBar(const QString &message, Meanings meaning, QWidget *parent) {
    auto *bar = new SnackBar(meaningIcon(meaning), QColor::fromRgba(meaningColor(meaning)), message, parent);
    bar->setObjectName(QStringLiteral("snackBar"));
    // What a screen reader says for "×", which it would otherwise read as a multiplication sign.
    bar->action()->setAccessibleName(QStringLiteral("閉じる"));
    return bar;
}

} // namespace quillmint
