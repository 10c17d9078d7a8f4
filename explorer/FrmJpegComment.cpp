/*
 * Edits the JPEG comment of one picture, or one comment for several, in a single memo. Showing
 * other files, or none, first saves the edit pending for the former ones, then resets the state
 * and fills the memo again. fMultiFileEdit decides which state counts: the name in fFullFileName
 * with the text to compare in fJPEGComment, or the list in fImageFileNames with the "Save changes"
 * box. An empty name or list leaves nothing to save to, and a disabled memo holds a message, not a
 * comment.
 */
#include "explorer/FrmJpegComment.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwFlagGuard.h"
#include "database/DataModuleHooks.h"
#include "explorer/FrmIEOptions.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/MetadataFiles.h"
#include "metadata/KelnoExif.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Set by the constructor. As a QPointer it turns null when the window is deleted, so users such as
// TakeFolderMoves test it first.
QPointer<TFormJpegComment> FormJpegComment;

namespace {

constexpr int32_t kJpegCommentHelp = 11900;

// The question of both saves; Yes, No or Cancel, the box switching the
// question off.
int AskSave(const QString &aQuestion, bool aAllowCancel)
{
  bool lDontAsk = false;
  const int lAnswer = CondMessageDlg(
      aQuestion, mtConfirmation, aAllowCancel ? MsgDlgButtons({mbYes, mbNo, mbCancel}) : MsgDlgButtons({mbYes, mbNo}),
      lDontAsk, QStringLiteral("Do not ask again"));
  // The box counts only together with Yes. With the setting off, both saves write without asking,
  // which would be the opposite of what a No has just said.
  if (lAnswer == mrYes && lDontAsk)
    Settings.JPEGCommentConfirmSaving = false;
  return lAnswer;
}

} // namespace

TFormJpegComment::TFormJpegComment(TFormImageExplorer *aExplorer)
    : TMetadataWindow(aExplorer, "FormJpegComment", swFormJpegComment,
                      TFormPlace{&FormSettings.ImageJpegCommentLeft, &FormSettings.ImageJpegCommentTop})
{
  fOriginalCaption = QStringLiteral("Jpeg Comment");
  setWindowTitle(fOriginalCaption);
  SetHelpContext(this, kJpegCommentHelp);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(6, 4, 6, 4);

  MenuBar = new QMenuBar(this);
  QMenu *lImage = MenuBar->addMenu(QStringLiteral("Image"));
  lImage->addAction(ActionPrevious);
  lImage->addAction(ActionNext);
  QMenu *lTools = MenuBar->addMenu(QStringLiteral("Tools"));
  lTools->addAction(QStringLiteral("Options..."), this,
                    [this] { RunGuarded([this] { ShowOptionsWindow(this, true); }); });
  QMenu *lHelp = MenuBar->addMenu(QStringLiteral("Help"));
  QAction *lHelpAction =
      lHelp->addAction(QStringLiteral("JPEG Comment Help"), this, [] { ShowKelnoHelp(kJpegCommentHelp); });
  lHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
  lLayout->setMenuBar(MenuBar);

  PanelMulti = new QWidget(this);
  auto *lMultiLayout = new QHBoxLayout(PanelMulti);
  lMultiLayout->setContentsMargins(0, 0, 0, 0);
  CBJpegComment = new QCheckBox(QStringLiteral("Save changes"), PanelMulti);
  CBJpegComment->setObjectName(QStringLiteral("CBJpegComment"));
  lMultiLayout->addWidget(CBJpegComment);
  lMultiLayout->addStretch(1);
  PanelMulti->setVisible(false);
  lLayout->addWidget(PanelMulti);
  // In the window, where it is read whole: a title is cut by the window manager.
  LabelReadOnly = new QLabel(this);
  LabelReadOnly->setObjectName(QStringLiteral("LabelReadOnly"));
  LabelReadOnly->setWordWrap(true);
  QFont lBold = LabelReadOnly->font();
  lBold.setBold(true);
  LabelReadOnly->setFont(lBold);
  LabelReadOnly->setVisible(false);
  lLayout->addWidget(LabelReadOnly);

  cxMemoComment = new QPlainTextEdit(this);
  cxMemoComment->setObjectName(QStringLiteral("cxMemoComment"));
  cxMemoComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab leaves the memo for the next control, so it puts no tab character into the comment.
  cxMemoComment->setTabChangesFocus(true);
  // Typing ticks the box, and the tick is what SaveMultiFile acts on. fSettingGUI keeps text set
  // by the program out of this; otherwise merely loading a shared comment would mark it for
  // writing to all the files.
  connect(cxMemoComment, &QPlainTextEdit::textChanged, this, [this] {
    if (fMultiFileEdit && !fSettingGUI)
      CBJpegComment->setChecked(true);
  });
  lLayout->addWidget(cxMemoComment, 1);
  lLayout->addWidget(CreateButtonRow(true));
  resize(420, 260);
  FormJpegComment = this;
}

