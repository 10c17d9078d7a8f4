#pragma once
// What the benchmarks share: photograph-like test pictures, and a scratch
// home with an offscreen screen large enough for the windows.

#include <QString>

// aCount pictures of aWidth x aHeight with texture, edges and sensor noise,
// so the files decode like photographs; "p0000.jpg" and on, on all cores.
void MakePictures(const QString &aFolder, int aCount, int aWidth, int aHeight);
// HOME and the XDG folders inside aScratch, and (on the offscreen platform)
// a 1920 x 1200 screen. Call before the application object.
void SetUpBenchHome(const QString &aScratch);
// A large folder from a few files: aTo/<aPrefix>N.jpg for N below aCount
// (aDigits digits), each a hard link to aFrom/<aPrefix>M.jpg, M = N modulo
// aFromCount (four digits). False when a link could not be made.
bool LinkPictures(const QString &aFrom, int aFromCount, const QString &aTo, int aCount,
                  const QString &aPrefix = QStringLiteral("p"), int aDigits = 4);
