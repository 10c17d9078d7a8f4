#include "core/StickForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

TRect ToTRect(const QRect &r)
{
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QPointer<QWidget> gWindows[kStickFormWindowCount];

// How long a window's place must stay the same before it counts as settled.
// The window system answers a showing, a reparenting or a request of ours
// with a burst of configure events, some of them reporting a place the
// window only passes through (its corner inside the new frame, the frame
// before it is placed); the burst is over well within this time.
constexpr int kSettleMilliseconds = 250;
// How often a snap the window manager held back is asked for again, once a
// settle time each: about as long as a user holds a window still before
// letting go of it.
constexpr int kSnapTries = 40;

// Snapping on a window system that tells the program of a move only once
// it has been made. Only a move the user made snaps: the window is on the
// screen with its frame, its place has settled somewhere else than where
// it last settled, the frame is the same, and neither the program's own
// placing nor the window system's answer to it led there. Nothing else
// moves the window: a configure event taken for a move snapped a window
// from a passing place to the screen's corner, its title bar above it.
class TStickFormFilter : public QObject {
public:
  explicit TStickFormFilter(QWidget *aWindow) : QObject(aWindow), fForm(aWindow)
  {
    fSettle.setSingleShot(true);
    fSettle.setInterval(kSettleMilliseconds);
    connect(&fSettle, &QTimer::timeout, this, &TStickFormFilter::Settled);
  }

  // Installed on a window that is on the screen already: it has its place.
  void AlreadyShown()
  {
    WatchWindowSystemWindow();
    fSettle.start();
  }
  static std::vector<TRect> Targets(const QWidget *aSender)
  {
    std::vector<TRect> lTargets;
    for (const QPointer<QWidget> &w : gWindows)
      if (w && w != aSender)
        lTargets.push_back(ToTRect(w->frameGeometry()));
    return lTargets;
  }
  static TRect WorkArea(const QWidget *aSender)
  {
    const QScreen *lScreen = aSender->screen();
    return lScreen ? ToTRect(lScreen->availableGeometry()) : TRect{};
  }

protected:
  bool eventFilter(QObject *aObject, QEvent *aEvent) override
  {
    if (aObject == fWindow) {
      if (aEvent->type() == QEvent::Expose && fWindow->isExposed())
        fSettle.start();
      return false;
    }
    switch (aEvent->type()) {
    case QEvent::Show:
      WatchWindowSystemWindow();
      fOnScreen = false;
      break;
    case QEvent::Hide:
      fSettle.stop();
      fOnScreen = false;
      break;
    case QEvent::Move:
    case QEvent::Resize:
      if (fApplying)
        break;
      // The program's own move or resize reaches the window at once; the
      // window system's comes later, as a spontaneous event.
      if (!aEvent->spontaneous())
        fOwnPlace = true;
      if (fForm->isVisible())
        fSettle.start();
      break;
    case QEvent::WindowStateChange:
      fOwnPlace = true;
      fSettle.start();
      break;
    default: break;
    }
    return false;
  }

private:
  void Settled()
  {
    if (!fForm->isVisible() || !fWindow || !fWindow->isExposed())
      return;
    // A maximized or full-screen window has the place the window system gave it.
    if (fForm->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
      fOwnPlace = true;
      return;
    }
    const QRect lFrame = fForm->geometry().marginsAdded(fWindow->frameMargins());
    if (RetrySnap(lFrame))
      return;
    const QSize lMargins = lFrame.size() - fForm->size();
    const bool lShowing = !fOnScreen;
    const bool lUserMoved = fOnScreen && !fOwnPlace && lMargins == fMargins && lFrame != fPlace;
    const QSize lBefore = fPlace.size();
    fOnScreen = true;
    fOwnPlace = false;
    fPlace = lFrame;
    fMargins = lMargins;
    if (lShowing)
      KeepTitleBarOnScreen();
    else if (lUserMoved)
      Snap(lBefore);
  }
  void Snap(const QSize &aBefore)
  {
    TWindowPos lPos{fPlace.x(), fPlace.y(), fPlace.width(), fPlace.height(), 0};
    const TWindowPos lProposed = lPos;
    StickWindowPos(lPos, aBefore.width(), aBefore.height(), Targets(fForm), WorkArea(fForm));
    if (lPos == lProposed)
      return;
    fSnapFrom = fPlace.topLeft();
    fSnapTo = QPoint(lPos.x, lPos.y);
    fSnapSize = QSize(lPos.cx - fMargins.width(), lPos.cy - fMargins.height());
    fSnapTries = kSnapTries;
    Apply(fSnapSize, fSnapTo);
  }
  // A window manager may keep the window where the user's drag put it, over
  // our snap: while the mouse button is still held, or once more as the drag
  // ends. As long as the window stays where the user left it, the snap is
  // asked for again; a move of the user's elsewhere ends that.
  bool RetrySnap(const QRect &aFrame)
  {
    if (fSnapTries <= 0)
      return false;
    if (aFrame.topLeft() != fSnapFrom) {
      // Where the snap put it (to the pixel a scaled screen allows), or
      // where the user took it since.
      fOwnPlace = (aFrame.topLeft() - fSnapTo).manhattanLength() <= 2;
      fSnapTries = 0;
      return false;
    }
    --fSnapTries;
    fPlace = aFrame;
    Apply(fSnapSize, fSnapTo);
    return true;
  }
  // The window system's window exists from the first showing on; it may be
  // made anew when the widget's kind of window changes.
  void WatchWindowSystemWindow()
  {
    QWindow *lWindow = fForm->windowHandle();
    if (lWindow == fWindow)
      return;
    if (fWindow)
      fWindow->removeEventFilter(this);
    fWindow = lWindow;
    if (fWindow)
      fWindow->installEventFilter(this);
  }
  // Whatever placed it, a window opens with its title bar where it can be
  // taken hold of: its frame is known now.
  void KeepTitleBarOnScreen()
  {
    const TRect lWorkArea = WorkArea(fForm);
    if (lWorkArea.Bottom > lWorkArea.Top && fPlace.top() < lWorkArea.Top)
      Apply(fForm->size(), QPoint(fPlace.x(), lWorkArea.Top));
  }
  // aFramePosition: where the frame's corner goes. What the window system
  // makes of it is taken as it comes.
  void Apply(const QSize &aSize, const QPoint &aFramePosition)
  {
    const QMargins lFrame = fWindow->frameMargins();
    fApplying = true;
    fForm->setGeometry(QRect(aFramePosition + QPoint(lFrame.left(), lFrame.top()), aSize));
    fApplying = false;
    fOwnPlace = true;
    // The answer may never come: the place is looked at again all the same.
    fSettle.start();
  }

  QWidget *fForm;
  // The window system's window: its frame's margins are asked of it, not of
  // the widget. The widget keeps a copy, taken only when a configure event
  // moves or resizes the window; on a busy machine one can come before the
  // window manager has framed the window, and the copy stays without
  // margins until the window moves again. A place settled with those
  // margins made the user's next move seem to change the frame: it did not
  // snap.
  QPointer<QWindow> fWindow;
  QTimer fSettle;
  bool fApplying = false;
  // Settled on the screen since the last showing.
  bool fOnScreen = false;
  // The program placed the window since its place last settled.
  bool fOwnPlace = false;
  // Where the frame last settled, and the frame's margins then.
  QRect fPlace;
  QSize fMargins;
  // A snap asked for and not yet seen: from where, to where, at what size,
  // and how many more times it is asked for.
  QPoint fSnapFrom, fSnapTo;
  QSize fSnapSize;
  int fSnapTries = 0;
};

} // namespace

void SetStickFormWindow(TStickFormWindow aSlot, QWidget *aWindow)
{
  if (aSlot >= 0 && aSlot < kStickFormWindowCount)
    gWindows[aSlot] = aWindow;
}

void StickForm(QWidget *Sender, TWindowPos &aWindowPos)
{
  const QSize lSize = Sender->frameGeometry().size();
  StickWindowPos(aWindowPos, lSize.width(), lSize.height(), TStickFormFilter::Targets(Sender),
                 TStickFormFilter::WorkArea(Sender));
}

void InstallStickForm(QWidget *aWindow)
{
  // Wayland leaves window placement to the compositor.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    return;
  auto *lFilter = new TStickFormFilter(aWindow);
  aWindow->installEventFilter(lFilter);
  if (aWindow->isVisible())
    lFilter->AlreadyShown();
}
