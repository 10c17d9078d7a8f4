#include "core/twshared/TwServedLoopUI.h"

#include "core/twshared/TwServedLoop.h"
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
  // One for each loop, innermost last.
  struct TLoop {
    QPointer<QWidget> Served; // null serves none
    // The modal windows already open as it began: the window whose handler
    // waits below it (a wizard running its import, a dialog's Test button)
    // is one of them, and it must not take a key meanwhile. A loop for all
    // input keeps every window open as it began here: those cannot close.
    std::vector<QPointer<QWidget>> Before;
    bool AllInput = false;
    std::function<void()> CloseHeld;
  };
  std::vector<TLoop> Loops;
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
    const TLoop &l = Loops.back();
    if (l.AllInput || IsWithin(aWindow, l.Served.data()))
      return true;
    return aWindow->isModal() && !OpenBefore(aWindow);
  }
  // aWindow was open as the innermost loop began.
  bool OpenBefore(QWidget *aWindow) const
  {
    const std::vector<QPointer<QWidget>> &lBefore = Loops.back().Before;
    return std::find(lBefore.begin(), lBefore.end(), QPointer<QWidget>(aWindow)) != lBefore.end();
  }
  // A close asked of aWindow waits until the loops are over.
  bool HoldsClose(QWidget *aWindow) const { return Loops.back().AllInput ? OpenBefore(aWindow) : !Passes(aWindow); }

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

  static std::vector<QPointer<QWidget>> OpenWindows(bool aModalOnly)
  {
    std::vector<QPointer<QWidget>> lOpen;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && (w->isModal() || !aModalOnly))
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
    if (Loops.empty() || (!lInput && lType != QEvent::Close))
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
    if (w->isWindow() && HoldsClose(w)) {
      // Closed once the loop is over, from the main loop.
      const QPointer<QWidget> lWindow(w);
      if (std::find(HeldCloses.begin(), HeldCloses.end(), lWindow) == HeldCloses.end())
        HeldCloses.push_back(lWindow);
      aEvent->ignore();
      if (const std::function<void()> lCloseHeld = Loops.back().CloseHeld)
        lCloseHeld();
      return true;
    }
    return false;
  }
};

// The innermost loop starts: input and closes are judged as aMode says.
void EnterServedLoop(const TServedLoopMode &aMode)
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (f.Loops.empty() && QCoreApplication::instance())
    QCoreApplication::instance()->installEventFilter(&f);
  // A wait for all input within a loop that serves one window serves what that one serves.
  if (aMode.AllInput && !f.Loops.empty() && !f.Loops.back().AllInput) {
    f.Loops.push_back(f.Loops.back());
    return;
  }
  TServedLoopFilter::TLoop l;
  QObject *s = aMode.Served;
  l.Served = s && s->isWidgetType() ? static_cast<QWidget *>(s)->window() : nullptr;
  l.AllInput = aMode.AllInput;
  l.CloseHeld = aMode.CloseHeld;
  l.Before = TServedLoopFilter::OpenWindows(!aMode.AllInput);
  f.Loops.push_back(std::move(l));
}

// The innermost loop ends; after the outermost, the held closes are asked
// again from the main loop.
void LeaveServedLoop()
{
  TServedLoopFilter &f = TServedLoopFilter::Instance();
  if (f.Loops.empty())
    return;
  f.Loops.pop_back();
  if (!f.Loops.empty())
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
