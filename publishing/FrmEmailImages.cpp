/*
 * Collects pictures in a database list, shows them as thumbnails and mails them in a chain of
 * steps. ComposeAndSend asks for the text and opens the progress window, StartPrepareImages makes
 * the copies aside, ImagesPrepared hands them to the mail program or to StartSendWithSMTP, and
 * EndSendRun tidies up. fProgress marks a run under way, and fStep the work running aside. Code
 * that changes the list must keep fImageCount in step and call RefreshWindow. Errors from the
 * steps are kept and shown once the run is cleaned up.
 */
#include "publishing/FrmEmailImages.h"

#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "core/StickForm.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwCloseOnEscapeUI.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "database/ThumbnailCache.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/HeldFolder.h"
#include "platform/SmtpClient.h"
#include "publishing/AsideStep.h"
#include "publishing/FrmComposeEmail.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <utility>

TFormEmailImages *FormEmailImages = nullptr;

namespace {

constexpr int kMinThumbnail = 130;
constexpr int32_t kEmailHelpContext = 8100;
const char kHelpText[] = "To add images, select them in the Image Explorer and click the Email button. Or drag and "
                         "drop them with your mouse. To remove images, select them and press the Delete key.";

TFormPlace EmailPlace()
{
  return {&FormSettings.EmailWindowLeft, &FormSettings.EmailWindowTop, &FormSettings.EmailWindowWidth,
          &FormSettings.EmailWindowHeight};
}

} // namespace

TFormEmailImages::TFormEmailImages(TSQLiteDatabase &aDatabase) : QMainWindow(nullptr), fList(aDatabase)
{
  setObjectName(QStringLiteral("FormEmailImages"));
  setWindowTitle(QStringLiteral("Email Images"));
  setAcceptDrops(true);
  // It lives as long as the program, which ends with the explorer.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The controls come first, since CreateMenus uses ThumbView and PanelHelp.
  CreateControls();
  CreateMenus();
  fCompose = new TFormComposeEmail(this);
  // The list is a database table, so it may already hold rows when the window is made.
  fImageCount = fList.Count();
  SetStickFormWindow(swFormEmailImages, this);
  InstallStickForm(this);
  CloseOnEscape(this);
  RefreshWindow();
}

TFormEmailImages::~TFormEmailImages()
{
  // Quitting waits for no picture: the step gives up at its next row.
  fStep.reset();
  RestoreWaitCursor();
  SetStickFormWindow(swFormEmailImages, nullptr);
  if (ThumbView)
    ThumbView->Abort();
  // A mail program may not have read these copies yet, so the folders are left behind with their
  // files; RemoveAbandonedEmailFolders takes them once a day old.
  for (const std::unique_ptr<THeldFolder> &f : fKeptFolders)
    f->Leave();
  if (FormEmailImages == this)
    FormEmailImages = nullptr;
}

