#pragma once
// The EXIF orientation of a JPEG file: which rotation it asks for, and
// rewriting its value in place when the user turns a picture losslessly.
// These functions never throw: failures give false or 0.

#include "metadata/TByteView.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

bool ContainsEXIFOrientationTag(const QString &aFullFileName);
// Degrees the tag asks for: 0, 90, 180 or 270.
int32_t GetEXIFRotation(const QString &aFullFileName);
// Hundredths of a degree that turn the picture upright.
int32_t GetEXIFCorrectionRotation(const QString &aFullFileName);
int32_t GetEXIFCorrectionRotationConfirmed(const QString &aFullFileName, bool aConfirmed);
// True when the file has the tag; aRotation then receives the correction.
// One read of the file serves both answers.
bool GetEXIFOrientationCorrection(const QString &aFullFileName, int32_t &aRotation);
// The same from the TIFF data of an EXIF segment already read
// (ReadEXIFTiffOfFile), for readers that need more than this one tag.
bool GetEXIFOrientationCorrectionFromTiff(TByteView aTiff, int32_t &aRotation);
// Writes the orientation for aRotation degrees; true when the tag was found
// and written. Nothing but its 16-bit value changes.
bool SetEXIFRotation(const QString &aFullFileName, int32_t aRotation, bool aUpdateFileModifiedTime);

// The same on a JPEG file image in memory.
int32_t GetEXIFRotationFromStream(const QByteArray &aStream);
bool WriteEXIFRotationToStream(QByteArray &aStream, int32_t aRotation);
// The same on the data of an EXIF APP1 segment alone ("Exif", two zero
// bytes, then the TIFF data), as a JPEG encoder takes it.
bool WriteEXIFRotationToSegment(QByteArray &aExifSegment, int32_t aRotation);

// The orientation value for a rotation in degrees and back.
uint16_t RotationToEXIFOrientation(int32_t aRotation);
int32_t EXIFOrientationToRotation(int32_t aOrientation);
