/*
 * Builds JPEG files around segments chosen by the tests and reads the results back in independent
 * ways: by a small marker walk of its own, and through djpeg, rdjpgcom and exiv2. The rest sets
 * and reads file times and provides a small disk that can be filled up.
 */
#include "WriterTestUtil.h"

#include "MetaTestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

QByteArray RealJpeg(const QByteArray &aSegments, bool aApp0)
{
  // Encoded once and kept, so two calls with the same arguments give equal bytes, which tests rely
  // on when they compare whole pictures.
  static const QByteArray encoded = [] {
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb(x * 10, y * 15, (x * y) % 256));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return buffer.data();
  }();
  // Qt writes FF D8 and the JFIF APP0 first.
  const int app0End = 4 + (uint8_t(encoded[4]) << 8 | uint8_t(encoded[5]));
  // The APP0 length counts its own two bytes but not the marker. With a length of 16 the segment
  // ends at 4 + 16 = 20, and mid(2, 18) is all of it.
  return encoded.left(2) + (aApp0 ? encoded.mid(2, app0End - 2) : QByteArray()) + aSegments + encoded.mid(app0End);
}

QByteArray Pixels(const QString &aFileName)
{
  return RunProgram("djpeg", {"-ppm", aFileName});
}

QByteArray Rdjpgcom(const QString &aFileName)
{
  return RunProgram("rdjpgcom", {"-raw", aFileName});
}

QList<int> Markers(const QByteArray &aJpeg)
{
  QList<int> markers;
  // Starts behind FF D8 and needs four bytes for a marker and its length, so a cut file ends the
  // walk instead of being read past its end.
  for (qsizetype p = 2; p + 4 <= aJpeg.size() && uint8_t(aJpeg[p]) == 0xFF;) {
    const int marker = uint8_t(aJpeg[p + 1]);
    if (marker == 0xDA || marker == 0xD9)
      break;
    if (marker >= 0xE0)
      markers << marker;
    p += 2 + (uint8_t(aJpeg[p + 2]) << 8 | uint8_t(aJpeg[p + 3]));
  }
  return markers;
}

QList<int> Exiv2Markers(const QString &aFileName)
{
  QList<int> markers;
  static const QRegularExpression line(R"(\|\s*0xff([0-9a-f]{2}))");
  for (const QByteArray &l : RunProgram("exiv2", {"-pS", aFileName}).split('\n')) {
    const auto m = line.match(QString::fromLatin1(l));
    if (!m.hasMatch())
      continue;
    const int marker = m.captured(1).toInt(nullptr, 16);
    if (marker == 0xDA)
      break;
    if (marker >= 0xE0)
      markers << marker;
  }
  return markers;
}

void SetModified(const QString &aFileName, const QDateTime &aWhen)
{
  QFile f(aFileName);
  // ReadWrite keeps the content, where WriteOnly alone would empty the file; setFileTime needs the
  // file to be open.
  f.open(QIODevice::ReadWrite);
  f.setFileTime(aWhen, QFileDevice::FileModificationTime);
}

QDateTime Modified(const QString &aFileName)
{
  return QFileInfo(aFileName).lastModified().toUTC();
}

QDateTime OldTime()
{
  return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
}

TMountedTmpfs::TMountedTmpfs(const QString &aPath, int aBytes) : fPath(aPath)
{
  // Failure is not reported here: Mounted() stays false and the test is expected to ask.
  if (geteuid() != 0 || !QDir().mkpath(aPath))
    return;
  int code = -1;
  RunProgram("mount", {"-t", "tmpfs", "-o", QString("size=%1").arg(aBytes), "kelno-test", aPath}, &code);
  fMounted = code == 0;
}

TMountedTmpfs::~TMountedTmpfs()
{
  if (fMounted)
    RunProgram("umount", {fPath});
}

void TMountedTmpfs::Fill() const
{
  QFile filler(fPath + "/filler");
  filler.open(QIODevice::WriteOnly);
  const QByteArray block(4096, '\0');
  // QFile buffers its writes, so the flush is what meets the full disk and ends the loop.
  while (filler.write(block) == block.size() && filler.flush()) {
  }
}
