// The navigation of the index pages: home, up, first, previous, next, last,
// the page quick list and the page count.

#include "generator/HTMLAddOns.h"
#include "generator/HTMLIndex.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLUtils.h"

namespace {

// Builds the navigation of one index page in three stages that share the string members of aPass.
// Prepare_IndexPage_Navigation_Tags makes the picture codes, which do not depend on a page number.
// Create_IndexPage_Navigation_Code then turns them, the settings and the page number into item
// codes and addresses, and Replace_IndexPage_Navigation_Tags puts those into the template text.
// The item codes are overwritten for each page, so a page's tags have to be replaced before the
// codes of the next page are made. The tables of member pointers let one loop treat all items
// alike.
struct TPictureItem {
  bool TKelnoSettings::*Switch;
  QString TKelnoSettings::*Image;
  QString TKelnoSettings::*Label;
  QString THTMLPagePass::*Code;
  QString THTMLPagePass::*DisabledCode; // none for Home
};

// Image is handed on as a member pointer while Switch and Label are read through theirs. Home has
// a null DisabledCode, so loops over this table must test it before use.
const TPictureItem kPictureItems[] = {
    {&TKelnoSettings::IndexNavHome, &TKelnoSettings::IndexNavHomeImage, &TKelnoSettings::IndexNavHomeLabel,
     &THTMLPagePass::Code_IndexPage_Navigation_Home_Image, nullptr},
    {&TKelnoSettings::IndexNavUp, &TKelnoSettings::IndexNavUpImage, &TKelnoSettings::IndexNavUpLabel,
     &THTMLPagePass::CodeIndexNavUpImg, &THTMLPagePass::CodeIndexNavUpImgDisabled},
    {&TKelnoSettings::IndexNavFirst, &TKelnoSettings::IndexNavFirstImage, &TKelnoSettings::IndexNavFirstLabel,
     &THTMLPagePass::CodeIndexNavFirstImg, &THTMLPagePass::CodeIndexNavFirstImgDisabled},
    {&TKelnoSettings::IndexNavPrev, &TKelnoSettings::IndexNavPrevImage, &TKelnoSettings::IndexNavPrevLabel,
     &THTMLPagePass::CodeIndexNavPrevImg, &THTMLPagePass::CodeIndexNavPrevImgDisabled},
    {&TKelnoSettings::IndexNavNext, &TKelnoSettings::IndexNavNextImage, &TKelnoSettings::IndexNavNextLabel,
     &THTMLPagePass::CodeIndexNavNextImg, &THTMLPagePass::CodeIndexNavNextImgDisabled},
    {&TKelnoSettings::IndexNavLast, &TKelnoSettings::IndexNavLastImage, &TKelnoSettings::IndexNavLastLabel,
     &THTMLPagePass::CodeIndexNavLastImg, &THTMLPagePass::CodeIndexNavLastImgDisabled},
};

// The item tags, each with its code; in replacement order.
struct TNavigationTag {
  const char *Tag;
  QString THTMLPagePass::*Code;
  bool IsAddress; // replaced always, also by nothing
};

// Each tag includes its closing brace, so replacing the tag for "up" cannot hit the start of the
// one for "up.url". The home address has no row here and is replaced separately.
const TNavigationTag kNavigationTags[] = {
    {"{indexpage.navigation.home}", &THTMLPagePass::Code_IndexPage_Navigation_Home, false},
    {"{indexpage.navigation.up}", &THTMLPagePass::Code_IndexPage_Navigation_Up, false},
    {"{indexpage.navigation.up.url}", &THTMLPagePass::Code_IndexPage_Navigation_Up_URL, true},
    {"{indexpage.navigation.first}", &THTMLPagePass::Code_IndexPage_Navigation_First, false},
    {"{indexpage.navigation.first.url}", &THTMLPagePass::Code_IndexPage_Navigation_First_URL, true},
    {"{indexpage.navigation.previous}", &THTMLPagePass::Code_IndexPage_Navigation_Previous, false},
    {"{indexpage.navigation.previous.url}", &THTMLPagePass::Code_IndexPage_Navigation_Previous_URL, true},
    {"{indexpage.navigation.next}", &THTMLPagePass::Code_IndexPage_Navigation_Next, false},
    {"{indexpage.navigation.next.url}", &THTMLPagePass::Code_IndexPage_Navigation_Next_URL, true},
    {"{indexpage.navigation.last}", &THTMLPagePass::Code_IndexPage_Navigation_Last, false},
    {"{indexpage.navigation.last.url}", &THTMLPagePass::Code_IndexPage_Navigation_Last_URL, true},
    {"{indexpage.navigation.quicklist}", &THTMLPagePass::Code_IndexPage_Navigation_Quicklist, false},
    {"{indexpage.navigation.count}", &THTMLPagePass::Code_IndexPage_Navigation_Count, false},
    {"{indexpage.navigation.count.unformatted}", &THTMLPagePass::Code_IndexPage_Navigation_Count_Unformatted, false},
    {"{indexpage.navigation.total}", &THTMLPagePass::Code_IndexPage_Navigation_Total, false},
    {"{indexpage.navigation.total.unformatted}", &THTMLPagePass::Code_IndexPage_Navigation_Total_Unformatted, false},
    {"{indexpage.navigation.facebook}", &THTMLPagePass::Code_IndexPage_Navigation_Facebook, false},
    {"{indexpage.navigation.twitter}", &THTMLPagePass::Code_IndexPage_Navigation_Twitter, false},
    {"{indexpage.navigation.googleplus}", &THTMLPagePass::Code_IndexPage_Navigation_GooglePlus, false},
};

// Everything that is cleared before a page is built: the codes of the tag table plus the home
// address. The picture codes are left out on purpose, because they must last from page to page. A
// new per-page code has to be added here, or its value from the previous page can show up again.
QString THTMLPagePass::*const kPageCodes[] = {
    &THTMLPagePass::Code_IndexPage_Navigation_Home,
    &THTMLPagePass::Code_IndexPage_Navigation_Home_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_Up,
    &THTMLPagePass::Code_IndexPage_Navigation_Up_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_First,
    &THTMLPagePass::Code_IndexPage_Navigation_First_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_Previous,
    &THTMLPagePass::Code_IndexPage_Navigation_Previous_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_Next,
    &THTMLPagePass::Code_IndexPage_Navigation_Next_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_Last,
    &THTMLPagePass::Code_IndexPage_Navigation_Last_URL,
    &THTMLPagePass::Code_IndexPage_Navigation_Quicklist,
    &THTMLPagePass::Code_IndexPage_Navigation_Count,
    &THTMLPagePass::Code_IndexPage_Navigation_Count_Unformatted,
    &THTMLPagePass::Code_IndexPage_Navigation_Total,
    &THTMLPagePass::Code_IndexPage_Navigation_Total_Unformatted,
    &THTMLPagePass::Code_IndexPage_Navigation_Facebook,
    &THTMLPagePass::Code_IndexPage_Navigation_Twitter,
    &THTMLPagePass::Code_IndexPage_Navigation_GooglePlus,
};

QString PageAddress(THTMLPagePass &aPass, int aPageNumber)
{
  return URLEncodeCheck(GetIndexFileNameFromPageNumber(aPass, aPageNumber));
}

// One of First, Previous, Next, Last.
void PageItem(THTMLPagePass &aPass, bool aSwitch, bool aEnabled, int aTargetPage, const QString &aLabel,
              const QString &aImage, const QString &aDisabledImage, const QString &aShortcut, QString &aCode,
              QString &aURL)
{
  // The address is set even when the item is switched off, so a template can use the address tag
  // alone. A disabled item gets an empty address, and its target is never turned into a file name:
  // on page 1 the target of Previous would be 0.
  aURL = aEnabled ? PageAddress(aPass, aTargetPage) : QString();
  // With the switch off, aCode keeps the empty value it was cleared to, and the item's tag is
  // later removed from the template.
  if (aSwitch)
    aCode = Create_Navigation_Code(aEnabled, aLabel, aImage, aDisabledImage, aURL, QString(), QString(), aShortcut);
}

// Builds a form with one option per page, the current one selected; choosing an option calls the
// script function gotonewpage, which the page has to provide. The label is decoded before it is
// encoded for the attribute, so that "&amp;" in the setting does not become "&amp;amp;".
QString QuickList(THTMLPagePass &aPass, int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  // The list gets a label for screen readers; the select's own name stays.
  QString lList = QStringLiteral("<form style=\"margin-bottom:0;\" name=\"form1\" action=\"\">")
                  + QStringLiteral("<select name=\"indexlist\" class=\"indexquicklist\" aria-label=\"")
                  + HTMLEncodeValue(HTMLDecode(s.IndexNavQlistLabel))
                  + QStringLiteral("\" onchange=\"gotonewpage(this)\">") + kCRLF;
  // Each option added in place: a gallery of many pages has a long list on each.
  for (int i = 1; i <= aPass.IndexPage.PageCount; ++i)
    lList += AddListOption(QString(), s.IndexNavQlistLabel + QLatin1Char(' ') + QString::number(i),
                           PageAddress(aPass, i), i == aPageNumber);
  return lList + QStringLiteral("</select></form>") + kCRLF;
}

} // namespace

