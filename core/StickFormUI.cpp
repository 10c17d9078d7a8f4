#include "core/StickForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

namespace {

TRect ToTRect(const QRect &r)
{
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QPointer<QWidget> gWindows[kStickFormWindowCount];

// Applies snapping after the window system moved or resized the window:
// the nearest we get to correcting the proposal before it is applied.
class TStickFormFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *aObject, QEvent *aEvent) override
  {
    if (fApplying || (aEvent->type() != QEvent::Move && aEvent->type() != QEvent::Resize))
      return false;
    auto *w = static_cast<QWidget *>(aObject);
    // A maximized or full-screen window has the place the window system gave it.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
      return false;
    const QRect lFrame = w->frameGeometry();
    QSize lBefore = lFrame.size();
    if (aEvent->type() == QEvent::Resize)
      lBefore += static_cast<QResizeEvent *>(aEvent)->oldSize() - static_cast<QResizeEvent *>(aEvent)->size();
    TWindowPos lPos{lFrame.x(), lFrame.y(), lFrame.width(), lFrame.height(), 0};
    const TWindowPos lProposed = lPos;
    StickWindowPos(lPos, lBefore.width(), lBefore.height(), Targets(w), WorkArea(w));
    if (lPos == lProposed)
      return false;
    fApplying = true;
    const QSize lFrameExtra = lFrame.size() - w->size();
    w->resize(lPos.cx - lFrameExtra.width(), lPos.cy - lFrameExtra.height());
    w->move(lPos.x, lPos.y);
    fApplying = false;
    return false;
  }

public:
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
  bool fApplying = false;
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
  aWindow->installEventFilter(new TStickFormFilter(aWindow));
}
