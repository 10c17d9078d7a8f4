// The designer's share of command-line work: open the named file, create
// the gallery, publish, show the log, end the program.

#include "designer/FrmMain.h"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/commandline.h"
#include "core/twshared/TwServedLoop.h"
#include "designer/DesignerRules.h"
#include "generator/FrmMultiFolders.h"
#include "generator/GalleryRun.h"

#include <QMetaObject>
#include <QTimer>

namespace {

// How often the work looks again whether the main loop is free.
constexpr int kMainLoopRetryMs = 50;

// " Publishing is skipped." when the command line asks to publish.
QString PublishSkipped()
{
  return HasOption(CommandLineOptions, coPublish) ? QStringLiteral(" Publishing is skipped.") : QString();
}

// The closing line before says what failed; the publish asked for is not
// done either, and the log says so too.
void EndFailedRunUnpublished()
{
  if (const QString lSkipped = PublishSkipped(); !lSkipped.isEmpty())
    KelnoLogError(QStringLiteral("The gallery has errors.") + lSkipped);
  EndFailedCommandLineRun();
}

} // namespace

void TFormKelnoMain::PerformCommandlineActions()
{
  bool lOpened = false;
  {
    TFlagGuard lOpening(fOpeningFile);
    lOpened = OpenCommandLineFile();
  }
  if (lOpened) {
    SetGUI();
    ShowSourceFolderInImageExplorer(false);
  }
  if (!CommandLineProcessing)
    return;
  // The windows opened so far show before the work starts: it goes on from
  // the main loop, where no handler waits under it.
  QMetaObject::invokeMethod(this, &TFormKelnoMain::PerformCommandlineWork, Qt::QueuedConnection);
}

void TFormKelnoMain::PerformCommandlineWork()
{
  // A page drawn for the explorer (an internet shortcut's thumbnail) serves
  // events in a loop of its own, which holds every window's close until the
  // page is done: started there, the run could not close the windows at its
  // end and the program would stay. It starts once the page is done.
  if (TServedLoop::Active()) {
    QTimer::singleShot(kMainLoopRetryMs, this, &TFormKelnoMain::PerformCommandlineWork);
    return;
  }
  // Whatever fails, the program ends as an unattended run must: logged,
  // with a failure code.
  QString lFailure;
  try {
    PerformCommandlineTasks();
  } catch (const EKelnoException &) {
    // logged; the run is ending
  } catch (const std::exception &e) {
    lFailure = QString::fromUtf8(e.what());
  } catch (...) {
    lFailure = QStringLiteral("Unknown exception");
  }
  if (!lFailure.isEmpty()) {
    try {
      KelnoException(lFailure);
    } catch (const EKelnoException &) {
    }
  }
  PerformCommandlineAfterActions();
}

void TFormKelnoMain::PerformCommandlineTasks()
{
  const TActionTypeSet lTasks = CommandLineTaskSet(CommandLineOptions);
  if (lTasks == 0) {
    if (const QString lWhy = WorkWithoutTasks(CommandLineOptions); !lWhy.isEmpty())
      KelnoException(lWhy);
    return;
  }
  if (HasOption(CommandLineOptions, coPublish))
    RequireSavedPublishLocation();
  if (HasOption(CommandLineOptions, coMultiFolder)) {
    PerformCommandlineMultiFolder(lTasks);
    return;
  }
  const bool lMade = PerformActions(lTasks);
  if (CommandLineRunTerminated())
    return;
  if (!lMade) {
    // Standard error has said why; the log keeps the summary too.
    const TErrorsInLogOnly lSaid(ErrorsOnStandardError() > 0);
    KelnoException(QStringLiteral("The gallery was not created.") + PublishSkipped());
  }
  // The run's closing line has told what failed: the run fails, and a
  // gallery with errors is not published.
  if (fRunErrors > 0)
    return EndFailedRunUnpublished();
  PerformCommandlinePublish();
}

void TFormKelnoMain::PerformCommandlineMultiFolder(TActionTypeSet aTasks)
{
  const TBatchResult lResult = PerformMultiFolderCommandLine(this, aTasks);
  if (CommandLineRunTerminated())
    return;
  // A batch that ran has told its outcome in its closing line; one that
  // did not start or was stopped has not.
  if (lResult == brFailed)
    return EndFailedRunUnpublished();
  if (lResult != brCompleted)
    KelnoException(QStringLiteral("Multi-folder processing did not create every gallery.") + PublishSkipped());
  PerformCommandlinePublish();
}

void TFormKelnoMain::PerformCommandlineAfterActions()
{
  struct TEnd {
    ~TEnd() { SetCommandLineProcessing(false); }
  } lEnd;
  if (HasOption(CommandLineOptions, coShowLog))
    ShowLogFile();
  if (!HasOption(CommandLineOptions, coNoClose) && FormImageExplorer)
    FormImageExplorer->ExitKelnoFromCommandLine();
}
