#pragma once
// Helpers shared by the test programs.

#include "core/twshared/twdialogs.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

// Processes events until aDone or the time-out; the result of aDone.
bool WaitUntil(const std::function<bool()> &aDone, int aTimeoutMs = 30000);

// A temporary folder per test.
class TTempFolder {
public:
  TTempFolder();
  QString Path() const { return fDir.path(); }
  QString File(const QString &aName) const { return fDir.filePath(aName); }
  QString Write(const QString &aName, const QByteArray &aContent) const;
  static QByteArray Read(const QString &aFileName);

private:
  QTemporaryDir fDir;
};

// The names of the files below aRoot, relative to it.
QSet<QString> FilesUnder(const QString &aRoot);

// Sets the modification time of a file, folder or link (not what it points
// to) aSeconds back, as a file left there a while ago has; false when the
// system refused.
bool AgeFile(const QString &aFile, int aSeconds = 60);

// The user's own hidden files beside aFolder's pictures whose names merely
// look like our temporary ones, an hour old; their full names.
QStringList WriteLookAlikeFiles(const QString &aFolder);
// What a save killed half-way leaves beside aTarget where the unnamed way is
// not taken: a temporary file of ours that nobody holds, a minute old; its
// full name.
QString WriteKilledSaveLeftover(const QString &aTarget);
// Whether aFolder's file system keeps the mark of our temporary files; where
// it does not, nothing is provably ours and no leftover goes.
bool KeepsTemporaryMarks(const QString &aFolder);

// A small file system of its own (a tmpfs of aKilobytes), filled until only
// about aFreeBytes are left: writes there fail with "No space left on
// device". Mounting needs the right to (root, or CAP_SYS_ADMIN); without it
// Mounted() is false and Reason() says why, for the test to skip.
class TFullDisk {
public:
  explicit TFullDisk(int aKilobytes = 64, qint64 aFreeBytes = 6 * 1024);
  ~TFullDisk();
  TFullDisk(const TFullDisk &) = delete;
  TFullDisk &operator=(const TFullDisk &) = delete;
  bool Mounted() const { return fMounted; }
  const QString &Reason() const { return fReason; }
  QString Path() const { return fDir.Path(); }

private:
  TTempFolder fDir;
  bool fMounted = false;
  QString fReason;
};

// Answers questions from a script and records what was asked.
class TScriptedDialogService : public TDialogService {
public:
  struct TAnswer {
    int Result;
    bool CheckState;
  };
  void Push(int aResult, bool aCheckState = false) { fAnswers.push_back({aResult, aCheckState}); }
  int Show(TDialogRequest &aRequest) override;
  std::vector<TDialogRequest> Asked;
  // The texts of what was asked, in order.
  QStringList Messages() const
  {
    QStringList lTexts;
    for (const TDialogRequest &r : Asked)
      lTexts << r.Msg;
    return lTexts;
  }

private:
  std::deque<TAnswer> fAnswers;
};
