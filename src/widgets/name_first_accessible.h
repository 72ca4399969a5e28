#pragma once

// Which of an element's texts to hand Qt's bridge when it asks for `type`, so that every screen reader says
// the element's name first. Qt's Cocoa bridge (qcocoaaccessibilityelement.mm, Qt 6.8 to 6.11) gives VoiceOver
// the accessible description as the element's label, which VoiceOver reads in place of its name: the
// password field would be heard as its strength. On macOS the name is therefore also the description, and the
// description becomes help, which VoiceOver reads after a pause. Elsewhere (AT-SPI, where Orca reads the
// name, then the description) every text stays as it is.

#include <QAccessible>

namespace quillmint {

constexpr QAccessible::Text nameFirst(QAccessible::Text type) {
#ifdef Q_OS_MACOS
    if (type == QAccessible::Description)
        return QAccessible::Name;
    if (type == QAccessible::Help)
        return QAccessible::Description;
#endif
    return type;
}

} // namespace quillmint
