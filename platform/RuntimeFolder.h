#pragma once
// Where the session names no runtime folder (cron, ssh: no XDG_RUNTIME_DIR),
// Qt makes one of its own in the temporary folder ("runtime-" and the user's
// name) as the application starts, and leaves it there. One of these, made
// before the application, takes that folder away again once the program is
// done, when this run made it and nothing is left in it: a run leaves
// nothing behind in the temporary folder. Qt's warning that the session
// names none says nothing wrong, yet cron would mail it for every run: while
// one of these lives, that line is not printed.

#include <QString>

class TMadeRuntimeFolder {
public:
  TMadeRuntimeFolder();
  ~TMadeRuntimeFolder();
  TMadeRuntimeFolder(const TMadeRuntimeFolder &) = delete;
  TMadeRuntimeFolder &operator=(const TMadeRuntimeFolder &) = delete;

  // The folder Qt would make; empty while the session names one.
  static QString FallbackFolder();

private:
  QString fMade; // the folder, when it was not there before this run
  bool fQuiet = false;
};
