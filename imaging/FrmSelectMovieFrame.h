#pragma once
// The poster-frame picker: plays a movie and lets the user stop at the frame
// that should stand for it.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QTimer;
class QVideoWidget;

class TFormSelectMovieFrame : public QDialog {
  Q_OBJECT
public:
  explicit TFormSelectMovieFrame(QWidget *aParent = nullptr);
  ~TFormSelectMovieFrame() override;

  bool OKClicked = false;
  QString MovieName;
  double MovieSecondsPosition = -1.0;

  // Positions in milliseconds; moves are limited to 0 .. the movie's length.
  qint64 Position() const;
  void FrameStep(int aFrames);
  void SecondStep(double aSeconds);
  void GoToStart();
  void GoToEnd();
  void TogglePlayPause();
  QString TimeText() const;
  // Empty while the movie plays; else why it could not be read, as the window says it.
  QString Unreadable() const { return fUnreadable; }

protected:
  void showEvent(QShowEvent *aEvent) override;
  void keyPressEvent(QKeyEvent *aEvent) override;
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
  void done(int aResult) override;

private:
  void OpenMovie();
  void PauseIfPlaying();
  void MoveTo(qint64 aPosition);
  void RefreshTime();
  void OKClick();
  void MovieFailed(const QString &aReason);

  QMediaPlayer *fPlayer;
  QVideoWidget *fVideo;
  QLabel *fTimeLabel;
  QLabel *fMessage;
  QPushButton *fOK;
  std::vector<QPushButton *> fTransport; // play, pause, stop and the steps
  QString fUnreadable;
  QSlider *fTrackBar;
  QTimer *fTrackTimer;
  bool fOpened = false;
  // The position chosen while the player is not playing. Some media backends
  // stop taking seeks once a movie reached its end; the chosen time must not
  // depend on what the player reports back.
  std::optional<qint64> fHeldPosition;
};

// Makes the movie players of the program use Qt's FFmpeg backend unless the
// user chose one; call before the first media object exists.
void PreferFFmpegMediaBackend();

// Shows the picker for the movie; true with the chosen time in seconds when
// the user clicked OK, else false and -1.0. Raises for a missing file.
bool SelectMoviePosterFrame(const QString &aMovieFileName, double &aFrameSecondsTime);