TFormJpegComment::~TFormJpegComment()
{
  // Compared first, so that destroying an older window does not unregister a newer one.
  if (FormJpegComment == this)
    FormJpegComment = nullptr;
}

// All text set by the program goes through here. The textChanged signal comes during setPlainText,
// so the flag need only hold for this call.
void TFormJpegComment::SetMemo(const QString &aText)
{
  TFlagGuard lSetting(fSettingGUI);
  cxMemoComment->setPlainText(aText);
}

void TFormJpegComment::ShowComment(const QString &aComment)
{
  SetMemo(aComment);
  // As the memo holds it: its line ends are not the file's, and only what the
  // user types is an edit.
  fJPEGComment = cxMemoComment->toPlainText();
  // Undoes what the file before may have left: a message disables the memo, a read-only file locks
  // it.
  cxMemoComment->setEnabled(true);
  cxMemoComment->setReadOnly(false);
}

// The disabled state is what marks the text as a message: EditPending and both saves test it, so
// the message is not written into a picture as its comment.
void TFormJpegComment::ShowMessage(const QString &aMessage)
{
  SetMemo(aMessage);
  cxMemoComment->setEnabled(false);
  cxMemoComment->setReadOnly(false);
}

void TFormJpegComment::EditJpegComment(const QString &aFullFileName)
{
  // Must come before any field changes, since it still needs the former file's name, text and
  // mode. No Cancel is offered, as the window goes on to the new file whatever the answer.
  SaveChanges(false);
  fFilesGiven = {aFullFileName};
  LabelReadOnly->setVisible(false);
  fMultiFileEdit = false;
  fImageFileNames.clear();
  CBJpegComment->setChecked(false);
  PanelMulti->setVisible(false);
  fFullFileName = aFullFileName;
  fJPEGComment.clear();
  setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + QFileInfo(aFullFileName).fileName());
  if (isHidden())
    show();
  if (!IsJpegFile(aFullFileName)) {
    ShowMessage(QStringLiteral("Jpeg comment not available. File is not a Jpeg File."));
    return;
  }
  // A file this account may not write: its comment as it is, and no name
  // to save to.
  const bool lReadOnly = QFileInfo::exists(aFullFileName) && MetadataFileReadOnly(aFullFileName);
  try {
    if (lReadOnly) {
      const QString lComment = LoadJpegComment(aFullFileName);
      // With the name empty, SaveSingleFile and EditPending find nothing to do, although the memo
      // is enabled so that its text can be selected and copied.
      fFullFileName.clear();
      SetMemo(lComment);
      cxMemoComment->setEnabled(true);
      cxMemoComment->setReadOnly(true);
      const QString lNote = ReadOnlyShownNote(aFullFileName);
      // The title takes the note without its last character, in brackets; the label shows it
      // whole.
      setWindowTitle(windowTitle() + QStringLiteral(" (") + lNote.chopped(1) + QLatin1Char(')'));
      LabelReadOnly->setText(lNote);
      LabelReadOnly->setVisible(true);
      return;
    }
    ShowComment(LoadJpegComment(aFullFileName));
    if (isActiveWindow())
      cxMemoComment->setFocus();
  } catch (const std::exception &e) {
    // The message also disables the memo, so a comment that could not be read is not overwritten
    // by a later save.
    ShowMessage(QStringLiteral("Unable to load Jpeg comment.\n") + QString::fromUtf8(e.what()));
  }
}

