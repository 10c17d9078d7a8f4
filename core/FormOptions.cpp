/*
 * Moves the remembered window places between FormSettings and the settings store, driven by one
 * table of rows. Loading sets defaults and then reads stored values; saving walks the same rows
 * and flushes. Position rows carry two extra hooks: reading a stored position marks its window as
 * known, and a position is written only when its window is known. Both rest on a list of field
 * addresses, so the rows must work on FormSettings itself: the fields of a copy have other
 * addresses.
 */
#include "core/FormOptions.h"

#include "core/FormPlace.h"
#include "core/UserDefs.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using F = TFormSettings;

constexpr char kForms[] = "Forms";
constexpr char kExplorer[] = "Image Explorer";

// The designer's places start at 0 with the program and have no default of
// their own: a load without stored values keeps them.
#define FORM(MEMBER) KELNO_OPTION(F, kForms, MEMBER, QVariant())
#define EXPLORER(MEMBER, DEFAULT) KELNO_OPTION(F, kExplorer, MEMBER, DEFAULT)

// Holds the address of a known window's left field, which serves as the window's identity. It is
// needed for a window standing at exactly (0, 0), whose values alone look the same as those of one
// never placed.
std::vector<const int32_t *> gKnownPlaces;

// A window's position, LEFT and TOP: a stored one makes the place known; it is
// written only once known, so a window never shown keeps starting centred.
template <auto M, auto LEFT, auto TOP> TOptionRow<F> PlaceRow(const char *aKey, const char *aName, QVariant aDefault)
{
  TOptionRow<F> r = OptionRow<TMemberOf<M>>(aKey, aName, std::move(aDefault), ofWriteCondition);
  // Left and top share this test, so they pass or fail together: with left 0 and top 40 the 0 is
  // stored too.
  r.When = [](const F &o) { return FormPlaceKnown(&(o.*LEFT), &(o.*TOP)); };
  // Marks the left field even in a row for top, because FormPlaceKnown searches by left alone;
  // either stored value is then enough.
  r.Accept = [](const F &o, QVariant &) {
    MarkFormPlaceKnown(&(o.*LEFT));
    return true;
  };
  return r;
}
// The field's own name becomes the stored name, so renaming a field in TFormSettings loses the
// values users already have.
#define PLACE(KEY, MEMBER, LEFT, TOP, DEFAULT) PlaceRow<&F::MEMBER, &F::LEFT, &F::TOP>(KEY, #MEMBER, DEFAULT)
#define FORM_LEFT(LEFT, TOP) PLACE(kForms, LEFT, LEFT, TOP, QVariant())
// Takes the row's own field first and its partner second, but hands PLACE left before top. Swapped
// arguments would mark the top's address, which FormPlaceKnown does not look up.
#define FORM_TOP(TOP, LEFT) PLACE(kForms, TOP, LEFT, TOP, QVariant())
#define EXPLORER_LEFT(LEFT, TOP) PLACE(kExplorer, LEFT, LEFT, TOP, 0)
#define EXPLORER_TOP(TOP, LEFT) PLACE(kExplorer, TOP, LEFT, TOP, 0)

