#include "platform/secret_marker.h"

#include "platform/pasteboard_concealed_type.h"

#include <QMimeData>

namespace quillmint {

void markAsSecret([[maybe_unused]] QMimeData &mimeData) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Reviewed, not run: this project is built and tested on Linux only. macOS clipboard managers skip
    // what carries the concealed type. It goes out in the same write as the text: Qt hands the pasteboard
    // only a promise of the text, which it drops when something else writes to the pasteboard after it.
    // The type is the clipboard managers' convention, not macOS's: Universal Clipboard still hands the
    // copy to the user's other Apple devices while Handoff is on, and VoiceOver's "copy last phrase"
    // puts a password it spoke on the pasteboard as plain text, without the type.
    registerConcealedPasteboardType();
    mimeData.setData(concealedTypeMime, QByteArray());
#endif
}

} // namespace quillmint
