#pragma once

#include <QString>

// aCount photographs ("photo0000.jpg" and on) with camera EXIF from the
// sample files after the JFIF segment, and IPTC; false without samples.
bool MakeCameraPhotos(const QString &aFolder, int aCount, const QString &aSamples);

// Makes aCount photographs with the sample files' camera EXIF and IPTC, and
// prints the folder model's build time next to the single-tag readers'.
int BenchFolderModel(int aCount, const QString &aSamples);
