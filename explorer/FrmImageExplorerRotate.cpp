// Turning pictures: the stored rotation (and on request the file's EXIF
// orientation), and lossless JPEG transformations of the files themselves.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"
#include "database/ThumbnailCache.h"
#include "explorer/ExplorerRotation.h"
#include "explorer/FrmDefineThumbnail.h"
#include "imaging/LosslessJpeg.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/Exifrotation.h"
#include "metadata/KelnoExif.h"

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

void ReportRunError(const QString &aWhat, const QString &aError)
{
  if (!aError.isEmpty())
    KelnoDialog(aWhat + QStringLiteral("\n\n") + aError, mtError, MsgDlgButtons({mbOK}));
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
  TRunTransaction lRun;
  QString lError;
  try {
    for (const int32_t lID : aImageIDs) {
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
      if (Settings.EXIFAutoRotate && Settings.EXIFSaveOrientationOnRotate) {
        bool lCancelled = false;
        lWriteEXIF = ConfirmRotateEXIF(lFile, lCancelled);
        if (lCancelled)
          break;
      }
      lRecord.Rotation = lChange.NewRotation;
      TurnPictureRecord(lRecord, lChange.Delta);
      DataModIE->SaveRotation(lRecord);
      const bool lSavedInEXIF = lWriteEXIF && SaveEXIFOrientationTag(lID);
      if (DataModule1)
        DataModule1->SaveRotation(lFile, lRecord.Rotation, lRecord.TNCrop, lRecord.ImageCrop, lSavedInEXIF);
      ThumbCacheStep("update", "RotateImages", [&] { fThumbnailCache->ClearFiles({lFile}); });
      if (aUpdateThumbView && ThumbView->isVisible())
        if (TThumbItem *lItem = ThumbView->FindByID(lID))
          lItem->Rotate(lRecord.Rotation);
    }
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  }
  ReportRunError(QStringLiteral("Unable to rotate the images."), lRun.End(lError));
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
  TWaitCursor lWait;
  const int32_t lTurn = LosslessJpegRotation(aJPEGTransform);
  TRunTransaction lRun;
  QString lError;
  int lDone = 0;
  try {
    for (const int32_t lID : GetSelectedImagesIDs()) {
      if (!DataModIE->LoadMemImageInfo(lID, true))
        continue;
      TMemImageInfo lRecord = DataModIE->MemImageInfo;
      const QString lFile = lRecord.FullFilename;
      // The run ends at the first picture that cannot be turned this way.
      if (!lRecord.IsImage || !IsJpegFile(lFile))
        break;
      const TLosslessJpegResult lResult = LosslessJpegTransform(lFile, aJPEGTransform);
      ++lDone;
      ThumbCacheStep("update", "LossJPEGTransformSelected", [&] { fThumbnailCache->ClearFiles({lFile}); });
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
      DataModIE->SaveFileFacts(lID, QFileInfo(lFile));
      // Else a full refresh would put the old crops on the turned file.
      if (DataModule1 && lTurn != 0 && lHadCrop) {
        DataModule1->SaveCropRect(lFile, ctThumbnail, lRecord.TNCrop);
        DataModule1->SaveCropRect(lFile, ctImage, lRecord.ImageCrop);
      }
    }
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  }
  ReportRunError(QStringLiteral("Unable to transform the images."), lRun.End(lError));
  if (lDone == 0)
    return;
  KillAllProcesses();
  SetGUIKeepSelection(fCurrentFolder.FullName, rtGUIOnly);
}
