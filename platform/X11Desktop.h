#pragma once
// What the X server offers beyond Qt for screen capture: the active
// window's outer rectangle, the mouse cursor's picture and global hot keys.
// On other window systems, and without a display, each answers "not
// available"; there a timer is the way to capture.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>

// True when the application runs on an X server.
bool X11Available();

// True when the display the environment names can be reached: a Wayland
// display is taken at its word, an X server is asked. Used before the
// application exists, since Qt ends the process when its display is gone.
bool DisplayReachable();

// The outer (framed) rectangle of the window that has the focus, in desktop
// pixels; false when no such window can be found.
bool X11ActiveWindowRect(QRect &aRect);

// The cursor's picture, its position on the desktop and its hot spot; false
// when it cannot be had.
bool X11CursorImage(QImage &aImage, QPoint &aPosition, QPoint &aHotSpot);

// One key combination grabbed for the whole desktop while registered; a
// press calls OnPressed (after the event in hand has been handled).
class TX11HotKey {
public:
  explicit TX11HotKey(std::function<void()> aOnPressed);
  ~TX11HotKey();
  TX11HotKey(const TX11HotKey &) = delete;
  TX11HotKey &operator=(const TX11HotKey &) = delete;

  // aKey is a Qt::Key. False when the key has no key code here, when
  // another program holds the combination, or without an X server.
  bool Register(int aKey, Qt::KeyboardModifiers aModifiers);
  void Unregister();
  bool Registered() const { return fKeyCode != 0; }

private:
  class TFilter;
  std::function<void()> fOnPressed;
  TFilter *fFilter = nullptr;
  unsigned fKeyCode = 0;
  unsigned fModifiers = 0;
};
