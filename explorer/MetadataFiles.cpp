/*
 * Sorts out which files a metadata edit may touch and runs the write over many of them. A
 * selection is reduced to writable JPEG files, the caption tells how many of those given remained,
 * and the write loop reports each file on a progress window before handing it to the caller's
 * function. Cancelling is looked at between files only, so files already written stay written.
 */
#include "explorer/MetadataFiles.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DataModuleHooks.h"
#include "metadata/KelnoExif.h"
#include "platform/SaveFileCommit.h"

#include <QFileInfo>
#include <cmath>

bool MetadataFileReadOnly(const QString &aFileName)
{
  const QFileInfo lFile(aFileName);
  // Replacing a file changes the entries of its folder, so a writable file in a folder that is not
  // writable counts as read-only too.
  return !lFile.isWritable() || !QFileInfo(lFile.absolutePath()).isWritable();
}

QString ReadOnlyShownNote(const QString &aFileName)
{
  QString lReason = ReplaceRefusal(aFileName);
  // Without a specific cause the general reason stands in, so the note does not end in nothing.
  if (lReason.isEmpty())
    lReason = QString::fromLatin1(kReadOnlyFileReason);
  return QStringLiteral("Shown read-only: %1.").arg(lReason);
}

TEditableFiles SelectEditableJpegFiles(const QStringList &aNames)
{
  TEditableFiles lResult;
  for (const QString &f : aNames) {
    if (!IsJpegFile(f))
      continue;
    // Only a JPEG sets the flag; files of other kinds drop out without a trace.
    if (MetadataFileReadOnly(f))
      lResult.ReadOnlyDropped = true;
    else
      lResult.Files.append(f);
  }
  return lResult;
}

QString MultiFileCaption(const QString &aPrefix, int aGiven, int aRemaining, const QString &aOne, const QString &aMany)
{
  QString lCaption = aPrefix + QString::number(aGiven) + QStringLiteral(" images");
  // With 5 given and 1 left, ", 1" and aOne follow "5 images". aOne and aMany bring their own
  // leading space.
  if (aRemaining < aGiven)
    lCaption +=
        aRemaining == 1 ? QStringLiteral(", 1") + aOne : QStringLiteral(", ") + QString::number(aRemaining) + aMany;
  return lCaption;
}

int FileProgressPosition(int aIndex, int aCount)
{
  // File 1 of 4 gives 22.5, rounded to 23, and file 4 gives 90. The test keeps an empty list from
  // dividing by zero.
  return aCount > 0 ? int(std::lround(aIndex * 90.0 / aCount)) : 90;
}

void WriteFilesWithProgress(TDBProgress &aProgress, const QStringList &aFiles,
                            const std::function<void(const QString &)> &aWrite)
{
  for (int i = 0; i < aFiles.size(); ++i) {
    if (aProgress.Cancelled())
      throw EKelnoException(QStringLiteral("Image IPTC update aborted by user."));
    const QString &f = aFiles[i];
    aProgress.SetLabel(QStringLiteral("Updating ") + QFileInfo(f).fileName());
    aProgress.SetPosition(FileProgressPosition(i + 1, int(aFiles.size())));
    // A file that has vanished since it was selected is passed over but still moves the bar.
    if (QFileInfo(f).isFile() && IsJpegFile(f))
      aWrite(f);
  }
  aProgress.SetLabel(QStringLiteral("Finishing"));
  aProgress.SetPosition(95);
}

QString SharedJpegComment(const QStringList &aFiles)
{
  if (aFiles.isEmpty())
    return QString();
  const QString lFirst = LoadJpegComment(aFiles.first());
  // An empty first comment ends this before another file is read, as the answer is empty whatever
  // the others hold.
  for (int i = 1; i < aFiles.size(); ++i)
    if (lFirst.isEmpty() || LoadJpegComment(aFiles[i]) != lFirst)
      return QString();
  return lFirst;
}
