#pragma once
// One still frame of a movie in a TBitmap32, and a movie's frame size.
// gMovieLock lets one grab run at a time in the process; it is taken before
// the lock of the bitmap that receives the frame.

#include <QString>
#include <mutex>

class TBitmap32;

extern std::recursive_mutex gMovieLock;

// The frame at aFrameTime seconds; a time below 0 or beyond the movie's
// length becomes length x aInvalidTimeFrameFactor. False when no frame could
// be had (file not opened, no streams, shorter than 0.1 s). Raises
// EImagingError when the movie has no video stream or its frame cannot be
// decoded.
bool GetFrameFromMovieEx(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTime,
                         double aInvalidTimeFrameFactor);
// The frame at the time (invalid times: 10 percent of the length). Raises
// every failure wrapped in "Unable to get frame from movie ...".
void GetFrameFromMovie(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTimeInSeconds);
// The frame at a percentage of the length. Raises as GetFrameFromMovie.
void GetFrameFromMoviePercentage(const QString &aFullFileName, TBitmap32 &aBitmap32, double aFrameTimeInPercentage);
// The first video stream's frame size; unchanged when there is none. Never raises.
void GetMovieSize(const QString &aFullFileName, int &aWidth, int &aHeight);
