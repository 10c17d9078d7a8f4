// The viewer's window modes (a window, or covering a monitor), moving to the
// next monitor, placing its controls, and the bars and cursor that hide in
// full screen.

#include "core/FormPlaceOwnSize.h"
#include "core/Globals.h"
#include "core/UserDefs.h"
#include "explorer/FrmFullScreen.h"
#include "imaging/twImageViewer/twImage.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVideoWidget>
#include <QWindow>

namespace {

// The fields are handed over by pointer, so the same place serves RestoreFormPlace on the first
// show and StoreFormPlace later.
TFormPlace NormalPlace()
{
  return {&FormSettings.FormViewerLeft, &FormSettings.FormViewerTop, &FormSettings.FormViewerWidth,
          &FormSettings.FormViewerHeight, 100};
}

} // namespace

void TFormFullScreen::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  if (fFirstShow) {
    fFirstShow = false;
    FormFirstShow();
  }
}

// Runs once, from the first showEvent, when the window handle needed to choose a monitor can
// exist. Later shows leave mode and place as they are.
void TFormFullScreen::FormFirstShow()
{
  QStringList lZooms;
  TtwImage::GetZoomValues(lZooms);
  for (const QString &z : lZooms)
    ComboZoom->addItem(z + QLatin1Char('%'));
  RestoreFormPlace(this, OwnSizeUntilPlaced(NormalPlace()));
  fNormalPlace = geometry();
  if (FormSettings.FormViewerFullScreen) {
    // One pixel inside the stored corner finds the monitor: a corner stored as 1920,0 is looked up
    // at 1921,1. If no monitor is there now, the window stays on its present one.
    if (QScreen *s =
            QGuiApplication::screenAt({FormSettings.FormViewerMaxedLeft + 1, FormSettings.FormViewerMaxedTop + 1}))
      if (windowHandle())
        windowHandle()->setScreen(s);
    // Without this SetFullScreen would call StorePlace while fIsFullScreen is still false, and
    // overwrite the full screen setting just read.
    fSkipPlaceOnce = true;
    SetFullScreen(true);
  }
  ShowImageInfo(Settings.FullScreenShowImageInfo);
  SetPlaybackControls(false, false);
  PlaceControls();
  twImage->setFocus();
}

void TFormFullScreen::hideEvent(QHideEvent *aEvent)
{
  StorePlace();
  QWidget::hideEvent(aEvent);
}

void TFormFullScreen::resizeEvent(QResizeEvent *aEvent)
{
  QWidget::resizeEvent(aEvent);
  PlaceControls();
}

// In full screen only the corner is stored, so the size and place of the normal window stay in
// FormSettings untouched.
void TFormFullScreen::StorePlace()
{
  FormSettings.FormViewerFullScreen = fIsFullScreen;
  if (fIsFullScreen) {
    FormSettings.FormViewerMaxedLeft = geometry().left();
    FormSettings.FormViewerMaxedTop = geometry().top();
  } else {
    StoreFormPlace(this, NormalPlace());
  }
}

void TFormFullScreen::SetFullScreen(bool aFullScreen)
{
  ActionFullScreen->setChecked(aFullScreen);
  // Returns only when the flag and the real window state both agree with the request; if either
  // differs, the switch is carried out.
  if (aFullScreen == fIsFullScreen
      && (windowState() & Qt::WindowFullScreen) == (aFullScreen ? Qt::WindowFullScreen : 0))
    return;
  // Must come before fIsFullScreen changes, since StorePlace writes the mode being left.
  if (!std::exchange(fSkipPlaceOnce, false) && isVisible())
    StorePlace();
  if (aFullScreen) {
    if (!fIsFullScreen)
      fNormalPlace = geometry();
    // Set before the window changes, because the resize that follows runs PlaceControls, which
    // reads it.
    fIsFullScreen = true;
    showFullScreen();
  } else {
    StopHiding();
    fIsFullScreen = false;
    showNormal();
    if (fNormalPlace.isValid())
      setGeometry(fNormalPlace);
    ToolbarFullScreen->show();
  }
  PlaceControls();
}

