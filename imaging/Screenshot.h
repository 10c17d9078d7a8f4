#pragma once
// Screen capture: a rectangle of the desktop, the whole desktop or the
// active window copied into a picture, optionally with the mouse cursor
// drawn in at its place. The active window and the cursor come from the X
// server; elsewhere the whole desktop is taken, without a cursor.

#include <QImage>
#include <QKeyCombination>
#include <QRect>
#include <cstdint>

// Shortcut values as stored: the low bits a virtual key, 0x2000 Shift,
// 0x4000 Ctrl, 0x8000 Alt.
inline constexpr int32_t scShift = 0x2000;
inline constexpr int32_t scCtrl = 0x4000;
inline constexpr int32_t scAlt = 0x8000;
// Qt::Key_unknown in the key for a virtual key without a Qt key.
QKeyCombination ShortCutToKeyCombination(int32_t aShortCut);
// 0 for a key without a virtual key.
int32_t KeyCombinationToShortCut(QKeyCombination aKeys);

// Copies aScreenArea of the desktop into aBitmap (24-bit colour).
void ScreenshotMain(QImage &aBitmap, const QRect &aScreenArea);
QImage ScreenshotArea(bool IncludeCursor, const QRect &ScreenArea);
// The bounding rectangle of all monitors.
QImage ScreenshotFullScreen(bool IncludeCursor);
// The active window's outer rectangle; the whole desktop when it cannot be
// had.
QImage ScreenshotForegroundWindow(bool IncludeCursor);
