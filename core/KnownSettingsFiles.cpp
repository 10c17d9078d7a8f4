#include "core/KnownSettingsFiles.h"

#include "core/Globals.h"
#include "platform/Digest.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace {

const QByteArray kFirstLine = "Kelno known settings files 1";

// The digests in the store, oldest first; none when it is missing or not ours.
QStringList ReadDigests(const QString &aStoreFile)
{
  QFile lFile(aStoreFile);
  // A store is a few hundred kilobytes at most; anything larger is not one.
  constexpr qint64 kMaxStoreSize = 1024 * 1024;
  if (!lFile.open(QIODevice::ReadOnly) || lFile.size() > kMaxStoreSize)
    return {};
  const QList<QByteArray> lLines = lFile.readAll().split('\n');
  if (lLines.isEmpty() || lLines.first() != kFirstLine)
    return {};
  QStringList lDigests;
  for (qsizetype i = 1; i < lLines.size(); ++i) {
    const QByteArray &l = lLines[i];
    const bool lHex = l.size() == 64 && std::all_of(l.begin(), l.end(), [](char c) {
                        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                      });
    if (lHex)
      lDigests << QString::fromLatin1(l);
  }
  return lDigests;
}

} // namespace

TKnownSettingsFiles::TKnownSettingsFiles(const QString &aStoreFile) : fStoreFile(aStoreFile) {}

bool TKnownSettingsFiles::Knows(const QByteArray &aContent) const
{
  return ReadDigests(fStoreFile).contains(Sha256HexOfData(aContent));
}

void TKnownSettingsFiles::Remember(const QByteArray &aContent) const
{
  const QString lDigest = Sha256HexOfData(aContent);
  QStringList lDigests = ReadDigests(fStoreFile);
  lDigests.removeAll(lDigest);
  lDigests << lDigest;
  if (lDigests.size() > kMaxKnownFiles)
    lDigests.remove(0, lDigests.size() - kMaxKnownFiles);
  QByteArray lText = kFirstLine + '\n';
  for (const QString &d : lDigests)
    lText += d.toLatin1() + '\n';
  QDir().mkpath(QFileInfo(fStoreFile).absolutePath());
  TSaveFile lFile(fStoreFile);
  if (!lFile.open(QIODevice::WriteOnly) || !lFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
      || lFile.write(lText) != lText.size() || !CommitSaveFile(lFile))
    throw std::runtime_error(
        QStringLiteral("Cannot write the file \"%1\": %2").arg(fStoreFile, lFile.errorString()).toStdString());
}

QString KnownSettingsFilesStore()
{
  const QString lFolder = Settings.KelnoAppDataPath.isEmpty() ? KelnoUserDataPath() : Settings.KelnoAppDataPath;
  return lFolder + QStringLiteral("known_settings_files");
}

TKnownSettingsFiles KnownSettingsFiles()
{
  return TKnownSettingsFiles(KnownSettingsFilesStore());
}
