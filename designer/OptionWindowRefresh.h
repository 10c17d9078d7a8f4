#pragma once
// Option windows that show a setting another window changes refill each
// other through these, so neither needs the other's class.

// SetGUI of the open option window whose row bears this caption (see
// OptionWindowRows); nothing when it is closed or has no row.
void RefillOptionWindow(const char *aCaption);
// The advanced image pages window shows the image link kind.
void RefillImagePagesWindow();
