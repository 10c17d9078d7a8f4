/*
 * Reports failures to the log, the progress window and dialogs, and ends a command-line run on an
 * error. The KelnoLog functions write a line and show it; KelnoException and InternalError log,
 * end the command-line run and then throw; RunGuarded catches what its body throws and shows it.
 * SetCommandLineProcessing switches the mode and installs a dialog service that answers without a
 * user. The mode, the terminated flag and the terminate handler are shared by the whole process.
 */
#include "core/KelnoErrors.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/KelnoIO.h"
#include "core/commandline.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

// Queued, so that exit is called from inside the event loop, where it has an effect, and the
// caller can still finish, for instance by throwing. Without an application object nothing
// happens.
void PostExit(int aExitCode)
{
  if (QCoreApplication *lApp = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        lApp, [aExitCode] { QCoreApplication::exit(aExitCode); }, Qt::QueuedConnection);
}

TTerminateHandler &TerminateHandler()
{
  static TTerminateHandler lHandler = PostExit;
  return lHandler;
}

// Nobody saw the question: the log always keeps it, and an error or warning
// the person who started the run reads on stderr too.
void LogDialogAnswer(TModalResult aAnswer, const TDialogRequest &aRequest)
{
  const char *lClicked = aAnswer == mrOk ? "OK" : aAnswer == mrYes ? "Yes" : "None";
  const QString lLine =
      QStringLiteral("Dialog [Clicked %1]: ").arg(QLatin1String(lClicked)) + JoinMessageLines(aRequest.Msg);
  WriteMessageToLogFile(lLine, true);
  // Said as what it is: a box is no kind of failure to the caller.
  if (aRequest.DlgType == mtError)
    HoldErrorForStandardError(JoinMessageLines(aRequest.Msg));
  else if (aRequest.DlgType == mtWarning)
    TellOnStandardError(QStringLiteral("Warning: ") + JoinMessageLines(aRequest.Msg));
}

// A single static instance, because the pointer given to SetDialogService must stay valid while it
// is installed.
TUnattendedDialogService &CommandLineDialogs()
{
  static TUnattendedDialogService lService(LogDialogAnswer);
  return lService;
}

enum TLineKind { lkWarning, lkError, lkLeftOut, lkMissing };

// Runs on the user-interface thread. A worker hands it over and goes on:
// waiting would hang a run driver that waits for its workers.
void AddToProgressWindow(const QString &aMessage, TLineKind aKind)
{
  if (!FormActionProgress.load())
    return;
  auto lAdd = [aMessage, aKind] {
    // Loaded again because the window may have gone between queueing and running; the message is
    // captured by value for the same reason.
    TFormActionProgressIntf *lWindow = FormActionProgress.load();
    if (!lWindow)
      return;
    switch (aKind) {
    case lkError: lWindow->AddErrorToLog(aMessage); break;
    case lkLeftOut: lWindow->AddLeftOutToLog(aMessage); break;
    case lkMissing: lWindow->AddMissingToLog(aMessage); break;
    case lkWarning:
    default: lWindow->AddWarningToLog(aMessage); break;
    }
  };
  QCoreApplication *lApp = QCoreApplication::instance();
  if (!lApp || QThread::currentThread() == lApp->thread())
    lAdd();
  else
    QMetaObject::invokeMethod(lApp, lAdd, Qt::QueuedConnection);
}

// Cleared when the next run is switched on, not when this one is switched off, so it can still be
// asked afterwards.
bool gCommandLineRunTerminated = false;

// Does nothing outside a command-line run. The held error and warning counts come out before the
// closing lines, and the handler comes last, since it may end the process. With the default
// handler control returns to the caller.
void EndCommandLineRun()
{
  if (!CommandLineProcessing)
    return;
  gCommandLineRunTerminated = true;
  TellHeldError();
  WriteRepeatedWarningCounts();
  // A gallery run that an error ends still says what it made and what failed.
  const QCoreApplication *lApp = QCoreApplication::instance();
  if (const TFormActionProgressIntf *lRun = FormActionProgress.load();
      lRun && lRun->Running() && lApp && QThread::currentThread() == lApp->thread())
    WriteMessageToLogFile(lRun->ClosingLineSoFar());
  WriteMessageToLogFile(QStringLiteral("Terminating Kelno"));
  if (TerminateHandler())
    TerminateHandler()(kExitCodeTerminated);
}

// The user reads the message; which kind of failure it was is no help to them.
void ShowDetailError(const QString &aMessage)
{
  WriteMessageToLogFile(QStringLiteral("Error: ") + JoinMessageLines(aMessage), true);
  MessageDlg(aMessage + QStringLiteral("\n\nLog file: ") + LogFileName(), mtError, MsgDlgButtons({mbOK}));
}

// A failure while reporting a failure must not escape the guard.
template <typename F> void ShowSafely(F aShow)
{
  try {
    aShow();
  } catch (...) {
    std::fputs("Kelno: an error could not be shown\n", stderr);
  }
}

} // namespace

void KelnoLogWarning(const QString &aMessage, bool aForceLog)
{
  WriteMessageToLogFile(QStringLiteral("Warning: ") + JoinMessageLines(aMessage), aForceLog);
  AddToProgressWindow(aMessage, lkWarning);
}

