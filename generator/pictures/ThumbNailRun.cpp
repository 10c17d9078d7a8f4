// A gallery run's build state, the overwrite policy, the set-up steps and
// the before-steps, all on the user-interface thread.

#include "generator/pictures/ThumbNail.h"
#include "platform/SaveFileCommit.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "generator/HTMLIndex.h"
#include "imaging/ImgUtils.h"
#include "imaging/PictureSourceCache.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"
#include "metadata/MetaFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Walks the chain depth first, so texts inside nested chains are found too and come out in chain
// order. The list holds plain pointers; the chain keeps ownership, so the list is usable only
// while the chain lives.
void CollectTexts(const TImageEffect_Multi &aChain, QList<TImageEffect *> &aTexts)
{
  for (const auto &lEffect : aChain.Effects()) {
    if (auto *lText = dynamic_cast<TImageEffect_Text *>(lEffect.get()))
      aTexts.append(lText);
    else if (auto *lChain = dynamic_cast<TImageEffect_Multi *>(lEffect.get()))
      CollectTexts(*lChain, aTexts);
  }
}

QString Quoted(const QString &aText)
{
  return QLatin1Char('"') + aText + QLatin1Char('"');
}

} // namespace

// ---- the run

TThumbNailRun::TThumbNailRun(std::shared_ptr<const TKelnoSettings> aSettings)
    : fSettings(aSettings ? std::move(aSettings) : MakeRunSettings()), fPictures(std::make_unique<TEffectPictureRun>()),
      fSources(std::make_unique<TPictureSourceCache>())
{
  // Read through the member, because the initialiser list has moved aSettings away. fSettings
  // holds the caller's settings, or the result of MakeRunSettings() when null was passed.
  const TKelnoSettings &s = *fSettings;
  const TColor32 lThumbBackground = HTMLColorToColor32(s.ThumbnailBackgroundColor, QStringLiteral("background"));
  // The colour is captured by value and the argument ignored, so each call gives the same
  // background without touching the settings again.
  ThumbnailBackground = [lThumbBackground](int32_t) { return lThumbBackground; };
  ImageBackground = HTMLColorToColor32(s.ImageBackgroundHTMLColor, QStringLiteral("background"));
  PublishLogSettings(); // workers log by what holds when the run starts
}

TThumbNailRun::~TThumbNailRun() = default;

// Works out the final text of each text effect in advance and files the results under the target's
// name, where PreparedCaption finds them. With aImageChain the chain comes from the run's
// settings, otherwise from the picture's own thumbnail effects. Without a chain an empty table is
// still stored, which marks the target as prepared.
void TThumbNailRun::PrepareCaptions(const QString &aTargetFile, TBaseImageInfo &aImageInfo, bool aImageChain)
{
  const TImageEffect_Multi *lChain = ImageEffectChain(aImageChain ? S().ImageEffects : aImageInfo.TNEffects);
  QHash<QString, QString> lTexts;
  if (lChain) {
    QList<TImageEffect *> lEffects;
    CollectTexts(*lChain, lEffects);
    for (TImageEffect *e : lEffects) {
      // The cast holds because CollectTexts appends text effects only. The stored text is kept
      // unchanged as the lookup key; two effects with the same stored text share one entry, and
      // the later one wins.
      const QString lStored = static_cast<TImageEffect_Text *>(e)->ImageText.Text;
      QString lText = lStored;
      aImageInfo.ImageEffect_OnDrawText(e, lText);
      lTexts.insert(lStored, lText);
    }
  }
  // Locked only now, so that ImageEffect_OnDrawText does not run while fLock is held.
  std::lock_guard<std::mutex> lGuard(fLock);
  fCaptions.insert(aTargetFile, lTexts);
}

// Replaces aText by its prepared form. False means that the target was not prepared at all; true
// with aText unchanged means that it was, but holds no entry for this text.
bool TThumbNailRun::PreparedCaption(const QString &aTargetFile, QString &aText) const
{
  // Held to the end, because both iterators point into the shared table.
  std::lock_guard<std::mutex> lGuard(fLock);
  const auto lFile = fCaptions.constFind(aTargetFile);
  if (lFile == fCaptions.constEnd())
    return false;
  const auto lText = lFile->constFind(aText);
  if (lText != lFile->constEnd())
    aText = *lText;
  return true;
}

