#pragma once
// What the settings and the command line need of the gallery file code and
// the image list, which install themselves here. Until then every call does
// nothing.

#include <QString>

class TGalleryFileService {
public:
  virtual ~TGalleryFileService() = default;
  // Reads a gallery (aIsStyle false) or a style file into the settings.
  virtual void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged) {}
  // Writes the settings as a gallery or style file.
  virtual void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile) {}
  // Sets the source folder of the gallery's image list (without loading it).
  virtual void SetSourceFolder(const QString &aFolder) {}
};

TGalleryFileService &GalleryFileService();
// Installs aService (nullptr: the one that does nothing); returns the previous.
TGalleryFileService *SetGalleryFileService(TGalleryFileService *aService);
