#include "core/twshared/TwServedLoopUI.h"

#include "core/twshared/TwWindowHooks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>
#include <algorithm>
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
  // For each loop, the modal windows already open as it began: the window
  // whose handler waits below it (a wizard running its import, a dialog's
  // Test button) is one of them, and it must not take a key meanwhile.
  std::vector<std::vector<QPointer<QWidget>>> ModalBefore;
  std::vector<QPointer<QWidget>> HeldCloses;

  static TServedLoopFilter &Instance()
  {
    static TServedLoopFilter *sFilter = new TServedLoopFilter; // lives as long as the program
    return *sFilter;
  }

  // A window the innermost loop lets be used: the served one, a dialog it
  // opened, a modal question that opened meanwhile or an open popup menu.
  bool Passes(QWidget *aWindow) const
  {
    if (!aWindow)
      return false;
    // An open menu; a closed one holds the commands of its window.
    if ((aWindow->windowFlags() & Qt::WindowType_Mask) == Qt::Popup && aWindow->isVisible())
      return true;
    if (IsWithin(aWindow, Served.back().data()))
      return true;
    if (!aWindow->isModal())
      return false;
    const std::vector<QPointer<QWidget>> &lBefore = ModalBefore.back();
    return std::find(lBefore.begin(), lBefore.end(), QPointer<QWidget>(aWindow)) == lBefore.end();
  }

  // A command's shortcut runs only for a window that passes: the widgets an
  // action is put on, the widget a shortcut belongs to.
  bool ShortcutPasses(QObject *aShortcut) const
  {
    if (auto *a = qobject_cast<QAction *>(aShortcut)) {
      const QObjectList lOn = a->associatedObjects();
      return std::any_of(lOn.begin(), lOn.end(), [this](QObject *o) {
        return o->isWidgetType() && Passes(static_cast<QWidget *>(o)->window());
      });
    }
    for (QObject *o = aShortcut->parent(); o; o = o->parent())
      if (o->isWidgetType())
        return Passes(static_cast<QWidget *>(o)->window());
    return false;
  }

  static std::vector<QPointer<QWidget>> OpenModalWindows()
  {
    std::vector<QPointer<QWidget>> lOpen;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isModal())
        lOpen.emplace_back(w);
    return lOpen;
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

  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    // The event's type first: the filter sees every object's events, also
    // those of objects the browser engine is tearing down.
    const QEvent::Type lType = aEvent->type();
    const bool lInput = IsInput(lType);
    if (Served.empty() || (!lInput && lType != QEvent::Close))
      return false;
    if (lType == QEvent::Shortcut && !aWatched->isWidgetType())
      return !ShortcutPasses(aWatched);
    if (!aWatched->isWidgetType())
      return false;
    auto *w = static_cast<QWidget *>(aWatched);
    if (lType == QEvent::ShortcutOverride && !Passes(w->window())) {
      // Taken as the widget's own key, so no shortcut of its window runs;
      // the key itself is dropped next.
      aEvent->accept();
      return true;
    }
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
  f.ModalBefore.push_back(TServedLoopFilter::OpenModalWindows());
}

// The innermost loop ends; after the outermost, the held closes are asked
// again from the main loop.
void LeaveServedLoop()
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (f.Served.empty())
    return;
  f.Served.pop_back();
  f.ModalBefore.pop_back();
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
