#pragma once
// What one publish run did to each of its files, and the lines that tell the
// user after a failed run: every file whose last attempt failed, with the
// reason, and the files the run stopped before.

#include "publishing/twPublish/PublishActions.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>

class TPublishRunOutcome {
public:
  // A new run of these files (full names, in the queue's order).
  void Start(const QStringList &aQueued);
  void Completed(const QString &aFile);
  void Failed(const QString &aFile, TPublishActionType aType, const QString &aError);
  // Ended with a warning (no local file): not failed, and not left undone.
  void Warned(const QString &aFile) { Completed(aFile); }
  // Names relative to aLocalRoot: one line per failed file, then one line
  // for the files neither done nor failed.
  QStringList Texts(const QString &aLocalRoot) const;
  int FailedCount() const { return int(fFailures.size()); }

private:
  QStringList fQueued;
  QSet<QString> fSettled; // completed or warned
  // Full name -> the action and its last error.
  std::map<QString, std::pair<TPublishActionType, QString>> fFailures;
};