bool DoGenerateIndexNavigationCode(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // Home and Up can be useful on a single page, whereas the other items need at least two.
  // PageCount must therefore be known before this is asked.
  return (s.IndexNavTop || s.IndexNavBottom) && (s.IndexNavHome || s.IndexNavUp || aPass.IndexPage.PageCount > 1);
}

void Prepare_IndexPage_Navigation_Tags(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // Clearing comes before the early return, so pictures of an earlier preparation do not survive
  // when navigation or a single item has been switched off.
  for (const TPictureItem &i : kPictureItems) {
    (aPass.*i.Code).clear();
    if (i.DisabledCode)
      (aPass.*i.DisabledCode).clear();
  }
  if (!s.IndexNavTop && !s.IndexNavBottom)
    return;
  for (const TPictureItem &i : kPictureItems) {
    if (!(s.*i.Switch))
      continue;
    // The last argument selects the variant: false for the normal picture, true for the disabled
    // one.
    aPass.*i.Code = CreateKelnoImgTag(aPass, i.Image, s.*i.Label, true, false);
    if (i.DisabledCode)
      aPass.*i.DisabledCode = CreateKelnoImgTag(aPass, i.Image, s.*i.Label, true, true);
  }
}

void Create_IndexPage_Navigation_Code(THTMLPagePass &aPass, int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  // Needed because the steps below write only what is switched on and applies to this page. On a
  // gallery of one page the paging codes stay empty from here on.
  for (QString THTMLPagePass::*c : kPageCodes)
    (aPass.*c).clear();
  // Set whether or not the Home item is shown, since a template may use the address by itself.
  aPass.Code_IndexPage_Navigation_Home_URL = s.IndexNavHomeLink;
  if (s.IndexNavHome)
    aPass.Code_IndexPage_Navigation_Home =
        Create_Navigation_Code(true, s.IndexNavHomeLabel, aPass.Code_IndexPage_Navigation_Home_Image, QString(),
                               s.IndexNavHomeLink, s.IndexNavHomeLinkTarget, QString(), s.NavShortcutHome);
  const QString lUpLink = s.IndexNavUpLink.trimmed();
  // An empty link and "<ParentIndex>" in any letter case, with or without spaces around it, both
  // mean the computed path to the parent index. Anything else counts as a custom link.
  const bool lCustomUp =
      !lUpLink.isEmpty() && lUpLink.compare(QLatin1String("<ParentIndex>"), Qt::CaseInsensitive) != 0;
  aPass.Code_IndexPage_Navigation_Up_URL = lCustomUp ? s.IndexNavUpLink : GetRelPath_IndexUp(aPass, 1, false);
  // Without a custom link, Up appears only below the top level of a multi-folder run. A custom
  // link shows it everywhere. With frames the target "_top" makes the link replace the whole
  // frameset instead of loading inside one frame.
  if (s.IndexNavUp && ((MultiFolderProcessing && !IsTopLevel()) || lCustomUp))
    aPass.Code_IndexPage_Navigation_Up =
        Create_Navigation_Code(true, s.IndexNavUpLabel, aPass.CodeIndexNavUpImg, aPass.CodeIndexNavUpImgDisabled,
                               aPass.Code_IndexPage_Navigation_Up_URL,
                               aPass.IndexPage.FramesUsed ? QStringLiteral("_top") : QString(), QString(), QString());
  // Has to stay above the return for single pages, so that those get their social buttons too.
  GetSocialButtonCodes(true, aPass.Code_IndexPage_Navigation_Facebook, aPass.Code_IndexPage_Navigation_Twitter,
                       aPass.Code_IndexPage_Navigation_GooglePlus);
  const int lPages = aPass.IndexPage.PageCount;
  if (lPages <= 1)
    return;
  const int p = aPageNumber;
  // On page 1 of 3, First and Previous are disabled, Next leads to 2 and Last to 3. On page 3 of 3
  // it is the other way round: First leads to 1 and Previous to 2.
  PageItem(aPass, s.IndexNavFirst, p > 1, 1, s.IndexNavFirstLabel, aPass.CodeIndexNavFirstImg,
           aPass.CodeIndexNavFirstImgDisabled, s.NavShortcutFirst, aPass.Code_IndexPage_Navigation_First,
           aPass.Code_IndexPage_Navigation_First_URL);
  PageItem(aPass, s.IndexNavPrev, p > 1, p - 1, s.IndexNavPrevLabel, aPass.CodeIndexNavPrevImg,
           aPass.CodeIndexNavPrevImgDisabled, s.NavShortcutPrevious, aPass.Code_IndexPage_Navigation_Previous,
           aPass.Code_IndexPage_Navigation_Previous_URL);
  // On the last page p + 1 lies past the end, but the item is disabled there and the number goes
  // unused.
  PageItem(aPass, s.IndexNavNext, p < lPages, p + 1, s.IndexNavNextLabel, aPass.CodeIndexNavNextImg,
           aPass.CodeIndexNavNextImgDisabled, s.NavShortcutNext, aPass.Code_IndexPage_Navigation_Next,
           aPass.Code_IndexPage_Navigation_Next_URL);
  PageItem(aPass, s.IndexNavLast, p < lPages, lPages, s.IndexNavLastLabel, aPass.CodeIndexNavLastImg,
           aPass.CodeIndexNavLastImgDisabled, s.NavShortcutLast, aPass.Code_IndexPage_Navigation_Last,
           aPass.Code_IndexPage_Navigation_Last_URL);
  if (s.IndexNavQuickList)
    aPass.Code_IndexPage_Navigation_Quicklist = QuickList(aPass, p);
  // With the label "Page", page 2 gives "Page&nbsp;2" in the navigation style, where the space
  // cannot break across lines, and the plain "2" for templates that do their own formatting.
  if (s.IndexNavIndex) {
    aPass.Code_IndexPage_Navigation_Count_Unformatted = QString::number(p);
    aPass.Code_IndexPage_Navigation_Count =
        AddNavStyle(s.IndexNavIndexLabel + QStringLiteral("&nbsp;") + QString::number(p));
  }
  if (s.IndexNavOf) {
    aPass.Code_IndexPage_Navigation_Total_Unformatted = QString::number(lPages);
    aPass.Code_IndexPage_Navigation_Total =
        AddNavStyle(s.IndexNavOfLabel + QStringLiteral("&nbsp;") + QString::number(lPages));
  }
}

