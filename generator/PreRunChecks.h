#pragma once
// The checks before and at the start of a gallery run, so that no run
// overwrites source files, lets page names collide or makes pages that cannot
// work; and the copying of a picture's original file into the gallery.

#include <QString>
#include <cstdint>
#include <functional>

class TThumbNailRun;
struct TRunFolders;

class TKelnoImageInfo;

// 0: go on; 1: an error box was shown; 2: the user declined to create the
// target folder.
int CheckSourceAndTargetDirectories();
// The settings checks of a run; raise (KelnoException) on the first failure.
void CheckGUIErrors(const TRunFolders &aFolders);
void CheckThumbnailNamingErrors(const TRunFolders &aFolders, bool aCheckImagesToo);
void CheckImagesNamingErrors(const TRunFolders &aFolders, bool aCheckThumbnailsToo);
void Check_Thumbnail_Images_Errors(const TRunFolders &aFolders);
void CheckHTMLFileNamingErrors();
// Every folder and file name the settings give leads into the target folder.
void CheckOutputPathErrors();
// A target subfolder leads into the source folder (not during a multi-folder
// batch, whose own subfolder its window checks).
void CheckTargetSubFolderErrors();
// The page checks of a run that makes pages; may ask, warn and repair.
void Check_General_CreateHTML_Errors();

// Bytes copied and in total; false cancels the copy.
using TCopyProgress = std::function<bool(int64_t aDone, int64_t aTotal)>;
// Copies the picture's original into the gallery when it belongs there and
// the run's overwrite policy allows. User-interface thread. A failed or
// cancelled copy raises and leaves no partial file.
void CopyOriginalImage(const TRunFolders &aFolders, TThumbNailRun &aRun, const TKelnoImageInfo &aPicture,
                       const TCopyProgress &aProgress);
// The text and percent of a copy's progress ("1 KB of 2 KB", 50).
QString CopyProgressLabel(int64_t aDone, int64_t aTotal, int &aPercent);
