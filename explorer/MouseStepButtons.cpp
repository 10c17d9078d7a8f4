/*
 * Sends the mouse's back and forward buttons to one registered step function through a single
 * event filter on the application object. The owners form a list whose front entry gets the step:
 * registering puts an owner in front, activating moves it there, and its destruction removes it,
 * so that the next one takes over.
 */
#include "explorer/MouseStepButtons.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

class TMouseStepFilter : public QObject {
public:
  struct TEntry {
    QPointer<QObject> Owner;
    std::function<void(bool)> Step;
  };
  std::vector<TEntry> Entries; // the one in charge first

  void Drop(QObject *aOwner)
  {
    // When destroyed() is emitted the QPointer already reads null, so it is the null test that
    // removes the entry then.
    std::erase_if(Entries, [aOwner](const TEntry &e) { return !e.Owner || e.Owner == aOwner; });
  }

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    // The second of two quick presses arrives as a double click; without it fast stepping would
    // lose presses.
    if (aEvent->type() != QEvent::MouseButtonPress && aEvent->type() != QEvent::MouseButtonDblClick)
      return false;
    const auto *e = static_cast<QMouseEvent *>(aEvent);
    const Qt::MouseButton b = e->button();
    if (b != Qt::BackButton && b != Qt::ForwardButton)
      return false;
    std::erase_if(Entries, [](const TEntry &x) { return !x.Owner; });
    if (Entries.empty())
      return false;
    // Only the button alone steps; the press is taken either way.
    if (e->buttons() == b && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0)
      Entries.front().Step(b == Qt::ForwardButton);
    return true;
  }
};

TMouseStepFilter &Filter()
{
  // Made once, on first use, so the application object must exist by then; as its child the filter
  // is deleted with it.
  static TMouseStepFilter *lFilter = [] {
    auto *f = new TMouseStepFilter;
    f->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(f);
    return f;
  }();
  return *lFilter;
}

} // namespace

void RegisterMouseStepButtons(QObject *aOwner, std::function<void(bool aForward)> aStep)
{
  TMouseStepFilter &f = Filter();
  // Registering an owner again replaces its function instead of leaving two entries.
  f.Drop(aOwner);
  f.Entries.insert(f.Entries.begin(), {aOwner, std::move(aStep)});
  QObject::connect(aOwner, &QObject::destroyed, &f, [&f, aOwner] { f.Drop(aOwner); });
}

void ActivateMouseStepButtons(QObject *aOwner)
{
  TMouseStepFilter &f = Filter();
  for (size_t i = 0; i < f.Entries.size(); ++i)
    if (f.Entries[i].Owner == aOwner) {
      // With A, B, C and C activated the order becomes C, A, B: the others keep their order, so A
      // is next when C goes. An owner that is not registered changes nothing.
      std::rotate(f.Entries.begin(), f.Entries.begin() + long(i), f.Entries.begin() + long(i) + 1);
      return;
    }
}
