#pragma once

// The program's start-up as users run it, compared with the smallest Qt programs that show a window.

namespace quillmint {

// Starts the real executable and the two anchors (an empty window, a window with one line of text) in
// turn, `rounds` times each, every one in a fresh process with the start-up probe preloaded, and prints
// the medians of the time from exec to the first painted frame and of the memory a second later, with the
// program's ratios to each anchor. Call with a running QApplication. Returns false if a start-up failed.
bool runStartupComparison(int rounds);

} // namespace quillmint
