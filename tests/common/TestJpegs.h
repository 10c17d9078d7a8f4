#pragma once
// JPEG files made byte by byte for tests that need sizes no encoder makes
// quickly, or headers that lie about their size.

#include <QByteArray>

// A real grey baseline JPEG of aWidth x aHeight: one component whose every
// 8x8 block costs two bits, so even a picture of hundreds of megapixels is
// about a megabyte and written at once. With aRestartInterval, a restart
// marker follows every aRestartInterval blocks, and only the first
// aIntervalsWithData intervals (all when negative) hold their data; the
// others are empty, as where a damaged file lost them.
QByteArray UniformGreyJpeg(int aWidth, int aHeight, int aRestartInterval = 0, qint64 aIntervalsWithData = -1);
// aJpeg with its frame header claiming aWidth x aHeight (at most 65535 each).
QByteArray WithClaimedJpegSize(QByteArray aJpeg, int aWidth, int aHeight);
