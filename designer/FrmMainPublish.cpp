// The designer's publishing: the publish window, created on first use and
// bound to the gallery, and publishing from the command line.

#include "designer/FrmMain.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/PublishLocation.h"
#include "core/commandline.h"
#include "core/twshared/TwWaitCursor.h"
#include "publishing/WebPublish.h"
#include "publishing/twPublish/FrmPublish.h"
#include "publishing/twPublish/PublishModule.h"

#include <QPointer>
#include <algorithm>
#include <vector>

TFormPublish *TFormKelnoMain::CreateFormPublish()
{
  if (!FormPublish) {
    new TFormPublish(this);
    InitWebPublish(*FormPublish);
  }
  return FormPublish;
}

void TFormKelnoMain::ActionPublishFilesExecute()
{
  TWaitCursor lCursor;
  TFormPublish *lForm = CreateFormPublish();
  lForm->SetGUI();
  lForm->show();
  lForm->raise();
  lForm->activateWindow();
}

void TFormKelnoMain::SetPublishGUI()
{
  if (FormPublish)
    FormPublish->SetGUI();
}

void TFormKelnoMain::RequireSavedPublishLocation()
{
  // The location set in the publish window lives in the open gallery until
  // it is saved: an unattended run knows only what the file holds.
  const char *lMissing = PublishFTPSettings.Host.trimmed().isEmpty()   ? "no FTP host"
                         : PublishFTPSettings.User.trimmed().isEmpty() ? "no FTP user name"
                                                                       : nullptr;
  if (lMissing)
    KelnoException(QStringLiteral("Nothing was created or published: -p publishes to the location saved in the gallery "
                                  "file, and \"%1\" names %2. Its publish location is not set or not saved: set it "
                                  "in the designer's Publish Files window (\"Edit...\" under \"Publish where?\"), then "
                                  "save the gallery (File, Save).")
                       .arg(KelnoFileName, QLatin1String(lMissing)));
  // The publish would refuse it only once the gallery is made.
  if (const QString lRefusal = RemoteFolderRefusal(PublishRemoteFolder.trimmed()); !lRefusal.isEmpty())
    KelnoException(QStringLiteral("Nothing was created or published: -p publishes to the location saved in \"%1\". %2")
                       .arg(KelnoFileName, lRefusal));
}

bool TFormKelnoMain::PublishAllowsRun()
{
  if (!FormPublish)
    return true;
  if (FormPublish->IsPublishing()) {
    KelnoDialog(QStringLiteral("Cannot perform actions when publishing files. Wait for the publishing to finish."),
                mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  // The run changes the files to publish.
  FormPublish->ClearFiles();
  return true;
}

bool TFormKelnoMain::PublishAllowsClose()
{
  if (!FormPublish || !FormPublish->IsPublishing())
    return true;
  // The publish window asks whether to cancel.
  FormPublish->close();
  return false;
}

void TFormKelnoMain::PerformCommandlinePublish()
{
  if (!HasOption(CommandLineOptions, coPublish))
    return;
  // The steps below serve the window's own events: a close that got through
  // to it takes it away before the next step.
  const QPointer<TFormPublish> lForm = CreateFormPublish();
  const auto lGone = [&lForm] {
    if (!lForm)
      KelnoException(QStringLiteral("Publishing files failed: the publish window was closed."));
  };
  struct TSilent {
    TSilent() { PublishRunSilent = true; }
    ~TSilent() { PublishRunSilent = false; }
  } lSilent;
  // The errors and warnings of the publish log this run's log tells too; what
  // went well is counted in its closing line.
  struct TNotices {
    std::vector<QMetaObject::Connection> Connections;
    ~TNotices()
    {
      for (const QMetaObject::Connection &c : Connections)
        QObject::disconnect(c);
    }
  } lNotices;
  lNotices.Connections.push_back(connect(&lForm->Controller(), &TPublishController::Notice, this,
                                         [](const QString &aMessage) { WriteMessageToLogFile(aMessage); }));
  lForm->SetGUI();
  if (!HasOption(CommandLineOptions, coNoGUI))
    lForm->show();
  WriteMessageToLogFile(QStringLiteral("Finding files to publish to webserver"));
  lForm->FindAndCompare();
  lGone();
  const auto &lRows = lForm->Controller().Rows();
  if (!lRows.empty()
      && std::none_of(lRows.begin(), lRows.end(), [](const TNodeData &d) { return d.Checked && d.Visible(); })) {
    // The server is up to date already.
    const QString lTidied = lForm->Controller().LeftoversText();
    WriteMessageToLogFile(QStringLiteral("Nothing to publish: the files on the webserver are up to date")
                          + (lTidied.isEmpty() ? QString() : QStringLiteral("; ") + lTidied));
    return;
  }
  WriteMessageToLogFile(QStringLiteral("Publishing files to webserver"));
  lForm->Publish();
  lGone();
  lForm->WaitForPublishFinish();
  lGone();
  // An unattended run must tell its caller that nothing or not all went up.
  if (!lForm->LastRunSucceeded())
    KelnoException(QStringLiteral("Publishing files failed: %1.").arg(lForm->Controller().DoneText()));
  WriteMessageToLogFile(QStringLiteral("Publishing completed: ") + lForm->Controller().DoneText());
}
