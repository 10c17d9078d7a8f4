#pragma once

#include <QString>

// Makes aCount photographs with the sample files' camera EXIF and IPTC, and
// prints the folder model's build time next to the single-tag readers'.
int BenchFolderModel(int aCount, const QString &aSamples);
