#include "core/GalleryFileService.h"

namespace {
TGalleryFileService gNoFiles;
TGalleryFileService *gService = &gNoFiles;
} // namespace

TGalleryFileService &GalleryFileService()
{
  return *gService;
}

TGalleryFileService *SetGalleryFileService(TGalleryFileService *aService)
{
  TGalleryFileService *lPrevious = gService;
  gService = aService ? aService : &gNoFiles;
  return lPrevious == &gNoFiles ? nullptr : lPrevious;
}
