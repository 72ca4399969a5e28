// Untested: this project is built and tested on Linux only. Marks what is on the general pasteboard with
// the concealed type that macOS clipboard managers skip (org.nspasteboard.ConcealedType). Qt offers no
// way to name a raw pasteboard type, hence the few lines of AppKit.
#import <AppKit/AppKit.h>

namespace quillmint {

void markPasteboardConcealed() {
    NSPasteboardType concealed = @"org.nspasteboard.ConcealedType";
    NSPasteboard *pasteboard = NSPasteboard.generalPasteboard;
    [pasteboard addTypes:@[ concealed ] owner:nil];
    [pasteboard setData:[NSData data] forType:concealed];
}

} // namespace quillmint
