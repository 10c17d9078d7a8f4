/*
 * Routes gallery file calls through one replaceable service object; the plain one passes them on
 * to the free functions.
 */
#include "core/GalleryFileService.h"

#include "core/KelnoFiles.h"

namespace {
TGalleryFileService gPlain;
TGalleryFileService *gService = &gPlain;
TSourceFolderImagesLoader gLoader;
} // namespace

// The :: is needed: without it the method would call itself without end.
void TGalleryFileService::OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged)
{
  ::OpenKelnoFile(aFileName, aIsStyle, aCheckFileChanged);
}

void TGalleryFileService::SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile)
{
  ::SaveKelnoFile(aFileName, aIsStyle, aIsTempFile);
}

void TGalleryFileService::SaveNewGalleryBaseline()
{
  ::SaveNewGalleryBaseline();
}

TGalleryFileService &GalleryFileService()
{
  return *gService;
}

// Not owned: aService must outlive its use here. Passing the returned pointer back restores the
// previous service, the plain one included.
TGalleryFileService *SetGalleryFileService(TGalleryFileService *aService)
{
  TGalleryFileService *lPrevious = gService;
  gService = aService ? aService : &gPlain;
  return lPrevious == &gPlain ? nullptr : lPrevious;
}

void SetSourceFolderImagesLoader(TSourceFolderImagesLoader aLoader)
{
  gLoader = std::move(aLoader);
}

const TSourceFolderImagesLoader &SourceFolderImagesLoader()
{
  return gLoader;
}
