// The designer's share of command-line work: open the named file, create
// the gallery, publish, show the log, end the program.

#include "designer/FrmMain.h"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/commandline.h"
#include "designer/DesignerRules.h"
#include "generator/FrmMultiFolders.h"
#include "generator/GalleryRun.h"

#include <QMetaObject>

void TFormKelnoMain::PerformCommandlineActions()
{
  if (OpenCommandLineFile()) {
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
  // "-p" or "-m" alone only open the gallery.
  if (lTasks == 0)
    return;
  if (HasOption(CommandLineOptions, coMultiFolder)) {
    PerformCommandlineMultiFolder(lTasks);
    return;
  }
  const bool lMade = PerformActions(lTasks);
  if (CommandLineRunTerminated())
    return;
  if (!lMade)
    KelnoException(QStringLiteral("The gallery was not created."));
  if (fRunErrors > 0)
    KelnoException(QStringLiteral("The gallery was created with %1 error(s).").arg(fRunErrors));
  PerformCommandlinePublish();
}

void TFormKelnoMain::PerformCommandlineMultiFolder(TActionTypeSet aTasks)
{
  int lErrors = 0;
  const TBatchResult lResult = PerformMultiFolderCommandLine(this, aTasks, lErrors);
  if (CommandLineRunTerminated())
    return;
  if (lResult != brCompleted)
    KelnoException(QStringLiteral("Multi-folder processing did not create every gallery."));
  if (lErrors > 0)
    KelnoException(QStringLiteral("The galleries were created with %1 error(s).").arg(lErrors));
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
