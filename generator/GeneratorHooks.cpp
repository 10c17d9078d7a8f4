#include "generator/GeneratorHooks.h"

#include "core/ImageServicesForward.h"
#include "generator/Categories.h"
#include "generator/GalleryRun.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLSubcategories.h"
#include "generator/TitleTags.h"
#include "generator/pictures/ThumbNail.h"

namespace {

class TGeneratorImageServices : public TForwardingImageServices {
public:
  // Captions drawn into pictures are plain text.
  QString ReplaceImageTitleTags(const QString &aText, const TKelnoImageInfo &aImageInfo) override
  {
    return ::ReplaceImageTitleTags(aText, aImageInfo, false, QString());
  }
  bool FramesUsed() const override { return IndexPage.FramesUsed; }
};

std::vector<TThumbnailTagSize> TagSizes()
{
  std::vector<TThumbnailTagSize> lSizes;
  for (const TThumbnailTag &t : ThumbnailTags)
    lSizes.push_back({t.Width, t.Height});
  return lSizes;
}

} // namespace

void InstallGeneratorImageServices()
{
  // Lives for the program; installed once.
  static TGeneratorImageServices *lServices = new TGeneratorImageServices;
  (void)lServices;
  ThumbnailTagSizes = TagSizes;
  DefaultGalleryFullFileName = GetDefaultGalleryFullFileName;
  ReplaceSubcategoryFolderTags = [](const TCategoryInfo &aCategory, QString &aText) {
    aText = Replace_Subcategory_Folder_Tags(aText, aCategory);
  };
}