void KelnoLogError(const QString &aMessage)
{
  WriteMessageToLogFile(QStringLiteral("Error: ") + JoinMessageLines(aMessage));
  AddToProgressWindow(aMessage, lkError);
}

void KelnoLogLeftOut(const QString &aReason)
{
  WriteMessageToLogFile(QStringLiteral("Warning: ") + JoinMessageLines(aReason));
  AddToProgressWindow(aReason, lkLeftOut);
}

void KelnoLogMissing(const QString &aMessage)
{
  WriteMessageToLogFile(QStringLiteral("Warning: ") + JoinMessageLines(aMessage));
  AddToProgressWindow(aMessage, lkMissing);
}

// Does not return. Logging and ending the run must come before the throw, as nothing after it is
// reached.
void KelnoException(const QString &aMessage)
{
  KelnoLogError(aMessage);
  EndCommandLineRun();
  throw EKelnoException(aMessage);
}

void InternalError(const QString &aMessage)
{
  const QString lMessage = QStringLiteral("Internal error: ") + aMessage;
  KelnoLogError(lMessage);
  EndCommandLineRun();
  // toStdString gives UTF-8, which RunGuarded turns back with fromUtf8.
  throw std::logic_error(lMessage.toStdString());
}

int KelnoDialog(const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons, int32_t aHelpContext)
{
  if (!CommandLineProcessing)
    return MessageDlg(aMessage, aDialogType, aButtons, aHelpContext);
  TDialogRequest lRequest;
  lRequest.Msg = aMessage;
  lRequest.DlgType = aDialogType;
  lRequest.Buttons = aButtons;
  lRequest.HelpContext = aHelpContext;
  return CommandLineDialogs().Show(lRequest);
}

// Asks only when the setting is on and the run is not a command-line one; otherwise the answer is
// Yes. No is the one answer that gives false.
bool KelnoExceptionProceed(const QString &aMessage, const QString &aQuestion)
{
  const QString lQuestion = QStringLiteral("Question: ") + aQuestion;
  if (!Settings.WarnOnGalleryCreationExceptions || CommandLineProcessing) {
    KelnoLogError(aMessage);
    WriteMessageToLogFile(lQuestion + QStringLiteral(" Answer: Yes."));
    return true;
  }
  bool lAlways = false;
  const int lResult = CondMessageDlg(aMessage + QStringLiteral("\n\n") + aQuestion, mtError,
                                     MsgDlgButtons({mbYes, mbNo}), lAlways, QStringLiteral("Always proceed"));
  if (lResult == mrYes) {
    // The question is reached only with the setting on, so this changes it just when the box was
    // ticked.
    Settings.WarnOnGalleryCreationExceptions = !lAlways;
    KelnoLogError(aMessage);
    WriteMessageToLogFile(lQuestion + QStringLiteral(" Answer: Yes."));
    return true;
  }
  if (lResult == mrNo) {
    KelnoLogError(aMessage);
    WriteMessageToLogFile(lQuestion + QStringLiteral(" Answer: No."));
    return false;
  }
  return true;
}

void SetCommandLineProcessing(bool aOn)
{
  static TDialogService *sPrevious = nullptr;
  static bool sInstalled = false;
  TellHeldError();
  CountRepeatedWarnings(aOn);
  CommandLineProcessing = aOn;
  if (aOn)
    gCommandLineRunTerminated = false;
  // sInstalled guards against repeated calls: a second switch-on would otherwise save the
  // command-line service as its own predecessor and lose the real one.
  if (aOn && !sInstalled) {
    sPrevious = SetDialogService(&CommandLineDialogs());
    sInstalled = true;
  } else if (!aOn && sInstalled) {
    SetDialogService(sPrevious);
    sInstalled = false;
  }
}

bool CommandLineRunTerminated()
{
  return gCommandLineRunTerminated;
}

void EndFailedCommandLineRun()
{
  EndCommandLineRun();
}

// An empty handler brings PostExit back. The former handler is returned so that the caller can
// restore it.
TTerminateHandler SetTerminateHandler(TTerminateHandler aHandler)
{
  TTerminateHandler lPrevious = std::move(TerminateHandler());
  TerminateHandler() = aHandler ? std::move(aHandler) : TTerminateHandler(PostExit);
  return lPrevious;
}

// Gives true when aBody ran to its end and false when an exception was reported. EKelnoException
// shows its bare message; anything else is also logged and shown with the log file's name.
bool RunGuarded(const std::function<void()> &aBody)
{
  try {
    aBody();
    return true;
  } catch (const EKelnoException &e) {
    ShowSafely([&] { MessageDlg(e.Message(), mtError, MsgDlgButtons({mbOK})); });
  } catch (const std::exception &e) {
    ShowSafely([&] { ShowDetailError(QString::fromUtf8(e.what())); });
  } catch (...) {
    ShowSafely([] { ShowDetailError(QStringLiteral("Unknown exception")); });
  }
  return false;
}

TDialogService &CommandLineDialogService()
{
  return CommandLineDialogs();
}

QString ListedLines(const QStringList &aLines, int aMost)
{
  if (aLines.size() <= aMost)
    return aLines.join(QLatin1Char('\n'));
  // Seven lines with aMost 5 give the first five and "and 2 more", so a shortened list has aMost +
  // 1 lines.
  return (aLines.mid(0, aMost) << QStringLiteral("and %1 more").arg(aLines.size() - aMost)).join(QLatin1Char('\n'));
}