void TFormJpegComment::EditMultiFileJpegComment(const QStringList &aImageFileNames)
{
  // A list of one takes the single-file path, where the text is compared and no box has to be
  // ticked.
  if (aImageFileNames.size() == 1) {
    EditJpegComment(aImageFileNames.first());
    return;
  }
  SaveChanges(false);
  fFilesGiven = aImageFileNames;
  LabelReadOnly->setVisible(false);
  fMultiFileEdit = true;
  fFullFileName.clear();
  CBJpegComment->setChecked(false);
  PanelMulti->setVisible(true);
  fJPEGComment.clear();
  try {
    LoadMultiFile(aImageFileNames);
  } catch (const std::exception &e) {
    // LoadMultiFile fills the list before it reads the comments, so after a failure it may name
    // files whose comments are not shown.
    fImageFileNames.clear();
    ShowMessage(QStringLiteral("Unable to load Jpeg comments.\n") + QString::fromUtf8(e.what()));
  }
  if (isHidden())
    show();
}

void TFormJpegComment::LoadMultiFile(const QStringList &aImageFileNames)
{
  const TEditableFiles lFiles = SelectEditableJpegFiles(aImageFileNames);
  // Only these files are written later. With 5 pictures given and 3 kept, the caption gets both
  // numbers and a save goes to 3 files.
  fImageFileNames = lFiles.Files;
  setWindowTitle(MultiFileCaption(QStringLiteral("Multi Image Jpeg Comment - "), int(aImageFileNames.size()),
                                  int(lFiles.Files.size()), QStringLiteral(" Jpeg image"),
                                  QStringLiteral(" Jpeg images")));
  if (lFiles.Files.isEmpty()) {
    ShowMessage(QStringLiteral("Jpeg comment not available. None of the images is a Jpeg file.")
                + (lFiles.ReadOnlyDropped ? QStringLiteral(" One or more files are read-only.") : QString()));
    return;
  }
  ShowComment(SharedJpegComment(lFiles.Files));
}

// Leaves fMultiFileEdit as it was: with the name and the list both empty, neither save has a file
// to write.
void TFormJpegComment::DisableJpegComment(const QString &aMessage)
{
  SaveChanges(false);
  fFilesGiven.clear();
  LabelReadOnly->setVisible(false);
  setWindowTitle(fOriginalCaption);
  fFullFileName.clear();
  fImageFileNames.clear();
  CBJpegComment->setChecked(false);
  ShowMessage(aMessage);
}

// False means only that the user chose Cancel. True covers the rest: saved, nothing to save, edit
// refused, or a save already under way.
bool TFormJpegComment::SaveChanges(bool aAllowCancel)
{
  // As the IPTC window: one question for one edit, whatever asks meanwhile.
  if (fSaving)
    return true;
  TFlagGuard lSaving(fSaving);
  return fMultiFileEdit ? SaveMultiFile(aAllowCancel) : SaveSingleFile(aAllowCancel);
}

bool TFormJpegComment::EditPending() const
{
  if (!cxMemoComment->isEnabled() || cxMemoComment->isReadOnly())
    return false;
  if (fMultiFileEdit)
    return !fImageFileNames.isEmpty() && CBJpegComment->isChecked();
  // Compared in the form StoredJpegComment gives, which is also what SaveSingleFile keeps after
  // writing, so a text just saved no longer counts as pending.
  return !fFullFileName.isEmpty() && StoredJpegComment(cxMemoComment->toPlainText()) != fJPEGComment;
}

