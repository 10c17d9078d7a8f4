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
  QSize NewSize; // after: turned, less the edges cut off
};

// What a transform cuts off a picture, in pixels of its right and bottom
// edges as it is stored. A JPEG moves without loss only in whole blocks (its
// MCU, Block: 8 or 16 pixels each way, by its colour subsampling); the
// partial blocks of the edge a transform would move elsewhere cannot go
// along, so they go.
struct TLosslessJpegCut {
  int Right = 0;
  int Bottom = 0;
  QSize Block;
  QSize Size; // of the picture as stored
  bool Cuts() const { return Right > 0 || Bottom > 0; }
  // An edge to be cut off that is the whole picture: it has no whole block
  // that way, so nothing could move without loss (the library would leave
  // the partial blocks where they are, which is no true turn or flip).
  bool NoWholeBlock() const { return (Right > 0 && Right >= Size.width()) || (Bottom > 0 && Bottom >= Size.height()); }
  bool operator==(const TLosslessJpegCut &) const = default;
};

// Why a picture with NoWholeBlock() cannot be transformed: "Its height of 9
// pixels is less than one block of 16 pixels, ...".
QString LosslessNoWholeBlockReason(const TLosslessJpegCut &aCut);

// What aTransform would cut off the picture in aFileName, from its header.
// Raises EImagingError when it is no JPEG file that can be transformed.
TLosslessJpegCut LosslessJpegCut(const QString &aFileName, TLosslessJpegTransform aTransform);

// Transforms the file in place, keeping every marker (EXIF, IPTC, comments,
// colour profile) as it is. Without aAgreedCut every block must move whole;
// a picture whose edges would be cut off is left as it is. With it (from
// LosslessJpegCut, agreed to by the user), exactly those edges go; the edge
// cut off is always the left or top one of the result. The file is written
// to a temporary name and renamed into place. Raises EImagingError (the file
// untouched) when it is no sound JPEG file, has no whole block to move,
// would lose other edges than agreed (it changed meanwhile), or cannot be
// written.
TLosslessJpegResult LosslessJpegTransform(const QString &aFileName, TLosslessJpegTransform aTransform,
                                          const TLosslessJpegCut &aAgreedCut = TLosslessJpegCut());

// The turn of a transform in hundredths of a degree clockwise; 0 for flips.
int32_t LosslessJpegRotation(TLosslessJpegTransform aTransform);
