// Movies in the viewer: the still frame's play button (or Enter, Space)
// swaps the view for a video window with a control bar. A movie that cannot
// play brings the still frame back with the error over it.

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/ViewerRules.h"
#include "imaging/FrmSelectMovieFrame.h"
#include "imaging/twImageViewer/twImage.h"

#include <QAction>
#include <QAudioOutput>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

namespace {

// The track bar counts in steps of this many milliseconds.
constexpr int kTrackBarStepMs = 200;

// Calls OnClick on a press of whichever mouse button; an empty OnClick ignores the press.
class TClickLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void mousePressEvent(QMouseEvent *) override
  {
    if (OnClick)
      RunGuarded(OnClick);
  }
};

// The play button over a movie's still frame; brighter under the mouse.
TBitmap32 PlayButton(bool aMouseOver)
{
  constexpr int kSize = 64;
  QImage lImage(kSize, kSize, QImage::Format_ARGB32);
  lImage.fill(Qt::transparent);
  QPainter p(&lImage);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, aMouseOver ? 255 : 200), 3));
  p.setBrush(QColor(0, 0, 0, aMouseOver ? 170 : 120));
  // The 3 pixel pen reaches 1.5 pixels outside the ellipse, so the inset of 2 keeps the ring
  // inside the image.
  p.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, aMouseOver ? 255 : 210));
  // The corners average to x = 32.3 and y = 32, so the triangle looks centred in the 64 pixel
  // circle.
  p.drawPolygon(QPolygonF({QPointF(25, 18), QPointF(25, 46), QPointF(47, 32)}));
  // The painter must let go of the image before it is moved into the bitmap.
  p.end();
  TBitmap32 r;
  r.TakeImage(std::move(lImage));
  return r;
}

} // namespace

// The two buttons take their text, icon and action from ActionPlayPause and ActionGotoStart, which
// must exist by now. The panel starts hidden and SetPlaybackControls shows it.
void TFormFullScreen::CreateMovieControls(QWidget *aParent)
{
  twImage->MovieButton()->SetBitmap(PlayButton(false));
  twImage->MovieButton()->SetBitmapMouseOver(PlayButton(true));
  PanelMovieControls = new QWidget(aParent);
  PanelMovieControls->setObjectName(QStringLiteral("PanelMovieControls"));
  auto *lLayout = new QHBoxLayout(PanelMovieControls);
  lLayout->setContentsMargins(4, 2, 4, 2);
  ButtonMoviePlayPause = new QToolButton(PanelMovieControls);
  ButtonMoviePlayPause->setDefaultAction(ActionPlayPause);
  ButtonMovieGotoBegin = new QToolButton(PanelMovieControls);
  ButtonMovieGotoBegin->setDefaultAction(ActionGotoStart);
  for (QToolButton *b : {ButtonMoviePlayPause, ButtonMovieGotoBegin})
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  LabelTime = new QLabel(PanelMovieControls);
  LabelTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for the longest text expected, so the track bar does not shift as the digits change.
  LabelTime->setMinimumWidth(LabelTime->fontMetrics().horizontalAdvance(QStringLiteral("-0:00:00 ")));
  DSTrackBar = new QSlider(Qt::Horizontal, PanelMovieControls);
  DSTrackBar->setObjectName(QStringLiteral("DSTrackBar"));
  auto *lTime2 = new TClickLabel(PanelMovieControls);
  // Switches between the whole length and the time left. While the movie plays, the tick timer
  // brings the new text; otherwise it is written at once, leaving the track bar alone.
  lTime2->OnClick = [this] {
    fMovieShowNegativeTime = !fMovieShowNegativeTime;
    if (fMovieOpen && fPlayer->playbackState() != QMediaPlayer::PlayingState)
      UpdateMovieTime(false);
  };
  LabelTime2 = lTime2;
  LabelTime2->setMinimumWidth(LabelTime->minimumWidth());
  lLayout->addWidget(ButtonMoviePlayPause);
  lLayout->addWidget(ButtonMovieGotoBegin);
  lLayout->addWidget(LabelTime);
  lLayout->addWidget(DSTrackBar, 1);
  lLayout->addWidget(LabelTime2);
  PanelMovieControls->hide();
  LabelTime->clear();
  LabelTime2->clear();
}

