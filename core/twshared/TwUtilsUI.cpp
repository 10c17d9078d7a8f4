#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/twdialogs.h"

#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect FitRectInWorkArea(const QRect &aWindow, bool aSizeable, const QRect &aWorkArea, const QRect &aDesktop,
                        bool aFitOnMonitor)
{
  int w = aWindow.width(), h = aWindow.height();
  if (aSizeable) {
    const QRect &lLimit = aFitOnMonitor ? aWorkArea : aDesktop;
    w = std::max(std::min(w, lLimit.width()), 300);
    h = std::max(std::min(h, lLimit.height()), 200);
  }
  int x = aWindow.x(), y = aWindow.y();
  if (x + w > aWorkArea.x() + aWorkArea.width())
    x = aWorkArea.x() + aWorkArea.width() - w;
  x = std::max(x, aWorkArea.x());
  if (y + h > aWorkArea.y() + aWorkArea.height())
    y = aWorkArea.y() + aWorkArea.height() - h;
  y = std::max(y, aWorkArea.y());
  return QRect(x, y, w, h);
}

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

QPoint twMouseCursorPos() { return QCursor::pos(); }

TColor HTMLColorToWinColor(const QString &HTMLColor, const QString &HTMLItem)
{
  TColor lColor = clNone;
  if (TryHTMLColorToWinColor(HTMLColor, HTMLItem, lColor))
    return lColor;
  if (TWaitCursor::OnUserInterfaceThread())
    MessageDlg(InvalidHTMLColorMessage(HTMLColor), mtError, MsgDlgButtons({mbOK}));
  return clNone;
}
