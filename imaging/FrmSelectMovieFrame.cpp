/*
 * Shows a movie in a modal dialog and hands back the time, in seconds, at which the user clicked
 * OK. MovieName must be set before the dialog is shown, as the first showing opens the file and
 * starts playing. Stepping, by button or key, pauses the player and ends in MoveTo, which limits
 * the target and keeps it in fHeldPosition; Position prefers that value while the player is not
 * playing. A timer carries the position to the label and the track bar. A movie that cannot be
 * read gives way to a message, and OK is disabled.
 */
#include "imaging/FrmSelectMovieFrame.h"

#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <algorithm>
#include <functional>

namespace {

// Serves both as the refresh interval and as the length of one track bar step.
constexpr int kTrackIntervalMs = 200;
constexpr int32_t kSelectMovieFrameHelp = 14500;
// A frame when the movie does not tell its frame rate: 1/20 second.
constexpr double kDefaultFrameMs = 50.0;

} // namespace

void PreferFFmpegMediaBackend()
{
  // Qt's FFmpeg backend plays what our frame grabber reads; the GStreamer
  // one needs plugins that are often missing.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// The comma expression sets the backend while the base class is being initialised, which comes
// before the members and so before the QMediaPlayer is created.
TFormSelectMovieFrame::TFormSelectMovieFrame(QWidget *aParent)
    : QDialog((PreferFFmpegMediaBackend(), aParent)), fPlayer(new QMediaPlayer(this)), fVideo(new QVideoWidget(this)),
      fTimeLabel(new QLabel(QStringLiteral("0:00:00"), this)), fMessage(new QLabel(this)),
      fOK(new QPushButton(QStringLiteral("OK"), this)), fTrackBar(new QSlider(Qt::Horizontal, this)),
      fTrackTimer(new QTimer(this))
{
  setWindowTitle(QStringLiteral("Select Movie Frame"));
  setSizeGripEnabled(true);
  fPlayer->setVideoOutput(fVideo);
  fPlayer->setAudioOutput(new QAudioOutput(this));
  fVideo->setStyleSheet(QStringLiteral("background: black"));
  // Clicks on the video go to the video widget; the filter lets the dialog use them for play and
  // pause.
  fVideo->installEventFilter(this);
  fVideo->setMinimumSize(320, 240);

  struct TButton {
    const char *Text, *Hint;
    std::function<void()> Action;
  };
  const TButton lButtons[] = {
      {"Play", "Play (spacebar)", [this] { fPlayer->play(); }},
      {"Pause", "Pause (spacebar)", [this] { fPlayer->pause(); }},
      {"Stop", "Stop", [this] { fPlayer->stop(); }},
      {"|<", "Step back one frame (left arrow)", [this] { FrameStep(-1); }},
      {">|", "Step forward one frame (right arrow)", [this] { FrameStep(1); }},
      {"<<", "Step back 1 second (Page Up)", [this] { SecondStep(-1); }},
      {">>", "Step forward 1 second (Page Down)", [this] { SecondStep(1); }},
  };
  auto *lControls = new QHBoxLayout;
  for (const TButton &b : lButtons) {
    auto *lButton = new QPushButton(QLatin1String(b.Text), this);
    lButton->setToolTip(QLatin1String(b.Hint));
    // Enter stays with OK, the default button. Without focus on the buttons, the space bar and the
    // arrow keys reach keyPressEvent instead of pressing a button or moving the focus.
    lButton->setAutoDefault(false);
    lButton->setFocusPolicy(Qt::NoFocus);
    connect(lButton, &QPushButton::clicked, this, b.Action);
    lControls->addWidget(lButton);
    fTransport.push_back(lButton);
  }
  fTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lControls->addWidget(fTimeLabel, 1);

  fTrackBar->setTickPosition(QSlider::NoTicks);
  fTrackBar->setFocusPolicy(Qt::NoFocus);
  connect(fTrackBar, &QSlider::sliderMoved, this, [this] { RefreshTime(); });
  fTrackTimer->setInterval(kTrackIntervalMs);
  connect(fTrackTimer, &QTimer::timeout, this, [this] { RefreshTime(); });

  auto *lCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto *lHelp = new QPushButton(QStringLiteral("Help"), this);
  fOK->setDefault(true);
  for (QPushButton *b : {fOK, lCancel, lHelp})
    b->setFocusPolicy(Qt::NoFocus);
  lHelp->setAutoDefault(false);
  connect(fOK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(lCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kSelectMovieFrameHelp); });
  auto *lOKCancel = new QHBoxLayout;
  lOKCancel->addStretch(1);
  lOKCancel->addWidget(fOK);
  lOKCancel->addWidget(lCancel);
  lOKCancel->addWidget(lHelp);

  fMessage->setAlignment(Qt::AlignCenter);
  fMessage->setWordWrap(true);
  // As large as the video's minimum, since the message takes its place in the layout.
  fMessage->setMinimumSize(320, 240);
  fMessage->hide();
  connect(fPlayer, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString &aText) { MovieFailed(aText); });
  // One failure may be reported by both this signal and the one above; MovieFailed keeps the first
  // report.
  connect(fPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus aStatus) {
    if (aStatus == QMediaPlayer::InvalidMedia)
      MovieFailed(fPlayer->errorString());
  });

  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(fVideo, 1);
  lLayout->addWidget(fMessage, 1);
  lLayout->addLayout(lControls);
  lLayout->addWidget(fTrackBar);
  lLayout->addLayout(lOKCancel);
  resize(640, 520);
}

