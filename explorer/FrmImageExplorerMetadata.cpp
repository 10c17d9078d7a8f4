// The explorer's side of the EXIF, IPTC and JPEG comment windows: their
// commands, opening them for the selection, keeping them on the selection,
// and which of them are reopened at the next start.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "database/DataModIE.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmImageExif.h"
#include "explorer/FrmJpegComment.h"

#include <QAction>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

namespace {

// A metadata window the user asked for takes the keyboard: the window
// manager gives none to a tool window as it appears. One that only follows
// the selection leaves it where it is.
void TakeKeyboard(QWidget *aWindow)
{
  // The window can be null or still hidden here: EditJpegComment creates its window but returns
  // before showing it when no image is selected.
  if (!aWindow || !aWindow->isVisible())
    return;
  aWindow->raise();
  aWindow->activateWindow();
}

} // namespace

void TFormImageExplorer::CreateMetadataCommands(QMenu *aImageMenu)
{
  ActionEXIFInfo = AddCommand(this, QStringLiteral("EXIF Information..."), Qt::CTRL | Qt::Key_E, [this] {
    // Must run before TakeKeyboard: on first use it creates the window, and FormImageExif is read
    // only afterwards.
    ShowEXIFInfo();
    TakeKeyboard(FormImageExif);
  });
  ActionIPTCInfo = AddCommand(this, QStringLiteral("IPTC Information..."), Qt::CTRL | Qt::Key_I, [this] {
    EditIPTCInfo();
    TakeKeyboard(FormIPTC);
  });
  ActionJpegComment = AddCommand(this, QStringLiteral("JPEG Comment..."), Qt::CTRL | Qt::Key_J, [this] {
    EditJpegComment();
    TakeKeyboard(FormJpegComment);
  });
  aImageMenu->addActions({ActionEXIFInfo, ActionIPTCInfo, ActionJpegComment});
}

namespace {

// An underlined text that runs its command when clicked; blue while the
// mouse is over it.
class TLinkLabel : public QLabel {
public:
  TLinkLabel(QAction *aAction, const QString &aCaption, QWidget *aParent) : QLabel(aCaption, aParent), fAction(aAction)
  {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    // In an action's text & marks the shortcut letter; a tooltip would show it as a plain
    // character.
    setToolTip(aAction->text().remove(QLatin1Char('&')));
  }

protected:
  void enterEvent(QEnterEvent *aEvent) override
  {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(Qt::blue));
    setPalette(p);
    QLabel::enterEvent(aEvent);
  }
  void leaveEvent(QEvent *aEvent) override
  {
    // An empty palette drops the label's own colour, so it follows its parent and the theme again.
    // Putting back a saved palette would pin the colours of an earlier theme.
    setPalette(QPalette());
    QLabel::leaveEvent(aEvent);
  }
  void mouseReleaseEvent(QMouseEvent *aEvent) override
  {
    // Letting go outside the label cancels the click. trigger() does nothing while the action is
    // disabled, so the link obeys the same state as the menu entry.
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
      fAction->trigger();
    QLabel::mouseReleaseEvent(aEvent);
  }

private:
  QAction *fAction;
};

} // namespace

// Needs the four actions to exist already, since each label reads its action's text as it is made,
// and PanelImageInfo to have a grid layout, without which no links are added.
void TFormImageExplorer::CreateImageInfoLinks()
{
  auto *lGrid = qobject_cast<QGridLayout *>(PanelImageInfo->layout());
  if (!lGrid)
    return;
  auto *lRow = new QHBoxLayout;
  lRow->setSpacing(12);
  const std::pair<const char *, QAction *> kLinks[] = {{"EXIF Info", ActionEXIFInfo},
                                                       {"IPTC Info", ActionIPTCInfo},
                                                       {"JPEG Comment", ActionJpegComment},
                                                       {"Define Crop", ActionDefineCrop}};
  for (const auto &l : kLinks)
    lRow->addWidget(new TLinkLabel(l.second, QLatin1String(l.first), PanelImageInfo));
  // The stretch takes the spare width, so each label stays about as wide as its text and empty
  // space beside it is not clickable.
  lRow->addStretch(1);
  // rowCount() is one past the last row: in a grid with rows 0 to 4 it is 5, so the links land
  // below everything else.
  lGrid->addLayout(lRow, lGrid->rowCount(), 2);
}

QStringList TFormImageExplorer::SelectedImageFiles()
{
  QStringList lFiles;
  GetSelectedFileList(lFiles, true, false);
  return lFiles;
}

void TFormImageExplorer::ShowEXIFInfo()
{
  // The new window is not assigned here: the code below relies on the constructor setting
  // FormImageExif. The IPTC and comment windows are created the same way.
  if (!FormImageExif)
    new TFormImageExif(this);
  // Takes the focused item alone, while the other two windows take all selected images.
  FormImageExif->ShowEXIFInfo(GetFocusedFileName());
  FormImageExif->show();
}

// Uses the file of the loaded image record, where RefreshEXIFWindow asks for the focused item.
// Neither creates the window.
void TFormImageExplorer::RefreshEXIFInfo()
{
  if (FormImageExif && DataModIE)
    FormImageExif->ShowEXIFInfo(DataModIE->MemImageInfo.FullFilename);
}

void TFormImageExplorer::EditIPTCInfo()
{
  if (!FormIPTC)
    new TFormIPTC(this);
  // With no image selected neither branch runs: the window is still shown, with whatever it held
  // before.
  const QStringList lFiles = SelectedImageFiles();
  if (lFiles.size() > 1)
    FormIPTC->EditMultiFileIPTC(lFiles);
  else if (lFiles.size() == 1)
    FormIPTC->EditFileIPTC(lFiles.first());
  if (FormIPTC->isVisible())
    FormIPTC->raise();
  else
    FormIPTC->show();
}

