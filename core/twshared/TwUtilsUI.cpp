#include "core/twshared/TwUtils.h"

#include <QScreen>
#include <QWidget>

void SetValidFormPosition(QWidget *aForm, QScreen *aMonitor, bool aFitOnMonitor)
{
  if (!aForm)
    return;
  QScreen *lScreen = aMonitor ? aMonitor : aForm->screen();
  if (!lScreen)
    return;
  const bool lSizeable = aForm->minimumSize() != aForm->maximumSize() &&
                         !aForm->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
  const QRect lOld(aForm->pos(), aForm->size());
  const QRect lNew =
      FitRectInWorkArea(lOld, lSizeable, lScreen->availableGeometry(), lScreen->virtualGeometry(), aFitOnMonitor);
  if (lNew.size() != lOld.size())
    aForm->resize(lNew.size());
  if (lNew.topLeft() != lOld.topLeft())
    aForm->move(lNew.topLeft());
}