TFormSelectMovieFrame::~TFormSelectMovieFrame() = default;

void TFormSelectMovieFrame::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  // Opened on the first showing only, so hiding and showing the dialog does not restart the movie.
  if (!fOpened)
    OpenMovie();
}

void TFormSelectMovieFrame::OpenMovie()
{
  fOpened = true;
  if (!QFileInfo::exists(MovieName))
    return;
  // Made absolute because a relative path would not give a complete file URL.
  fPlayer->setSource(QUrl::fromLocalFile(QFileInfo(MovieName).absoluteFilePath()));
  fPlayer->play();
  fTrackTimer->start();
}

qint64 TFormSelectMovieFrame::Position() const
{
  if (fHeldPosition && fPlayer->playbackState() != QMediaPlayer::PlayingState)
    return *fHeldPosition;
  return fPlayer->position();
}

void TFormSelectMovieFrame::PauseIfPlaying()
{
  if (fPlayer->playbackState() == QMediaPlayer::PlayingState) {
    // Paused before the position is read, so the held time is the one where playing stopped.
    fPlayer->pause();
    fHeldPosition = fPlayer->position();
  }
}

void TFormSelectMovieFrame::MoveTo(qint64 aPosition)
{
  // A player stopped at the end takes no new position until it is stopped
  // and paused again.
  if (fPlayer->mediaStatus() == QMediaPlayer::EndOfMedia)
    fPlayer->stop();
  // A paused player can show the frame at the new position, a stopped one shows none.
  if (fPlayer->playbackState() == QMediaPlayer::StoppedState)
    fPlayer->pause();
  // The end itself stops the player and leaves no frame to show: the last millisecond stands for it.
  const qint64 lEnd = fPlayer->duration() - 1;
  // In a movie of 10000 ms a move to 10000 lands on 9999, and one to -500 on 0. While the duration
  // is still 0, lEnd is -1 and only the lower limit applies.
  aPosition = std::max<qint64>(0, aPosition);
  if (lEnd > 0)
    aPosition = std::min(aPosition, lEnd);
  // Held before the seek, which may finish later, so RefreshTime already shows the target.
  fHeldPosition = aPosition;
  fPlayer->setPosition(aPosition);
  RefreshTime();
}

void TFormSelectMovieFrame::FrameStep(int aFrames)
{
  // Pauses even when the movie cannot be stepped.
  PauseIfPlaying();
  if (!fPlayer->isSeekable())
    return;
  const double lRate = fPlayer->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
  // At 25 frames a second a frame lasts 40 ms, so a step back from 1000 goes to 960. Positions are
  // whole milliseconds: at 24 frames the 41.67 ms are rounded to 42.
  const double lFrameMs = lRate > 0 ? 1000.0 / lRate : kDefaultFrameMs;
  MoveTo(Position() + qRound64(aFrames * lFrameMs));
}

void TFormSelectMovieFrame::SecondStep(double aSeconds)
{
  PauseIfPlaying();
  if (fPlayer->isSeekable())
    MoveTo(Position() + qRound64(aSeconds * 1000));
}

void TFormSelectMovieFrame::GoToStart()
{
  if (fPlayer->isSeekable())
    MoveTo(0);
}

void TFormSelectMovieFrame::GoToEnd()
{
  // MoveTo turns the full length into the last millisecond.
  if (fPlayer->isSeekable())
    MoveTo(fPlayer->duration());
}

