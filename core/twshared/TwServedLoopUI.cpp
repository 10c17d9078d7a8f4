#include "core/twshared/TwServedLoopUI.h"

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
  // opened, a modal dialog or a popup menu that opened meanwhile.
  bool Passes(QWidget *aWindow) const
  {
    if (!aWindow)
      return false;
    if ((aWindow->windowFlags() & Qt::WindowType_Mask) == Qt::Popup)
      return true;
    if (aWindow->isModal())
      return true;
    const QWidget *lServed = Served.empty() ? nullptr : Served.back().data();
    for (const QWidget *w = aWindow; w && lServed; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      if (w == lServed)
        return true;
    return false;
  }

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    if (Served.empty() || !aWatched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(aWatched);
    if (IsInput(aEvent->type()))
      return !Passes(w->window());
    if (aEvent->type() == QEvent::Close && w->isWindow() && !Passes(w)) {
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

int &Depth()
{
  static int sDepth = 0;
  return sDepth;
}

} // namespace

TServedLoop::TServedLoop(QWidget *aServed) : fServed(aServed ? aServed->window() : nullptr), fWasServing(aServed)
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (Depth()++ == 0 && QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(&f);
  f.Served.push_back(fServed);
}

TServedLoop::~TServedLoop()
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  f.Served.pop_back();
  if (--Depth() > 0)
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

void TServedLoop::ProcessEvents(int aMaxTime)
{
  if (aMaxTime > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents, aMaxTime);
  else
    QCoreApplication::processEvents();
}

bool TServedLoop::Active()
{
  return Depth() > 0;
}

void ProcessEventsServing(QWidget *aServed, int aMaxTime)
{
  TServedLoop lLoop(aServed);
  lLoop.ProcessEvents(aMaxTime);
}
