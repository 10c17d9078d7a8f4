// Gallery-style adjustments, title layouts and the title combo boxes.

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "core/ImageServices.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/ProgramOptions.h"

#include <QRegularExpression>
#include <iterator>

namespace {

// Indexed by the value of TGalleryStyle, so the order must follow that enumeration; a new style
// needs its text at the matching place or GalleryStyleToText raises its error.
const char *const kGalleryStyleTexts[] = {"Standard", "Frames", "Popup", "Lightbox", "Fancybox"};

// Contains "XHTML", so DocTypeSuitsScriptedViewers accepts it and the question is not asked again
// for the document type.
const char kXHTMLDocType[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

// Without a main window the changed settings stand alone, as there are no controls to bring into
// line.
void RefreshDesigner()
{
  if (FormKelnoMain)
    FormKelnoMain->SetGUI();
}

// Returns true on every path: answering No keeps the settings as they are but does not reject the
// style.
bool OptimizeForFrames()
{
  TKelnoSettings &s = Settings;
  const bool lVertical = s.FramePosition == fpLeft || s.FramePosition == fpRight;
  const bool lHorizontal = s.FramePosition == fpTop || s.FramePosition == fpBottom;
  if (!lVertical && !lHorizontal)
    return true;
  const QString lRow = lVertical ? QStringLiteral(" - Arrange all thumbnails in a single vertical row?")
                                 : QStringLiteral(" - Arrange all thumbnails in a single horizontal row?");
  const QString lMessage = QStringLiteral("Do you want automatically select the optimal settings for this gallery "
                                          "style?\r\n")
                           + lRow + QStringLiteral("\r\n - Disable thumbnail titles?\r\n - Remove gallery title?");
  if (KelnoDialog(lMessage, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) != mrYes)
    return true;
  // One column stacks the thumbnails for a frame at the side; 999 columns put up to 999 of them
  // next to each other for a frame at the top or bottom. The single index page set below keeps
  // that row from being split over pages.
  s.ThumbColumnCount = lVertical ? 1 : 999;
  s.GalleryTitle.clear();
  s.ThumbnailTitle.clear();
  s.SingleIndexPage = true;
  // Relies on the order of the link types: values up to tltOriginals stay, as does
  // tltImagePagesOriginal, and the remaining ones become tltImagePages.
  if (s.S_TN.LinkType > tltOriginals && s.S_TN.LinkType != tltImagePagesOriginal)
    s.S_TN.LinkType = tltImagePages;
  RefreshDesigner();
  return true;
}

bool OptimizeForScriptedViewer(TGalleryStyle aGalleryStyle)
{
  TKelnoSettings &s = Settings;
  // Both conditions are worked out before the box, which lists just the unmet ones; after OK
  // exactly those are changed. Cancel returns false with nothing altered. The document type
  // matters here when the index page takes one.
  const bool lLinkWrong = s.S_TN.LinkType != tltImages && s.S_TN.LinkType != tltOriginals;
  const bool lDocTypeWrong = ImageServices().IndexPageTakesDocType() && !DocTypeSuitsScriptedViewers(s.HTMLDocType);
  QString lLines;
  if (lLinkWrong)
    lLines += QStringLiteral("- The Thumbnail link is set to \"Images\".\r\n");
  if (lDocTypeWrong)
    lLines += QStringLiteral("- The HTML document type is set to XHTML.\r\n");
  if (lLines.isEmpty())
    return true;
  const QString lMessage = QStringLiteral("The ") + GalleryStyleToText(aGalleryStyle)
                           + QStringLiteral(" style only works if:\r\n") + lLines
                           + QStringLiteral("\r\nChange theses settings now?");
  if (KelnoDialog(lMessage, mtInformation, MsgDlgButtons({mbOK, mbCancel})) != mrOk)
    return false;
  if (lLinkWrong)
    s.S_TN.LinkType = tltImages;
  // Document type and XHTML flag change together, so the pages' markup fits the type they declare.
  // The options are saved in this branch alone; a changed link type by itself does not trigger
  // that.
  if (lDocTypeWrong) {
    s.HTMLDocType = QString::fromLatin1(kXHTMLDocType);
    s.XHTMLCompliant = true;
    SaveEnvironmentOptions();
  }
  RefreshDesigner();
  return true;
}

} // namespace

bool DocTypeSuitsScriptedViewers(const QString &aDocType)
{
  // Matches the bare "<!DOCTYPE html>" with optional blanks. An HTML 4.01 type carries a PUBLIC
  // part after "html" and fails, so such a page does not count as suitable.
  static const QRegularExpression kHTML5(QStringLiteral("^\\s*<!DOCTYPE\\s+html\\s*>\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return aDocType.contains(QLatin1String("XHTML"), Qt::CaseInsensitive) || kHTML5.match(aDocType).hasMatch();
}

QString GalleryStyleToText(TGalleryStyle aGalleryStyle)
{
  if (aGalleryStyle < 0 || aGalleryStyle >= int(std::size(kGalleryStyleTexts)))
    KelnoException(QStringLiteral("Internal error: Unknown gallery style in GalleryStyleToText()"));
  return QString::fromLatin1(kGalleryStyleTexts[aGalleryStyle]);
}

bool OptimizeGallerySettingsForStyle(TGalleryStyle aGalleryStyle)
{
  switch (aGalleryStyle) {
  case gsStandard:
    // Counts from 2 to 10 are kept. The 1 or 999 that OptimizeForFrames sets falls outside and
    // becomes 4 when the user returns to the standard style.
    if (Settings.ThumbColumnCount < 2 || Settings.ThumbColumnCount > 10) {
      Settings.ThumbColumnCount = 4;
      RefreshDesigner();
    }
    return true;
  case gsFrames: return OptimizeForFrames();
  case gsLightbox:
  case gsFancybox: return OptimizeForScriptedViewer(aGalleryStyle);
  case gsPopup:
  default: return true;
  }
}

namespace {

struct TTitleLayout {
  TTitleLocation Location;
  int32_t Margin;
  THtmlAlign TextAlign;
  THTMLVAlign RowVAlign;
};

const TTitleLayout kTitleLayouts[] = {
    {tlTop, 3, haCenter, hvMiddle}, {tlBottom, 0, haCenter, hvTop},    {tlLeft, 5, haLeft, hvMiddle},
    {tlRight, 5, haLeft, hvMiddle}, {tlLeftWrapped, 5, haLeft, hvTop}, {tlRightWrapped, 5, haLeft, hvTop},
};

// An entry's number in the combo boxes is its place here plus 1: "<filename>" is 1 and
// "<FileLink>" is 12. Another format at the end would take 13, the number of kOwnTitleFormat,
// which would then have to move too.
const char *const kTitleFormats[] = {
    "<filename>",   "<filenamenoext>", "<filename> (<filesize>)",     "<FileDateLong>",     "<ImageExifSummary>",
    "<ImageExif>",  "<ImageIPTC>",     "<ImageIPTC Tag=\"Caption\">", "<ImageJPEGComment>", "<FileTitle1>",
    "<FileTitle2>", "<FileLink>"};

constexpr int kOwnTitleFormat = 13;

} // namespace

void ResetThumbnailTitleLayout()
{
  // A location without a row in the table leaves all four settings as they were.
  for (const TTitleLayout &l : kTitleLayouts) {
    if (l.Location != Settings.ThumbnailTitleLocation)
      continue;
    Settings.IndexPageTitleMargin = l.Margin;
    Settings.ThumbnailTitleTextAlign = l.TextAlign;
    Settings.IndexTableRowVAlign = l.RowVAlign;
    Settings.IndexPageCellAlign = haCenter;
    return;
  }
}

void SetImageTitleFormat(int aCBItemIndex, QString &ATitleFormat)
{
  // Must come before the range test, whose else branch would clear the user's own format. Entry 0
  // and -1, a combo box with nothing selected, both end in that branch.
  if (aCBItemIndex == kOwnTitleFormat)
    return;
  if (aCBItemIndex >= 1 && aCBItemIndex <= int(std::size(kTitleFormats)))
    ATitleFormat = QString::fromLatin1(kTitleFormats[aCBItemIndex - 1]);
  else
    ATitleFormat.clear();
}

int TitleFormatComboIndex(const QString &aTitleFormat)
{
  if (aTitleFormat.isEmpty())
    return 0;
  // The whole text must match: "<FILENAME>" gives entry 1, but "<filename>" with anything added
  // gives 13.
  for (size_t i = 0; i < std::size(kTitleFormats); ++i)
    if (aTitleFormat.compare(QLatin1String(kTitleFormats[i]), Qt::CaseInsensitive) == 0)
      return int(i) + 1;
  return kOwnTitleFormat;
}
