#pragma once
// The one path for errors, messages and questions. While command-line
// processing runs no window may wait for a user: every question answers
// itself and is logged, and an error ends the program after logging.

#include "core/twshared/twdialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// An error that has been logged and is shown to the user as a plain message.
class EKelnoException : public std::runtime_error {
public:
  explicit EKelnoException(const QString &aMessage) : std::runtime_error(aMessage.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

// Logs the error; during command-line processing logs "Terminating Kelno" and
// asks the program to end with a failure code; then raises EKelnoException.
[[noreturn]] void KelnoException(const QString &aMessage);

// As KelnoException with "Internal error: " in front, but raises a plain
// std::logic_error so it reaches the detail box.
[[noreturn]] void InternalError(const QString &aMessage);

// After an error during gallery creation: go on? True means go on.
bool KelnoExceptionProceed(const QString &aMessage, const QString &aQuestion);

// A message box, or its automatic answer during command-line processing:
// OK when offered, else Yes, else none, each logged.
int KelnoDialog(const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons, int32_t aHelpContext = 0);

// Log "Warning: " / "Error: " + message, and add it to the run window when
// one exists (from any thread). A forced warning is logged even when the user
// keeps no log.
void KelnoLogWarning(const QString &aMessage, bool aForceLog = false);
void KelnoLogError(const QString &aMessage);
// A warning that something a file from elsewhere asks for is left out
// (HeldReason): the run counts what it left out.
void KelnoLogLeftOut(const QString &aReason);
// A warning that the gallery lacks something its settings name (a picture
// that is not there): the run counts these in its closing line, as the
// pages are not what the user set.
void KelnoLogMissing(const QString &aMessage);

// Switches command-line processing; while on, every question of the program
// (also those asked through MessageDlg and CondMessageDlg) is answered
// without a window and logged.
void SetCommandLineProcessing(bool aOn);
// True once an error has ended the command-line run (since it was switched on).
bool CommandLineRunTerminated();
// Ends the command-line run as an error does, for a failure its own lines
// have told already: "Terminating Kelno" and the failure code, no new error.
void EndFailedCommandLineRun();

// The service that answers every question without a window and logs it, as
// command-line processing does; also for runs without a user interface.
TDialogService &CommandLineDialogService();

// The exit code of a run ended by an error.
inline constexpr int kExitCodeTerminated = 1;

// How the program is asked to end; by default the application's event loop
// is told to exit with the code once the current event is handled.
using TTerminateHandler = std::function<void(int aExitCode)>;
TTerminateHandler SetTerminateHandler(TTerminateHandler aHandler);

// Runs a slot or action body so no exception crosses the event loop:
// EKelnoException becomes a plain error box, anything else a box with its
// details and a log line. False when the body failed.
bool RunGuarded(const std::function<void()> &aBody);

// One line for each of aLines, at most aMost of them, then how many more:
// the files a box names.
QString ListedLines(const QStringList &aLines, int aMost = 10);
