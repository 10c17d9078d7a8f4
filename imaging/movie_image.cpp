/*
 * Loads one frame of a movie into an owned bitmap, letting an installed hook choose its time
 * first.
 */
#include "imaging/movie_image.h"

#include "imaging/Bitmap32.h"
#include "imaging/twMovies.h"

TBeforeLoadMovieImage BeforeLoadMovieImageEvent = nullptr;

TMovieImage::TMovieImage() : fBitmap32(std::make_unique<TBitmap32>()) {}

TMovieImage::~TMovieImage() = default;

bool TMovieImage::Empty() const
{
  return fBitmap32->Empty();
}

int TMovieImage::GetWidth() const
{
  return fBitmap32->Width();
}

int TMovieImage::GetHeight() const
{
  return fBitmap32->Height();
}

void TMovieImage::LoadFromFile(const QString &aFilename)
{
  {
    TBitmapLock lLock(*fBitmap32);
    // Emptied before the frame is fetched, so the old poster does not remain if that fails.
    fBitmap32->SetSize(0, 0);
  }
  double lPosterTime = -1.0;
  if (BeforeLoadMovieImageEvent)
    BeforeLoadMovieImageEvent(aFilename, lPosterTime);
  // The preset -1 means the hook gave no time; 0 is a valid choice, the very start of the movie.
  if (lPosterTime >= 0)
    GetFrameFromMovie(aFilename, *fBitmap32, lPosterTime);
  else
    GetFrameFromMoviePercentage(aFilename, *fBitmap32, 10);
}

void TMovieImage::GetImageInfo(const QString &aFileName, int &aHeight, int &aWidth, TPixelFormat &aPixelFormat)
{
  // These values remain when GetMovieSize sets none.
  aHeight = aWidth = -1;
  GetMovieSize(aFileName, aWidth, aHeight);
  aPixelFormat = pf24bit;
}
