#pragma once
// Turning and flipping a JPEG file without decoding it: the compressed
// blocks are rearranged, so nothing of the picture's quality is lost.

#include <QSize>
#include <cstdint>

class QString;

enum TLosslessJpegTransform : int32_t {
  ljFlipHorizontal = 0,
  ljFlipVertical = 1,
  ljRotate90 = 2, // clockwise
  ljRotate180 = 3,
  ljRotate270 = 4, // clockwise, i.e. 90 counterclockwise
};

struct TLosslessJpegResult {
  QSize OldSize; // the picture before, as stored
  QSize NewSize; // after: turned, less the trimmed edge blocks
};

// Transforms the file in place, keeping every marker (EXIF, IPTC, comments,
// colour profile) as it is. Edge blocks that a transform cannot move whole
// are trimmed off, so at most 15 pixels of one edge can go; the trimmed edge
// is always the left or top one of the result. The file is written to a
// temporary name and renamed into place. Raises EImagingError (the file
// untouched) when it is no sound JPEG file or cannot be written.
TLosslessJpegResult LosslessJpegTransform(const QString &aFileName, TLosslessJpegTransform aTransform);

// The turn of a transform in hundredths of a degree clockwise; 0 for flips.
int32_t LosslessJpegRotation(TLosslessJpegTransform aTransform);
