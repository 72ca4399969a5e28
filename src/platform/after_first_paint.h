#pragma once

// Work that the first frame does not need, put off until the first window has painted.

#include <functional>

namespace quillmint {

// Runs `work` once, from the event loop, after the first paint of any widget of the running application
// has finished. Call before the first window is shown.
void afterFirstPaint(std::function<void()> work);

} // namespace quillmint