void TFormEmailImages::CreateControls()
{
  auto *lClient = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lClient);
  PanelHelp = new QLabel(QString::fromLatin1(kHelpText), lClient);
  PanelHelp->setWordWrap(true);
  PanelHelp->setMargin(8);
  PanelHelp->setStyleSheet(QStringLiteral("color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 rgb(153,153,153), stop:1 rgb(170,170,170));"));
  lLayout->addWidget(PanelHelp);
  ThumbView = new TTwThumbView(lClient);
  ThumbView->setObjectName(QStringLiteral("ThumbViewEmail"));
  ThumbView->SetReadOnly(true);
  ThumbView->SetCheckBoxes(false);
  ThumbView->SetShowInfoText(false);
  ThumbView->SetThumbnailMinSize(kMinThumbnail, kMinThumbnail);
  ThumbView->SetBackgroundColor(ThumbView->palette().color(QPalette::Base).rgba());
  ThumbView->OnFindFiles = [this](TTwThumbView *, TThumbItems &aItems) { FindFiles(aItems); };
  ThumbView->OnImageLoading = [this](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    LoadingThumbnail(aItem, aDoLoad);
  };
  ThumbView->setContextMenuPolicy(Qt::CustomContextMenu);
  // The Delete key goes to the focused view, so eventFilter has to watch the view's keys.
  ThumbView->installEventFilter(this);
  lLayout->addWidget(ThumbView, 1);
  auto *lForm = new QFormLayout;
  ComboImageSize = new QComboBox(lClient);
  for (const TEmailImageSizeRow &r : EmailImageSizes())
    ComboImageSize->addItem(QString::fromLatin1(r.Caption), int(r.Size));
  // Set before the signal is connected, because the handler writes to LabelEstimate, which is not
  // created yet. A stored size that no row carries gives -1 from findData, which becomes row 0.
  ComboImageSize->setCurrentIndex(std::max(0, ComboImageSize->findData(int(FormSettings.EmailImageSize))));
  connect(ComboImageSize, &QComboBox::currentIndexChanged, this, [this] {
    FormSettings.EmailImageSize = TEmailImageSize(ComboImageSize->currentData().toInt());
    RunGuarded([this] { UpdateEstimate(); });
  });
  lForm->addRow(QStringLiteral("Maximum image size:"), ComboImageSize);
  LabelEstimate = new QLabel(lClient);
  lForm->addRow(LabelEstimate);
  lLayout->addLayout(lForm);
  auto *lButtons = new QHBoxLayout;
  ButtonCompose = new QPushButton(QStringLiteral("C&ompose..."), lClient);
  ButtonCompose->setDefault(true);
  auto *lOptions = new QPushButton(QStringLiteral("Options..."), lClient);
  auto *lHelp = new QPushButton(QStringLiteral("&Help"), lClient);
  auto *lClose = new QPushButton(QStringLiteral("&Close"), lClient);
  lButtons->addWidget(ButtonCompose);
  lButtons->addWidget(lOptions);
  lButtons->addStretch(1);
  lButtons->addWidget(lHelp);
  lButtons->addWidget(lClose);
  lLayout->addLayout(lButtons);
  connect(ButtonCompose, &QPushButton::clicked, this, [this] { RunGuarded([this] { ComposeAndSend(); }); });
  connect(lOptions, &QPushButton::clicked, this, [this] {
    RunGuarded([this] {
      if (OnShowOptions)
        OnShowOptions();
    });
  });
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kEmailHelpContext); });
  connect(lClose, &QPushButton::clicked, this, &QWidget::close);
  setCentralWidget(lClient);
  StatusCount = new QLabel(this);
  statusBar()->addWidget(StatusCount);
  setMinimumSize(335, 317);
}

void TFormEmailImages::CreateMenus()
{
  // Called once for the menu bar and once for the popup. Both actions go into fHelpPanelActions,
  // so that SetHelpPanelVisible can keep their check marks alike.
  const auto lHelpPanelAction = [this](QWidget *aOwner) {
    QAction *a = AddCommand(aOwner, QStringLiteral("View Help Panel"), {},
                            [this] { SetHelpPanelVisible(!Settings.ShowEmailImagesHelpPanel); });
    a->setCheckable(true);
    fHelpPanelActions << a;
    return a;
  };
  QMenu *lView = menuBar()->addMenu(QStringLiteral("&View"));
  lView->addAction(lHelpPanelAction(this));
  auto *lPopup = new QMenu(this);
  lPopup->addAction(AddCommand(this, QStringLiteral("Remove"), {}, [this] { RemoveSelected(); }));
  lPopup->addAction(
      AddCommand(this, QStringLiteral("Select All"), QKeySequence::SelectAll, [this] { ThumbView->SelectAll(); }));
  lPopup->addSeparator();
  lPopup->addAction(lHelpPanelAction(lPopup));
  connect(ThumbView, &QWidget::customContextMenuRequested, this,
          [this, lPopup](const QPoint &aAt) { lPopup->exec(ThumbView->mapToGlobal(aAt)); });
  SetHelpPanelVisible(Settings.ShowEmailImagesHelpPanel);
}

void TFormEmailImages::SetHelpPanelVisible(bool aVisible)
{
  Settings.ShowEmailImagesHelpPanel = aVisible;
  PanelHelp->setVisible(aVisible);
  for (QAction *a : fHelpPanelActions)
    a->setChecked(aVisible);
}

// ---- the list

void TFormEmailImages::AddSelectedImages()
{
  QStringList lFiles;
  if (FormImageExplorer)
    FormImageExplorer->GetFileList(lFiles, true, true, false);
  AddFiles(lFiles);
}

// Folders, missing paths and pictures already listed are passed over without a message. Given a
// listed a.jpg, a folder, then new b.jpg and c.jpg, fImageCount grows by 2 and the view scrolls to
// b.jpg, the first one really added.
void TFormEmailImages::AddFiles(const QStringList &aFullFileNames)
{
  QString lFirst;
  for (const QString &f : aFullFileNames) {
    if (!QFileInfo(f).isFile())
      continue;
    if (fList.Add(ReadEmailFile(f))) {
      ++fImageCount;
      if (lFirst.isEmpty())
        lFirst = f;
    }
  }
  RefreshWindow();
  // Looked up after the refresh, because a new row has no thumbnail item before it.
  if (TThumbItem *lItem = lFirst.isEmpty() ? nullptr : ThumbView->FindItem(lFirst, 0))
    ThumbView->ScrollInView(lItem->Index(), false, false);
}

