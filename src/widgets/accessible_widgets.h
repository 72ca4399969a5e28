#pragma once

// How the kit's own widgets present themselves to assistive technology where Qt's defaults would mislead:
// - a switch (SwitchButton: a chip, an icon button) is a check box whose checked state only its owner sets,
//   or a radio button when it is one of exclusive choices (autoExclusive); its toggle action taps it, so
//   the owner's handler decides (Qt's own button interface would flip a checkable button behind the
//   handler's back);
// - the stop slider reports the value at its stop (8, 10, ...), not the stop's index;
// - a notification bar is a notification (a group on macOS), named after its message, which is also a
//   label in it;
// - a level bar is a progress bar without a value, read by its name alone: a number would be read as a
//   percentage, which says less than its name does;
// - a line edit answers every text query, and in one piece (TextFieldAccessible); its caret and selection
//   are reported only while it has the reported focus.

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace quillmint {

// Registers these interfaces, and the filter of text events, with QAccessible. Call before the first widget
// is made; calling it again does nothing.
void installAccessibleInterfaces();

// Tells assistive technology that the checked state of the switch `button` has changed.
void notifyCheckedChanged(QObject *button);

} // namespace quillmint