void TFormFullScreen::CreateMovieTimers()
{
  // Gives the end of a movie 1.5 seconds on screen before the still frame returns. MovieFinished
  // starts it and StopMovie cancels it.
  TimerMovieClose = new QTimer(this);
  TimerMovieClose->setInterval(1500);
  TimerMovieClose->setSingleShot(true);
  connect(TimerMovieClose, &QTimer::timeout, this, [this] { RunGuarded([this] { StopMovie(); }); });
  // A single click waits out the double click interval before it plays or pauses, so the first
  // half of a double click does nothing to the movie.
  TimerMovieSingleClick = new QTimer(this);
  TimerMovieSingleClick->setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  TimerMovieSingleClick->setSingleShot(true);
  connect(TimerMovieSingleClick, &QTimer::timeout, this, [this] {
    if (!fDoubleClicked)
      RunGuarded([this] { PlayPauseMovie(); });
  });
  auto *lTick = new QTimer(this);
  lTick->setInterval(kTrackBarStepMs);
  // The tick runs all the time but acts only on an open movie. It pauses while the slider is held,
  // or playback would pull the handle away from the mouse.
  connect(lTick, &QTimer::timeout, this, [this] {
    if (fMovieOpen && !DSTrackBar->isSliderDown())
      UpdateMovieTime(true);
  });
  lTick->start();
  // sliderMoved comes from dragging and not from setValue, so UpdateMovieTime does not cause a
  // seek. Step 50 seeks to 50 * 200 = 10000 ms.
  connect(DSTrackBar, &QSlider::sliderMoved, this, [this](int aValue) {
    if (fMovieOpen && fPlayer->isSeekable())
      fPlayer->setPosition(qint64(aValue) * kTrackBarStepMs);
  });
}

// The player is made for the first movie and kept for later ones, so its signals are connected
// once.
void TFormFullScreen::CreatePlayer()
{
  if (fPlayer)
    return;
  // Must come before the player is made, as Qt Multimedia settles on its backend at first use.
  PreferFFmpegMediaBackend();
  fPlayer = new QMediaPlayer(this);
  fPlayer->setAudioOutput(new QAudioOutput(fPlayer));
  fPlayer->setVideoOutput(VideoWindow);
  // A movie of 61000 ms gives a range of 0 to 305.
  connect(fPlayer, &QMediaPlayer::durationChanged, this,
          [this](qint64 aMs) { DSTrackBar->setRange(0, int(aMs / kTrackBarStepMs)); });
  // This handler and the error handler pass over signals once fMovieOpen is false, which includes
  // those raised while StopMovie empties the player.
  connect(fPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus aStatus) {
    if (aStatus == QMediaPlayer::EndOfMedia && fMovieOpen)
      RunGuarded([this] { MovieFinished(); });
  });
  connect(fPlayer, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &aText) {
    if (fMovieOpen)
      RunGuarded([&] { MovieFailed(aText); });
  });
  // The action follows the player's own state, so it is right whether a click, a key or the end of
  // the movie changed it.
  connect(fPlayer, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState aState) {
    const bool lPlaying = aState == QMediaPlayer::PlayingState;
    ActionPlayPause->setText(lPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));
    ActionPlayPause->setIcon(style()->standardIcon(lPlaying ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
  });
}

// The actions in fMovieHiddenItems give way to the movie panel and come back when it goes. Showing
// and enabling are separate, so StartMovie can show the buttons disabled until the movie is open.
void TFormFullScreen::SetPlaybackControls(bool aShow, bool aEnable)
{
  for (QAction *a : fMovieHiddenItems)
    a->setVisible(!aShow);
  PanelMovieControls->setVisible(aShow);
  ButtonMoviePlayPause->setEnabled(aEnable);
  ButtonMovieGotoBegin->setEnabled(aEnable);
}

