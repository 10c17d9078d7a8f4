/*
 * Fetches a still frame of a movie into a TBitmap32 and reads a movie's frame size.
 * GetFrameFromMovieEx does the grabbing under gMovieLock. The two other frame functions reach it
 * through GrabOrRaise, which turns a false result into an exception, and they wrap what is raised
 * in a message with the file name and a codec hint.
 */
#include "imaging/twMovies.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "platform/MovieFrames.h"

#include <utility>

// Recursive, so a thread that already holds it can call GetFrameFromMovieEx without blocking
// itself.
std::recursive_mutex gMovieLock;

namespace {

const char *const kCodecHint = "\r\n\r\nMake sure the correct video codec has been installed.";

QString MovieMessage(const QString &aFullFileName)
{
  return QStringLiteral("Unable to get frame from movie \"%1\".\r\n").arg(aFullFileName);
}

void GrabOrRaise(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTime, double aFactor)
{
  if (!GetFrameFromMovieEx(aFullFileName, aBitmap32, aFrameTime, aFactor))
    throw EImagingError(std::string("Getting frame failed."));
}

} // namespace

bool GetFrameFromMovieEx(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTime,
                         double aInvalidTimeFrameFactor)
{
  std::lock_guard lLock(gMovieLock);
  QImage lFrame;
  try {
    if (!GrabMovieFrame(aFullFileName, aFrameTime, aInvalidTimeFrameFactor, lFrame))
      return false;
  } catch (const EMovieError &e) {
    throw EImagingError(std::string(e.what()));
  }
  // Taken only once a frame is there, so a failed grab leaves the bitmap as it was and its lock is
  // not held during decoding.
  TBitmapLock lBitmapLock(aBitmap32);
  aBitmap32.TakeImage(std::move(lFrame));
  return true;
}

void GetFrameFromMovie(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTimeInSeconds)
{
  try {
    GrabOrRaise(aFullFileName, aBitmap32, aFrameTimeInSeconds, 0.1);
  } catch (const std::exception &e) {
    throw EImagingError(MovieMessage(aFullFileName) + QString::fromUtf8(e.what()) + QLatin1String(kCodecHint));
  }
}

void GetFrameFromMoviePercentage(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTimeInPercentage)
{
  try {
    // -1 is an invalid time on purpose: it makes the factor choose the frame, so 25 percent
    // becomes 0.25 of the length.
    GrabOrRaise(aFullFileName, aBitmap32, -1, aFrameTimeInPercentage / 100);
  } catch (const std::exception &e) {
    const QString lMessage = QString::fromUtf8(e.what());
    const char *lClass = dynamic_cast<const EImagingError *>(&e) ? "EImagingError" : "Exception";
    throw EImagingError(MovieMessage(aFullFileName) + QLatin1String(lClass) + QStringLiteral(": ") + lMessage
                        + QStringLiteral("\r\n") + lMessage + QLatin1String(kCodecHint));
  }
}

void GetMovieSize(const QString &aFullFileName, int &aWidth, int &aHeight)
{
  try {
    ReadMovieFrameSize(aFullFileName, aWidth, aHeight);
  } catch (...) {
  }
}
