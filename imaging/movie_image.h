#pragma once
// Movie files as pictures: the poster frame, which is the frame at the time
// stored for the movie, or at 10 percent of its length without one.

#include "core/ImagingDefs.h"

#include <QString>
#include <memory>

class TBitmap32;

// Gives the stored poster time of a movie in seconds; leaves it unchanged
// when none is stored. Installed at start (the image database's lookup).
using TBeforeLoadMovieImage = void (*)(const QString &aFullFileName, double &aPosterFrameTime);
extern TBeforeLoadMovieImage BeforeLoadMovieImageEvent;

class TMovieImage {
public:
  TMovieImage();
  ~TMovieImage();
  // The poster frame. Raises EImagingError ("Unable to get frame from movie ...").
  void LoadFromFile(const QString &aFilename);
  bool Empty() const;
  int GetWidth() const;
  int GetHeight() const;
  TBitmap32 &Bitmap() { return *fBitmap32; }

  // The first video stream's size (-1 x -1 when none); always pf24bit.
  static void GetImageInfo(const QString &aFileName, int &aHeight, int &aWidth, TPixelFormat &aPixelFormat);

private:
  std::unique_ptr<TBitmap32> fBitmap32;
};
