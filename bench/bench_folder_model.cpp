// The folder model's build against the single-tag readers alone, over the
// same folder of photographs with camera EXIF and IPTC, in one run.

#include "bench_folder_model.h"

#include "core/Globals.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/sqlcall/SQLiteCall.h"
#include "metadata/ExifUtils.h"
#include "metadata/IPTCData.h"
#include "metadata/IPTCUtils.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Times two ways of reading the same four metadata columns from one generated folder. Pictures are
// drawn and encoded in memory, given an EXIF segment cut from a sample file and an IPTC block,
// then written out. BenchFolderModel points the global settings at a temporary folder before it
// constructs the database and the model, then alternates the per-tag readers with the model's
// build and prints the best time of each. The column names below feed both sides: they go into the
// model's column files and to the readers.
const QStringList kExifColumns = {QStringLiteral("Model"), QStringLiteral("DateTime"), QStringLiteral("FNumber")};
const QString kIPTCColumn = QStringLiteral("City");

// A photograph-like picture: gradients, shapes and sensor noise.
QByteArray NoisyPhoto(int aSeed)
{
  // The seed depends only on aSeed, so every run draws the same pictures.
  QRandomGenerator lRandom(uint32_t(aSeed) * 7919u + 1u);
  QImage lImage(1600, 1200, QImage::Format_RGB32);
  QPainter p(&lImage);
  QLinearGradient g(0, 0, 1600, 1200);
  g.setColorAt(0, QColor::fromHsv(aSeed * 37 % 360, 120, 220));
  g.setColorAt(1, QColor::fromHsv(aSeed * 53 % 360, 200, 60));
  p.fillRect(lImage.rect(), g);
  for (int i = 0; i < 60; ++i) {
    p.setBrush(QColor::fromRgb(lRandom.bounded(256), lRandom.bounded(256), lRandom.bounded(256), 140));
    p.drawEllipse(QPoint(lRandom.bounded(1600), lRandom.bounded(1200)), lRandom.bounded(10, 200),
                  lRandom.bounded(10, 200));
  }
  // The painter has to be finished before the loop below writes to the pixels directly.
  p.end();
  for (int y = 0; y < lImage.height(); ++y) {
    QRgb *lLine = reinterpret_cast<QRgb *>(lImage.scanLine(y));
    for (int x = 0; x < lImage.width(); ++x) {
      // From -12 to 12, one value for all three channels, so the noise changes brightness. Without
      // the clamp, 250 + 12 would wrap round to 6 in qRgb.
      const int n = int(lRandom.bounded(25)) - 12;
      const QRgb c = lLine[x];
      lLine[x] =
          qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  QByteArray lJpeg;
  QBuffer lBuffer(&lJpeg);
  lBuffer.open(QIODevice::WriteOnly);
  lImage.save(&lBuffer, "JPEG", 88);
  return lJpeg;
}

// The camera's EXIF segments (marker and length included) of the sample files.
QList<QByteArray> CameraExifSegments(const QString &aSamples)
{
  QList<QByteArray> r;
  for (const QFileInfo &f : QDir(aSamples).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
    QFile lFile(f.absoluteFilePath());
    if (!lFile.open(QIODevice::ReadOnly))
      continue;
    const QByteArray d = lFile.readAll();
    // Starts after the two-byte SOI marker and steps from segment to segment while a whole marker
    // and length are left.
    for (qsizetype at = 2; at + 4 <= d.size() && uchar(d[at]) == 0xFF;) {
      const int lMarker = uchar(d[at + 1]);
      // Big-endian, and it counts its own two bytes but not the marker: a length of 16 means a
      // segment of 18 bytes, hence the + 2 below.
      const int lLength = (uchar(d[at + 2]) << 8) | uchar(d[at + 3]);
      // APP1 can also carry XMP, so the signature is compared too; the explicit size keeps its two
      // NUL bytes.
      if (lMarker == 0xE1 && d.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
        r << d.mid(at, lLength + 2);
        break;
      }
      // Compressed picture data follows the start of scan, so there are no more segments to step
      // through.
      if (lMarker == 0xDA)
        break;
      at += lLength + 2;
    }
  }
  return r;
}

} // namespace

bool MakeCameraPhotos(const QString &aFolder, int aCount, const QString &aSamples)
{
  const QList<QByteArray> lExif = CameraExifSegments(aSamples);
  if (lExif.isEmpty())
    return false;
  // Only 16 pictures are encoded; photo 16 reuses picture 0 but gets its own headline and caption.
  QList<QByteArray> lPhotos;
  for (int i = 0; i < 16; ++i)
    lPhotos << NoisyPhoto(i);
  for (int i = 0; i < aCount; ++i) {
    const QByteArray &lPhoto = lPhotos[i % lPhotos.size()];
    // Offset just past the first segment, whose length stands in bytes 4 and 5: a length of 16
    // gives 20. The EXIF is spliced in there.
    const int lApp0End = 4 + ((uchar(lPhoto[4]) << 8) | uchar(lPhoto[5]));
    QByteArray lJpeg = lPhoto.left(lApp0End) + lExif[i % lExif.size()] + lPhoto.mid(lApp0End);
    TIPTCData lIPTC;
    lIPTC.SetString(90, QStringLiteral("City %1").arg(i % 37));
    lIPTC.SetString(105, QStringLiteral("Headline of picture %1").arg(i));
    lIPTC.SetString(120, QStringLiteral("A caption that runs over a few words, as captions do, number %1").arg(i));
    lIPTC.SaveToJpegData(lJpeg);
    QFile lFile(QStringLiteral("%1/photo%2.jpg").arg(aFolder).arg(i, 4, 10, QLatin1Char('0')));
    if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lJpeg) != lJpeg.size())
      return false;
  }
  return true;
}

