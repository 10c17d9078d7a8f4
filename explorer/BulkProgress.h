#pragma once
// The progress of a command that works through many pictures on the
// user-interface thread (turns, lossless transformations): a command done
// at once shows nothing; one that takes longer shows the progress window,
// whose Cancel it asks between pictures. What was done before Cancel stays
// done.

#include <QElapsedTimer>
#include <QString>
#include <memory>

class TDBProgress;

class TBulkProgress {
public:
  // aWhat names the work ("Rotating"); aCount pictures.
  TBulkProgress(const QString &aCaption, const QString &aWhat, int aCount);
  ~TBulkProgress();
  TBulkProgress(const TBulkProgress &) = delete;
  TBulkProgress &operator=(const TBulkProgress &) = delete;

  // Before the picture aIndex (from 0): false once the user cancelled.
  bool Step(int aIndex);
  bool Cancelled() const { return fCancelled; }

  // How long a command runs before its progress is shown (400 ms), and how
  // often it follows once shown (every 50 ms); the tests follow every step.
  static void SetTimes(int aShowAfter, int aUpdateEvery);

private:
  QString fCaption, fWhat;
  int fCount;
  QElapsedTimer fClock;
  qint64 fLastShown = 0;
  std::unique_ptr<TDBProgress> fProgress;
  bool fCancelled = false;
};
