#pragma once
// Types shared by the EXIF, maker-note and IPTC readers.

#include "metadata/TByteView.h"

#include <cstdint>
#include <stdexcept>
#include <string>

enum TExifSortType : int32_t { estString = 0, estInteger = 1, estFloat = 2, estDateTime = 3 };

struct TTiffHeader {
  int32_t ID = 0;
  bool MotorolaOrder = false;
  int32_t OffsetToIFD = 0;
  // The TIFF data; every offset inside it counts from its first byte.
  TByteView Pointer;
};

// Raised by the readers for data they cannot decode.
class EExifError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
