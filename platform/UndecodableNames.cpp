/*
 * Walks a folder with readdir and picks out the files whose names change when Qt decodes and
 * encodes them again. Names stay raw bytes until ShownFileName makes text of them for display;
 * that text cannot serve to open the file.
 */
#include "platform/UndecodableNames.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

bool RoundTrips(const QByteArray &aName)
{
  return QFile::encodeName(QFile::decodeName(aName)) == aName;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// starts none.
int SequenceLength(uchar aLead)
{
  if (aLead < 0x80)
    return 1;
  if ((aLead & 0xE0) == 0xC0)
    return 2;
  if ((aLead & 0xF0) == 0xE0)
    return 3;
  if ((aLead & 0xF8) == 0xF0)
    return 4;
  return 0;
}

bool IsFile(DIR *aDir, const dirent &aEntry)
{
  // Links and entries of unknown type need a stat, which follows links: a link to a regular file
  // counts, a broken one does not.
  if (aEntry.d_type != DT_UNKNOWN && aEntry.d_type != DT_LNK)
    return aEntry.d_type == DT_REG;
  struct stat lStat {};
  return fstatat(dirfd(aDir), aEntry.d_name, &lStat, 0) == 0 && S_ISREG(lStat.st_mode);
}

struct TDirClose {
  void operator()(DIR *aDir) const { closedir(aDir); }
};

} // namespace

QString ShownFileName(const QByteArray &aName)
{
  QString lShown;
  for (qsizetype i = 0; i < aName.size();) {
    const uchar lLead = uchar(aName[i]);
    const int n = SequenceLength(lLead);
    const QByteArray lSequence = n > 0 ? aName.mid(i, n) : QByteArray();
    // The size test catches a sequence cut off by the end of the name, the round trip one with
    // wrong following bytes. In "caf\xE9.jpg" the byte E9 asks for three bytes but ".j" cannot
    // follow it, so E9 alone is escaped and the scan goes on at the dot.
    if (n > 0 && lSequence.size() == n && RoundTrips(lSequence)) {
      lShown += QString::fromUtf8(lSequence);
      i += n;
    } else {
      lShown += QString::asprintf("\\x%02X", unsigned(lLead));
      ++i;
    }
  }
  return lShown;
}

QStringList UndecodableFileNames(const QString &aFolder)
{
  QStringList lNames;
  const std::unique_ptr<DIR, TDirClose> lDir(opendir(QFile::encodeName(aFolder).constData()));
  if (!lDir)
    return lNames;
  while (const dirent *lEntry = readdir(lDir.get())) {
    const QByteArray lName(lEntry->d_name);
    if (lName.startsWith('.') || RoundTrips(lName) || !IsFile(lDir.get(), *lEntry))
      continue;
    lNames << ShownFileName(lName);
  }
  return lNames;
}
