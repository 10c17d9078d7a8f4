#pragma once
// Mask, frame and logo pictures of the effects, read once per gallery run:
// while a TEffectPictureRun lives, every worker drawing a chain shares one
// decoded copy of each picture. Outside runs each draw reads the file.

#include "core/HeldFromElsewhere.h"
#include "imaging/Bitmap32.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

// One picture of the lists the effect editor chooses from.
struct TEffectPictureFile {
  QString FileName;      // with extension
  QString FullFileName;  // folder and name
  QString FileExtension; // with the dot
  QString Name;          // without extension
};
using TEffectPictureFiles = std::vector<TEffectPictureFile>;

// The user's folder, then the shipped one (MaskImagesFolder,
// OverlayImagesFolder).
QStringList MaskPictureFolders();
QStringList OverlayPictureFolders();
// The shipped folders into MaskImagesFolder and OverlayImagesFolder.
void SetEffectPictureFolders();
// The "*.png" files of aFolders, each folder sorted by name; a name found in
// an earlier folder hides the same name in a later one.
TEffectPictureFiles ListEffectPictures(const QStringList &aFolders);

// Where mask and frame pictures that are not where an effect says are
// looked for under their file name.
struct TEffectFolders {
  QString Mask;
  QString Overlay;
  QString MaskStandIn; // a run's MaskStandIn()
};

class TEffectPictureRun {
public:
  // Made on the user-interface thread: the run keeps the folders as they
  // are now (MaskImagesFolder, OverlayImagesFolder), and what is held of
  // files from elsewhere (core/HeldFromElsewhere.h).
  TEffectPictureRun();
  ~TEffectPictureRun();
  TEffectPictureRun(const TEffectPictureRun &) = delete;
  TEffectPictureRun &operator=(const TEffectPictureRun &) = delete;

  const TEffectFolders &Folders() const { return fFolders; }
  // Whether the picture is held, told in the log once a run. Any thread.
  bool LeavesOut(const QString &aFileName) const;
  // A warning, once a run. Any thread.
  void TellOnce(const QString &aWarning, bool aLeftOut = false) const;

private:
  const TEffectFolders fFolders;
  const THeldFiles fHeld;
  mutable std::mutex fToldLock;
  mutable QSet<QString> fTold;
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
// The mask drawn for one whose picture is nowhere: the first the effect
// editor lists, which stands in for it there too; the run's as it started.
QString MaskStandIn();

// The file an effect draws for a stored picture name: the name itself when
// it is a file (another installation's shipped picture: this one's), else
// the file of that name in aFolder; empty when there is none.
QString EffectPictureToDraw(const QString &aStoredName, const QString &aFolder);
// In a run, tells once, among the run's warnings, that a mask or frame
// picture (aWhat) is not where the effect says: the picture drawn in its
// place (aDrawn: one of its name, or the stand-in of a mask), or, when there
// is none, that its effect is left out. Another installation's shipped
// picture is this one's, and no news.
void TellMissingEffectPicture(const QString &aWhat, const QString &aStoredName, const QString &aDrawn);
// In a run, a warning once among the run's warnings; outside one, nothing.
void TellInDrawingRun(const QString &aWarning);
// Whether this thread's drawing run leaves the picture out (its effect is
// then not drawn); outside a run nothing is left out.
bool EffectPictureLeftOut(const QString &aFileName);

// The file-name part of a stored picture name: after the last "/" or "\"
// (gallery files from Windows hold backslash paths).
QString EffectPictureFileName(const QString &aStoredName);

// The picture at full size; raises as LoadImage32 does (failures are not
// kept, so a later draw tries again).
std::shared_ptr<const TBitmap32> EffectPicture(const QString &aFileName);
// How many times a file was decoded since the process started (for tests).
int EffectPictureLoadCount();
