#pragma once
// Real JPEG files for the writer tests, and the standard tools that check them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A small real picture (encoded by Qt's JPEG writer): FF D8, its APP0 when
// aApp0, then aSegments, then the rest of the picture.
QByteArray RealJpeg(const QByteArray &aSegments, bool aApp0 = true);
// The decoded pixels (djpeg); empty when djpeg is missing.
QByteArray Pixels(const QString &aFileName);
// What rdjpgcom -raw prints.
QByteArray Rdjpgcom(const QString &aFileName);
// The markers of the APPn and COM segments before SOS.
QList<int> Markers(const QByteArray &aJpeg);
// The same as exiv2 -pS lists them.
QList<int> Exiv2Markers(const QString &aFileName);
void SetModified(const QString &aFileName, const QDateTime &aWhen);
QDateTime Modified(const QString &aFileName);
// A time no test run is at: 2001-02-03 04:05:06 UTC.
QDateTime OldTime();

// A small tmpfs mounted for one test (needs root); unmounted at the end.
class TMountedTmpfs {
public:
  TMountedTmpfs(const QString &aPath, int aBytes);
  ~TMountedTmpfs();
  bool Mounted() const { return fMounted; }
  QString Path() const { return fPath; }
  // Fills the free space with a file.
  void Fill() const;

private:
  QString fPath;
  bool fMounted = false;
};
