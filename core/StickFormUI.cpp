#include "core/StickForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

TRect ToTRect(const QRect &r)
{
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QPointer<QWidget> gWindows[kStickFormWindowCount];

// Applies snapping after the window system moved or resized the window:
// the nearest we get to correcting the proposal before it is applied.
// Only moves of a window on the screen snap: the program's own placing
// before that (the pending moves of a first showing, the remembered place)
// would be snapped from a frame the window system has not drawn yet, and
// such a snap pulled a window to the screen's corner, its title bar above it.
class TStickFormFilter : public QObject {
public:
  explicit TStickFormFilter(QWidget *aWindow) : QObject(aWindow), fForm(aWindow) {}

protected:
  bool eventFilter(QObject *aObject, QEvent *aEvent) override
  {
    if (aObject != fForm) {
      if (aEvent->type() == QEvent::Expose && fWindow && fWindow->isExposed() && !fShownOnScreen) {
        fShownOnScreen = true;
        KeepTitleBarOnScreen();
      }
      return false;
    }
    if (aEvent->type() == QEvent::Show)
      WatchWindowSystemWindow();
    else if (aEvent->type() == QEvent::Hide)
      fShownOnScreen = false;
    if (fApplying || (aEvent->type() != QEvent::Move && aEvent->type() != QEvent::Resize))
      return false;
    // A maximized or full-screen window has the place the window system gave it.
    if (!fForm->testAttribute(Qt::WA_Mapped) || (fForm->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
      return false;
    const QRect lFrame = fForm->frameGeometry();
    QSize lBefore = lFrame.size();
    if (aEvent->type() == QEvent::Resize)
      lBefore += static_cast<QResizeEvent *>(aEvent)->oldSize() - static_cast<QResizeEvent *>(aEvent)->size();
    TWindowPos lPos{lFrame.x(), lFrame.y(), lFrame.width(), lFrame.height(), 0};
    const TWindowPos lProposed = lPos;
    StickWindowPos(lPos, lBefore.width(), lBefore.height(), Targets(fForm), WorkArea(fForm));
    if (lPos == lProposed)
      return false;
    const QSize lFrameExtra = lFrame.size() - fForm->size();
    Apply(QSize(lPos.cx - lFrameExtra.width(), lPos.cy - lFrameExtra.height()), QPoint(lPos.x, lPos.y));
    return false;
  }

public:
  // Installed on a window that is on the screen already: it has its place.
  void AlreadyShown()
  {
    WatchWindowSystemWindow();
    fShownOnScreen = true;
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

private:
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
  // taken hold of.
  void KeepTitleBarOnScreen()
  {
    if (fForm->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
      return;
    const QRect lFrame = fForm->frameGeometry();
    const TRect lWorkArea = WorkArea(fForm);
    if (lWorkArea.Bottom > lWorkArea.Top && lFrame.top() < lWorkArea.Top)
      Apply(fForm->size(), QPoint(lFrame.x(), lWorkArea.Top));
  }
  // aFramePosition: where the frame's corner goes.
  void Apply(const QSize &aSize, const QPoint &aFramePosition)
  {
    fApplying = true;
    if (aSize != fForm->size())
      fForm->resize(aSize);
    fForm->move(aFramePosition);
    fApplying = false;
  }

  QWidget *fForm;
  QPointer<QWindow> fWindow;
  bool fApplying = false;
  // Shown on the screen since the last showing: its place is its own.
  bool fShownOnScreen = false;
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
