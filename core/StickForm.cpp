#include "core/StickForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace {

bool Near(int32_t a, int32_t b)
{
  return std::abs(a - b) <= kStickDistance;
}

class TEdges {
public:
  TEdges(TWindowPos &aPos, bool aResizing) : p(aPos), fResizing(aResizing) {}

  void SetLeft(int32_t L)
  {
    if (fResizing)
      p.cx += p.x - L;
    p.x = L;
  }
  void SetRight(int32_t N)
  {
    if (fResizing)
      p.cx += N - p.x;
    else
      p.x = N;
  }
  void SetTop(int32_t T)
  {
    if (fResizing)
      p.cy += p.y - T;
    p.y = T;
  }
  void SetBottom(int32_t N)
  {
    if (fResizing)
      p.cy += N - p.y;
    else
      p.y = N;
  }
  void AlignHorizontally(const TRect &R)
  {
    if (Near(p.x, R.Left))
      SetLeft(R.Left);
    if (Near(p.x + p.cx, R.Right))
      SetRight(R.Right - p.cx);
  }
  void AlignVertically(const TRect &R)
  {
    if (Near(p.y, R.Top))
      SetTop(R.Top);
    if (Near(p.y + p.cy, R.Bottom))
      SetBottom(R.Bottom - p.cy);
  }
  void StickTo(const TRect &R)
  {
    if (p.y + p.cy >= R.Top && R.Bottom >= p.y) {
      if (Near(p.x, R.Right)) {
        SetLeft(R.Right);
        AlignVertically(R);
      }
      if (Near(p.x + p.cx, R.Left)) {
        SetRight(R.Left - p.cx);
        AlignVertically(R);
      }
    }
    if (p.x + p.cx >= R.Left && R.Right >= p.x) {
      if (Near(p.y + p.cy, R.Top)) {
        SetBottom(R.Top - p.cy);
        AlignHorizontally(R);
      }
      if (Near(p.y, R.Bottom)) {
        SetTop(R.Bottom);
        AlignHorizontally(R);
      }
    }
  }

private:
  TWindowPos &p;
  bool fResizing;
};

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

void StickWindowPos(TWindowPos &aWindowPos, int32_t aCurrentWidth, int32_t aCurrentHeight,
                    const std::vector<TRect> &aTargets, const TRect &aWorkArea)
{
  if (aWindowPos.flags & SWP_NOMOVE)
    return;
  const bool lResizing =
      (aWindowPos.cx != aCurrentWidth || aWindowPos.cy != aCurrentHeight) && !(aWindowPos.flags & SWP_NOSIZE);
  TEdges lEdges(aWindowPos, lResizing);
  for (const TRect &r : aTargets)
    lEdges.StickTo(r);
  lEdges.AlignHorizontally(aWorkArea);
  lEdges.AlignVertically(aWorkArea);
}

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
