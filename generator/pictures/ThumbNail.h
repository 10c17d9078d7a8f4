#pragma once
// The per-picture steps of a gallery run and the collectors that prepare the
// picture records for it: which pictures a folder holds, their titles, output
// names and sizes, the overwrite policy, and building one thumbnail or one
// resized image from a loaded picture.
//
// Collectors, set-up and before-steps run on the user-interface thread; the
// build steps (`..._ThreadSafe`) on workers. Every per-picture step is given
// its run (TThumbNailRun): the settings snapshot, the captions and file icons
// prepared before the workers start and the effect pictures read once. Build
// steps never wait for the user-interface thread.

#include "core/UserDefs.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImagingTypes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

struct THTMLPagePass;

// The output folders of one run, found from the settings when its pictures
// are collected.
struct TRunFolders {
  QString Thumbnail_Folder;
  QString Images_Folder;
  QString NewOrigImages_Folder;
  QString NewOrigImages_Path; // NewOrigImages_Folder and "/"; empty when that is
  QString Path_Movies;        // where embedded movies go
};

class TBaseImageInfo;
class TKelnoImageInfo;
class TImageInfoList;
class TEffectPictureRun;
class TPictureSourceCache;
struct TKelnoSettings;
struct TRect;

// One gallery run's build state. Make it on the user-interface thread before
// the first before-step; runs may nest, each is passed to its own steps.
// The public values are fixed before workers start and only read afterwards.
class TThumbNailRun {
public:
  explicit TThumbNailRun(std::shared_ptr<const TKelnoSettings> aSettings = {});
  ~TThumbNailRun();
  TThumbNailRun(const TThumbNailRun &) = delete;
  TThumbNailRun &operator=(const TThumbNailRun &) = delete;

  const TKelnoSettings &S() const { return *fSettings; }
  // Pictures decoded once for several steps (see ShareSource).
  TPictureSourceCache &Sources() const { return *fSources; }
  // Effect pictures read once, and the folders missing ones are looked
  // for in, fixed when the run was made.
  const TEffectPictureRun &EffectPictures() const { return *fPictures; }
  // Caption texts of one output file: stored text -> text with its tags
  // replaced. Filled on the user-interface thread, read by workers.
  void PrepareCaptions(const QString &aTargetFile, TBaseImageInfo &aImageInfo, bool aImageChain);
  bool PreparedCaption(const QString &aTargetFile, QString &aText) const;
  // The file icon standing in for a picture that cannot be read: made by the
  // before-step, taken by the worker.
  void PrepareFileIcon(const TBaseImageInfo &aImageInfo);
  bool PreparedFileIcon(const QString &aFullFileName, TBitmap32 &aBitmap) const;
  // Logs what the decoder warned about a picture, once per picture and run
  // (a picture decoded at two scales would warn twice). Any thread.
  void ReportDecodeWarnings(const QString &aFullFileName, const QStringList &aWarnings) const;
  // A picture the decoder refused is not decoded again for its other sizes
  // in this run, as long as the file is the one refused (its size and
  // modification time). Any thread.
  void RememberRefusal(const QString &aFullFileName, const TFileStamp &aRefused) const;
  bool RefusedBefore(const QString &aFullFileName) const;
  // The background of thumbnails at a place and of images.
  std::function<TColor32(int32_t aSelectedIndex)> ThumbnailBackground;
  TColor32 ImageBackground = 0xFFFFFFFF;
  // The overwrite question, asked at most once per run (user-interface thread).
  bool OverWriteQuestionAsked = false;
  TImageCreationType OverWriteQuestionAnswer = icOverwriteAll;

private:
  std::shared_ptr<const TKelnoSettings> fSettings;
  std::unique_ptr<TEffectPictureRun> fPictures;
  std::unique_ptr<TPictureSourceCache> fSources;
  mutable std::mutex fLock;
  QHash<QString, QHash<QString, QString>> fCaptions;
  QHash<QString, QImage> fFileIcons;
  mutable QSet<QString> fWarnedPictures;
  mutable QHash<QString, TFileStamp> fRefusedPictures;
};

// Raised for a step of a picture the run has refused already: that failure
// was reported and counted, so this step ends without one.
class ERefusedBefore : public std::runtime_error {
public:
  ERefusedBefore() : std::runtime_error("The picture was refused before in this run.") {}
};

