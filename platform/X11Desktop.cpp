/*
 * Talks to the X server over the connection Qt already holds to find the active window, read the
 * cursor and grab keys; DisplayReachable opens a connection of its own because it runs before the
 * application exists. Without X11 the display pointer is null and the functions that need it
 * answer false. A hot key goes from Register, which grabs it on the root window and installs an
 * event filter, through the filter, which queues the callback, to Unregister, which undoes both.
 */
#include "platform/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

// The display belongs to Qt and must not be closed here. Null without an application object or on
// another platform plugin.
Display *XDisplay()
{
  auto *lApp = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return lApp ? lApp->display() : nullptr;
}

xcb_connection_t *XConnection()
{
  auto *lApp = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return lApp ? lApp->connection() : nullptr;
}

Window ActiveWindow(Display *aDisplay)
{
  const Window lRoot = DefaultRootWindow(aDisplay);
  // True asks for an existing atom only: None means that no client has ever used the name, so
  // there is nothing to read.
  const Atom lActive = XInternAtom(aDisplay, "_NET_ACTIVE_WINDOW", True);
  Window lWindow = None;
  if (lActive != None) {
    Atom lType = None;
    int lFormat = 0;
    unsigned long lCount = 0, lAfter = 0;
    unsigned char *lData = nullptr;
    // The length of 1 counts 32-bit units. Xlib hands out items of format 32 as longs, which is
    // why the data can be read as a Window even where a long has 64 bits.
    if (XGetWindowProperty(aDisplay, lRoot, lActive, 0, 1, False, XA_WINDOW, &lType, &lFormat, &lCount, &lAfter, &lData)
            == Success
        && lData) {
      if (lType == XA_WINDOW && lFormat == 32 && lCount == 1)
        lWindow = *reinterpret_cast<Window *>(lData);
      XFree(lData);
    }
  }
  // Without a window manager that names it, the focus tells.
  if (lWindow == None) {
    int lRevert = 0;
    XGetInputFocus(aDisplay, &lWindow, &lRevert);
  }
  // PointerRoot is a focus mode and not a window, and the root is the whole desktop; neither has a
  // frame to find.
  return lWindow == PointerRoot || lWindow == lRoot ? None : lWindow;
}

// The window's ancestor just below the root: the frame a window manager
// puts around it, or the window itself.
Window TopLevelOf(Display *aDisplay, Window aWindow)
{
  const Window lRoot = DefaultRootWindow(aDisplay);
  // With a client inside a frame inside the root, the first step moves to the frame and the second
  // finds the root above it and returns the frame. The bound of 64 ends the climb in any case.
  for (int lDepth = 0; lDepth < 64 && aWindow != None; ++lDepth) {
    Window lRootReturn = None, lParent = None, *lChildren = nullptr;
    unsigned lCount = 0;
    if (!XQueryTree(aDisplay, aWindow, &lRootReturn, &lParent, &lChildren, &lCount))
      return None;
    // The server's list of children is allocated on each query although only the parent is wanted.
    if (lChildren)
      XFree(lChildren);
    if (lParent == lRoot || lParent == None)
      return aWindow;
    aWindow = lParent;
  }
  return None;
}

struct TKeySym {
  Qt::Key QtKey;
  unsigned long KeySym;
};

constexpr TKeySym kKeySyms[] = {
    {Qt::Key_Print, XK_Print},    {Qt::Key_Pause, XK_Pause},         {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},  {Qt::Key_Home, XK_Home},           {Qt::Key_End, XK_End},
    {Qt::Key_PageUp, XK_Page_Up}, {Qt::Key_PageDown, XK_Page_Down},  {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},          {Qt::Key_Right, XK_Right},         {Qt::Key_Down, XK_Down},
    {Qt::Key_Space, XK_space},    {Qt::Key_Escape, XK_Escape},       {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Return, XK_Return},  {Qt::Key_Backspace, XK_BackSpace},
};

