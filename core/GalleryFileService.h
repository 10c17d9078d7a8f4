#pragma once
// What the settings and the command line need of the gallery file code and
// of the gallery's image list. The files are read and written by the gallery
// file code (KelnoFiles.h); the image list installs a service of its own that
// keeps the source folder and the pictures. Until then the service only
// remembers the source folder.

#include <QString>
#include <functional>

class TGalleryFileService {
public:
  virtual ~TGalleryFileService() = default;
  // Reads a gallery (aIsStyle false) or a style file into the settings.
  virtual void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged);
  // Writes the settings as a gallery or style file.
  virtual void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile);
  // Takes the settings as the baseline of an unnamed gallery.
  virtual void SaveNewGalleryBaseline();
  // The source folder of the gallery's image list.
  virtual QString SourceFolder() const { return fSourceFolder; }
  // Sets the source folder of the gallery's image list (without loading it).
  virtual void SetSourceFolder(const QString &aFolder) { fSourceFolder = aFolder; }
  // Empties the image list and fills it with the pictures of the source
  // folder (through the installed loader).
  virtual void LoadSourceFolderImages() {}
  // Empties the image list; its source folder is sorted by name again.
  virtual void ClearImages() {}

private:
  QString fSourceFolder;
};

TGalleryFileService &GalleryFileService();
// Installs aService (nullptr: the plain one); returns the previous.
TGalleryFileService *SetGalleryFileService(TGalleryFileService *aService);

// Fills the gallery's image list with the pictures of a folder. The picture
// collector lives above core; the program installs it (nullptr: none, and
// the list is only emptied).
using TSourceFolderImagesLoader = std::function<void(const QString &aFolder)>;
void SetSourceFolderImagesLoader(TSourceFolderImagesLoader aLoader);
const TSourceFolderImagesLoader &SourceFolderImagesLoader();
