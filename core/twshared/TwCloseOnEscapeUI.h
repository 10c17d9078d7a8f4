#pragma once
// Escape closes a window that is no dialog, as it closes a dialog.

class QWidget;

// Escape anywhere in aWindow closes it.
void CloseOnEscape(QWidget *aWindow);
