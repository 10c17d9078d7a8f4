/*
 * Describes the designer's option windows in one table and runs refreshing, reopening and
 * remembering as loops over it. A row reaches its window through function pointers, so the loops
 * need no window class; a window that is not an ordinary option window joins in through
 * hand-written functions in its row. StoreVisibleOptionWindows turns what is on screen into flags
 * in Settings, and ReopenRememberedOptionWindows later turns those flags back into windows. The
 * accessor in a row also serves as its key, by which OpenOptionWindow finds the place to give a
 * new window.
 */
#include "designer/OptionWindows.h"

#include "designer/FrmCropToFitOptions.h"
#include "designer/FrmEffectsMovieThumbnails.h"
#include "designer/FrmEffectsSubcategoryThumbnails.h"
#include "designer/FrmFileLocations.h"
#include "designer/FrmFont.h"
#include "designer/FrmGalleryStyle.h"
#include "designer/FrmHTMLPageOptions.h"
#include "designer/FrmImageBorder.h"
#include "designer/FrmImagePagesAdv.h"
#include "designer/FrmImageProps.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmMain.h"
#include "designer/FrmNavigation.h"
#include "designer/FrmOnlinePrintService.h"
#include "designer/FrmPopupStyleOptions.h"
#include "designer/FrmRunOptions.h"
#include "designer/FrmSlideShow.h"
#include "designer/FrmTemplates.h"
#include "designer/FrmThumbnailBorder.h"
#include "designer/FrmThumbnailOptions.h"
#include "designer/FrmTitles.h"
#include "generator/FrmMultiFolders.h"

#include "publishing/twPublish/FrmPublish.h"

#include <QAction>
#include <QWidget>

namespace {

using S = TKelnoSettings;

// The global is a template argument, so each window gets accessor and opener functions of its own
// that fit the table's plain function pointers without any captured state.
template <class TForm, TForm *&Global>
constexpr TOptionWindowRow Row(const char *aName, TOptionWindowPlace aPlace, bool S::*aVisible)
{
  // Refill is left out and so stays nullptr, which sends SetGUIOptionWindows down its
  // TOptionWindow branch.
  return {aName, aPlace, aVisible, &OptionWindowGlobal<TForm, Global>, &OpenOptionWindowRow<TForm, Global>};
}

// The publish window keeps its own place; the designer's command opens it.
QWidget *PublishWindow()
{
  return FormPublish;
}
// Works only when the opener is the designer's main window: for any other widget, or null, the
// cast gives null and nothing is opened.
TOptionWindow *OpenPublishWindow(QWidget *aOpener)
{
  if (auto *lDesigner = qobject_cast<TFormKelnoMain *>(aOpener))
    lDesigner->ActionPublishFiles->trigger();
  return nullptr; // no option window to hand back
}

// The multi-folder window is the batch's, not an option window; it is
// remembered and refilled like one.
QWidget *MultiFoldersWindow()
{
  return FormMultiFoldersWindow();
}
TOptionWindow *OpenMultiFoldersWindow(QWidget *aOpener)
{
  ShowFormMultiFolders(aOpener, true);
  // Null does no harm here, since ReopenRememberedOptionWindows ignores what Open returns.
  return nullptr;
}
// Looks the window up at each call, so a refresh while it is closed does nothing and does not
// create it.
void RefillMultiFoldersWindow()
{
  if (TFormMultiFolders *w = FormMultiFoldersWindow())
    w->SetGUI();
}

} // namespace

