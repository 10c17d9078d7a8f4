// The explorer's e-mail of pictures and its update check: the commands,
// the check after the first showing, and the cancel when it closes.

#include "explorer/FrmIEOptions.h"
#include "explorer/FrmImageExplorer.h"

#include "core/CommandStandIn.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoUtils.h"
#include "database/DataModIE.h"
#include "designer/FrmMain.h"
#include "explorer/IEImageInfo.h"
#include "publishing/FrmEmailImages.h"
#include "publishing/KelnoUpdater.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

// Adds the F8 command that opens one reused mail window, and holds one updater object that serves
// both the menu's check and the check at start. The command's enabled state is brought up to date
// as the Tools menu or the popup is about to show. The updater works back through the callbacks
// set in CreateUpdateCommand, one asked before an install and one that closes the program. Until
// CreateUpdateCommand has run, CheckForUpdatesAtStart and CancelUpdate do nothing.
void TFormImageExplorer::CreateEmailCommand(QMenu *aTools)
{
  ActionEmailImages = AddCommand(this, QStringLiteral("Email Images..."), Qt::Key_F8, [this] { ShowEmailImages(); });
  ActionEmailImages->setToolTip(QStringLiteral("Email image"));
  // With fewer than three actions value(2) is null, and insertAction then appends the command.
  aTools->insertAction(aTools->actions().value(2), ActionEmailImages); // after the viewer
  const QList<QAction *> lPopup = PopupItems->actions();
  QAction *lAfterEdit = lPopup.value(lPopup.indexOf(PopupStandIn(PopupItems, ActionEdit)) + 1);
  QAction *lPopupEmail = AddPopupStandIn(PopupItems, ActionEmailImages, lAfterEdit);
  connect(PopupItems, &QMenu::aboutToShow, this, [this, lPopupEmail] {
    ActionEmailImages->setEnabled(ItemSelected());
    lPopupEmail->setVisible(ImageFocused());
  });
  connect(aTools, &QMenu::aboutToShow, this, [this] { ActionEmailImages->setEnabled(ItemSelected()); });
}

void TFormImageExplorer::ShowEmailImages()
{
  if (!DataModIE)
    return;
  if (!FormEmailImages) {
    FormEmailImages = new TFormEmailImages(*DataModIE->SQLiteDatabase);
    // The window is made without a parent, so it is deleted here while the application object
    // still exists. As the connection's context it also ends the connection if it goes earlier.
    connect(qApp, &QCoreApplication::aboutToQuit, FormEmailImages, [] { delete FormEmailImages; });
  }
  FormEmailImages->ThumbnailCache = ThumbnailCache();
  FormEmailImages->OnShowOptions = [] {
    // Captures nothing: the explorer is looked up through its global once the options have closed,
    // and may be gone by then.
    if (RunIEOptions(FormEmailImages, opEmail) && FormImageExplorer)
      FormImageExplorer->RefreshView();
  };
  FormEmailImages->show();
  FormEmailImages->raise();
  FormEmailImages->AddSelectedImages();
}

void TFormImageExplorer::CreateUpdateCommand(QMenu *aHelp)
{
  fKelnoUpdater = std::make_shared<TKelnoUpdater>();
  fKelnoUpdater->OnBeforeInstall = [this] {
    // The explorer's own edits come first, then the designer's gallery; either save that fails or
    // is refused returns false.
    if (!ImageInfo->SaveChanges())
      return false;
    TFormKelnoMain *lDesigner = FormKelnoMainWindow();
    if (lDesigner && KelnoFileHasChanged()) {
      if (!lDesigner->SaveChanges())
        return false;
      NewGallery(false, QString());
    }
    return true;
  };
  fKelnoUpdater->OnCloseKelno = [this] { CloseKelno(); };
  // The updater is ours: what it calls back, it calls while we live.
  aHelp->addAction(AddCommand(this, QStringLiteral("Check for Update..."), {},
                              [this] { fKelnoUpdater->CheckForNewVersion(false, [this] { SetCaption(); }); }));
}

void TFormImageExplorer::CheckForUpdatesAtStart()
{
  if (!fKelnoUpdater || CommandLineProcessing)
    return;
  StatusItems[siStatus]->setText(QStringLiteral("Checking for updates..."));
  fKelnoUpdater->CheckForNewVersion(true, [this] {
    SetCaption();
    StatusItems[siStatus]->clear();
  });
}

void TFormImageExplorer::CancelUpdate()
{
  if (fKelnoUpdater)
    fKelnoUpdater->Cancel();
}