// Letters and digits have the same values in Qt and X11, and the function keys run on without gaps
// in both: Key_F3 is two past Key_F1 and gives XK_F1 + 2. Other keys need the table; a key missing
// there gives NoSymbol, which Register refuses.
unsigned long KeySymOf(int aKey)
{
  if ((aKey >= Qt::Key_A && aKey <= Qt::Key_Z) || (aKey >= Qt::Key_0 && aKey <= Qt::Key_9))
    return static_cast<unsigned long>(aKey);
  if (aKey >= Qt::Key_F1 && aKey <= Qt::Key_F35)
    return XK_F1 + static_cast<unsigned long>(aKey - Qt::Key_F1);
  for (const TKeySym &k : kKeySyms)
    if (k.QtKey == aKey)
      return k.KeySym;
  return NoSymbol;
}

// Caps Lock and Num Lock must not keep the combination from working.
constexpr unsigned kIgnoredModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers a press is compared by. Lock states lie outside this mask, so they drop out of the
// comparison.
constexpr unsigned kUsedModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1;

} // namespace

bool DisplayReachable()
{
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return true;
  const QByteArray lName = qgetenv("DISPLAY");
  if (lName.isEmpty())
    return false;
  Display *d = XOpenDisplay(lName.constData());
  if (!d)
    return false;
  XCloseDisplay(d);
  return true;
}

bool X11Available()
{
  return XDisplay() != nullptr;
}