// Fetches the icon ahead of the build and stores it for PreparedFileIcon. The key is the source
// file, not the target, so the thumbnail and the image of one picture share an entry.
void TThumbNailRun::PrepareFileIcon(const TBaseImageInfo &aImageInfo)
{
  if (!aImageInfo.UseFileIcon())
    return;
  QImage lIcon;
  GetFileIcon32(aImageInfo.FullFileName, lIcon, 0xFFFFFFFF);
  std::lock_guard<std::mutex> lGuard(fLock);
  fFileIcons.insert(aImageInfo.FullFileName, lIcon);
}

void TThumbNailRun::ReportDecodeWarnings(const QString &aFullFileName, const QStringList &aWarnings) const
{
  // An empty list returns before the file is marked, so a later decode that does give warnings is
  // still reported.
  if (aWarnings.isEmpty())
    return;
  {
    // Test and insert happen under one lock, so of two threads decoding the same picture only one
    // logs. The logging itself follows after the lock is released.
    std::lock_guard<std::mutex> lGuard(fLock);
    if (fWarnedPictures.contains(aFullFileName))
      return;
    fWarnedPictures.insert(aFullFileName);
  }
  for (const QString &lWarning : aWarnings)
    KelnoLogWarning(QStringLiteral("The picture ") + Quoted(aFullFileName) + QStringLiteral(" may be damaged: ")
                    + lWarning);
}

void TThumbNailRun::RememberRefusal(const QString &aFullFileName, const TFileStamp &aRefused) const
{
  // A default stamp is not recorded: it would match later whenever FileStamp returned that same
  // value, whatever the file holds.
  if (aRefused == TFileStamp())
    return;
  std::lock_guard<std::mutex> lGuard(fLock);
  fRefusedPictures.insert(aFullFileName, aRefused);
}

// Tells whether the file still carries the stamp it had when it was refused. Once its stamp
// changes the answer is false, so an edited or replaced picture gets another try.
bool TThumbNailRun::RefusedBefore(const QString &aFullFileName) const
{
  TFileStamp lRefused;
  {
    std::lock_guard<std::mutex> lGuard(fLock);
    const auto lFound = fRefusedPictures.constFind(aFullFileName);
    if (lFound == fRefusedPictures.constEnd())
      return false;
    lRefused = *lFound;
  }
  // The stamp is taken outside the lock, against a copy of the stored one, so other threads need
  // not wait for it.
  return FileStamp(aFullFileName) == lRefused;
}

bool TThumbNailRun::PreparedFileIcon(const QString &aFullFileName, TBitmap32 &aBitmap) const
{
  QImage lIcon;
  {
    std::lock_guard<std::mutex> lGuard(fLock);
    const auto lFound = fFileIcons.constFind(aFullFileName);
    if (lFound == fFileIcons.constEnd())
      return false;
    // Copying a QImage only shares its pixels, so the lock is held briefly; the conversion runs
    // after it is released.
    lIcon = *lFound;
  }
  aBitmap.TakeImage(std::move(lIcon)); // converts a private copy: the run's icon stays shared and unchanged
  return true;
}

// ---- set-up

