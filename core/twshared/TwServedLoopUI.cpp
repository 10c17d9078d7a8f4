#include "core/twshared/TwServedLoopUI.h"

#include "core/twshared/TwWindowHooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>
#include <vector>

namespace {

bool IsInput(QEvent::Type aType)
{
  switch (aType) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::Shortcut:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: return true;
  default: return false;
  }
}

// The event filter of every served loop: one, installed while a loop runs.
class TServedLoopFilter : public QObject {
public:
  std::vector<QPointer<QWidget>> Served; // innermost last; null entries serve none
  std::vector<QPointer<QWidget>> HeldCloses;

  static TServedLoopFilter &Instance()
  {
    static TServedLoopFilter *sFilter = new TServedLoopFilter; // lives as long as the program
    return *sFilter;
  }

  // A window the innermost loop lets be used: the served one, a dialog it
  // opened, a modal dialog or a popup menu. Not a modal window the served
  // one was opened from: its handler waits below (a dialog's Test button
  // that runs a loop serving the test's window).
  bool Passes(QWidget *aWindow) const
  {
    if (!aWindow)
      return false;
    if ((aWindow->windowFlags() & Qt::WindowType_Mask) == Qt::Popup)
      return true;
    const QWidget *lServed = Served.back().data();
    if (IsWithin(aWindow, lServed))
      return true;
    return aWindow->isModal() && !(lServed && IsWithin(lServed->parentWidget(), aWindow));
  }

protected:
  // aWindow is aOuter or a window opened from it.
  static bool IsWithin(const QWidget *aWindow, const QWidget *aOuter)
  {
    for (const QWidget *w = aWindow ? aWindow->window() : nullptr; w && aOuter;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      if (w == aOuter)
        return true;
    return false;
  }

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    // The event's type first: the filter sees every object's events, also
    // those of objects the browser engine is tearing down.
    const bool lInput = IsInput(aEvent->type());
    if (Served.empty() || (!lInput && aEvent->type() != QEvent::Close) || !aWatched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(aWatched);
    if (lInput)
      return !Passes(w->window());
    if (w->isWindow() && !Passes(w)) {
      // Closed once the loop is over, from the main loop.
      const QPointer<QWidget> lWindow(w);
      if (std::find(HeldCloses.begin(), HeldCloses.end(), lWindow) == HeldCloses.end())
        HeldCloses.push_back(lWindow);
      aEvent->ignore();
      return true;
    }
    return false;
  }
};

// The innermost loop starts: input and closes are judged against aServed.
void EnterServedLoop(QObject *aServed)
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (f.Served.empty() && QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(&f);
  f.Served.emplace_back(aServed && aServed->isWidgetType() ? static_cast<QWidget *>(aServed)->window() : nullptr);
}

// The innermost loop ends; after the outermost, the held closes are asked
// again from the main loop.
void LeaveServedLoop()
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (f.Served.empty())
    return;
  f.Served.pop_back();
  if (!f.Served.empty())
    return;
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(&f);
  std::vector<QPointer<QWidget>> lHeld;
  lHeld.swap(f.HeldCloses);
  for (const QPointer<QWidget> &w : lHeld)
    if (w)
      QMetaObject::invokeMethod(
          w.data(),
          [w] {
            if (w)
              w->close();
          },
          Qt::QueuedConnection);
}

} // namespace

void InstallServedLoopFilter()
{
  TTwWindowHooks &h = TwWindowHooks();
  h.ServedLoopEnter = EnterServedLoop;
  h.ServedLoopLeave = LeaveServedLoop;
}
