#pragma once

// The presentation kit: what a control means (its colour and notification icon), the builders that every
// screen section uses for buttons, toggles and notification bars, and the monospace text style.

#include <QColor>
#include <QFont>
#include <QRgb>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace quillmint {

class Chip;
class MaterialButton;
class SnackBar;

enum class Meanings { primary, secondary, info, success, warning, danger };

// Glyphs of the bundled Material Icons font, by code point.
enum class Icon : char16_t {
    info = 0xe88e,
    warning = 0xe002,
    error = 0xe000,
    contentCopy = 0xe14d,
    refresh = 0xe5d5,
    close = 0xe5cd,
    checkCircle = 0xe86c,
    unpublished = 0xf236, // the check circle crossed out by a slash
};

// Colours the kit and the screen use, ARGB.
namespace colors {
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb transparent = 0x00000000;
inline constexpr QRgb black26 = 0x42000000;
inline constexpr QRgb black38 = 0x61000000;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb blueAccent = 0xFF448AFF;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb deepOrangeAccent = 0xFFFF6E40;
inline constexpr QRgb yellow = 0xFFFFEB3B;
inline constexpr QRgb pink = 0xFFE91E63;
} // namespace colors

// Indexed by Meanings, in declaration order.
inline constexpr std::array<QRgb, 6> meaningColors = {colors::teal,       colors::blueGrey,
                                                      colors::blueAccent, colors::green,
                                                      colors::orange,     colors::deepOrangeAccent};
inline constexpr std::array<Icon, 6> meaningIcons = {Icon::info, Icon::info,    Icon::info,
                                                     Icon::info, Icon::warning, Icon::error};

inline QRgb meaningColor(Meanings meaning) {
    return meaningColors[static_cast<std::size_t>(meaning)];
}
inline Icon meaningIcon(Meanings meaning) {
    return meaningIcons[static_cast<std::size_t>(meaning)];
}

// A text style: the attributes it sets; everything else comes from the surrounding text.
struct TextStyle {
    QColor color;
    QColor background;
    int pixelSize = 0;
    QString family;

    // `base` with this style's family and size.
    QFont font(const QFont &base) const;
    // Gives `widget` this style's font and text colour, in every state (enabled, disabled, inactive).
    void applyTo(QWidget *widget) const;
};

// Black (or `color`) text in "RobotoMono" at 18 logical pixels on a transparent background.
TextStyle monospaceStyle(QColor color = QColor::fromRgba(colors::black));

// The icon `icon` drawn from the icon font, `pixelSize` high, centred in `rect`.
void paintIcon(QPainter &painter, const QRectF &rect, Icon icon, const QColor &color, qreal pixelSize);

// A raised button showing `icon` then `label`, at least 120 x 56, filled with the meaning's colour.
MaterialButton *buildButton(Icon icon, const QString &label, std::function<void()> onPressed,
                            Meanings meaning = Meanings::primary, QWidget *parent = nullptr);

// A choice chip used as a switch. With `onSelected` it is enabled, its selected fill is teal and a tap
// calls onSelected(!selected); without it the chip is disabled and its selected fill is black at 26 %.
// The chip keeps no state of its own: what it shows changes only through Chip::setSelected.
Chip *buildToggle(const QString &label, bool selected, std::function<void(bool)> onSelected,
                  QWidget *parent = nullptr);

// A notification bar: the meaning's icon in the meaning's colour, a 4-pixel gap, then `message` wrapped
// over at most 10 lines (an ellipsis ends a longer one), and the action "×" that dismisses it. It is
// shown for 2 seconds by a SnackBarHost.
SnackBar *buildSnackBar(const QString &message, Meanings meaning = Meanings::info, QWidget *parent = nullptr);

} // namespace quillmint
