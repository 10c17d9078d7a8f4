// Turning pictures: the stored rotation (and on request the file's EXIF
// orientation), and lossless JPEG transformations of the files themselves.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"
#include "database/ThumbnailCache.h"
#include "explorer/BulkProgress.h"
#include "explorer/ExplorerRotation.h"
#include "explorer/FrmDefineThumbnail.h"
#include "explorer/LosslessCut.h"
#include "imaging/LosslessJpeg.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/Exifrotation.h"
#include "metadata/KelnoExif.h"
#include "platform/SaveFileCommit.h"

#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

// One transaction on the image database for a run. Whatever happens in the
// run, what was done is committed: the files already carry it (a new EXIF
// orientation, turned blocks), so the records must too.
class TRunTransaction {
public:
  TRunTransaction()
  {
    if (DataModule1 && DataModule1->SQLiteDatabase)
      fWrite.emplace(*DataModule1->SQLiteDatabase);
  }
  // The error of the run or of the commit; empty when all went well.
  QString End(const QString &aRunError)
  {
    QString lError = aRunError;
    if (fWrite) {
      try {
        fWrite->Commit();
      } catch (const std::exception &e) {
        if (lError.isEmpty())
          lError = QString::fromUtf8(e.what());
      }
      fWrite.reset();
    }
    return lError;
  }

private:
  std::optional<TSQLiteTransaction> fWrite;
};

// One box at the end of a run, when anything went wrong: the files it left
// alone because this account may not write them (and what it did instead),
// then the error that ended it.
void ReportRunEnd(const QStringList &aRefused, const QString &aInstead, const QString &aWhat, const QString &aError)
{
  QStringList lParts;
  if (!aRefused.isEmpty())
    lParts << ListedLines(aRefused) + aInstead;
  if (!aError.isEmpty())
    lParts << aWhat + QStringLiteral("\n\n") + aError;
  if (!lParts.isEmpty())
    KelnoDialog(lParts.join(QStringLiteral("\n\n")), mtError, MsgDlgButtons({mbOK}));
}

// Whether writing the orientation that shows the picture upright at
// aRotation would change the file (SetEXIFRotation writes only a tag there is).
bool OrientationWouldChange(const QString &aFile, int32_t aRotation)
{
  return ContainsEXIFOrientationTag(aFile) && GetEXIFRotation(aFile) != EXIFRotationForStoredRotation(aRotation);
}

struct TLosslessStep {
  int32_t ID;
  QString File;
  TLosslessJpegCut Cut;
};

// Asks once before pictures lose edges. False when the user cancels; No
// drops the pictures that would lose edges.
bool AgreeToLosslessCuts(QList<TLosslessStep> &aSteps)
{
  QList<TLosslessCutPicture> lCut;
  for (const TLosslessStep &s : aSteps)
    if (s.Cut.Cuts())
      lCut.append({s.File, s.Cut});
  if (lCut.isEmpty())
    return true;
  const bool lOthers = lCut.size() < aSteps.size();
  TDialogRequest lQuestion;
  lQuestion.Msg = LosslessCutQuestion(lCut, int(aSteps.size()));
  lQuestion.DlgType = mtConfirmation;
  lQuestion.Buttons = lOthers ? MsgDlgButtons({mbYes, mbNo, mbCancel}) : MsgDlgButtons({mbYes, mbNo});
  lQuestion.DefaultButton = mbNo; // Enter by habit cuts nothing off
  const int lAnswer = DialogService().Show(lQuestion);
  if (lAnswer == mrYes)
    return true;
  if (lAnswer == mrCancel)
    return false;
  aSteps.removeIf([](const TLosslessStep &s) { return s.Cut.Cuts(); });
  return true;
}

} // namespace

// ---- stored rotation

void TFormImageExplorer::RotateSelectedImages(int32_t aDeltaRotation, bool aResetRotation)
{
  RotateImages(GetSelectedImagesIDs(), aDeltaRotation, true, aResetRotation);
}

void TFormImageExplorer::RotateImage(int32_t aID, int32_t aDeltaRotation, bool aResetRotation)
{
  RotateImages({aID}, aDeltaRotation, true, aResetRotation);
}

