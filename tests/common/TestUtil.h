#pragma once
// Helpers shared by the test programs.

#include "core/twshared/twdialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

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

private:
  std::deque<TAnswer> fAnswers;
};