// Explorer rows carry defaults, so a load resets those without a stored value, such as
// ImageExplorerWidth to 750. Enum defaults are cast to int to go into the QVariant as plain
// numbers.
const TOptionRow<F> kRows[] = {
    FORM_LEFT(MainFormLeft, MainFormTop),
    FORM_TOP(MainFormTop, MainFormLeft),
    FORM_TOP(FormHTMLPageOptionsTop, FormHTMLPageOptionsLeft),
    FORM_LEFT(FormHTMLPageOptionsLeft, FormHTMLPageOptionsTop),
    FORM_LEFT(FormThumbnailOptionsLeft, FormThumbnailOptionsTop),
    FORM_TOP(FormThumbnailOptionsTop, FormThumbnailOptionsLeft),
    FORM_LEFT(FormThumbnailCropLeft, FormThumbnailCropTop),
    FORM_TOP(FormThumbnailCropTop, FormThumbnailCropLeft),
    FORM_LEFT(FormImagePropsLeft, FormImagePropsTop),
    FORM_TOP(FormImagePropsTop, FormImagePropsLeft),
    FORM_TOP(FormFileLocationsTop, FormFileLocationsLeft),
    FORM_LEFT(FormFileLocationsLeft, FormFileLocationsTop),
    FORM_TOP(FormNavigationTop, FormNavigationLeft),
    FORM_LEFT(FormNavigationLeft, FormNavigationTop),
    FORM_TOP(FormIndexAdvOptionsTop, FormIndexAdvOptionsLeft),
    FORM_LEFT(FormIndexAdvOptionsLeft, FormIndexAdvOptionsTop),
    FORM_TOP(FormImagePagesAdvTop, FormImagePagesAdvLeft),
    FORM_LEFT(FormImagePagesAdvLeft, FormImagePagesAdvTop),
    FORM_TOP(FormImageTitlesTop, FormImageTitlesLeft),
    FORM_LEFT(FormImageTitlesLeft, FormImageTitlesTop),
    FORM_TOP(FormGalleryStyleTop, FormGalleryStyleLeft),
    FORM_LEFT(FormGalleryStyleLeft, FormGalleryStyleTop),
    FORM_TOP(FormImageLogoTop, FormImageLogoLeft),
    FORM_LEFT(FormImageLogoLeft, FormImageLogoTop),
    FORM_TOP(FormSlideShowTop, FormSlideShowLeft),
    FORM_LEFT(FormSlideShowLeft, FormSlideShowTop),
    FORM_TOP(FormFontTop, FormFontLeft),
    FORM_LEFT(FormFontLeft, FormFontTop),
    FORM(FormSelectIPTCFieldsWidth),
    FORM(FormSelectIPTCFieldsHeight),
    FORM(FormSelectExifSortByName),
    FORM(FormSelectExifFieldsWidth),
    FORM(FormSelectExifFieldsHeight),
    FORM_LEFT(FormTemplatesLeft, FormTemplatesTop),
    FORM_TOP(FormTemplatesTop, FormTemplatesLeft),
    FORM_LEFT(FormMultiFoldersLeft, FormMultiFoldersTop),
    FORM_TOP(FormMultiFoldersTop, FormMultiFoldersLeft),
    FORM(FormMultiFoldersWidth),
    FORM(FormMultiFoldersHeight),
    FORM_TOP(FormSubcategoriesOptionsTop, FormSubcategoriesOptionsLeft),
    FORM_LEFT(FormSubcategoriesOptionsLeft, FormSubcategoriesOptionsTop),

    EXPLORER_LEFT(DataMoverFormLeft, DataMoverFormTop),
    EXPLORER_TOP(DataMoverFormTop, DataMoverFormLeft),
    EXPLORER_LEFT(ScreenshotFormLeft, ScreenshotFormTop),
    EXPLORER_TOP(ScreenshotFormTop, ScreenshotFormLeft),
    EXPLORER(ImageExplorerMaximized, false),
    EXPLORER(ImageExplorerFullScreen, false),
    EXPLORER_LEFT(ImageExplorerMaxLeft, ImageExplorerMaxTop),
    EXPLORER_TOP(ImageExplorerMaxTop, ImageExplorerMaxLeft),
    EXPLORER_LEFT(ImageExplorerLeft, ImageExplorerTop),
    EXPLORER_TOP(ImageExplorerTop, ImageExplorerLeft),
    EXPLORER(ImageExplorerWidth, 750),
    EXPLORER(ImageExplorerHeight, 500),
    EXPLORER(ImageExplorerSidepanelWidth, 200),
    EXPLORER(FormViewerFullScreen, true),
    EXPLORER_LEFT(FormViewerLeft, FormViewerTop),
    EXPLORER_TOP(FormViewerTop, FormViewerLeft),
    EXPLORER_LEFT(FormViewerMaxedLeft, FormViewerMaxedTop),
    EXPLORER_TOP(FormViewerMaxedTop, FormViewerMaxedLeft),
    EXPLORER(FormViewerWidth, 500),
    EXPLORER(FormViewerHeight, 400),
    EXPLORER(CropType, int(ctThumbnail)),
    EXPLORER_LEFT(FormCropLeft, FormCropTop),
    EXPLORER_TOP(FormCropTop, FormCropLeft),
    EXPLORER(FormCropWidth, 600),
    EXPLORER(FormCropHeight, 500),
    EXPLORER_LEFT(ImageExifLeft, ImageExifTop),
    EXPLORER_TOP(ImageExifTop, ImageExifLeft),
    EXPLORER(ImageExifWidth, 300),
    EXPLORER(ImageExifHeight, 500),
    EXPLORER(ImageExifStayOnTop, false),
    EXPLORER(ImageExifHideUnknown, true),
    EXPLORER_LEFT(ImageIPTCLeft, ImageIPTCTop),
    EXPLORER_TOP(ImageIPTCTop, ImageIPTCLeft),
    EXPLORER_LEFT(ImageIPTCTemplatesLeft, ImageIPTCTemplatesTop),
    EXPLORER_TOP(ImageIPTCTemplatesTop, ImageIPTCTemplatesLeft),
    EXPLORER(ImageIPTCTemplatesHeight, 350),
    EXPLORER(ImageIPTCTemplatesWidth, 350),
    EXPLORER_LEFT(ImageJpegCommentLeft, ImageJpegCommentTop),
    EXPLORER_TOP(ImageJpegCommentTop, ImageJpegCommentLeft),
    EXPLORER_LEFT(EmailWindowLeft, EmailWindowTop),
    EXPLORER_TOP(EmailWindowTop, EmailWindowLeft),
    EXPLORER(EmailWindowHeight, 500),
    EXPLORER(EmailWindowWidth, 450),
    EXPLORER(EmailImageSize, int(eisMedium)),
    EXPLORER_LEFT(EmailComposeWindowLeft, EmailComposeWindowTop),
    EXPLORER_TOP(EmailComposeWindowTop, EmailComposeWindowLeft),
    EXPLORER(EmailComposeWindowHeight, 350),
    EXPLORER(EmailComposeWindowWidth, 400),
    EXPLORER_LEFT(RenameFormLeft, RenameFormTop),
    EXPLORER_TOP(RenameFormTop, RenameFormLeft),
};
constexpr int kRowCount = int(std::size(kRows));

} // namespace

