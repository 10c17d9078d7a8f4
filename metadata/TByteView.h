#pragma once
// A read-only window on bytes that never reads outside itself. Every read of
// outside data (segments, directories, datasets) goes through it.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

class TByteView {
public:
  TByteView() = default;
  TByteView(const char *aData, size_t aSize) : fData(aData), fSize(aData ? aSize : 0) {}
  explicit TByteView(const QByteArray &aBytes) : TByteView(aBytes.constData(), size_t(aBytes.size())) {}

  const char *Data() const { return fData; }
  size_t Size() const { return fSize; }
  bool IsNull() const { return fData == nullptr; }

  // True when [aOffset, aOffset + aLength) lies inside; overflow-safe.
  bool Contains(uint64_t aOffset, uint64_t aLength) const { return aOffset <= fSize && aLength <= fSize - aOffset; }

  // The sub-range, or nothing when it leaves the view.
  std::optional<TByteView> Sub(uint64_t aOffset, uint64_t aLength) const
  {
    if (!Contains(aOffset, aLength))
      return std::nullopt;
    return TByteView(fData + aOffset, size_t(aLength));
  }
  // From aOffset to the end (empty when aOffset is past the end).
  TByteView From(uint64_t aOffset) const
  {
    return aOffset >= fSize ? TByteView(fData + fSize, 0) : TByteView(fData + aOffset, size_t(fSize - aOffset));
  }

  std::optional<uint8_t> U8(uint64_t aOffset) const
  {
    if (!Contains(aOffset, 1))
      return std::nullopt;
    return uint8_t(fData[aOffset]);
  }
  std::optional<uint16_t> U16(uint64_t aOffset, bool aMotorola) const
  {
    if (!Contains(aOffset, 2))
      return std::nullopt;
    const auto *p = reinterpret_cast<const uint8_t *>(fData + aOffset);
    return aMotorola ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
  }
  std::optional<uint32_t> U32(uint64_t aOffset, bool aMotorola) const
  {
    if (!Contains(aOffset, 4))
      return std::nullopt;
    const auto *p = reinterpret_cast<const uint8_t *>(fData + aOffset);
    return aMotorola ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  // A copy of the bytes, empty when the range leaves the view.
  QByteArray Bytes(uint64_t aOffset, uint64_t aLength) const
  {
    return Contains(aOffset, aLength) ? QByteArray(fData + aOffset, qsizetype(aLength)) : QByteArray();
  }
  bool StartsWith(uint64_t aOffset, const char *aText, size_t aLength) const;
  // Offset of the first aText at or after aFrom, or -1.
  int64_t IndexOf(const char *aText, size_t aLength, uint64_t aFrom) const;

private:
  const char *fData = nullptr;
  size_t fSize = 0;
};