bool TFormJpegComment::SaveSingleFile(bool aAllowCancel)
{
  const QString lText = cxMemoComment->toPlainText();
  // A file that has disappeared meanwhile ends here too: nothing is asked or written, and the
  // caller may go on.
  if (fFullFileName.isEmpty() || !QFileInfo(fFullFileName).isFile() || !IsJpegFile(fFullFileName)
      || !cxMemoComment->isEnabled() || StoredJpegComment(lText) == fJPEGComment)
    return true;
  if (Settings.JPEGCommentConfirmSaving) {
    const int lAnswer =
        AskSave(QStringLiteral("Save Jpeg comment changes to \"%1\"?").arg(fFullFileName), aAllowCancel);
    if (lAnswer == mrCancel)
      return false;
    if (lAnswer != mrYes) {
      // No drops the edit: the refused text leaves the memo, so a later call cannot write it.
      fJPEGComment.clear();
      SetMemo(QString());
      return true;
    }
  }
  SaveJpegComment(fFullFileName, lText);
  // Updated only after the write. If SaveJpegComment throws, the old text stays as the reference
  // and the edit is still pending.
  fJPEGComment = StoredJpegComment(lText);
  return true;
}

bool TFormJpegComment::SaveMultiFile(bool aAllowCancel)
{
  // The box decides here, not a comparison of texts, so a ticked box with an empty memo writes the
  // empty text to all the files listed.
  if (fImageFileNames.isEmpty() || !CBJpegComment->isChecked() || !cxMemoComment->isEnabled())
    return true;
  if (Settings.JPEGCommentConfirmSaving) {
    const int lAnswer =
        AskSave(QStringLiteral("Save Jpeg comment changes to %1 images?").arg(fImageFileNames.size()), aAllowCancel);
    if (lAnswer == mrCancel)
      return false;
    if (lAnswer != mrYes) {
      CBJpegComment->setChecked(false);
      fJPEGComment.clear();
      SetMemo(QString());
      return true;
    }
  }
  // Read once before the progress window opens, so all the files get the same text whatever
  // happens to the memo meanwhile.
  const QString lText = cxMemoComment->toPlainText();
  {
    std::unique_ptr<TDBProgress> lProgress = ShowDBProgress(
        QStringLiteral("Updating Image Jpeg Comments"), QStringLiteral("Preparing image Jpeg comment update"), true, 1);
    try {
      WriteFilesWithProgress(*lProgress, fImageFileNames, [&](const QString &f) { SaveJpegComment(f, lText); });
    } catch (const EKelnoException &e) {
      // Cancelled: the pictures written keep the comment, the edit stays.
      lProgress.reset();
      KelnoDialog(e.Message(), mtError, MsgDlgButtons({mbOK}));
      // Still true, since false is kept for Cancel in the question. The box stays ticked and the
      // list filled, so EditPending goes on reporting the edit.
      return true;
    }
    SetMemo(QString());
    // The memo is empty by now; a box left ticked would let the next save write that empty text
    // over the comments just written.
    CBJpegComment->setChecked(false);
    fJPEGComment.clear();
    lProgress->SetPosition(100);
  }
  return true;
}

// Changes names only and leaves the memo alone, so a text being typed is saved under the new name.
// The caption is rebuilt just for a single file that still has a name; with several files it shows
// counts, which a rename does not alter.
void TFormJpegComment::FilesRenamed(const QHash<QString, QString> &aNewNames)
{
  FollowFilesGiven(aNewNames);
  if (FollowNames(aNewNames, fFullFileName, fImageFileNames) && !fFullFileName.isEmpty())
    setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + QFileInfo(fFullFileName).fileName());
}