void TFormImageExplorer::RotateImages(const QList<int32_t> &aImageIDs, int32_t aDeltaRotation, bool aUpdateThumbView,
                                      bool aResetRotation)
{
  if (!DataModIE || aImageIDs.isEmpty())
    return;
  if (FormDefineThumbnail)
    FormDefineThumbnail->close();
  const int32_t lFocusedID = FocusedItemID();
  TWaitCursor lWait;
  TFlagGuard lBulk(fBulkCommandRunning);
  TRunTransaction lRun;
  TBulkProgress lProgress(QStringLiteral("Rotating Images"), QStringLiteral("Rotating"), int(aImageIDs.size()));
  QString lError;
  QStringList lNotWritten, lTurned;
  try {
    for (int i = 0; i < aImageIDs.size() && lProgress.Step(i); ++i) {
      const int32_t lID = aImageIDs[i];
      if (!DataModIE->LoadMemImageInfo(lID, true) || !DataModIE->MemImageInfo.IsImage)
        continue;
      // Crops turn within the picture: its size must be known first.
      DataModIE->LoadHeightWidthFromFile();
      TMemImageInfo lRecord = DataModIE->MemImageInfo;
      const QString lFile = lRecord.FullFilename;
      const int32_t lResetTarget =
          aResetRotation ? GetEXIFCorrectionRotationConfirmed(lFile, Settings.EXIFAutoRotate) : 0;
      const TRotationChange lChange = RotationChange(lRecord.Rotation, aDeltaRotation, aResetRotation, lResetTarget);
      bool lWriteEXIF = false;
      if (Settings.EXIFAutoRotate && Settings.EXIFSaveOrientationOnRotate && !RotateEXIFDeclined()) {
        // No question about a file that this account may not write: the
        // turn stays in the image database alone, and the user is told.
        const QString lRefusal = ReplaceRefusal(lFile);
        if (lRefusal.isEmpty()) {
          bool lCancelled = false;
          lWriteEXIF = ConfirmRotateEXIF(lFile, lCancelled);
          if (lCancelled)
            break;
        } else if (OrientationWouldChange(lFile, lChange.NewRotation)) {
          lNotWritten << FileRefusedText(QStringLiteral("Unable to save the EXIF orientation of"), lFile, lRefusal);
        }
      }
      lRecord.Rotation = lChange.NewRotation;
      TurnPictureRecord(lRecord, lChange.Delta);
      DataModIE->SaveRotation(lRecord);
      const bool lSavedInEXIF = lWriteEXIF && SaveEXIFOrientationTag(lID);
      if (DataModule1)
        DataModule1->SaveRotation(lFile, lRecord.Rotation, lRecord.TNCrop, lRecord.ImageCrop, lSavedInEXIF);
      lTurned << lFile;
      if (aUpdateThumbView && ThumbView->isVisible())
        if (TThumbItem *lItem = ThumbView->FindByID(lID))
          lItem->Rotate(lRecord.Rotation);
    }
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  }
  // The cache commits once for the whole run, as the image database does.
  ThumbCacheStep("update", "RotateImages", [&] { fThumbnailCache->ClearFiles(lTurned); });
  ReportRunEnd(lNotWritten, QStringLiteral("\nThe rotation is kept in the image database."),
               QStringLiteral("Unable to rotate the images."), lRun.End(lError));
  if (lFocusedID >= 0)
    DataModIE->LoadMemImageInfo(lFocusedID, true);
  ThumbView->update();
  UpdateStatusbar();
  RefreshEXIFInfo();
}

bool TFormImageExplorer::SaveEXIFOrientationTag(int32_t aImageID)
{
  if (!DataModIE || !DataModIE->LoadMemImageInfo(aImageID, false))
    return false;
  const TMemImageInfo &r = DataModIE->MemImageInfo;
  const int32_t lWanted = EXIFRotationForStoredRotation(r.Rotation);
  if (GetEXIFRotation(r.FullFilename) == lWanted)
    return false;
  return SetEXIFRotation(r.FullFilename, lWanted, Settings.EXIFRotationUpdateFileModified);
}

// ---- lossless JPEG transformations

