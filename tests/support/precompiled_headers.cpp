// Compiled only to make the precompiled header that the UI suites share.
