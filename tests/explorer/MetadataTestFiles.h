#pragma once
// Real JPEG files with IPTC data and comments for the metadata windows'
// tests, and the standard tools that read them back.

#include "explorer/ExplorerWindowFixture.h"
#include "metadata/IPTCData.h"
#include "metadata/KelnoExif.h"
#include "metadata/twCCR.h"

#include <QFileInfo>
#include <QProcess>
#include <map>

// What a tool prints; empty when it cannot run.
inline QByteArray ToolOutput(const QString &aProgram, const QStringList &aArguments)
{
  QProcess p;
  p.start(aProgram, aArguments);
  if (!p.waitForFinished(30000))
    return QByteArray();
  return p.readAllStandardOutput();
}

// exiv2's value of an IPTC dataset ("Iptc.Application2.City"); empty when absent.
inline QString Exiv2Value(const QString &aFile, const QString &aKey)
{
  const QList<QByteArray> lLines = ToolOutput(QStringLiteral("exiv2"), {QStringLiteral("-pi"), aFile}).split('\n');
  for (const QByteArray &l : lLines)
    if (l.startsWith(aKey.toUtf8() + ' ')) {
      // key, type, size, value: the value starts after the size column.
      const QList<QByteArray> lParts = l.simplified().split(' ');
      return QString::fromUtf8(lParts.mid(3).join(' '));
    }
  return QString();
}

inline QString Rdjpgcom(const QString &aFile)
{
  return QString::fromUtf8(ToolOutput(QStringLiteral("rdjpgcom"), {QStringLiteral("-raw"), aFile})).trimmed();
}

// A picture of aFolder with the given record-2 datasets written into it.
inline QString JpegWithIPTC(const QString &aFolder, const QString &aName, const std::map<int, QString> &aDataSets)
{
  QDir().mkpath(aFolder);
  TBitmap32 b(32, 24);
  b.Clear(Color32(40, 90, 160));
  const QString lFile = aFolder + QLatin1Char('/') + aName;
  EncodeJpeg(lFile, b, 85, TJpegMarkers());
  if (!aDataSets.empty()) {
    TIPTCData d;
    for (const auto &[n, t] : aDataSets)
      d.SetString(n, t);
    SaveIPTCData(d, lFile);
  }
  return lFile;
}
