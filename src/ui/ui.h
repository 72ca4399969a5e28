#pragma once

// The presentation kit: what a control means (its colour and notification icon), the builders that every
// screen section uses for buttons, toggles and notification bars, and the monospace text style.

#include "widgets/chip.h"
#include "widgets/icon.h"
#include "widgets/theme.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace quillmint {

class MaterialButton;
class SnackBar;

// What a control means. `danger` stays last: the tables below count the meanings up to it.
enum class Meanings { primary, secondary, info, success, warning, danger };
inline constexpr std::size_t kMeaningCount = static_cast<std::size_t>(Meanings::danger) + 1;

// A constant table keyed by Meanings: one entry per meaning, in the enumeration's order, so that
// table[meaning] is a plain index.
template <typename T> struct MeaningTable {
    std::array<std::pair<Meanings, T>, kMeaningCount> entries;

    constexpr const T &operator[](Meanings meaning) const {
        return entries[static_cast<std::size_t>(meaning)].second;
    }
    // Whether entry i is keyed by the i-th meaning, which makes operator[] find the right one.
    constexpr bool keyedInOrder() const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (static_cast<std::size_t>(entries[i].first) != i)
                return false;
        return true;
    }
};

// The colour of buttons and notification icons with each meaning.
inline constexpr MeaningTable<QRgb> meaningColors{{{
    {Meanings::primary, theme::kTeal},
    {Meanings::secondary, theme::kBlueGrey},
    {Meanings::info, theme::kBlueAccent},
    {Meanings::success, theme::kGreen},
    {Meanings::warning, theme::kOrange},
    {Meanings::danger, theme::kDeepOrangeAccent},
}}};
static_assert(meaningColors.keyedInOrder());

// The icon of notifications with each meaning.
inline constexpr MeaningTable<Icon> meaningIcons{{{
    {Meanings::primary, Icon::info},
    {Meanings::secondary, Icon::info},
    {Meanings::info, Icon::info},
    {Meanings::success, Icon::info},
    {Meanings::warning, Icon::warning},
    {Meanings::danger, Icon::error},
}}};
static_assert(meaningIcons.keyedInOrder());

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
TextStyle monospaceStyle(QColor color = QColor::fromRgba(theme::kBlack));

// A raised button in `parent` showing `icon` then `label`, at least 120 x 56, filled with the meaning's
// colour. Pressing it calls `onPressed`, if there is one.
MaterialButton *buildButton(QWidget *parent, const char *objectName, Icon icon, const QString &label,
                            std::function<void()> onPressed, Meanings meaning = Meanings::primary);

// A choice chip in `parent` used as a switch, showing `selected`. With `onSelected` it is enabled, its
// selected fill teal, and a tap calls onSelected(!selected); without it the chip is disabled and its
// selected fill is black at 26 %. The chip keeps no state of its own: what it shows changes only through
// Chip::setSelected. Its handler is installed here, once; an owner for whom it does not always apply
// disables the chip meanwhile.
Chip *buildToggle(QWidget *parent, const char *objectName, const QString &label, bool selected,
                  Chip::OnSelected onSelected = {});

// A notification bar: the meaning's icon in the meaning's colour, a 4-pixel gap, then `message` wrapped
// over at most 10 lines (an ellipsis ends a longer one), and the action "×" that dismisses it. It is
// shown for 2 seconds by a SnackBarHost.
SnackBar *buildSnackBar(const QString &message, Meanings meaning = Meanings::info, QWidget *parent = nullptr);

} // namespace quillmint
