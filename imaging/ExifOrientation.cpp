/*
 * Finds the Orientation value in an EXIF block and reads it or overwrites it in place, so the
 * block keeps its length. Both public functions lay a TTiffView over the payload, and
 * FindOrientation settles the byte order before any number is read. Offsets count from the TIFF
 * header, not from the start of the payload.
 */
#include "imaging/ExifOrientation.h"

#include <cstring>

namespace {

constexpr int kTiffStart = 6; // after "Exif\0\0"
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

struct TTiffView {
  uint8_t *Data;
  size_t Size;
  bool Motorola;

  // Subtracts instead of adding, so a huge offset cannot wrap round. With Size 20, 8 bytes fit at
  // offset 12 but not at 13.
  bool Has(size_t aOffset, size_t aLength) const { return aOffset <= Size && aLength <= Size - aOffset; }
  uint16_t U16(size_t o) const
  {
    return Motorola ? uint16_t(Data[o] << 8 | Data[o + 1]) : uint16_t(Data[o + 1] << 8 | Data[o]);
  }
  uint32_t U32(size_t o) const
  {
    return Motorola ? uint32_t(U16(o)) << 16 | U16(o + 2) : uint32_t(U16(o + 2)) << 16 | U16(o);
  }
  void SetU16(size_t o, uint16_t v)
  {
    Data[o + (Motorola ? 0 : 1)] = uint8_t(v >> 8);
    Data[o + (Motorola ? 1 : 0)] = uint8_t(v);
  }
};

// Offset of the value field of IFD0's Orientation entry in the view, or 0.
size_t FindOrientation(TTiffView &aView)
{
  if (!aView.Has(0, 8))
    return 0;
  if (std::memcmp(aView.Data, "MM", 2) == 0)
    aView.Motorola = true;
  else if (std::memcmp(aView.Data, "II", 2) == 0)
    aView.Motorola = false;
  else
    return 0;
  if (aView.U16(2) != 42)
    return 0;
  size_t ifd = aView.U32(4);
  if (!aView.Has(ifd, 2))
    return 0;
  size_t count = aView.U16(ifd);
  for (size_t i = 0; i < count; ++i) {
    // Entries of 12 bytes follow the two-byte count: for an IFD at 8 the first starts at 10 and
    // its value at 18. A value thus never lies at 0, which is free to mean "none".
    size_t entry = ifd + 2 + i * 12;
    if (!aView.Has(entry, 12))
      return 0;
    if (aView.U16(entry) == kOrientationTag)
      return aView.U16(entry + 2) == kTypeShort && aView.U32(entry + 4) >= 1 ? entry + 8 : 0;
  }
  return 0;
}

bool MakeView(QByteArray &aPayload, TTiffView &aView)
{
  if (aPayload.size() < kTiffStart || std::memcmp(aPayload.constData(), "Exif\0\0", kTiffStart) != 0)
    return false;
  aView = {reinterpret_cast<uint8_t *>(aPayload.data()) + kTiffStart, size_t(aPayload.size() - kTiffStart), false};
  return true;
}

} // namespace

bool SetExifOrientation(QByteArray &aExifPayload, uint16_t aValue)
{
  TTiffView view{};
  if (!MakeView(aExifPayload, view))
    return false;
  size_t value = FindOrientation(view);
  if (value == 0)
    return false;
  view.SetU16(value, aValue);
  return true;
}

uint16_t GetExifOrientation(const QByteArray &aExifPayload)
{
  // The view needs writable bytes; data() detaches this copy, so the caller's block stays
  // untouched.
  QByteArray copy = aExifPayload;
  TTiffView view{};
  if (!MakeView(copy, view))
    return 0;
  size_t value = FindOrientation(view);
  return value ? view.U16(value) : 0;
}
