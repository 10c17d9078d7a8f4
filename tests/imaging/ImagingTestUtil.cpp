/*
 * Makes test pictures pixel by pixel and runs outside programs for results to compare with.
 * DjpegImage goes through RunTool, so a program that does not start or runs past the minute shows
 * up there as empty output and then a null image.
 */
#include "ImagingTestUtil.h"

#include <QProcess>
#include <stdexcept>

QImage PatternImage(int aWidth, int aHeight, bool aAlpha)
{
  QImage image(aWidth, aHeight, QImage::Format_ARGB32);
  for (int y = 0; y < aHeight; ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < aWidth; ++x)
      row[x] = qRgba((x * 7 + y) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF, aAlpha ? (x * 255) / aWidth : 255);
  }
  return image;
}

QString SavePicture(const QString &aFileName, const QImage &aImage, const char *aFormat, int aQuality)
{
  if (!aImage.save(aFileName, aFormat, aQuality))
    throw std::runtime_error("cannot write a test picture");
  return aFileName;
}

TBitmap32 FlatBitmap(int aWidth, int aHeight, TColor32 aColor)
{
  TBitmap32 b(aWidth, aHeight);
  b.Clear(aColor);
  return b;
}

TToolOutput RunTool(const QString &aProgram, const QStringList &aArgs)
{
  QProcess p;
  p.start(aProgram, aArgs);
  TToolOutput r;
  // This is false as well when the program could not be started, so in both cases the caller sees
  // ExitCode -1 and no output.
  if (!p.waitForFinished(60000))
    return r;
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = p.readAllStandardOutput();
  return r;
}

QImage DjpegImage(const QString &aFile, int aDenom)
{
  const TToolOutput r = RunTool("djpeg", {"-scale", QStringLiteral("1/%1").arg(aDenom), aFile});
  return QImage::fromData(r.Out, "PPM").convertToFormat(QImage::Format_RGB32);
}