namespace {

// The four tags of every file with the single-tag readers.
int ReadersAlone(const QString &aFolder)
{
  int lFound = 0;
  // Tag numbers are looked up once per pass, not once per file.
  QList<int32_t> lNumbers;
  for (const QString &n : kExifColumns)
    lNumbers << FindExifTagNo(n);
  const QDir lDir(aFolder);
  for (const QString &n : lDir.entryList(QDir::Files, QDir::Name)) {
    const QString lFile = lDir.filePath(n);
    for (int32_t no : lNumbers) {
      TEXIFTag t;
      lFound += ReadEXIFGeneralTagFromFile(lFile, no, t) ? 1 : 0;
    }
    TIPTCTag t;
    lFound += ReadIPTCTagFromFile(lFile, kIPTCColumn, t) ? 1 : 0;
  }
  return lFound;
}

double Milliseconds(const std::function<void()> &aRun)
{
  QElapsedTimer t;
  t.start();
  aRun();
  return t.nsecsElapsed() / 1e6;
}

} // namespace

int BenchFolderModel(int aCount, const QString &aSamples)
{
  // Declared first so that it is destroyed last, after the database and model that use files in
  // it.
  QTemporaryDir lTemp;
  // A subfolder of its own keeps the database and column files out of the listings of photographs.
  const QString lFolder = lTemp.filePath(QStringLiteral("photos"));
  QDir().mkpath(lFolder);
  if (!MakeCameraPhotos(lFolder, aCount, aSamples)) {
    std::printf("bench_metadata model: no camera EXIF samples in %s\n", qPrintable(aSamples));
    return 0;
  }
  Settings.DatabaseFile = lTemp.filePath(QStringLiteral("kelno.sqlite"));
  Settings.GridEXIFColumnsFile = lTemp.filePath(QStringLiteral("gridexifcolumns.txt"));
  Settings.GridIPTCColumnsFile = lTemp.filePath(QStringLiteral("gridiptccolumns.txt"));
  for (const auto &[lFile, lLines] : {std::pair{Settings.GridEXIFColumnsFile, kExifColumns.join('\n')},
                                      std::pair{Settings.GridIPTCColumnsFile, kIPTCColumn}}) {
    QFile f(lFile);
    if (f.open(QIODevice::WriteOnly))
      f.write(lLines.toUtf8());
  }
  TDataModule1 lDatabase;
  // Every other picture has a row, as in a folder the user has worked on.
  {
    // One transaction covers all the inserts, and the block ends it before the model is created.
    TSQLiteTransaction lTransaction(*lDatabase.SQLiteDatabase);
    const QDir lDir(lFolder);
    const QStringList lNames = lDir.entryList(QDir::Files, QDir::Name);
    for (int i = 0; i < lNames.size(); i += 2)
      lDatabase.SaveImageSelected(lDir.filePath(lNames[i]), false);
    lTransaction.Commit();
  }
  TDataModIE lModel;
  TFolderInfo lInfo;
  lInfo.FullName = lFolder;
  const int kRounds = 9;
  // Both read files the page cache already holds; rounds alternate so that
  // the machine's other load falls on both alike.
  int lTags = ReadersAlone(lFolder);
  // Larger than any real time, so the first round replaces both.
  double lReaders = 1e18, lBuild = 1e18;
  for (int i = 0; i < kRounds; ++i) {
    lReaders = std::min(lReaders, Milliseconds([&] { lTags = ReadersAlone(lFolder); }));
    lBuild = std::min(lBuild, Milliseconds([&] { lModel.FindFilesAndFolders(lInfo); }));
  }
  std::printf("bench_metadata model: %d pictures, 3 EXIF + 1 IPTC columns (%d tags found): model build %.1f ms, "
              "single-tag readers alone %.1f ms, ratio %.2f (best of %d)\n",
              lModel.FileCount, lTags, lBuild, lReaders, lReaders > 0 ? lBuild / lReaders : 0.0, kRounds);
  return 0;
}
