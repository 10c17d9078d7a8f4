/*
 * Keeps the queue of a run, the files that ended well and the last error of each failed file, and
 * turns them into lines for the user. Start must come first, as it clears the previous run. What
 * is queued but neither settled nor failed counts as not reached.
 */
#include "publishing/twPublish/PublishRunOutcome.h"

#include "core/KelnoIO.h"
#include "publishing/twPublish/PublishModule.h"

namespace {

// A gallery has hundreds of files: the message names the first few.
constexpr qsizetype kNamedNotDone = 10;

QString RelativeName(const QString &aFile, const QString &aLocalRoot)
{
  return EscapeControlCharacters(GetLocalRelativeFileLocation(aFile, aLocalRoot));
}

} // namespace

void TPublishRunOutcome::Start(const QStringList &aQueued)
{
  fQueued = aQueued;
  fSettled.clear();
  fFailures.clear();
}

void TPublishRunOutcome::Completed(const QString &aFile)
{
  // A file that failed earlier and succeeds on a retry is no longer reported.
  fFailures.erase(aFile);
  fSettled.insert(aFile);
}

void TPublishRunOutcome::Failed(const QString &aFile, TPublishActionType aType, const QString &aError)
{
  fFailures[aFile] = {aType, aError};
}

QStringList TPublishRunOutcome::Texts(const QString &aLocalRoot) const
{
  QStringList lTexts;
  // Failures come out sorted by full name, as the map holds them; the unreached files below keep
  // the queue's order.
  for (const auto &[lFile, lFailure] : fFailures) {
    QString lReason = lFailure.second;
    if (lReason.startsWith(QLatin1String("Error: "))) // the line says so once
      lReason.remove(0, 7);
    // Both values go into one arg call, so a "%2" within a file name is not taken for a
    // placeholder.
    lTexts << (lFailure.first == paDelete ? QStringLiteral("Unable to delete \"%1\" from server. %2")
                                          : QStringLiteral("Unable to upload \"%1\". %2"))
                  .arg(RelativeName(lFile, aLocalRoot), lReason);
  }
  QStringList lNotDone;
  for (const QString &lFile : fQueued)
    if (!fSettled.contains(lFile) && fFailures.count(lFile) == 0)
      lNotDone << QLatin1Char('"') + RelativeName(lFile, aLocalRoot) + QLatin1Char('"');
  // With 12 files left, the line says 12 and names the first 10; with 10 left, it names them all.
  const qsizetype n = lNotDone.size();
  if (n == 1)
    lTexts << QStringLiteral("Publishing stopped before 1 more file: %1.").arg(lNotDone.first());
  else if (n > kNamedNotDone)
    lTexts << QStringLiteral("Publishing stopped before %1 more files, among them %2.")
                  .arg(n)
                  .arg(lNotDone.mid(0, kNamedNotDone).join(QStringLiteral(", ")));
  else if (n > 1)
    lTexts << QStringLiteral("Publishing stopped before %1 more files: %2.")
                  .arg(n)
                  .arg(lNotDone.join(QStringLiteral(", ")));
  return lTexts;
}
