/*
 * Catches a plain F1 press on a widget anywhere in the application, opens its help and consumes
 * the key.
 */
#include "core/KelnoHelpUI.h"

#include "core/KelnoHelp.h"
#include "core/twshared/twdialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class THelpKeyFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    // Qt gives the key to the window object first, which is no widget and is passed over.
    if (aEvent->type() != QEvent::KeyPress || !aWatched->isWidgetType())
      return false;
    const auto *lKey = static_cast<const QKeyEvent *>(aEvent);
    if (lKey->key() != Qt::Key_F1 || lKey->modifiers() != Qt::NoModifier)
      return false;
    ShowKelnoHelp(HelpContextOf(aWatched));
    return true;
  }
};

} // namespace

void InstallHelpKey()
{
  // Becomes null when the application deletes its child, so a later application gets a new filter.
  static QPointer<THelpKeyFilter> sFilter;
  if (sFilter || !qApp)
    return;
  sFilter = new THelpKeyFilter(qApp);
  qApp->installEventFilter(sFilter);
}
