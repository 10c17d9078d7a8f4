#include "core/FormPlace.h"

#include "core/twshared/TwUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QStyle>
#include <QWidget>

bool WindowSystemPlacesWindows()
{
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QSize FormFrameSize(const QWidget *aForm)
{
  const QSize lFrame = aForm->frameGeometry().size() - aForm->size();
  if (lFrame.width() > 0 || lFrame.height() > 0)
    return lFrame;
  // Before the first showing the window system's frame is unknown: the
  // style's title bar and borders stand in for it, so a window as tall as
  // the screen does not lose its title bar above it.
  const int lBorder = aForm->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {2 * lBorder, aForm->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * lBorder};
}

QPoint FormFrameOffset(const QWidget *aForm)
{
  const QPoint lOffset = aForm->geometry().topLeft() - aForm->frameGeometry().topLeft();
  if (!lOffset.isNull())
    return lOffset;
  const QSize lFrame = FormFrameSize(aForm);
  return {lFrame.width() / 2, lFrame.height() - lFrame.width() / 2};
}

QRect PlaceClientRect(const TFormRect &aForm, QPoint aFrameOffset, TFormPlaceKind aKind, const QList<QRect> &aWorkAreas)
{
  TFormRect lFrame = aForm;
  lFrame.Place.translate(-aFrameOffset);
  return PlaceFormRect(lFrame, aKind, aWorkAreas).translated(aFrameOffset);
}

namespace {

// Layouts finish part of their work in posted requests (a tab bar lays out
// its tabs once shown). They are done here, deepest first, so the window is
// placed at the size it keeps rather than resized while the window system
// is still showing it.
void FinishLayouts(QWidget *aForm)
{
  const QList<QWidget *> lChildren = aForm->findChildren<QWidget *>();
  for (auto it = lChildren.crbegin(); it != lChildren.crend(); ++it)
    QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(aForm, QEvent::LayoutRequest);
  if (aForm->layout())
    aForm->layout()->activate();
}

} // namespace

void RestoreFormPlace(QWidget *aForm, const TFormPlace &aPlace)
{
  FinishLayouts(aForm);
  QSize lSize = aForm->size();
  if (aPlace.Width && aPlace.Height && *aPlace.Width > aPlace.MinSide && *aPlace.Height > aPlace.MinSide)
    lSize = QSize(*aPlace.Width, *aPlace.Height);
  bool lKnown = aPlace.Left && aPlace.Top && FormPlaceKnown(aPlace.Left, aPlace.Top);
  TFormRect lForm;
  lForm.Place = QRect(lKnown ? QPoint(*aPlace.Left, *aPlace.Top) : aForm->geometry().topLeft(), lSize);
  lForm.Frame = FormFrameSize(aForm);
  lForm.Minimum = aForm->minimumSize();
  lForm.Sizeable = FormIsSizeable(aForm);
  // A window of another one without a place of its own is centred on that one.
  const QWidget *lOpener = aForm->parentWidget() ? aForm->parentWidget()->window() : nullptr;
  if (!lKnown && lOpener && lOpener->isVisible()) {
    lForm.Place.moveCenter(lOpener->frameGeometry().center());
    lKnown = true;
  }
  const TFormPlaceKind lKind = lKnown ? fpStored : aPlace.Large ? fpCentredLarge : fpCentred;
  const QRect r = PlaceClientRect(lForm, FormFrameOffset(aForm), lKind, FormWorkAreas(aForm));
  if (WindowSystemPlacesWindows())
    aForm->resize(r.size());
  else
    aForm->setGeometry(r);
}

void StoreFormPlace(const QWidget *aForm, const TFormPlace &aPlace)
{
  if (aPlace.Left && aPlace.Top) {
    *aPlace.Left = aForm->geometry().x();
    *aPlace.Top = aForm->geometry().y();
    MarkFormPlaceKnown(aPlace.Left);
  }
  if (aPlace.Width && aPlace.Height) {
    *aPlace.Width = aForm->width();
    *aPlace.Height = aForm->height();
  }
}
