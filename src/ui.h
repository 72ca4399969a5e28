#pragma once

// The presentation kit: what a control means (its colour and notification icon), the builders that every
// screen section uses for buttons, toggles and notification bars, and the monospace text style.

#include "widgets/icon.h"
#include "widgets/theme.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace quillmint {

class Chip;
class MaterialButton;
class SnackBar;

enum class Meanings { primary, secondary, info, success, warning, danger };

// The colour of buttons and notification icons with this meaning.
QRgb meaningColor(Meanings meaning);
// The icon of notifications with this meaning.
Icon meaningIcon(Meanings meaning);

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
// colour. Its `clicked` signal reports a press.
MaterialButton *buildButton(QWidget *parent, const char *objectName, Icon icon, const QString &label,
                            Meanings meaning = Meanings::primary);

// A choice chip in `parent` used as a switch: its selected fill is teal while enabled and black at 26 %
// while disabled. The chip keeps no state of its own: a tap emits Chip::selectionRequested with the
// negation of what it shows, and what it shows changes only through Chip::setSelected.
Chip *buildToggle(QWidget *parent, const char *objectName, const QString &label);

// A notification bar: the meaning's icon in the meaning's colour, a 4-pixel gap, then `message` wrapped
// over at most 10 lines (an ellipsis ends a longer one), and the action "×" that dismisses it. It is
// shown for 2 seconds by a SnackBarHost.
SnackBar *buildSnackBar(const QString &message, Meanings meaning = Meanings::info, QWidget *parent = nullptr);

} // namespace quillmint
