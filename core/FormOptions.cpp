#include "core/FormOptions.h"

#include "core/UserDefs.h"
#include "platform/SettingsStore.h"

#include <iterator>

namespace {

using F = TFormSettings;

constexpr char kForms[] = "Forms";
constexpr char kExplorer[] = "Image Explorer";

// The designer's places start at 0 with the program and have no default of
// their own: a load without stored values keeps them.
#define FORM(MEMBER) KELNO_OPTION(F, kForms, MEMBER, QVariant())
#define EXPLORER(MEMBER, DEFAULT) KELNO_OPTION(F, kExplorer, MEMBER, DEFAULT)

const TOptionRow<F> kRows[] = {
    FORM(MainFormLeft),
    FORM(MainFormTop),
    FORM(FormHTMLPageOptionsTop),
    FORM(FormHTMLPageOptionsLeft),
    FORM(FormThumbnailOptionsLeft),
    FORM(FormThumbnailOptionsTop),
    FORM(FormThumbnailCropLeft),
    FORM(FormThumbnailCropTop),
    FORM(FormImagePropsLeft),
    FORM(FormImagePropsTop),
    FORM(FormFileLocationsTop),
    FORM(FormFileLocationsLeft),
    FORM(FormNavigationTop),
    FORM(FormNavigationLeft),
    FORM(FormIndexAdvOptionsTop),
    FORM(FormIndexAdvOptionsLeft),
    FORM(FormImagePagesAdvTop),
    FORM(FormImagePagesAdvLeft),
    FORM(FormImageTitlesTop),
    FORM(FormImageTitlesLeft),
    FORM(FormGalleryStyleTop),
    FORM(FormGalleryStyleLeft),
    FORM(FormImageLogoTop),
    FORM(FormImageLogoLeft),
    FORM(FormSlideShowTop),
    FORM(FormSlideShowLeft),
    FORM(FormFontTop),
    FORM(FormFontLeft),
    FORM(FormSelectIPTCFieldsWidth),
    FORM(FormSelectIPTCFieldsHeight),
    FORM(FormSelectExifSortByName),
    FORM(FormSelectExifFieldsWidth),
    FORM(FormSelectExifFieldsHeight),
    FORM(FormTemplatesLeft),
    FORM(FormTemplatesTop),
    FORM(FormMultiFoldersLeft),
    FORM(FormMultiFoldersTop),
    FORM(FormMultiFoldersWidth),
    FORM(FormMultiFoldersHeight),
    FORM(FormSubcategoriesOptionsTop),
    FORM(FormSubcategoriesOptionsLeft),

    EXPLORER(DataMoverFormLeft, 0),
    EXPLORER(DataMoverFormTop, 0),
    EXPLORER(ScreenshotFormLeft, 0),
    EXPLORER(ScreenshotFormTop, 0),
    EXPLORER(ImageExplorerMaximized, false),
    EXPLORER(ImageExplorerFullScreen, false),
    EXPLORER(ImageExplorerMaxLeft, 0),
    EXPLORER(ImageExplorerMaxTop, 0),
    EXPLORER(ImageExplorerLeft, 0),
    EXPLORER(ImageExplorerTop, 0),
    EXPLORER(ImageExplorerWidth, 750),
    EXPLORER(ImageExplorerHeight, 500),
    EXPLORER(ImageExplorerSidepanelWidth, 200),
    EXPLORER(FormViewerFullScreen, true),
    EXPLORER(FormViewerLeft, 0),
    EXPLORER(FormViewerTop, 0),
    EXPLORER(FormViewerMaxedLeft, 0),
    EXPLORER(FormViewerMaxedTop, 0),
    EXPLORER(FormViewerWidth, 500),
    EXPLORER(FormViewerHeight, 400),
    EXPLORER(CropType, int(ctThumbnail)),
    EXPLORER(FormCropLeft, 0),
    EXPLORER(FormCropTop, 0),
    EXPLORER(FormCropWidth, 600),
    EXPLORER(FormCropHeight, 500),
    EXPLORER(ImageExifLeft, 0),
    EXPLORER(ImageExifTop, 0),
    EXPLORER(ImageExifWidth, 300),
    EXPLORER(ImageExifHeight, 500),
    EXPLORER(ImageExifStayOnTop, false),
    EXPLORER(ImageExifHideUnknown, true),
    EXPLORER(ImageIPTCLeft, 0),
    EXPLORER(ImageIPTCTop, 0),
    EXPLORER(ImageIPTCTemplatesLeft, 0),
    EXPLORER(ImageIPTCTemplatesTop, 0),
    EXPLORER(ImageIPTCTemplatesHeight, 350),
    EXPLORER(ImageIPTCTemplatesWidth, 350),
    EXPLORER(ImageJpegCommentLeft, 0),
    EXPLORER(ImageJpegCommentTop, 0),
    EXPLORER(EmailWindowLeft, 0),
    EXPLORER(EmailWindowTop, 0),
    EXPLORER(EmailWindowHeight, 500),
    EXPLORER(EmailWindowWidth, 450),
    EXPLORER(EmailImageSize, int(eisMedium)),
    EXPLORER(EmailComposeWindowLeft, 0),
    EXPLORER(EmailComposeWindowTop, 0),
    EXPLORER(EmailComposeWindowHeight, 350),
    EXPLORER(EmailComposeWindowWidth, 400),
    EXPLORER(RenameFormLeft, 0),
    EXPLORER(RenameFormTop, 0),
};
constexpr int kRowCount = int(std::size(kRows));

} // namespace

const TOptionRow<TFormSettings> *FormOptionRows(int &aCount)
{
  aCount = kRowCount;
  return kRows;
}

void LoadFormOptions()
{
  constexpr const char *kKeys[] = {kForms, kExplorer};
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
