#pragma once
// Mask, frame and logo pictures of the effects, read once per gallery run:
// while a TEffectPictureRun lives, every worker drawing a chain shares one
// decoded copy of each picture. Outside runs each draw reads the file.

#include "imaging/Bitmap32.h"

#include <QString>
#include <memory>

// Where mask and frame pictures that are not where an effect says are
// looked for under their file name.
struct TEffectFolders {
  QString Mask;
  QString Overlay;
};

class TEffectPictureRun {
public:
  // Made on the user-interface thread: the run keeps the folders as they
  // are now (MaskImagesFolder, OverlayImagesFolder).
  TEffectPictureRun();
  ~TEffectPictureRun();
  TEffectPictureRun(const TEffectPictureRun &) = delete;
  TEffectPictureRun &operator=(const TEffectPictureRun &) = delete;

  const TEffectFolders &Folders() const { return fFolders; }

private:
  const TEffectFolders fFolders;
};

// Effects drawn on this thread while it lives look in aRun's folders; the
// scopes of nested runs restore the outer one.
class TEffectDrawScope {
public:
  explicit TEffectDrawScope(const TEffectPictureRun &aRun);
  ~TEffectDrawScope();
  TEffectDrawScope(const TEffectDrawScope &) = delete;
  TEffectDrawScope &operator=(const TEffectDrawScope &) = delete;

private:
  const TEffectPictureRun *fOuter;
};

// The folders of this thread's drawing run; outside one (previews on the
// user-interface thread), the program-wide folders.
TEffectFolders EffectFolders();

// The file-name part of a stored picture name: after the last "/" or "\"
// (gallery files from Windows hold backslash paths).
QString EffectPictureFileName(const QString &aStoredName);

// The picture at full size; raises as LoadImage32 does (failures are not
// kept, so a later draw tries again).
std::shared_ptr<const TBitmap32> EffectPicture(const QString &aFileName);
// How many times a file was decoded since the process started (for tests).
int EffectPictureLoadCount();
