/*
 * Lets the picture code ask the page generation for caption text, frame use, the index document
 * type and the root path, through overrides that read the settings or the generator's state at
 * each call.
 */
#include "generator/GeneratorHooks.h"

#include "core/Globals.h"
#include "core/ImageServicesForward.h"
#include "core/MultiFolderServices.h"
#include "generator/Templates.h"
#include "generator/TitleTags.h"

namespace {

class TGeneratorImageServices : public TForwardingImageServices {
public:
  // Captions drawn into pictures are plain text.
  QString ReplaceImageTitleTags(const QString &aText, const TKelnoImageInfo &aImageInfo) override
  {
    // Without the leading :: the name would find this two-parameter method, and the four-argument
    // call would not compile.
    return ::ReplaceImageTitleTags(aText, aImageInfo, false, QString());
  }
  bool FramesUsed() const override { return Settings.GalleryStyle == gsFrames; }
  bool IndexPageTakesDocType() const override { return IndexTemplateTakesDocType(); }
  QString PathFromRootFolder() const override { return RelPath_MFRootToIndex; }
};

} // namespace

// The local static is made on the first call, so calling again adds nothing.
void InstallGeneratorImageServices()
{
  // Lives for the program; installed once.
  static TGeneratorImageServices *lServices = new TGeneratorImageServices;
  (void)lServices;
}