void TFormImageExplorer::EditJpegComment()
{
  if (!FormJpegComment)
    new TFormJpegComment(this);
  const QStringList lFiles = SelectedImageFiles();
  // Returns with the window created but not shown, which is why ReopenMetadataWindows calls show()
  // itself.
  if (lFiles.isEmpty())
    return;
  if (lFiles.size() == 1)
    FormJpegComment->EditJpegComment(lFiles.first());
  else
    FormJpegComment->EditMultiFileJpegComment(lFiles);
  if (FormJpegComment->isVisible())
    FormJpegComment->raise();
  else
    FormJpegComment->show();
}

void TFormImageExplorer::SaveWindowVisibilities()
{
  // With remembering switched off the stored flags keep their old values; the windows' places are
  // stored either way.
  if (Settings.RememberVisibleWindows) {
    Settings.ImageExifVisible = FormImageExif && FormImageExif->isVisible();
    Settings.ImageIPTCVisible = FormIPTC && FormIPTC->isVisible();
    Settings.ImageJpegCommentVisible = FormJpegComment && FormJpegComment->isVisible();
  }
  if (FormImageExif)
    FormImageExif->SaveFormPositionData();
  if (FormIPTC)
    FormIPTC->StorePlace();
  if (FormJpegComment)
    FormJpegComment->StorePlace();
}

void TFormImageExplorer::ReopenMetadataWindows()
{
  if (!Settings.RememberVisibleWindows)
    return;
  if (Settings.ImageExifVisible)
    ShowEXIFInfo();
  if (Settings.ImageIPTCVisible)
    EditIPTCInfo();
  if (Settings.ImageJpegCommentVisible) {
    // Shown even with nothing selected yet; the selection fills it.
    if (!FormJpegComment)
      new TFormJpegComment(this);
    EditJpegComment();
    FormJpegComment->show();
  }
}

// ---- the information controller's steps

bool TFormImageExplorer::MetadataSaveRunning() const
{
  // One save still running is enough for true. A window that was never created counts as not
  // saving.
  return ImageInfo->SavingTitles() || (FormIPTC && FormIPTC->Saving())
         || (FormJpegComment && FormJpegComment->Saving());
}

bool TFormImageExplorer::SaveIPTC(bool aAllowCancel)
{
  // Without a window there is nothing to save, which counts as success, so the caller can go on.
  // SaveJpegComment follows the same rule.
  return !FormIPTC || FormIPTC->SaveIPTC(aAllowCancel);
}

bool TFormImageExplorer::SaveJpegComment(bool aAllowCancel)
{
  return !FormJpegComment || FormJpegComment->SaveChanges(aAllowCancel);
}

void TFormImageExplorer::RefreshEXIFWindow()
{
  if (FormImageExif && DataModIE)
    FormImageExif->ShowEXIFInfo(GetFocusedFileName());
}

bool TFormImageExplorer::MetadataEditsLeft(const QStringList &aFiles) const
{
  return (FormIPTC && FormIPTC->LeavesEditFor(aFiles)) || (FormJpegComment && FormJpegComment->LeavesEditFor(aFiles));
}

namespace {

// A window keeps its edit where taking aFiles would only ask about it again.
bool KeepsEdit(const TMetadataWindow &aWindow, const QStringList &aFiles, bool aKeepEdits)
{
  // The window's own answer is enough by itself. Otherwise an edit stays only if aKeepEdits is set
  // and something is pending; with aKeepEdits false, a pending edit alone does not stop the window
  // from taking aFiles.
  return aWindow.KeepsEditFor(aFiles) || (aKeepEdits && aWindow.EditPending());
}

} // namespace

// Passes the current selection on to the editors that exist and creates none. The EXIF window is
// not handled here; RefreshEXIFWindow does that.
void TFormImageExplorer::UpdateMetadataEditors()
{
  if (!FormIPTC && !FormJpegComment)
    return;
  const QStringList lFiles = SelectedImageFiles();
  if (FormIPTC) {
    // Unlike EditIPTCInfo, this hands over the list whatever its size, also with one file or none.
    if (!KeepsEdit(*FormIPTC, lFiles, fKeepMetadataEdits))
      FormIPTC->EditMultiFileIPTC(lFiles);
    // Runs even when the edit was kept, so a created but hidden window comes back. Only the menu
    // commands call TakeKeyboard, so the keyboard focus is not asked for here.
    if (FormIPTC->isHidden())
      FormIPTC->show();
  }
  if (FormJpegComment) {
    if (!KeepsEdit(*FormJpegComment, lFiles, fKeepMetadataEdits))
      FormJpegComment->EditMultiFileJpegComment(lFiles);
    if (FormJpegComment->isHidden())
      FormJpegComment->show();
  }
}

void TFormImageExplorer::DisableMetadataWindows()
{
  // Cleared without asking, as the EXIF window takes no part in the edit checks.
  if (FormImageExif)
    FormImageExif->ClearForm();
  // The empty list stands for no selection. A window that keeps its edit is left untouched,
  // neither cleared nor disabled, so the unsaved input survives losing the selection.
  if (FormIPTC && !KeepsEdit(*FormIPTC, {}, fKeepMetadataEdits)) {
    FormIPTC->Clear();
    FormIPTC->DisableIPTC(QStringLiteral("No IPTC available"), QStringLiteral("No image selected"));
  }
  if (FormJpegComment && !KeepsEdit(*FormJpegComment, {}, fKeepMetadataEdits))
    FormJpegComment->DisableJpegComment(QStringLiteral("No Jpeg comment available. No image selected"));
}