// ---- collectors (user-interface thread)
// The checked pictures the collection left out, each told in an error: how
// many, and why the first was.
struct TRefusedPictures {
  int Count = 0;
  QString FirstReason;
};
TRefusedPictures FindImagesAndLoadImagesInfo(TRunFolders &aFolders, const QString &aFolder);
void FindImageFiles(const QString &aDir);
// The folder's pictures as the designer lists them: with their check marks
// from the image database, so its count of checked pictures is right at once.
void FindImageFilesWithCheckMarks(const QString &aDir);
TRefusedPictures LoadImagesInfo(const TRunFolders &aFolders);
void Load_Title_EXIF_IPTC_Info(TImageInfoList &aImageInfoList);
void LoadImagesSortInfo(TImageInfoList &aImageInfoList);
void GetBaseImageInfo(TBaseImageInfo &aImageInfo);
void GetKelnoImageInfo(const TRunFolders &aFolders, TKelnoImageInfo &aImageInfo);
void Create_ThumbnailFileNames(const TRunFolders &aFolders, TBaseImageInfo &aImageInfo);
void GetNewImagesInfo();
void InitializeFolderNames(TRunFolders &aFolders);
// Folders of the target; empty for user-defined locations. A location that
// would leave the target folder raises (KelnoException).
QString GetThumbnailFolderName();
QString GetImagesFolderName();
QString GetOriginalImagesFolderName();
// The extension (with its dot) of a record's resized image.
QString ImageOutputExtension(const TKelnoImageInfo &aImageInfo);

// ---- run set-up (user-interface thread, once per run)
bool Create_Thumbnails_Initialize(const TRunFolders &aFolders, THTMLPagePass &aPass);
bool Modify_Images_Initialize(const TRunFolders &aFolders);
void CreateThumbNailsFolder(const TRunFolders &aFolders);

// ---- per-picture steps
// The overwrite policy of the run's settings.
bool DoCreateImage(TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, const QString &aNewImageFilename);
// The run's overwrite question, before any worker starts: asked only when
// one of aTargets exists already (a new folder has nothing to overwrite).
void AskOverwriteBeforeRun(TThumbNailRun &aRun, const QStringList &aTargets);
bool Create_ThumbNailBefore(TThumbNailRun &aRun, TBaseImageInfo &aImageInfo);
bool Modify_Image_Before(TThumbNailRun &aRun, TKelnoImageInfo &aImageInfo);
// Workers: build from aBitmap (loaded by the caller, see the loaders below)
// and save. Both change aBitmap.
void Create_ThumbNail_ThreadSafe(const TThumbNailRun &aRun, TBaseImageInfo &aImageInfo, TBitmap32 &aBitmap);
void Modify_Image_ThreadSafe(const TThumbNailRun &aRun, TKelnoImageInfo &aImageInfo, TBitmap32 &aBitmap);
// The loads the build steps expect: turned by Rotation, JPEG decoded at a
// reduced scale of at least twice the output unless a crop asks for full
// resolution.
void LoadThumbnailSource(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo, TBitmap32 &aBitmap);
void LoadImageSource(const TThumbNailRun &aRun, const TKelnoImageInfo &aImageInfo, TBitmap32 &aBitmap);
// A picture that several steps of a run build from (its thumbnail, sized
// thumbnails and resized image) is decoded once: each such step is announced
// before the first of them loads, the first load decodes at the scale that
// serves them all, and the last takes the picture. EndSharedSource frees
// what steps that did not load left behind.
void ShareSource(const TThumbNailRun &aRun, const TKelnoImageInfo &aImageInfo, bool aThumbnail);
void EndSharedSource(const TThumbNailRun &aRun, const TBaseImageInfo &aImageInfo);

// ---- predicates and helpers (of the live settings unless given others)
bool DoModifyImages();
bool ImageWillBeModified(const TKelnoImageInfo &aImageInfo);
bool ImageWillBeModified(const TKelnoSettings &aSettings, const TKelnoImageInfo &aImageInfo);
bool SaveThumbnailWithTransparency(const TKelnoSettings &aSettings);
bool SaveImageWithTransparency(const TKelnoSettings &aSettings);
bool CropSpecified(const TRect &aCropRect);
void CropToUserArea(TBitmap32 &aBitmap, const TRect &aCropRect);

// The overwrite question: Yes, No or Cancel (mrYes, mrNo, anything else);
// aDontAskAgain receives the check box.
class TFormOverwriteDLG {
public:
  static int Execute(bool &aDontAskAgain);
};