QString Replace_IndexPage_Navigation_Tags(THTMLPagePass &aPass, const QString &aCode)
{
  QString lCode = aCode;
  // Items without a code go first, while every tag is still in the text. The section check that
  // follows depends on this.
  for (const TNavigationTag &t : kNavigationTags)
    if ((aPass.*t.Code).isEmpty())
      lCode = RemoveNavigationItem(lCode, QLatin1String(t.Tag));
  // A section is judged by whether it still holds the start of a navigation tag. This must happen
  // before any tag is replaced, because afterwards even a filled section would look empty.
  // Subgroups are handled before groups, and groups before the top and bottom sections, so that an
  // outer section is judged by what is left inside it.
  for (const char *lSection : {"NavigationSubGroup", "NavigationGroup", "NavigationTop", "NavigationBottom"})
    lCode = RemoveSectionWithoutTag(lCode, QLatin1String(lSection), QStringLiteral("{indexpage.navigation."));
  for (const TNavigationTag &t : kNavigationTags)
    if (!t.IsAddress && !(aPass.*t.Code).isEmpty())
      lCode = ReplaceStrings(lCode, QLatin1String(t.Tag), aPass.*t.Code);
  // Addresses come after the items, so an address tag inside an inserted item code, for example
  // from a label, is resolved as well. An empty address replaces its tag with nothing.
  for (const TNavigationTag &t : kNavigationTags)
    if (t.IsAddress)
      lCode = ReplaceStrings(lCode, QLatin1String(t.Tag), aPass.*t.Code);
  // This tag is not in the table, so an empty home link does not remove an item; the tag just
  // becomes empty text.
  lCode = ReplaceStrings(lCode, QStringLiteral("{indexpage.navigation.home.url}"),
                         aPass.Code_IndexPage_Navigation_Home_URL);
  return ReplaceStrings(lCode, QStringLiteral("{navigation.option.spacing}"), QString::number(Settings.NavSpacing));
}
