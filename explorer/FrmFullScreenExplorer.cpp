// The viewer's side of the explorer: the picture it is told to show or to
// name, and whatever the explorer changes of the picture named. Every such
// change (check mark, titles, name, rotation, place in the order, or its
// leaving the pictures shown) is a change of the folder model's rows or
// order, and reaches the window through the model's notice alone.

#include "explorer/FrmFullScreen.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/twImageViewer/twImage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

QString TitleOf(const TMemImageInfo &r, TEditType aEditType)
{
  switch (aEditType) {
  case etTitle2: return r.Title2;
  case etLink: return r.Link;
  case etTitle1:
  default: return r.Title1;
  }
}

} // namespace

void TFormFullScreen::LoadSelectedFullImage(int32_t aFileID)
{
  TViewerPicture lPicture;
  const TViewerStep lStep = fCore.LoadSelectedFullImage(aFileID, lPicture);
  if (lStep == vsNothing) {
    // The same picture, perhaps at another place in the order.
    LabelIndex->setText(fCore.IndexText());
    return;
  }
  NamePicture();
  if (lStep == vsShown)
    ShowPicture(lPicture);
}

void TFormFullScreen::AnnounceLoadImage(int32_t aFileID)
{
  if (isActiveWindow())
    return;
  if (fCore.AnnounceLoadImage(aFileID))
    NamePicture();
  else
    LabelIndex->setText(fCore.IndexText());
}

void TFormFullScreen::RotateLoadedImage(int32_t aFileID, int32_t aRotation)
{
  if (const int32_t lDelta = fCore.RotateLoadedImage(aFileID, aRotation))
    twImage->Rotate(lDelta);
}

void TFormFullScreen::SetTitle(TEditType aEditType, const QString &aTitle)
{
  if (aEditType != EditType || MemoEdit->toPlainText() == aTitle)
    return;
  TFlagGuard lSetting(fSettingGUI);
  MemoEdit->setPlainText(aTitle);
}

void TFormFullScreen::TakeRecord(const TMemImageInfo &aRecord, bool aAnew)
{
  TFlagGuard lSetting(fSettingGUI);
  CBSelected->setChecked(aRecord.Selected);
  ActionSelected->setChecked(aRecord.Selected);
  const QString lText = TitleOf(aRecord, EditType);
  if (!aAnew && lText == fEditorStored)
    return;
  fEditorStored = lText;
  if (MemoEdit->toPlainText() != lText)
    MemoEdit->setPlainText(lText);
}

// ---- following the folder model

void TFormFullScreen::ListenToFolderModel()
{
  if (DataModIE)
    DataModIE->OnFilesChanged = [this](int32_t aID) { FilesChanged(aID); };
}

// Taken once the explorer's step is done, when the picture it focuses is
// known; a command of the window takes it first (FollowExplorer).
void TFormFullScreen::FilesChanged(int32_t aID)
{
  if (fFollowDue || (aID >= 0 && aID != fCore.ImageInfo.IDFiles))
    return;
  fFollowDue = true;
  QMetaObject::invokeMethod(
      this, [this] { RunGuarded([this] { FollowExplorer(); }); }, Qt::QueuedConnection);
}

bool TFormFullScreen::FollowExplorer()
{
  if (std::exchange(fFollowDue, false) && isVisible())
    FollowNamedPicture();
  return isVisible() && fCore.ImageInfo.IDFiles >= 0 && fCore.ImageInfo.Index >= 0;
}

void TFormFullScreen::FollowNamedPicture()
{
  const int32_t lID = fCore.ImageInfo.IDFiles;
  if (lID < 0)
    return;
  const TMemImageInfo *r = fCore.NamedRecord();
  if (!r) {
    fExplorer->ViewerLeaveHidden();
    return;
  }
  if (r->FullFilename != fCore.ImageInfo.FullFileName) {
    fExplorer->ViewerFollow(lID); // renamed: named anew, and it comes
    return;
  }
  const TMemImageInfo lRecord = *r;
  RotateLoadedImage(lID, lRecord.Rotation);
  LabelIndex->setText(fCore.IndexText());
  TakeRecord(lRecord, false);
}