void TFormFullScreen::NextMonitor()
{
  const QList<QScreen *> lScreens = QGuiApplication::screens();
  if (lScreens.size() < 2)
    return;
  QScreen *lNow = screen();
  // The last screen wraps to the first: with two screens, index 1 gives (1 + 1) % 2 = 0.
  QScreen *lNext = lScreens[(lScreens.indexOf(lNow) + 1) % lScreens.size()];
  const QPoint lOffset = geometry().topLeft() - lNow->geometry().topLeft();
  if (windowHandle())
    windowHandle()->setScreen(lNext);
  if (fIsFullScreen) {
    setGeometry(lNext->geometry());
    showFullScreen();
    return;
  }
  QRect r = geometry();
  r.moveTopLeft(lNext->geometry().topLeft() + lOffset);
  const QRect a = lNext->availableGeometry();
  // Cut to size first, or the limits below could cross. With 1920 pixels available from 0 and a
  // width of 800, the left edge may go up to 1919 - 800 + 1 = 1120.
  r.setSize(r.size().boundedTo(a.size()));
  r.moveLeft(std::clamp(r.left(), a.left(), a.right() - r.width() + 1));
  r.moveTop(std::clamp(r.top(), a.top(), a.bottom() - r.height() + 1));
  setGeometry(r);
}

void TFormFullScreen::PlaceControls()
{
  if (!fIsFullScreen)
    ToolbarFullScreen->show();
  ActionCloseWindow->setVisible(fIsFullScreen);
  ActionMaximize->setVisible(!fIsFullScreen);
  // The message sits in the middle of the view, its detail 8 pixels below.
  const QRect v = twImage->rect();
  // Sizes must be settled before the moves below, which centre by width and height.
  for (QLabel *l : {LabelCaption, LabelMessage})
    l->adjustSize();
  LabelCaption->move(v.center().x() - LabelCaption->width() / 2, v.center().y() - LabelCaption->height() / 2);
  LabelMessage->move(v.center().x() - LabelMessage->width() / 2, LabelCaption->geometry().bottom() + 8);
}

// ---- hiding bars and cursor in full screen

bool TFormFullScreen::PointerOverPicture() const
{
  const QPoint p = QCursor::pos();
  const auto Over = [&p](const QWidget *w) { return w->isVisible() && w->rect().contains(w->mapFromGlobal(p)); };
  return Over(twImage->viewport()) || (fMovieOpen && Over(VideoWindow));
}

void TFormFullScreen::StopHiding()
{
  TimerHideBars->stop();
  TimerHideCursor->stop();
  // Unset only if HideCursor blanked it, so a cursor the view set for itself is kept.
  if (fCursorHidden) {
    fCursorHidden = false;
    twImage->viewport()->unsetCursor();
    VideoWindow->unsetCursor();
  }
}

void TFormFullScreen::PointerMoved(QPoint aGlobalPos)
{
  // A repeated report of the same position must not bring the bars back or restart the timers.
  if (!fIsFullScreen || aGlobalPos == fMousePos)
    return;
  fMousePos = aGlobalPos;
  StopHiding();
  const QPoint p = mapFromGlobal(aGlobalPos);
  // Within 3 pixels of the top or bottom edge the bars return, and the timers stay stopped so that
  // they remain.
  if (p.x() >= 0 && p.x() <= width() && (p.y() < 3 || p.y() > height() - 3)) {
    ToolbarFullScreen->show();
    PanelMovieControls->setVisible(fMovieOpen);
    if (ActionImageInfo->isChecked())
      PanelBottom->show();
    return;
  }
  TimerHideBars->start();
  TimerHideCursor->start();
}

void TFormFullScreen::HideBars()
{
  if (!fIsFullScreen || !PointerOverPicture())
    return;
  ToolbarFullScreen->hide();
  PanelMovieControls->hide();
  PanelBottom->hide();
}

void TFormFullScreen::HideCursor()
{
  if (!fIsFullScreen || !PointerOverPicture())
    return;
  // A playing movie hides the cursor and a paused one keeps it. Over a still picture it hides only
  // when no mouse action is under way.
  const bool lPlaying = fMovieOpen && fPlayer->playbackState() == QMediaPlayer::PlayingState;
  if (lPlaying || (!fMovieOpen && twImage->MouseAction() == imaNone)) {
    fCursorHidden = true;
    twImage->viewport()->setCursor(Qt::BlankCursor);
    VideoWindow->setCursor(Qt::BlankCursor);
  }
}