// The table is static, so the returned pointer stays valid for the whole run.
const TOptionRow<TFormSettings> *FormOptionRows(int &aCount)
{
  aCount = kRowCount;
  return kRows;
}

bool FormPlaceKnown(const int32_t *aLeft, const int32_t *aTop)
{
  // Any nonzero coordinate is proof enough, negative ones included: (-8, 0) is known without a
  // lookup. Only (0, 0) depends on the list.
  return *aLeft != 0 || *aTop != 0 || std::find(gKnownPlaces.begin(), gKnownPlaces.end(), aLeft) != gKnownPlaces.end();
}

void MarkFormPlaceKnown(const int32_t *aLeft)
{
  // The left and top rows of a window both arrive here with the same address; the check keeps one
  // entry.
  if (std::find(gKnownPlaces.begin(), gKnownPlaces.end(), aLeft) == gKnownPlaces.end())
    gKnownPlaces.push_back(aLeft);
}

// A window moved to (0, 0) this session but not stored counts as never placed after this call. A
// designer window at (40, 30) with nothing stored stays known, since its coordinates survive.
void LoadFormOptions()
{
  gKnownPlaces.clear(); // known again as they are read
  constexpr const char *kKeys[] = {kForms, kExplorer};
  // Must come before LoadOptionRows, or the defaults would overwrite the stored values just read.
  SetOptionDefaults(FormSettings, kRows, kRowCount, kKeys, 2);
  const TSettingsStore lStore;
  LoadOptionRows(lStore, FormSettings, kRows, kRowCount, kKeys, 2);
}

void SaveFormOptions()
{
  constexpr const char *kKeys[] = {kExplorer, kForms};
  TSettingsStore lStore;
  SaveOptionRows(lStore, FormSettings, kRows, kRowCount, kKeys, 2);
  lStore.Flush();
}
