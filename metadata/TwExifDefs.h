#pragma once
// Types shared by the EXIF, maker-note and IPTC readers.

#include "core/ImagingDefs.h"
#include "metadata/TByteView.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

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

struct TJpegSection {
  QByteArray Data; // from the two length bytes on
  int32_t Marker = 0;
  int64_t StartPosition = 0;
  int32_t DataSize = 0;
};

enum TEXIFRawDataType : int32_t {
  erdfUnassigned = 0,
  erdfUByte = 1,
  erdfString = 2,
  erdfUShort = 3,
  erdfULong = 4,
  erdfURational = 5,
  erdfSByte = 6,
  erdfUndefined = 7,
  erdfSShort = 8,
  erdfSLong = 9,
  erdfSRational = 10,
  erdfSingle = 11,
  erdfDouble = 12
};
enum TTiffType : int32_t { ttEXIF = 0, ttGPS = 1, ttMaker = 2, ttCanon = 3 };

struct TEXIFTag {
  bool IsMakerTag = false;
  QString Name;
  TExifSortType SortType = estString;
  int32_t Index = 0;
  QString ValueString;
  double ValueDateTime = 0;
  int64_t ValueInteger = 0;
  double ValueFloat = 0;
};

// State a formatter may carry from one entry to the next within one parse.
struct TGPSData {
  QString LatRef;
  QString LonRef;
};

class TTIFFTag;
using TExifFormatFunction = void (*)(TTIFFTag &aTag, TGPSData &aGPS);

// One directory entry while it is decoded.
class TTIFFTag {
public:
  explicit TTIFFTag(const TTiffHeader &aTiffHeader = TTiffHeader()) : TiffHeader(aTiffHeader) {}
  void Clear();
  void Assign(const TTIFFTag &aSource) { *this = aSource; }

  int32_t RawDataTypeInteger() const;
  void SetRawDataTypeInteger(int32_t aValue);
  int32_t RawDataTypeSize() const;

  uint32_t ComponentCount = 0;
  uint32_t DataByteCount = 0;
  uint32_t DataOffset = 0;
  TExifFormatFunction FormatFunction = nullptr;
  QString Name;
  QString Options;
  TByteView PData; // the value bytes inside the TIFF data
  QByteArray RawData;
  TEXIFRawDataType RawDataType = erdfUnassigned;
  TExifSortType SortType = estString;
  uint32_t TagNo = 0;
  uint32_t TagOffset = 0;
  TTiffHeader TiffHeader;
  TTiffType TiffType = ttEXIF;
  double ValueDateTime = 0;
  double ValueFloat = 0;
  int64_t ValueInteger = 0;
  int32_t ValueSDenominator = 0;
  int32_t ValueSNumerator = 0;
  QString ValueString;
  uint32_t ValueUDenominator = 0;
  uint32_t ValueUNumerator = 0;
};