// The table is built on the first call and kept until the program ends, so references and row
// pointers handed out stay valid. Row order matters twice: it is the refresh order, and where rows
// share a flag the first of them supplies the opener. A row's flag must also stand in
// RememberedWindowFlags, or it is neither stored nor reopened.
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
      Row<TFormThumbnailOptions, FormThumbnailOptions>(
          "Advanced Thumbnail Options",
          {&TFormSettings::FormThumbnailOptionsLeft, &TFormSettings::FormThumbnailOptionsTop, swFormThumbnailOptions},
          &S::FormThumbnailOptionsVisible),
      Row<TFormCropToFitOptions, FormCropToFitOptions>(
          "Crop To Fit Options",
          {&TFormSettings::FormThumbnailCropLeft, &TFormSettings::FormThumbnailCropTop, swFormCropToFitOptions},
          &S::FormThumbnailCropVisible),
      Row<TFormImageProps, FormImageProps>(
          "Advanced Image Options",
          {&TFormSettings::FormImagePropsLeft, &TFormSettings::FormImagePropsTop, swFormImageProps},
          &S::FormImagePropsVisible),
      Row<TFormIndexPageAdv, FormIndexPageAdv>(
          "Advanced Index Page Options",
          {&TFormSettings::FormIndexAdvOptionsLeft, &TFormSettings::FormIndexAdvOptionsTop, swFormIndexPageAdv},
          &S::FormIndexAdvOptionsVisible),
      Row<TFormImagePagesAdv, FormImagePagesAdv>(
          "Advanced Image Pages Options",
          {&TFormSettings::FormImagePagesAdvLeft, &TFormSettings::FormImagePagesAdvTop, swFormImagePagesAdv},
          &S::FormImagePagesAdvVisible),
      Row<TFormFilesAdvanced, FormFilesAdvanced>(
          "Advanced Files Options",
          {&TFormSettings::FormFileLocationsLeft, &TFormSettings::FormFileLocationsTop, swFormFilesAdvanced},
          &S::FormFileLocationsVisible),
      Row<TFormTitles, FormTitles>(
          "Advanced Title Options",
          {&TFormSettings::FormImageTitlesLeft, &TFormSettings::FormImageTitlesTop, swFormTitles},
          &S::FormImageTitlesVisible),
      Row<TFormHTMLPageOptions, FormHTMLPageOptions>(
          "HTML Design",
          {&TFormSettings::FormHTMLPageOptionsLeft, &TFormSettings::FormHTMLPageOptionsTop, swFormHTMLPageOptions},
          &S::FormHTMLPageOptionsVisible),
      Row<TFormFont, FormFont>("Font and Style Options",
                               {&TFormSettings::FormFontLeft, &TFormSettings::FormFontTop, swFormFont},
                               &S::FormFontVisible),
      Row<TFormTemplates, FormTemplates>(
          "HTML Templates", {&TFormSettings::FormTemplatesLeft, &TFormSettings::FormTemplatesTop, swFormTemplates},
          nullptr),
      {"Publish Files", {}, &S::FormPublishVisible, &PublishWindow, &OpenPublishWindow},
      // Owned by the application: no place, no snapping.
      Row<TFormOnlinePrintService, FormOnlinePrintService>("Online Printing Service Options", {}, nullptr),
      // Keeps its own place and size and snaps by itself.
      {"Multi-folder Processing",
       {},
       &S::FormMultiFoldersVisible,
       &MultiFoldersWindow,
       &OpenMultiFoldersWindow,
       &RefillMultiFoldersWindow},
      Row<TFormNavigation, FormNavigation>(
          "Navigation Options",
          {&TFormSettings::FormNavigationLeft, &TFormSettings::FormNavigationTop, swFormNavigation},
          &S::FormNavigationVisible),
      // The frames and popup windows share a place and a flag; either reopens
      // as the window of the gallery's style.
      {"Frames Options",
       {&TFormSettings::FormGalleryStyleLeft, &TFormSettings::FormGalleryStyleTop, swFormGalleryStyle},
       &S::FormGalleryStyleVisible,
       &OptionWindowGlobal<TFormGalleryStyle, FormGalleryStyle>,
       &OpenGalleryStyleOptions},
      {"Popup Options",
       {&TFormSettings::FormGalleryStyleLeft, &TFormSettings::FormGalleryStyleTop, swFormPopupStyleOptions},
       &S::FormGalleryStyleVisible,
       &OptionWindowGlobal<TFormPopupStyleOptions, FormPopupStyleOptions>,
       &OpenGalleryStyleOptions},
      Row<TFormSlideShow, FormSlideShow>(
          "Slideshow Options", {&TFormSettings::FormSlideShowLeft, &TFormSettings::FormSlideShowTop, swFormSlideShow},
          &S::FormSlideShowVisible),
  };
  return lRows;
}

// Compares function addresses, not names or windows, so it works while the window is still closed,
// which is when OpenOptionWindow asks. The frames and popup rows are written out by hand but use
// the same OptionWindowGlobal accessors, so they are found like the others.
const TOptionWindowRow *FindOptionWindowRow(QWidget *(*aWindow)())
{
  for (const TOptionWindowRow &r : OptionWindowRows())
    if (r.Window == aWindow)
      return &r;
  return nullptr;
}

const std::vector<bool TKelnoSettings::*> &RememberedWindowFlags()
{
  // This order is separate from the table's: the thumbnail border window is the second row there,
  // but its flag comes twelfth here. A flag shared by two rows is listed once, so its window is
  // not opened twice.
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

// Refill is tested first because the cast to TOptionWindow suits option windows only. For a closed
// window the accessor returns null, the cast passes null on and the row is skipped.
void SetGUIOptionWindows()
{
  for (const TOptionWindowRow &r : OptionWindowRows())
    if (r.Refill)
      r.Refill();
    else if (auto *w = qobject_cast<TOptionWindow *>(r.Window()))
      w->SetGUI();
}

// The flags form the outer loop so that their list, not the table, sets the order in which windows
// open. Settings must already hold the flags of the last session.
void ReopenRememberedOptionWindows(QWidget *aDesigner)
{
  for (bool S::*lFlag : RememberedWindowFlags()) {
    if (!(Settings.*lFlag))
      continue;
    // For FormGalleryStyleVisible the "Frames Options" row matches first and its opener,
    // OpenGalleryStyleOptions, runs; without the break the "Popup Options" row would run the same
    // opener again.
    for (const TOptionWindowRow &r : OptionWindowRows())
      if (r.Visible == lFlag) {
        r.Open(aDesigner);
        break; // windows sharing a flag reopen through one opener
      }
  }
}

// Has to run while the windows are still on screen. Each flag is overwritten, not just switched
// on, so a call after they have closed would clear them all and nothing would reopen next time.
void StoreVisibleOptionWindows()
{
  for (bool S::*lFlag : RememberedWindowFlags()) {
    bool lVisible = false;
    // Goes through all rows instead of stopping at the first match, as one flag may stand for two
    // windows: with the frames window closed and the popup window visible, the first row leaves
    // lVisible false and the second sets it. The null test must come before isVisible, because a
    // closed window has no object to ask.
    for (const TOptionWindowRow &r : OptionWindowRows())
      if (r.Visible == lFlag && r.Window() && r.Window()->isVisible())
        lVisible = true;
    Settings.*lFlag = lVisible;
  }
}
