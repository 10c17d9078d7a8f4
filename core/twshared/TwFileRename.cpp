#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwRenameSelection.h"
#include "core/twshared/twdialogs.h"
#include "platform/FileTransfer.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TRenameTexts {
  QString Exists;     // shown when another entry has the new name
  const char *Failed; // "file" or "folder"
  bool AskExtension;
};

bool Exists(const QString &aName)
{
  const QFileInfo lInfo(aName);
  return lInfo.exists() || lInfo.isSymLink();
}

// Names that differ only in letter case are one entry on file systems that
// ignore case; only then are the checks skipped. Nothing is ever replaced.
bool CheckedRename(const QString &aFrom, const QString &aTo, bool aSilent, const TRenameTexts &aTexts)
{
  if (aFrom == aTo)
    return false;
  const bool lSameEntry = IsSameFile(aFrom, aTo);
  if (!lSameEntry) {
    if (Exists(aTo)) {
      MessageDlg(aTexts.Exists, mtError, MsgDlgButtons({mbOK}));
      return false;
    }
    if (aTexts.AskExtension && !aSilent && ExtractFileExt(aFrom).compare(ExtractFileExt(aTo), Qt::CaseInsensitive) != 0
        && MessageDlg(QStringLiteral("If you change a file name extension, the file may become unusable.\n\n"
                                     "Are you sure you want to change it?"),
                      mtWarning, MsgDlgButtons({mbYes, mbNo}))
               != mrYes)
      return false;
  }
  QString lError;
  if (lSameEntry ? RenameCaseOnly(aFrom, aTo, &lError) : RenameNoReplace(aFrom, aTo, &lError))
    return true;
  // The reason comes as "name: reason"; both names are given here.
  const QString lReason = lError.mid(lError.lastIndexOf(QLatin1String(": ")) + 2);
  MessageDlg(QStringLiteral("Unable to rename %1 \"%2\" to \"%3\": %4.")
                 .arg(QLatin1String(aTexts.Failed), aFrom, aTo, lReason),
             mtError, MsgDlgButtons({mbOK}));
  return false;
}

} // namespace

void TellNameRefusal(const QString &aName)
{
  const QString lRefusal = NameRefusal(aName);
  if (!lRefusal.isEmpty())
    MessageDlg(lRefusal, mtError, MsgDlgButtons({mbOK}));
}

bool CheckAndRenameFile(const QString &aFromFileName, const QString &aToFileName, bool aSilent)
{
  return CheckedRename(aFromFileName, aToFileName, aSilent,
                       {QStringLiteral("Can not rename %1. A file with the name you specified already exists. "
                                       "Specify a different filename.")
                            .arg(aFromFileName),
                        "file", true});
}

bool CheckAndRenameFolder(const QString &aFromName, const QString &aToName)
{
  return CheckedRename(aFromName, aToName, false,
                       {QStringLiteral("Can not rename ") + aFromName
                            + QStringLiteral(". A folder with the name you specified already exists."),
                        "folder", false});
}

void SetFileNameCase(const QString &aFullFileName)
{
  const QFileInfo lInfo(aFullFileName);
  if (!lInfo.exists())
    return;
  const QString lName = lInfo.fileName();
  // Where the other letter case is not this same file, the file system tells
  // names apart by case and the stored name is exactly the one asked for.
  QString lSwapped = lName;
  for (QChar &c : lSwapped)
    c = c.isUpper() ? c.toLower() : c.toUpper();
  if (lSwapped == lName || !IsSameFile(aFullFileName, lInfo.absolutePath() + QLatin1Char('/') + lSwapped))
    return;
  const QStringList lEntries =
      QDir(lInfo.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (lEntries.contains(lName))
    return;
  QStringList lOtherCase;
  for (const QString &e : lEntries)
    if (e.compare(lName, Qt::CaseInsensitive) == 0)
      lOtherCase << e;
  if (lOtherCase.size() != 1)
    return;
  const QString lStored = lInfo.absolutePath() + QLatin1Char('/') + lOtherCase.first();
  if (IsSameFile(lStored, aFullFileName))
    RenameCaseOnly(lStored, lInfo.absoluteFilePath());
}