bool X11ActiveWindowRect(QRect &aRect)
{
  Display *d = XDisplay();
  if (!d)
    return false;
  const Window lWindow = TopLevelOf(d, ActiveWindow(d));
  XWindowAttributes a;
  if (lWindow == None || !XGetWindowAttributes(d, lWindow, &a))
    return false;
  int x = 0, y = 0;
  Window lChild = None;
  if (!XTranslateCoordinates(d, lWindow, DefaultRootWindow(d), 0, 0, &x, &y, &lChild))
    return false;
  // The translated point is the corner inside the border, and the width leaves the border out.
  // With x = 102, a border of 2 and a width of 800 the rectangle starts at 100 and is 804 wide.
  aRect = QRect(x - a.border_width, y - a.border_width, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
  return aRect.width() > 0 && aRect.height() > 0;
}

bool X11CursorImage(QImage &aImage, QPoint &aPosition, QPoint &aHotSpot)
{
  Display *d = XDisplay();
  int lEvent = 0, lError = 0;
  if (!d || !XFixesQueryExtension(d, &lEvent, &lError))
    return false;
  XFixesCursorImage *c = XFixesGetCursorImage(d);
  if (!c)
    return false;
  // The pixels come as premultiplied ARGB in longs.
  QImage lImage(c->width, c->height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < c->height; ++y) {
    auto *lLine = reinterpret_cast<uint32_t *>(lImage.scanLine(y));
    // Each pixel is narrowed by itself: a long may have 64 bits with the colour in the lower 32,
    // so copying whole rows would misplace the pixels.
    for (int x = 0; x < c->width; ++x)
      lLine[x] = uint32_t(c->pixels[y * c->width + x]);
  }
  aImage = lImage;
  // This is where the hot spot lies; the picture's top left corner is this position minus the hot
  // spot.
  aPosition = QPoint(c->x, c->y);
  aHotSpot = QPoint(c->xhot, c->yhot);
  XFree(c);
  return !aImage.isNull();
}

// Lives from a successful Register to the next Unregister. The flag fAlive is shared with the
// queued callbacks, which can outlast the filter.
class TX11HotKey::TFilter : public QAbstractNativeEventFilter {
public:
  explicit TFilter(TX11HotKey *aOwner) : fOwner(aOwner) {}
  bool nativeEventFilter(const QByteArray &aType, void *aMessage, qintptr *) override
  {
    if (aType != "xcb_generic_event_t" || !fOwner->Registered())
      return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(aMessage);
    // The top bit only marks events another client sent, so it is masked off before the type is
    // compared.
    if ((e->response_type & 0x7F) != XCB_KEY_PRESS)
      return false;
    const auto *k = reinterpret_cast<const xcb_key_press_event_t *>(e);
    // Control with Num Lock on arrives as 0x14; the mask 0x0D leaves 0x04, which equals plain
    // Control.
    if (k->detail != fOwner->fKeyCode || (k->state & kUsedModifiers) != fOwner->fModifiers)
      return false;
    // Not from inside the filter: the handler may unregister and show windows.
    TX11HotKey *lOwner = fOwner;
    // The lambda holds its own share of the flag. If Unregister or the destructor runs before the
    // timer fires, the flag is false and the owner, which may be gone, is not touched.
    QTimer::singleShot(0, qApp, [lOwner, lAlive = fAlive] {
      if (*lAlive && lOwner->fOnPressed)
        lOwner->fOnPressed();
    });
    return true;
  }
  TX11HotKey *fOwner;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

TX11HotKey::TX11HotKey(std::function<void()> aOnPressed) : fOnPressed(std::move(aOnPressed)) {}

TX11HotKey::~TX11HotKey()
{
  Unregister();
}

bool TX11HotKey::Register(int aKey, Qt::KeyboardModifiers aModifiers)
{
  // An object holds one combination at a time; the old one is given up even when the new one then
  // fails.
  Unregister();
  Display *d = XDisplay();
  xcb_connection_t *c = XConnection();
  const unsigned long lSym = KeySymOf(aKey);
  if (!d || !c || lSym == NoSymbol)
    return false;
  const KeyCode lCode = XKeysymToKeycode(d, lSym);
  if (lCode == 0)
    return false;
  unsigned lMods = 0;
  if (aModifiers & Qt::ControlModifier)
    lMods |= XCB_MOD_MASK_CONTROL;
  if (aModifiers & Qt::ShiftModifier)
    lMods |= XCB_MOD_MASK_SHIFT;
  if (aModifiers & Qt::AltModifier)
    lMods |= XCB_MOD_MASK_1;
  const xcb_window_t lRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  bool lOk = true;
  for (unsigned lIgnored : kIgnoredModifiers) {
    // The checked request waits for the server's verdict, so a combination held by another program
    // shows up here as an error. Each mix of lock states needs a grab of its own, as the server
    // matches modifiers exactly.
    xcb_void_cookie_t lCookie =
        xcb_grab_key_checked(c, 1, lRoot, uint16_t(lMods | lIgnored), lCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t *lError = xcb_request_check(c, lCookie)) {
      std::free(lError);
      lOk = false;
    }
  }
  // Set before the failure branch, because Unregister reads both to release those of the four
  // grabs that did succeed.
  fKeyCode = lCode;
  fModifiers = lMods;
  if (!lOk) {
    Unregister();
    return false;
  }
  fFilter = new TFilter(this);
  QCoreApplication::instance()->installNativeEventFilter(fFilter);
  return true;
}

// May be called with nothing registered: the null filter and the zero key code skip both halves.
// The flag has to be cleared before the filter that holds it is deleted.
void TX11HotKey::Unregister()
{
  if (fFilter) {
    QCoreApplication::instance()->removeNativeEventFilter(fFilter);
    *fFilter->fAlive = false;
    delete fFilter;
    fFilter = nullptr;
  }
  xcb_connection_t *c = XConnection();
  if (fKeyCode != 0 && c) {
    const xcb_window_t lRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (unsigned lIgnored : kIgnoredModifiers)
      xcb_ungrab_key(c, xcb_keycode_t(fKeyCode), lRoot, uint16_t(fModifiers | lIgnored));
    // The ungrab requests only sit in the output buffer until they are flushed.
    xcb_flush(c);
  }
  fKeyCode = 0;
  fModifiers = 0;
}
