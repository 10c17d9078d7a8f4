#include "designer/OptionWindows.h"

#include "designer/FrmEffectsMovieThumbnails.h"
#include "designer/FrmEffectsSubcategoryThumbnails.h"
#include "designer/FrmImageBorder.h"
#include "designer/FrmRunOptions.h"
#include "designer/FrmThumbnailBorder.h"

#include <QWidget>

namespace {

using S = TKelnoSettings;

template <class TForm, TForm *&Global>
constexpr TOptionWindowRow Row(const char *aName, TOptionWindowPlace aPlace, bool S::*aVisible)
{
  return {aName, aPlace, aVisible, &OptionWindowGlobal<TForm, Global>, &OpenOptionWindowRow<TForm, Global>};
}

} // namespace

const std::vector<TOptionWindowRow> &OptionWindowRows()
{
  // Run options keep no place and do not snap; the effect editors keep
  // theirs themselves (FrmBorder.h).
  static const std::vector<TOptionWindowRow> lRows = {
      Row<TFormRunOptions, FormRunOptions>("Run Options", {}, nullptr),
      Row<TFormThumbnailBorder, FormThumbnailBorder>("Thumbnail Effects", {nullptr, nullptr, swFormThumbnailBorder},
                                                     &S::FormThumbnailBorderVisible),
      Row<TFormEffectsMovieThumbnails, FormEffectsMovieThumbnails>("Movie Thumbnail Effects", {}, nullptr),
      Row<TFormEffectsSubcategoryThumbnails, FormEffectsSubcategoryThumbnails>("Subcategory Thumbnail Effects", {},
                                                                               nullptr),
      Row<TFormImageBorder, FormImageBorder>("Image Effects", {nullptr, nullptr, swFormImageBorder},
                                             &S::FormImageBorderVisible),
  };
  return lRows;
}

const TOptionWindowRow *FindOptionWindowRow(TOptionWindow *(*aWindow)())
{
  for (const TOptionWindowRow &r : OptionWindowRows())
    if (r.Window == aWindow)
      return &r;
  return nullptr;
}

const std::vector<bool TKelnoSettings::*> &RememberedWindowFlags()
{
  static const std::vector<bool S::*> lFlags = {&S::FormThumbnailOptionsVisible, &S::FormThumbnailCropVisible,
                                                &S::FormImagePropsVisible,       &S::FormHTMLPageOptionsVisible,
                                                &S::FormFileLocationsVisible,    &S::FormNavigationVisible,
                                                &S::FormPublishVisible,          &S::FormIndexAdvOptionsVisible,
                                                &S::FormImagePagesAdvVisible,    &S::FormImageTitlesVisible,
                                                &S::FormGalleryStyleVisible,     &S::FormThumbnailBorderVisible,
                                                &S::FormImageBorderVisible,      &S::FormFontVisible,
                                                &S::FormSlideShowVisible,        &S::FormMultiFoldersVisible};
  return lFlags;
}

void SetGUIOptionWindows()
{
  for (const TOptionWindowRow &r : OptionWindowRows())
    if (TOptionWindow *w = r.Window())
      w->SetGUI();
}

void ReopenRememberedOptionWindows(QWidget *aDesigner)
{
  for (bool S::*lFlag : RememberedWindowFlags()) {
    if (!(Settings.*lFlag))
      continue;
    for (const TOptionWindowRow &r : OptionWindowRows())
      if (r.Visible == lFlag)
        r.Open(aDesigner);
  }
}

void StoreVisibleOptionWindows()
{
  for (bool S::*lFlag : RememberedWindowFlags()) {
    bool lVisible = false;
    for (const TOptionWindowRow &r : OptionWindowRows())
      if (r.Visible == lFlag && r.Window() && r.Window()->isVisible())
        lVisible = true;
    Settings.*lFlag = lVisible;
  }
}
