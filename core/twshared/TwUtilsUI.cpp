/*
 * Finds the screen a window belongs to and brings the window into that screen's available area.
 * SetValidFormPosition picks the screen, leaves the arithmetic to FitRectInWorkArea and applies
 * only what changed.
 */
#include "core/twshared/TwUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The screen the rectangle mostly lies on; null when it lies on none.
QScreen *ScreenOfRect(const QRect &aRect)
{
  QScreen *lBest = nullptr;
  int64_t lBestArea = 0;
  for (QScreen *s : QGuiApplication::screens()) {
    const QRect i = s->geometry() & aRect;
    // With 300 x 600 pixels on one screen and 500 x 600 on the next, 300000 beats 180000 and the
    // second wins. Equal areas keep the earlier screen.
    if (const int64_t a = i.isEmpty() ? 0 : int64_t(i.width()) * i.height(); a > lBestArea) {
      lBestArea = a;
      lBest = s;
    }
  }
  return lBest;
}

} // namespace

bool FormIsSizeable(const QWidget *aForm)
{
  return aForm->minimumSize() != aForm->maximumSize()
         && !aForm->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QList<QRect> FormWorkAreas(const QWidget *aForm)
{
  QList<QRect> lAreas;
  QScreen *lOwn = aForm->screen();
  if (lOwn)
    lAreas << lOwn->availableGeometry();
  for (QScreen *s : QGuiApplication::screens())
    if (s != lOwn)
      lAreas << s->availableGeometry();
  return lAreas;
}

void SetValidFormPosition(QWidget *aForm, QScreen *aMonitor, bool aFitOnMonitor)
{
  if (!aForm)
    return;
  // The frame's corner with the client size, the same pair that move and resize take below.
  const QRect lOld(aForm->pos(), aForm->size());
  // A window lying on no screen falls back to the one Qt assigns to it.
  QScreen *lScreen = aMonitor ? aMonitor : ScreenOfRect(lOld);
  if (!lScreen)
    lScreen = aForm->screen();
  if (!lScreen)
    return;
  const QRect lNew = FitRectInWorkArea(lOld, FormIsSizeable(aForm), lScreen->availableGeometry(),
                                       lScreen->virtualGeometry(), aFitOnMonitor);
  if (lNew.size() != lOld.size())
    aForm->resize(lNew.size());
  if (lNew.topLeft() != lOld.topLeft())
    aForm->move(lNew.topLeft());
}
