#pragma once
// Sets the Orientation tag of an EXIF block (APP1 payload, "Exif\0\0" and a
// TIFF structure) by walking IFD0. Every offset is checked against the block.

#include <QByteArray>
#include <cstdint>

// True when IFD0 holds an Orientation tag and it now has aValue; a block
// without one, or a malformed block, is left as it was (false).
bool SetExifOrientation(QByteArray &aExifPayload, uint16_t aValue);
// The Orientation of IFD0, 0 when absent or unreadable.
uint16_t GetExifOrientation(const QByteArray &aExifPayload);