void TFormImageExplorer::LossJPEGTransformSelected(TLosslessJpegTransform aJPEGTransform)
{
  if (!DataModIE)
    return;
  const int32_t lTurn = LosslessJpegRotation(aJPEGTransform);
  // First what each picture would lose, so that one question covers them
  // all; each file is read again for its transformation, after the question.
  QList<TLosslessStep> lSteps;
  QStringList lRefused;
  QString lStopError; // of the picture the run stops at
  {
    TWaitCursor lWait;
    for (const int32_t lID : GetSelectedImagesIDs()) {
      if (!DataModIE->LoadMemImageInfo(lID, true))
        continue;
      const QString lFile = DataModIE->MemImageInfo.FullFilename;
      // The run ends at the first picture that cannot be turned this way.
      if (!DataModIE->MemImageInfo.IsImage || !IsJpegFile(lFile))
        break;
      const QString lRefusal = ReplaceRefusal(lFile);
      if (!lRefusal.isEmpty()) {
        lRefused << FileRefusedText(QStringLiteral("Unable to transform"), lFile, lRefusal);
        continue;
      }
      try {
        const TLosslessJpegCut lCut = LosslessJpegCut(lFile, aJPEGTransform);
        if (lCut.NoWholeBlock())
          lRefused << FileRefusedText(QStringLiteral("Unable to transform"), lFile, LosslessNoWholeBlockReason(lCut));
        else
          lSteps.append({lID, lFile, lCut});
      } catch (const std::exception &e) {
        lStopError = QString::fromUtf8(e.what());
        break;
      }
    }
  }
  if (!AgreeToLosslessCuts(lSteps))
    return;
  TWaitCursor lWait;
  TFlagGuard lBulk(fBulkCommandRunning);
  TRunTransaction lRun;
  TBulkProgress lProgress(QStringLiteral("Lossless JPEG Transformation"), QStringLiteral("Transforming"),
                          int(lSteps.size()));
  QString lError;
  QStringList lTransformed;
  int lDone = 0;
  try {
    for (int i = 0; i < lSteps.size() && lProgress.Step(i); ++i) {
      const TLosslessStep &s = lSteps[i];
      // The question let the folder change: only the picture asked about.
      if (!DataModIE->LoadMemImageInfo(s.ID, true) || DataModIE->MemImageInfo.FullFilename != s.File)
        continue;
      TMemImageInfo lRecord = DataModIE->MemImageInfo;
      const QString &lFile = s.File;
      const TLosslessJpegResult lResult = LosslessJpegTransform(lFile, aJPEGTransform, s.Cut);
      ++lDone;
      lTransformed << lFile;
      const bool lHadCrop = CropRectValid(lRecord.TNCrop) || CropRectValid(lRecord.ImageCrop);
      if (lTurn != 0) {
        for (TRect *r : {&lRecord.TNCrop, &lRecord.ImageCrop})
          *r = TurnCropLossless(*r, lRecord.Rotation, lResult.OldSize, lTurn, lResult.NewSize);
      }
      // The stored rotation stays; the size is the new file's, as shown.
      const QSize lShown = ShownSize(lResult.NewSize, lRecord.Rotation);
      lRecord.Width = lShown.width();
      lRecord.Height = lShown.height();
      DataModIE->SaveRotation(lRecord);
      DataModIE->SaveFileFacts(s.ID, QFileInfo(lFile));
      // Else a full refresh would put the old crops on the turned file.
      if (DataModule1 && lTurn != 0 && lHadCrop) {
        DataModule1->SaveCropRect(lFile, ctThumbnail, lRecord.TNCrop);
        DataModule1->SaveCropRect(lFile, ctImage, lRecord.ImageCrop);
      }
    }
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  }
  ThumbCacheStep("update", "LossJPEGTransformSelected", [&] { fThumbnailCache->ClearFiles(lTransformed); });
  if (lError.isEmpty())
    lError = lStopError;
  ReportRunEnd(lRefused, QString(), QStringLiteral("Unable to transform the images."), lRun.End(lError));
  if (lDone == 0)
    return;
  KillAllProcesses();
  SetGUIKeepSelection(fCurrentFolder.FullName, rtGUIOnly);
}
