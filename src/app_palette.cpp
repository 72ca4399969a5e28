#include "app_palette.h"

#include "widgets/theme.h"

#include <QApplication>

namespace quillmint {

QPalette lightPalette() {
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor::fromRgba(theme::kBackground));
        palette.setColor(group, QPalette::WindowText, QColor::fromRgba(theme::kText));
        palette.setColor(group, QPalette::Base, QColor::fromRgba(theme::kSurface));
        palette.setColor(group, QPalette::Text, QColor::fromRgba(theme::kText));
        palette.setColor(group, QPalette::Highlight, theme::tint(theme::kPrimary, theme::kSelectionAlpha));
        palette.setColor(group, QPalette::HighlightedText, QColor::fromRgba(theme::kBlack));
        palette.setColor(group, QPalette::Button, QColor::fromRgba(theme::kPrimary));
        palette.setColor(group, QPalette::ButtonText, QColor::fromRgba(theme::kOnPrimary));
        palette.setColor(group, QPalette::Link, QColor::fromRgba(theme::kPrimary));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor::fromRgba(theme::kBackground));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(theme::kDisabled));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(theme::kDisabled));
    return palette;
}

} // namespace quillmint