void TFormSelectMovieFrame::TogglePlayPause()
{
  if (fPlayer->playbackState() == QMediaPlayer::PlayingState) {
    PauseIfPlaying();
    return;
  }
  // Playing goes on from the chosen time, even if the player did not take the earlier seek. The
  // held value is then dropped, so that Position follows the player.
  if (fHeldPosition)
    fPlayer->setPosition(*fHeldPosition);
  fHeldPosition.reset();
  fPlayer->play();
}

QString TFormSelectMovieFrame::TimeText() const
{
  // QTime wraps at midnight, so the position is capped at 23:59:59:999. For example, 83456 ms
  // reads 00:01:23:456.
  return QTime(0, 0)
      .addMSecs(int(std::clamp<qint64>(Position(), 0, 86399999)))
      .toString(QStringLiteral("hh:mm:ss:zzz"));
}

void TFormSelectMovieFrame::RefreshTime()
{
  if (!fPlayer->isSeekable())
    return;
  fTimeLabel->setText(TimeText());
  // Leaves the handle alone while the user holds it. In steps of 200 ms, a movie of 90 seconds has
  // a maximum of 450, and 12300 ms gives 61.
  if (!fTrackBar->isSliderDown()) {
    fTrackBar->setMaximum(int(fPlayer->duration() / kTrackIntervalMs));
    fTrackBar->setValue(int(Position() / kTrackIntervalMs));
  }
}

void TFormSelectMovieFrame::keyPressEvent(QKeyEvent *aEvent)
{
  if (!fUnreadable.isEmpty()) { // nothing to play: only the dialog's own keys
    QDialog::keyPressEvent(aEvent);
    return;
  }
  switch (aEvent->key()) {
  case Qt::Key_Space: TogglePlayPause(); break;
  case Qt::Key_PageUp: SecondStep(-1); break;
  case Qt::Key_PageDown: SecondStep(1); break;
  case Qt::Key_End: GoToEnd(); break;
  case Qt::Key_Home: GoToStart(); break;
  case Qt::Key_Right:
  case Qt::Key_Down: FrameStep(1); break;
  case Qt::Key_Left:
  case Qt::Key_Up: FrameStep(-1); break;
  // Enter and Escape, among others, keep their usual meaning in a dialog.
  default: QDialog::keyPressEvent(aEvent); return;
  }
  aEvent->accept();
}

bool TFormSelectMovieFrame::eventFilter(QObject *aWatched, QEvent *aEvent)
{
  if (aWatched == fVideo && aEvent->type() == QEvent::MouseButtonPress) {
    TogglePlayPause();
    // Consumed here, so the video widget does not get the click as well.
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TFormSelectMovieFrame::MovieFailed(const QString &aReason)
{
  // The first reason stands; later reports, including those that stopping the player may cause,
  // change nothing.
  if (!fUnreadable.isEmpty())
    return;
  fUnreadable = QStringLiteral("The movie \"%1\" could not be read.").arg(QFileInfo(MovieName).fileName());
  if (!aReason.trimmed().isEmpty())
    fUnreadable += QLatin1Char('\n') + aReason.trimmed();
  fTrackTimer->stop();
  fPlayer->stop();
  fVideo->hide();
  fMessage->setText(fUnreadable);
  fMessage->show();
  // No frame of it can be chosen, and there is nothing to play or step through.
  fOK->setEnabled(false);
  for (QPushButton *b : fTransport)
    b->setEnabled(false);
  fTrackBar->setEnabled(false);
}

void TFormSelectMovieFrame::OKClick()
{
  if (!fUnreadable.isEmpty())
    return;
  OKClicked = true;
  // Read before accept(), because that leads to done(), which empties the player. 12340 ms becomes
  // 12.34.
  MovieSecondsPosition = Position() / 1000.0;
  accept();
}

// Accepting, cancelling and closing the window all pass through here, so the movie is released
// each time.
void TFormSelectMovieFrame::done(int aResult)
{
  fTrackTimer->stop();
  fPlayer->stop();
  fPlayer->setSource(QUrl());
  QDialog::done(aResult);
}

bool SelectMoviePosterFrame(const QString &aMovieFileName, double &aFrameSecondsTime)
{
  // Set before the check, so the caller has -1.0 after an exception as well as after Cancel.
  aFrameSecondsTime = -1.0;
  if (!QFileInfo::exists(aMovieFileName))
    throw EKelnoException(QStringLiteral("The movie file \"%1\" does not exist.").arg(aMovieFileName));
  TFormSelectMovieFrame lForm;
  lForm.MovieName = aMovieFileName;
  lForm.exec();
  if (!lForm.OKClicked)
    return false;
  aFrameSecondsTime = lForm.MovieSecondsPosition;
  return true;
}
