#pragma once

// The program's start-up as users run it, compared with the smallest Qt programs that show a window.

namespace quillmint {

// Starts the real executable and the two anchors (an empty window, a window with one line of text) in
// turn, `rounds` times each, every one in a fresh process with the start-up probe preloaded, and prints
// the medians of the time from exec to the first painted frame and of the memory a second later (RSS, PSS,
// USS and anonymous), with the program's ratios to each anchor (the median of each round's ratio) and
// whether it meets its goals against the text window. On the offscreen platform it does so
// on a 1920x1080 screen, where the window opens at its preferred size, and on the platform's own smaller
// screen, where the page scrolls; elsewhere on the screen there is. Call with a running QApplication.
// Returns false if a start-up failed.
bool runStartupComparison(int rounds);

} // namespace quillmint
