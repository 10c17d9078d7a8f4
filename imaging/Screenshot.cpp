/*
 * Translates stored shortcut values to and from Qt key combinations, and copies parts of the
 * desktop into pictures. Both directions of the translation search the same constant tables, so a
 * key added there is known both ways. The captures come together in ScreenshotMain, which
 * assembles the rectangle screen by screen. ScreenshotArea then draws the cursor on top, while the
 * other two entry points only choose the rectangle.
 */
#include "imaging/Screenshot.h"

#include "platform/X11Desktop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

struct TVirtualKey {
  int32_t VirtualKey;
  Qt::Key Key;
};

// Keys outside the parallel ranges, paired one by one. Both translations search this table after
// kKeyRanges, so an entry that is also in a range would win over it.
constexpr TVirtualKey kVirtualKeys[] = {
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},   {0x0D, Qt::Key_Return}, {0x13, Qt::Key_Pause},
    {0x1B, Qt::Key_Escape},    {0x20, Qt::Key_Space}, {0x21, Qt::Key_PageUp}, {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},       {0x24, Qt::Key_Home},  {0x25, Qt::Key_Left},   {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},     {0x28, Qt::Key_Down},  {0x2C, Qt::Key_Print},  {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},
};

// Digits, letters and function keys run in parallel in both key sets.
struct TKeyRange {
  int32_t First, Last;
  int FirstKey;
};
constexpr TKeyRange kKeyRanges[] = {{0x30, 0x39, Qt::Key_0}, {0x41, 0x5A, Qt::Key_A}, {0x70, 0x87, Qt::Key_F1}};

constexpr struct {
  int32_t Bit;
  Qt::KeyboardModifier Modifier;
} kModifiers[] = {{scShift, Qt::ShiftModifier}, {scCtrl, Qt::ControlModifier}, {scAlt, Qt::AltModifier}};

} // namespace

QKeyCombination ShortCutToKeyCombination(int32_t aShortCut)
{
  const int32_t lVirtualKey = aShortCut & 0xFF;
  Qt::KeyboardModifiers lModifiers;
  for (const auto &m : kModifiers)
    if (aShortCut & m.Bit)
      lModifiers |= m.Modifier;
  Qt::Key lKey = Qt::Key_unknown;
  // For example, 0x4043 holds scCtrl and the virtual key 0x43, which lies 2 past 0x41; that gives
  // Key_A + 2, so Ctrl+C.
  for (const TKeyRange &r : kKeyRanges)
    if (lVirtualKey >= r.First && lVirtualKey <= r.Last)
      lKey = Qt::Key(r.FirstKey + lVirtualKey - r.First);
  for (const TVirtualKey &k : kVirtualKeys)
    if (k.VirtualKey == lVirtualKey)
      lKey = k.Key;
  return QKeyCombination(lModifiers, lKey);
}

int32_t KeyCombinationToShortCut(QKeyCombination aKeys)
{
  const int lKey = aKeys.key();
  int32_t lVirtualKey = 0;
  for (const TKeyRange &r : kKeyRanges)
    if (lKey >= r.FirstKey && lKey <= r.FirstKey + (r.Last - r.First))
      lVirtualKey = r.First + (lKey - r.FirstKey);
  for (const TVirtualKey &k : kVirtualKeys)
    if (k.Key == lKey)
      lVirtualKey = k.VirtualKey;
  // Modifiers alone make no shortcut: the result is 0, not a value with only modifier bits set.
  if (lVirtualKey == 0)
    return 0;
  for (const auto &m : kModifiers)
    if (aKeys.keyboardModifiers() & m.Modifier)
      lVirtualKey |= m.Bit;
  return lVirtualKey;
}

void ScreenshotMain(QImage &aBitmap, const QRect &aScreenArea)
{
  aBitmap = QImage(aScreenArea.size(), QImage::Format_RGB32);
  // Parts of the rectangle that no screen covers, such as gaps between monitors of unequal size,
  // stay black.
  aBitmap.fill(Qt::black);
  QPainter p(&aBitmap);
  for (QScreen *s : QGuiApplication::screens()) {
    const QRect lPart = s->geometry().intersected(aScreenArea);
    if (lPart.isEmpty())
      continue;
    const QPoint lOnScreen = lPart.topLeft() - s->geometry().topLeft();
    QPixmap lPixmap = s->grabWindow(0, lOnScreen.x(), lOnScreen.y(), lPart.width(), lPart.height());
    lPixmap.setDevicePixelRatio(1);
    p.drawPixmap(lPart.topLeft() - aScreenArea.topLeft(), lPixmap);
  }
}

QImage ScreenshotArea(bool IncludeCursor, const QRect &ScreenArea)
{
  QImage lBitmap;
  ScreenshotMain(lBitmap, ScreenArea);
  QImage lCursor;
  QPoint lPosition, lHotSpot;
  if (IncludeCursor && X11CursorImage(lCursor, lPosition, lHotSpot)) {
    QPainter p(&lBitmap);
    // The hot spot is the point of the cursor image that lies on the pointer position. With the
    // pointer at x 500, a hot spot of 4 and an area starting at 100, the image is drawn at 396.
    p.drawImage(lPosition - lHotSpot - ScreenArea.topLeft(), lCursor);
  }
  return lBitmap;
}

QImage ScreenshotFullScreen(bool IncludeCursor)
{
  QScreen *s = QGuiApplication::primaryScreen();
  return s ? ScreenshotArea(IncludeCursor, s->virtualGeometry()) : QImage();
}

QImage ScreenshotForegroundWindow(bool IncludeCursor)
{
  QRect lWindow;
  if (!X11ActiveWindowRect(lWindow))
    return ScreenshotFullScreen(IncludeCursor);
  return ScreenshotArea(IncludeCursor, lWindow);
}