void TFormFullScreen::StartMovie()
{
  const QString lFile = Core().ImageInfo.FullFileName;
  if (fMovieOpen || lFile.isEmpty())
    return;
  TWaitCursor lWait;
  twImage->hide();
  VideoWindow->show();
  // The panel comes up only if the toolbar is in sight, so a movie started with hidden bars keeps
  // them hidden.
  fShowMovieBar = ToolbarFullScreen->isVisible();
  SetPlaybackControls(fShowMovieBar, false);
  CreatePlayer();
  // Set before the source, so that an error while loading already reaches MovieFailed.
  fMovieOpen = true;
  fPlayer->setSource(QUrl::fromLocalFile(lFile));
  PlayMovie();
  // A movie that failed at once has been closed by StopMovie, and its panel must stay hidden.
  if (fMovieOpen)
    SetPlaybackControls(fShowMovieBar, true);
}

void TFormFullScreen::PlayMovie()
{
  if (fMovieOpen && fPlayer->playbackState() != QMediaPlayer::PlayingState)
    fPlayer->play();
}

void TFormFullScreen::PauseMovie()
{
  if (!fMovieOpen || fPlayer->playbackState() != QMediaPlayer::PlayingState)
    return;
  // A double click at the very start must not pause.
  if (MoviePauseAllowed(fPlayer->position(), QGuiApplication::styleHints()->mouseDoubleClickInterval()))
    fPlayer->pause();
}

void TFormFullScreen::PlayPauseMovie()
{
  if (!fMovieOpen)
    return;
  if (fPlayer->playbackState() == QMediaPlayer::PlayingState)
    PauseMovie();
  else
    PlayMovie();
}

void TFormFullScreen::GotoStartMovie()
{
  if (!fMovieOpen)
    return;
  // The pause may be refused near the start; then the seek happens during playback and PlayMovie
  // has nothing to do. A movie that cannot seek simply plays on from where it is.
  PauseMovie();
  if (fPlayer->isSeekable())
    fPlayer->setPosition(0);
  UpdateMovieTime(true);
  PlayMovie();
}

// Each single click starts the wait anew, while a double click cancels it and switches full screen
// instead.
void TFormFullScreen::VideoClicked(bool aDoubleClick)
{
  fDoubleClicked = aDoubleClick;
  if (aDoubleClick) {
    TimerMovieSingleClick->stop();
    ActionFullScreen->trigger();
  } else {
    TimerMovieSingleClick->start();
  }
}

// Needs a player, so callers check fMovieOpen first. At 65000 of 125000 ms the bar stands at 325
// and the time left is 60000 ms, shown with a minus sign.
void TFormFullScreen::UpdateMovieTime(bool aMoveTrackBar)
{
  const qint64 lNow = fPlayer->position(), lEnd = fPlayer->duration();
  if (aMoveTrackBar)
    DSTrackBar->setValue(int(lNow / kTrackBarStepMs));
  LabelTime->setText(MovieTimeText(lNow));
  LabelTime2->setText(fMovieShowNegativeTime ? QStringLiteral("-") + MovieTimeText(lEnd - lNow) : MovieTimeText(lEnd));
}

void TFormFullScreen::MovieFinished()
{
  SetPlaybackControls(false, false);
  PlaySoundNotification();
  // Started before OnMovieEnded, so that a StopMovie called from there also cancels it.
  TimerMovieClose->start();
  if (OnMovieEnded)
    OnMovieEnded();
}

void TFormFullScreen::MovieFailed(const QString &aError)
{
  // The still frame must be back first, as the message is laid over it.
  StopMovie();
  ShowMessage(QStringLiteral("Unable to play the movie"), aError);
}

void TFormFullScreen::StopMovie()
{
  // Stopped even when no movie is open, so that a pending close cannot hit the next movie.
  TimerMovieClose->stop();
  if (!fMovieOpen)
    return;
  // Cleared before the player is touched, so its handlers ignore the signals that stopping raises.
  fMovieOpen = false;
  fPlayer->stop();
  fPlayer->setSource(QUrl());
  VideoWindow->hide();
  twImage->show();
  SetPlaybackControls(false, false);
  // The window may have changed size or mode while the view was hidden, so the picture is fitted
  // again.
  twImage->ZoomFitNoAnimation();
}
