#pragma once
// One IPTC field straight from a file, and the IPTC entry of a TIFF file.

#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

class QIODevice;

// Every field of a JPEG or TIFF file, for several look-ups on one read.
// Never throws; false when the file holds no IPTC or cannot be read.
bool ReadIPTCFromFile(const QString &aFullFileName, TIPTC &aIPTC);
// Never throws; false when the file holds no such field.
bool ReadIPTCTagFromFile(const QString &aFullFileName, const QString &aIPTCTagName, TIPTCTag &aIPTCTag);
// Finds tag 33723 in IFD0 of TIFF data; aTiffTag.PData points into aTiffData.
// Throws EExifError for an invalid header.
bool ReadIPTCDataFromTiff(const QByteArray &aTiffData, TTiffHeader &aTiffHeader, TTIFFTag &aTiffTag);
bool ReadIPTCDataFromTiff(QIODevice &aStream, TTiffHeader &aTiffHeader, TTIFFTag &aTiffTag);