void TFormEmailImages::RemoveSelected()
{
  if (ThumbView->SelectedCount() == 0)
    return;
  // Only the table changes inside the loop; the view keeps its items and indexes until the refresh
  // below.
  for (int i = 0; i < ThumbView->Items().Count(); ++i) {
    TThumbItem *lItem = ThumbView->Items()[i];
    if (lItem->Selected()) {
      fList.Remove(lItem->FullFileName());
      --fImageCount;
    }
  }
  RefreshWindow();
}

void TFormEmailImages::RefreshWindow()
{
  UpdateEstimate();
  ThumbView->RefreshView();
  StatusCount->setText(QStringLiteral("Number of images: %1").arg(fImageCount));
  ButtonCompose->setEnabled(fImageCount > 0);
}

void TFormEmailImages::UpdateEstimate()
{
  LabelEstimate->setText(QStringLiteral("Estimated email size: ")
                         + FormatFileSize(fList.EstimatedSize(FormSettings.EmailImageSize)));
}

void TFormEmailImages::FindFiles(TThumbItems &aItems)
{
  // Items are numbered from 1 at each refresh, so an ID does not stay with a picture: once the
  // first is removed, the former second gets 1.
  int32_t lRow = 0;
  for (const TEmailFile &f : fList.Files()) {
    TThumbItem *lItem = ThumbView->CreateThumbItem();
    lItem->ID = ++lRow;
    lItem->ImageIndex = lRow;
    lItem->SetCaption(f.FileName);
    lItem->SetFullFileName(f.FullFileName);
    lItem->SetFileSize(f.Size);
    lItem->SetRotation(f.Rotation);
    lItem->IsMovie = IsMovieImageFile(f.FullFileName);
    aItems.Add(lItem);
  }
}

// Tries the thumbnail cache before the picture is decoded; aDoLoad turns false when the cache
// filled the bitmap. An early return leaves aDoLoad as the view passed it.
void TFormEmailImages::LoadingThumbnail(TThumbItem *aItem, bool &aDoLoad)
{
  if (!aItem || !ThumbnailCache || IsHTMLImageFile(aItem->FullFileName()))
    return;
  try {
    ThumbnailCache->LoadThumbnailFromCache(*aItem);
    aDoLoad = aItem->Bitmap().Empty();
  } catch (const std::exception &) {
    aDoLoad = true; // decoded instead
  }
}

// ---- sending: each step that takes time runs aside and ends in a queued
// call here, so no key or close ever runs in the middle of a step.