void CreateThumbNailsFolder(const TRunFolders &aFolders)
{
  // mkpath creates missing parent folders as well and also succeeds when the folder is already
  // there, so repeated runs pass.
  if (!QDir().mkpath(aFolders.Thumbnail_Folder))
    KelnoException(QStringLiteral("Unable to create the thumbnails folder ") + Quoted(aFolders.Thumbnail_Folder)
                   + QStringLiteral("\n\n") + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
}

namespace {

// Reads the global Settings, not a run's snapshot, as do the two set-up functions below.
bool WarnNewAndModifiedOnly()
{
  return Settings.WarnModifiedImageOnly && Settings.ImageCreationType == icNewAndModifiedOnly;
}

} // namespace

// Decides whether thumbnails are to be made at all; each refusal logs its reason and returns
// false. True does not promise that a folder was made: a template without thumbnail tags passes
// too, with nothing created.
bool Create_Thumbnails_Initialize(const TRunFolders &aFolders, THTMLPagePass &aPass)
{
  const TIndexTemplateThumbnailTags lTags = IndexTemplateThumbnailTags(aPass);
  if (Settings.ThumbnailsLocationType == flUserDefined) {
    KelnoLogWarning(QStringLiteral(
        "Thumbnails will not be created, because the thumbnails location has been set to \"user defined\"."));
    return false;
  }
  if (!Settings.IndexCreatePages) {
    KelnoLogWarning(QStringLiteral("Thumbnails will not be created, because \"Create index pages\" is not selected "
                                   "in the Advanced Index Pages Options window."));
    return false;
  }
  if (WarnNewAndModifiedOnly())
    KelnoLogWarning(QStringLiteral("Existing thumbnails are *not* recreated, because the \"Overwrite thumbnails and "
                                   "images?\" option is set to \"New and modified only\"."));
  // Both kinds of tag need the folder, but only the sized ones need their details read from the
  // template.
  if (lTags.ThumbnailTableTag || lTags.SizedThumbnailTags)
    CreateThumbNailsFolder(aFolders);
  if (lTags.SizedThumbnailTags)
    Read_Thumbnail_Tags_From_Template(aPass);
  return true;
}

// Returns whether new images are to be made. A user-defined location for the originals is only
// warned about and does not end the set-up, unlike the link types and the images location tested
// after it.
bool Modify_Images_Initialize(const TRunFolders &aFolders)
{
  if (Settings.OrigImagesLocationType == flUserDefined)
    KelnoLogWarning(QStringLiteral(
        "Original images will not be copied, because the original images location has been set to \"user defined\"."));
  // The image checks and the images folder follow in either case: saving a
  // resized image needs its folder.
  switch (Settings.S_TN.LinkType) {
  case tltOriginals:
    KelnoLogWarning(QStringLiteral("Images will not be created, because the thumbnails link to original images."));
    return false;
  case tltNone:
    KelnoLogWarning(QStringLiteral("Images will not be created, because the thumbnails do not link to images."));
    return false;
  case tltImagePagesOriginal:
    KelnoLogWarning(
        QStringLiteral("Images will not be created, because the thumbnails link to image pages with original images."));
    return false;
  default: break;
  }
  if (Settings.ImagesLocationType == flUserDefined) {
    KelnoLogWarning(
        QStringLiteral("Images will not be created, because the images location has been set to \"user defined\"."));
    return false;
  }
  if (WarnNewAndModifiedOnly())
    KelnoLogWarning(QStringLiteral("Existing images are *not* recreated, because the \"Overwrite thumbnails and "
                                   "images?\" option is set to \"New and modified only\"."));
  // Reached only when images will be made, so a refused set-up leaves no empty images folder
  // behind.
  if (!QDir().mkpath(aFolders.Images_Folder))
    KelnoException(QStringLiteral("Could not create images folder ") + Quoted(aFolders.Images_Folder)
                   + QStringLiteral(" folder.\n\n") + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
  return true;
}

// ---- the overwrite policy

int TFormOverwriteDLG::Execute(bool &aDontAskAgain)
{
  TDialogRequest lRequest;
  lRequest.Msg = QStringLiteral("Overwrite existing thumbnails and images?");
  lRequest.DlgType = mtConfirmation;
  lRequest.Buttons = MsgDlgButtons({mbYes, mbNo, mbCancel, mbHelp});
  lRequest.HelpContext = 3500;
  lRequest.HasCheckBox = true;
  lRequest.CheckMsg = QStringLiteral("Don't ask again. (You can change this option on the \"Files\" tab)");
  lRequest.CheckState = false;
  lRequest.Caption = QStringLiteral("Confirm Overwrite");
  lRequest.ButtonHints = {{mbYes, QStringLiteral("Overwrite existing thumbnails and images")},
                          {mbNo, QStringLiteral("Only add new thumbnails and images (no overwrite)")}};
  const int lResult = DialogService().Show(lRequest);
  // Taken from the request, apart from the result, so the tick is passed on whichever button
  // closed the dialog.
  aDontAskAgain = lRequest.CheckState;
  return lResult;
}

namespace {

// Asked once per run; false when the user cancelled the run.
bool AskOverwriteQuestion(TThumbNailRun &aRun)
{
  bool lDontAsk = false;
  const int lAnswer = TFormOverwriteDLG::Execute(lDontAsk);
  // Set before the answer is looked at, so a cancelled question counts as asked too and does not
  // come up again for the next picture.
  aRun.OverWriteQuestionAsked = true;
  if (lDontAsk) // for later runs: this run keeps its snapshot and the answer
    Settings.ImageCreationType = lAnswer == mrYes ? icOverwriteAll : icNewAndModifiedOnly;
  // Only Yes allows overwriting. No and Cancel both leave icNewAndModifiedOnly.
  aRun.OverWriteQuestionAnswer = lAnswer == mrYes ? icOverwriteAll : icNewAndModifiedOnly;
  if (lAnswer == mrYes || lAnswer == mrNo)
    return true;
  // Loaded once into a local, so the null test and the call use the same pointer. Without a
  // progress form only the false result reports the cancel.
  if (TFormActionProgressIntf *lProgress = FormActionProgress.load())
    lProgress->CancelActions();
  return false;
}

// A missing target needs building; an existing one only when the source is newer by more than the
// tolerance.
bool NewOrOutOfDate(const TBaseImageInfo &aImageInfo, const QString &aTarget, const TKelnoSettings &s)
{
  const QFileInfo lTarget(aTarget);
  if (!lTarget.exists())
    return true;
  // Times are doubles counted in days, hence the division by the 86400 seconds of a day. A
  // tolerance of 2 seconds becomes about 0.000023: a source 3 seconds newer than its target is
  // rebuilt, one 1 second newer is not.
  const double lTolerance = s.FileModifiedSecondsTolerance / 86400.0;
  return aImageInfo.FileModified > DateTimeToDouble(lTarget.lastModified()) + lTolerance;
}

} // namespace

// Answers whether one target may be written. The fixed policies decide at once; icAsk puts the
// question at the first picture that needs it and reuses the answer for the rest of the run.
bool DoCreateImage(TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, const QString &aNewImageFilename)
{
  const TKelnoSettings &s = aRun.S();
  switch (s.ImageCreationType) {
  case icOverwriteAll: return true;
  case icNewAndModifiedOnly: return NewOrOutOfDate(aImageInfo, aNewImageFilename, s);
  case icAsk: break;
  default: throw std::logic_error("Internal error: unknown ImageCreationtype in CreateImage method.");
  }
  // Nobody can answer a dialog in command-line processing, so asking turns into overwriting.
  if (CommandLineProcessing)
    return true;
  if (!aRun.OverWriteQuestionAsked && !AskOverwriteQuestion(aRun))
    return false;
  // After a No, missing and outdated targets are still built; only up-to-date ones are skipped.
  return aRun.OverWriteQuestionAnswer == icOverwriteAll || NewOrOutOfDate(aImageInfo, aNewImageFilename, s);
}

// Settles the icAsk question before pictures are processed, so that DoCreateImage finds it
// answered. Does nothing when the policy is fixed, on the command line, or when the question was
// already put.
void AskOverwriteBeforeRun(TThumbNailRun &aRun, const QStringList &aTargets)
{
  if (aRun.S().ImageCreationType != icAsk || CommandLineProcessing || aRun.OverWriteQuestionAsked)
    return;
  // One existing target is enough to ask, and the search stops there.
  if (std::any_of(aTargets.begin(), aTargets.end(), [](const QString &t) { return QFileInfo::exists(t); })) {
    AskOverwriteQuestion(aRun);
    return;
  }
  // Nothing to overwrite: every target is built, nobody is asked.
  aRun.OverWriteQuestionAsked = true;
  aRun.OverWriteQuestionAnswer = icOverwriteAll;
}

// ---- before-steps

bool Create_ThumbNailBefore(TThumbNailRun &aRun, TBaseImageInfo &aImageInfo)
{
  // True means that the build step must follow. Captions and icon are prepared only after
  // DoCreateImage agrees, so skipped thumbnails cost no such work.
  if (aImageInfo.ThumbnailFullFileName.isEmpty())
    return false;
  if (!DoCreateImage(aRun, aImageInfo, aImageInfo.ThumbnailFullFileName))
    return false;
  aRun.PrepareCaptions(aImageInfo.ThumbnailFullFileName, aImageInfo, false);
  aRun.PrepareFileIcon(aImageInfo);
  return true;
}

namespace {

// Byte for byte, through a temporary file renamed into place.
void CopyOverTarget(const QString &aSource, const QString &aTarget)
{
  QFile lIn(aSource);
  if (!lIn.open(QIODevice::ReadOnly))
    KelnoException(QStringLiteral("Unable to read ") + Quoted(aSource) + QStringLiteral(": ") + lIn.errorString());
  TSaveFile lOut(aTarget, ssNoSync);
  if (!lOut.open(QIODevice::WriteOnly))
    KelnoException(QStringLiteral("Unable to write ") + Quoted(aTarget) + QStringLiteral(": ") + lOut.errorString());
  // One mebibyte, left uninitialised because only the n bytes just read are written out.
  QByteArray lBuffer(1 << 20, Qt::Uninitialized);
  // read gives 0 at the end of the file and -1 on failure. Both end the loop, so the error state
  // is tested afterwards to tell them apart.
  for (qint64 n; (n = lIn.read(lBuffer.data(), lBuffer.size())) > 0;)
    if (lOut.write(lBuffer.constData(), n) != n)
      break;
  // The order matters: after a read error the commit is not reached, so a half-read source does
  // not replace the existing target.
  if (lIn.error() != QFileDevice::NoError || !CommitSaveFile(lOut))
    KelnoException(QStringLiteral("Unable to copy ") + Quoted(aSource) + QStringLiteral(" to ") + Quoted(aTarget)
                   + QStringLiteral(": ") + lOut.errorString());
  // The copy must be replaceable by the next run.
  QFile::setPermissions(aTarget, QFile::permissions(aTarget) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

} // namespace

// True means that the picture must go through the build step. False covers the skipped cases and
// also the picture that was finished here by a plain copy.
bool Modify_Image_Before(TThumbNailRun &aRun, TKelnoImageInfo &aImageInfo)
{
  if (aImageInfo.NewImageFileName().isEmpty())
    InternalError(QStringLiteral("No NewImageFileName specified in modify images for ") + aImageInfo.FullFileName);
  if (aImageInfo.NewImageFullFileName.isEmpty())
    return false;
  // Exact comparison: names differing in case are different files here.
  if (QDir::cleanPath(aImageInfo.FullFileName) == QDir::cleanPath(aImageInfo.NewImageFullFileName)) {
    // cleanPath has evened out the spelling, so /a/./b.jpg and /a/b.jpg count as one file. Going
    // on would write over the user's original.
    KelnoLogWarning(QStringLiteral("Image file ") + Quoted(aImageInfo.NewImageFullFileName)
                    + QStringLiteral(" will not be generated, because it has the same file name as the original file. "
                                     "Select a subfolder for the Images folder or select a Images file name prefix."));
    return false;
  }
  if (!DoCreateImage(aRun, aImageInfo, aImageInfo.NewImageFullFileName))
    return false;
  const bool lModified = ImageWillBeModified(aRun.S(), aImageInfo);
  if (!lModified
      && ExtractFileExt(aImageInfo.FullFileName)
                 .compare(ExtractFileExt(aImageInfo.NewImageFullFileName), Qt::CaseInsensitive)
             == 0) {
    // Copying keeps the original's exact bytes, with no loss from encoding again. A.JPG to a.jpg
    // comes here because case is ignored; a.png to a.jpg does not, since its format has to change.
    CopyOverTarget(aImageInfo.FullFileName, aImageInfo.NewImageFullFileName);
    return false;
  }
  // A change of format only is decoded and encoded by the build step too,
  // on a worker.
  if (lModified)
    aRun.PrepareCaptions(aImageInfo.NewImageFullFileName, aImageInfo, true);
  aRun.PrepareFileIcon(aImageInfo);
  return true;
}
