#pragma once
// One still frame and the frame size of a movie file, through FFmpeg.
// Only the first video stream counts; frames come at the stream's own size.

#include <QImage>
#include <QString>
#include <stdexcept>

// Problems worth telling the user; other failures just give no frame.
class EMovieError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The frame shown at aFrameTime seconds (decoded up to that time, not the
// key frame before it), opaque, in aFrame. A time below 0 or beyond the
// stream's length becomes length x aInvalidTimeFrameFactor.
// False when the file cannot be opened, holds no streams or its video lasts
// less than 0.1 s. Raises EMovieError ("No video stream found." and the
// like) when a frame should be there but cannot be had.
bool GrabMovieFrame(const QString &aFileName, double aFrameTime, double aInvalidTimeFrameFactor, QImage &aFrame);

// The first video stream's frame size; false (sizes unchanged) when there is
// none or the file cannot be opened. Never raises.
bool ReadMovieFrameSize(const QString &aFileName, int &aWidth, int &aHeight);