bool TFormEmailImages::ComposeAndSend()
{
  // EndSendRun deletes fProgress, which allows the next run. A result of true says only that a run
  // has started; its outcome comes later with SendRunEnded.
  if (fProgress)
    return false; // one run at a time
  const TEmailSendMethod lMethod = Settings.EmailSendMethod;
  if (lMethod == esmMAPISend || lMethod == esmSMTP) {
    fCompose->SetImagesAttachedCount(fImageCount);
    // exec runs an event loop in which this window can be destroyed, so lSelf is tested before a
    // member is used again.
    const QPointer<TFormEmailImages> lSelf(this);
    if (fCompose->exec() != QDialog::Accepted || !lSelf)
      return false;
    fMessage = fCompose->Message();
  }
  try {
    CheckEmailAddresses(fMessage, lMethod);
  } catch (const EKelnoException &e) {
    KelnoDialog(e.Message(), mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  fAttachments.clear();
  // No run has begun yet, but ending it through EndSendRun lets listeners of SendRunEnded hear of
  // the failure too.
  if (fList.Count() <= 0) {
    EndSendRun(seFailed, [] {
      KelnoDialog(QStringLiteral("Cannot compose email. No images selected."), mtError, MsgDlgButtons({mbOK}));
    });
    return false;
  }
  fProgress = std::make_unique<TFormProgress>(this, true);
  fProgress->setWindowTitle(QStringLiteral("Preparing images for email"));
  // The other windows wait while the progress window's Cancel stays live.
  fProgress->setWindowModality(Qt::ApplicationModal);
  connect(fProgress.get(), &TFormProgress::CancelRequested, this, [this] {
    if (fStep)
      fStep->Stop();
  });
  fProgress->show();
  // The progress window is already open, so it has to be closed before the error goes on to the
  // caller.
  try {
    fTempImageFolder = CreateEmailTempFolder();
  } catch (...) {
    EndSendRun(seFailed);
    throw;
  }
  StartPrepareImages();
  return true;
}

void TFormEmailImages::StartPrepareImages()
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fWaitCursor = true;
  // Progress calls are queued and can arrive after EndSendRun has deleted the progress window;
  // this pointer is null by then.
  const QPointer<TFormProgress> lProgress(fProgress.get());
  // The work fills this list and the finish call reads it, so both share its ownership. It stays
  // empty when the work throws.
  auto lAttachments = std::make_shared<QStringList>();
  // The rows, the size and the path are copied now, so the work reads neither fList nor
  // FormSettings while it runs aside.
  fStep = std::make_unique<TAsideStep>(
      this,
      [this, lProgress, lAttachments, lFiles = fList.Files(), lSize = FormSettings.EmailImageSize,
       lFolder = fTempImageFolder->Path()](const std::atomic<bool> &aStop) {
        *lAttachments = PrepareEmailImages(lFiles, lSize, lFolder, [&](const QString &aLabel, int aPosition) {
          // Widgets may be touched only on the window's own thread, so each report travels there
          // as a queued call.
          QMetaObject::invokeMethod(
              this,
              [lProgress, aLabel, aPosition] {
                if (lProgress)
                  lProgress->SetState(aLabel, aPosition);
              },
              Qt::QueuedConnection);
          return !aStop;
        });
      },
      [this, lAttachments](std::exception_ptr aError) { ImagesPrepared(*lAttachments, aError); });
}

void TFormEmailImages::ImagesPrepared(const QStringList &aAttachments, std::exception_ptr aError)
{
  // Read before the reset, which destroys the step.
  const bool lCancelled = fStep->Stopped();
  fStep.reset();
  RestoreWaitCursor();
  // An empty list stands for an error as well as a cancel. A Cancel that comes after the last
  // picture still counts, and the finished copies are dropped.
  if (lCancelled || aAttachments.isEmpty()) {
    // A stop the decode heeded is the same cancel.
    EndSendRun(lCancelled ? seCancelled : seFailed, [lCancelled, aError] {
      if (lCancelled)
        KelnoDialog(QStringLiteral("Email images aborted by user."), mtError, MsgDlgButtons({mbOK}));
      else if (aError)
        RunGuarded([aError] { std::rethrow_exception(aError); });
    });
    return;
  }
  fAttachments = aAttachments;
  fProgress->SetState(QString(), 80);
  if (Settings.EmailSendMethod == esmSMTP) {
    StartSendWithSMTP();
    return;
  }
  // The error is held back so that EndSendRun can close the progress window and remove the folder
  // before it is shown.
  std::exception_ptr lError;
  try {
    SendWithMAPI();
  } catch (...) {
    lError = std::current_exception();
  }
  EndSendRun(lError ? seFailed : seSent, [lError] {
    if (lError)
      RunGuarded([lError] { std::rethrow_exception(lError); });
  });
}

void TFormEmailImages::SendWithMAPI()
{
  fProgress->SetState(QStringLiteral("Sending email to default email application"), 85);
  const bool lComposed = Settings.EmailSendMethod == esmMAPISend;
  SendWithMailProgram(fAttachments, lComposed ? &fMessage : nullptr);
  // The mail program may read the files long after the call above returns, so the folder moves to
  // fKeptFolders and the reset in EndSendRun finds nothing to remove. If the call throws, the
  // folder stays with the run and is deleted with it.
  fKeptFolders.push_back(std::move(fTempImageFolder));
  fProgress->SetState(QStringLiteral("Email sent"), 100);
}

void TFormEmailImages::StartSendWithSMTP()
{
  fProgress->SetState(QStringLiteral("Sending email to SMTP server"), 85);
  QString lPassword;
  // Asked before the step starts, as the work running aside can show no box. lPassword stays empty
  // unless a password is typed here.
  if (Settings.SMTPRequireAuthentication && Settings.SMTPPassword.trimmed().isEmpty()) {
    bool lOk = false;
    const QPointer<TFormEmailImages> lSelf(this);
    lPassword =
        QInputDialog::getText(fProgress.get(), QStringLiteral("Password"),
                              QStringLiteral("Enter SMTP server password:"), QLineEdit::Password, QString(), &lOk);
    // The password box runs its own event loop, so both the window and the run may be gone when it
    // returns.
    if (!lSelf)
      return;
    if (!lOk || !fProgress) {
      EndSendRun(seCancelled);
      return;
    }
  }
  fStep = std::make_unique<TAsideStep>(
      this,
      [lMessage = fMessage, lAttachments = fAttachments, lPassword](const std::atomic<bool> &aStop) {
        SendWithSMTPServer(
            lMessage, lAttachments,
            [lPassword](QString &aPassword) {
              aPassword = lPassword;
              return true;
            },
            &aStop);
      },
      [this](std::exception_ptr aError) { SentWithSMTP(aError); });
}

void TFormEmailImages::SentWithSMTP(std::exception_ptr aError)
{
  fStep.reset();
  if (!aError) {
    fProgress->SetState(QStringLiteral("Email sent"), 100);
    EndSendRun(seSent);
    return;
  }
  // An exception_ptr gives away its type only when rethrown. This first rethrow just sorts a
  // cancel from a failure; the report below rethrows again to show the text.
  TSendEnd lEnd = seFailed;
  try {
    std::rethrow_exception(aError);
  } catch (const ESmtpCancelled &) {
    lEnd = seCancelled;
  } catch (...) {
  }
  EndSendRun(lEnd, [aError] {
    try {
      std::rethrow_exception(aError);
    } catch (const ESmtpCancelled &e) {
      KelnoDialog(QString::fromUtf8(e.what()), mtWarning, MsgDlgButtons({mbOK}));
    } catch (...) {
      RunGuarded([aError] { std::rethrow_exception(aError); });
    }
  });
}

// Several places call this as a run ends, but the flag lets only the first call restore. Qt keeps
// override cursors on a stack, and one restore too many would take off a cursor set elsewhere.
void TFormEmailImages::RestoreWaitCursor()
{
  if (std::exchange(fWaitCursor, false))
    QApplication::restoreOverrideCursor();
}

// The order matters: the progress window blocks the program's other windows, so it goes before a
// report box opens, and a listener of SendRunEnded finds no run left. Resetting an empty pointer
// does nothing, so a run can end here at whatever stage it reached. Unless SendWithMAPI moved the
// folder away, the copies are deleted with it.
void TFormEmailImages::EndSendRun(TSendEnd aEnd, const std::function<void()> &aReport)
{
  fStep.reset();
  RestoreWaitCursor();
  fProgress.reset();
  fTempImageFolder.reset();
  // A failed run keeps its pictures for another try; a sent or cancelled one empties the list.
  if (aEnd != seFailed) {
    fList.Clear();
    fImageCount = 0;
  }
  RefreshWindow();
  const bool lSent = aEnd == seSent;
  if (lSent) {
    fCompose->Clear();
    close();
  }
  // The report is a box: the program may have gone on to quit meanwhile.
  const QPointer<TFormEmailImages> lSelf(this);
  if (aReport)
    aReport();
  // Listeners get false for a cancel as well as for a failure.
  if (lSelf)
    emit SendRunEnded(lSent);
}

// ---- window events

void TFormEmailImages::showEvent(QShowEvent *aEvent)
{
  RestoreFormPlace(this, EmailPlace());
  QMainWindow::showEvent(aEvent);
}

void TFormEmailImages::closeEvent(QCloseEvent *aEvent)
{
  // Stored while the window is still on screen, before the close goes through.
  StoreFormPlace(this, EmailPlace());
  QMainWindow::closeEvent(aEvent);
}

void TFormEmailImages::dragEnterEvent(QDragEnterEvent *aEvent)
{
  if (aEvent->mimeData()->hasUrls())
    aEvent->acceptProposedAction();
}

void TFormEmailImages::dropEvent(QDropEvent *aEvent)
{
  QStringList lFiles;
  // Links that are not local files are dropped here, as dragEnterEvent lets in anything with URLs.
  for (const QUrl &u : aEvent->mimeData()->urls())
    if (u.isLocalFile())
      lFiles << u.toLocalFile();
  aEvent->acceptProposedAction();
  // An exception must not pass through Qt's event delivery, so the adding runs guarded.
  RunGuarded([this, lFiles] { AddFiles(lFiles); });
}

bool TFormEmailImages::eventFilter(QObject *aObject, QEvent *aEvent)
{
  // The key is taken only when something is selected; otherwise it goes on to the view.
  if (aObject == ThumbView && aEvent->type() == QEvent::KeyPress
      && static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Delete && ThumbView->SelectedCount() > 0) {
    RunGuarded([this] { RemoveSelected(); });
    return true;
  }
  return QMainWindow::eventFilter(aObject, aEvent);
}
