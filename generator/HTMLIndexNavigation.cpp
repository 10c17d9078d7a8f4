// The navigation of the index pages: home, up, first, previous, next, last,
// the page quick list and the page count.

#include "generator/HTMLAddOns.h"
#include "generator/HTMLIndex.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLUtils.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

struct TPictureItem {
  bool TKelnoSettings::*Switch;
  QString TKelnoSettings::*Image;
  QString TKelnoSettings::*Label;
  QString *Code;
  QString *DisabledCode; // none for Home
};

const TPictureItem kPictureItems[] = {
    {&TKelnoSettings::IndexNavHome, &TKelnoSettings::IndexNavHomeImage, &TKelnoSettings::IndexNavHomeLabel,
     &Code_IndexPage_Navigation_Home_Image, nullptr},
    {&TKelnoSettings::IndexNavUp, &TKelnoSettings::IndexNavUpImage, &TKelnoSettings::IndexNavUpLabel,
     &CodeIndexNavUpImg, &CodeIndexNavUpImgDisabled},
    {&TKelnoSettings::IndexNavFirst, &TKelnoSettings::IndexNavFirstImage, &TKelnoSettings::IndexNavFirstLabel,
     &CodeIndexNavFirstImg, &CodeIndexNavFirstImgDisabled},
    {&TKelnoSettings::IndexNavPrev, &TKelnoSettings::IndexNavPrevImage, &TKelnoSettings::IndexNavPrevLabel,
     &CodeIndexNavPrevImg, &CodeIndexNavPrevImgDisabled},
    {&TKelnoSettings::IndexNavNext, &TKelnoSettings::IndexNavNextImage, &TKelnoSettings::IndexNavNextLabel,
     &CodeIndexNavNextImg, &CodeIndexNavNextImgDisabled},
    {&TKelnoSettings::IndexNavLast, &TKelnoSettings::IndexNavLastImage, &TKelnoSettings::IndexNavLastLabel,
     &CodeIndexNavLastImg, &CodeIndexNavLastImgDisabled},
};

// The item tags, each with its code; in replacement order.
struct TNavigationTag {
  const char *Tag;
  QString *Code;
  bool IsAddress; // replaced always, also by nothing
};

const TNavigationTag kNavigationTags[] = {
    {"{indexpage.navigation.home}", &Code_IndexPage_Navigation_Home, false},
    {"{indexpage.navigation.up}", &Code_IndexPage_Navigation_Up, false},
    {"{indexpage.navigation.up.url}", &Code_IndexPage_Navigation_Up_URL, true},
    {"{indexpage.navigation.first}", &Code_IndexPage_Navigation_First, false},
    {"{indexpage.navigation.first.url}", &Code_IndexPage_Navigation_First_URL, true},
    {"{indexpage.navigation.previous}", &Code_IndexPage_Navigation_Previous, false},
    {"{indexpage.navigation.previous.url}", &Code_IndexPage_Navigation_Previous_URL, true},
    {"{indexpage.navigation.next}", &Code_IndexPage_Navigation_Next, false},
    {"{indexpage.navigation.next.url}", &Code_IndexPage_Navigation_Next_URL, true},
    {"{indexpage.navigation.last}", &Code_IndexPage_Navigation_Last, false},
    {"{indexpage.navigation.last.url}", &Code_IndexPage_Navigation_Last_URL, true},
    {"{indexpage.navigation.quicklist}", &Code_IndexPage_Navigation_Quicklist, false},
    {"{indexpage.navigation.count}", &Code_IndexPage_Navigation_Count, false},
    {"{indexpage.navigation.count.unformatted}", &Code_IndexPage_Navigation_Count_Unformatted, false},
    {"{indexpage.navigation.total}", &Code_IndexPage_Navigation_Total, false},
    {"{indexpage.navigation.total.unformatted}", &Code_IndexPage_Navigation_Total_Unformatted, false},
    {"{indexpage.navigation.facebook}", &Code_IndexPage_Navigation_Facebook, false},
    {"{indexpage.navigation.twitter}", &Code_IndexPage_Navigation_Twitter, false},
    {"{indexpage.navigation.googleplus}", &Code_IndexPage_Navigation_GooglePlus, false},
};

QString *const kPageCodes[] = {
    &Code_IndexPage_Navigation_Home,
    &Code_IndexPage_Navigation_Home_URL,
    &Code_IndexPage_Navigation_Up,
    &Code_IndexPage_Navigation_Up_URL,
    &Code_IndexPage_Navigation_First,
    &Code_IndexPage_Navigation_First_URL,
    &Code_IndexPage_Navigation_Previous,
    &Code_IndexPage_Navigation_Previous_URL,
    &Code_IndexPage_Navigation_Next,
    &Code_IndexPage_Navigation_Next_URL,
    &Code_IndexPage_Navigation_Last,
    &Code_IndexPage_Navigation_Last_URL,
    &Code_IndexPage_Navigation_Quicklist,
    &Code_IndexPage_Navigation_Count,
    &Code_IndexPage_Navigation_Count_Unformatted,
    &Code_IndexPage_Navigation_Total,
    &Code_IndexPage_Navigation_Total_Unformatted,
    &Code_IndexPage_Navigation_Facebook,
    &Code_IndexPage_Navigation_Twitter,
    &Code_IndexPage_Navigation_GooglePlus,
};

QString PageAddress(int aPageNumber)
{
  return URLEncodeCheck(GetIndexFileNameFromPageNumber(aPageNumber));
}

// One of First, Previous, Next, Last.
void PageItem(bool aSwitch, bool aEnabled, int aTargetPage, const QString &aLabel, const QString &aImage,
              const QString &aDisabledImage, const QString &aShortcut, QString &aCode, QString &aURL)
{
  aURL = aEnabled ? PageAddress(aTargetPage) : QString();
  if (aSwitch)
    aCode = Create_Navigation_Code(aEnabled, aLabel, aImage, aDisabledImage, aURL, QString(), QString(), aShortcut);
}

QString QuickList(int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  // The list gets a label for screen readers; the select's own name stays.
  QString lList = QStringLiteral("<form style=\"margin-bottom:0;\" name=\"form1\" action=\"\">")
                  + QStringLiteral("<select name=\"indexlist\" class=\"indexquicklist\" aria-label=\"")
                  + HTMLEncodeValue(HTMLDecode(s.IndexNavQlistLabel))
                  + QStringLiteral("\" onchange=\"gotonewpage(this)\">") + kCRLF;
  for (int i = 1; i <= IndexPage.PageCount; ++i)
    lList = AddListOption(lList, s.IndexNavQlistLabel + QLatin1Char(' ') + QString::number(i), PageAddress(i),
                          i == aPageNumber);
  return lList + QStringLiteral("</select></form>") + kCRLF;
}

} // namespace

bool DoGenerateIndexNavigationCode()
{
  const TKelnoSettings &s = Settings;
  return (s.IndexNavTop || s.IndexNavBottom) && (s.IndexNavHome || s.IndexNavUp || IndexPage.PageCount > 1);
}

void Prepare_IndexPage_Navigation_Tags()
{
  const TKelnoSettings &s = Settings;
  for (const TPictureItem &i : kPictureItems) {
    i.Code->clear();
    if (i.DisabledCode)
      i.DisabledCode->clear();
  }
  if (!s.IndexNavTop && !s.IndexNavBottom)
    return;
  for (const TPictureItem &i : kPictureItems) {
    QString lImage = s.*i.Image;
    if (!(s.*i.Switch) || !ButtonImageCheck(lImage))
      continue;
    *i.Code = CreateKelnoImgTag(lImage, s.*i.Label, true, false);
    if (i.DisabledCode)
      *i.DisabledCode = CreateKelnoImgTag(lImage, s.*i.Label, true, true);
  }
}

void Create_IndexPage_Navigation_Code(int aPageNumber)
{
  const TKelnoSettings &s = Settings;
  for (QString *c : kPageCodes)
    c->clear();
  Code_IndexPage_Navigation_Home_URL = s.IndexNavHomeLink;
  if (s.IndexNavHome)
    Code_IndexPage_Navigation_Home =
        Create_Navigation_Code(true, s.IndexNavHomeLabel, Code_IndexPage_Navigation_Home_Image, QString(),
                               s.IndexNavHomeLink, s.IndexNavHomeLinkTarget, QString(), s.NavShortcutHome);
  const QString lUpLink = s.IndexNavUpLink.trimmed();
  const bool lCustomUp =
      !lUpLink.isEmpty() && lUpLink.compare(QLatin1String("<ParentIndex>"), Qt::CaseInsensitive) != 0;
  Code_IndexPage_Navigation_Up_URL = lCustomUp ? s.IndexNavUpLink : GetRelPath_IndexUp(1, false);
  if (s.IndexNavUp && ((MultiFolderProcessing && !IsTopLevel()) || lCustomUp))
    Code_IndexPage_Navigation_Up = Create_Navigation_Code(
        true, s.IndexNavUpLabel, CodeIndexNavUpImg, CodeIndexNavUpImgDisabled, Code_IndexPage_Navigation_Up_URL,
        IndexPage.FramesUsed ? QStringLiteral("_top") : QString(), QString(), QString());
  GetSocialButtonCodes(true, Code_IndexPage_Navigation_Facebook, Code_IndexPage_Navigation_Twitter,
                       Code_IndexPage_Navigation_GooglePlus);
  const int lPages = IndexPage.PageCount;
  if (lPages <= 1)
    return;
  const int p = aPageNumber;
  PageItem(s.IndexNavFirst, p > 1, 1, s.IndexNavFirstLabel, CodeIndexNavFirstImg, CodeIndexNavFirstImgDisabled,
           s.NavShortcutFirst, Code_IndexPage_Navigation_First, Code_IndexPage_Navigation_First_URL);
  PageItem(s.IndexNavPrev, p > 1, p - 1, s.IndexNavPrevLabel, CodeIndexNavPrevImg, CodeIndexNavPrevImgDisabled,
           s.NavShortcutPrevious, Code_IndexPage_Navigation_Previous, Code_IndexPage_Navigation_Previous_URL);
  PageItem(s.IndexNavNext, p < lPages, p + 1, s.IndexNavNextLabel, CodeIndexNavNextImg, CodeIndexNavNextImgDisabled,
           s.NavShortcutNext, Code_IndexPage_Navigation_Next, Code_IndexPage_Navigation_Next_URL);
  PageItem(s.IndexNavLast, p < lPages, lPages, s.IndexNavLastLabel, CodeIndexNavLastImg, CodeIndexNavLastImgDisabled,
           s.NavShortcutLast, Code_IndexPage_Navigation_Last, Code_IndexPage_Navigation_Last_URL);
  if (s.IndexNavQuickList)
    Code_IndexPage_Navigation_Quicklist = QuickList(p);
  if (s.IndexNavIndex) {
    Code_IndexPage_Navigation_Count_Unformatted = QString::number(p);
    Code_IndexPage_Navigation_Count = AddNavStyle(s.IndexNavIndexLabel + QStringLiteral("&nbsp;") + QString::number(p));
  }
  if (s.IndexNavOf) {
    Code_IndexPage_Navigation_Total_Unformatted = QString::number(lPages);
    Code_IndexPage_Navigation_Total =
        AddNavStyle(s.IndexNavOfLabel + QStringLiteral("&nbsp;") + QString::number(lPages));
  }
}

QString Replace_IndexPage_Navigation_Tags(const QString &aCode)
{
  QString lCode = aCode;
  for (const TNavigationTag &t : kNavigationTags)
    if (t.Code->isEmpty())
      lCode = RemoveNavigationItem(lCode, QLatin1String(t.Tag));
  for (const char *lSection : {"NavigationSubGroup", "NavigationGroup", "NavigationTop", "NavigationBottom"})
    lCode = RemoveSectionWithoutTag(lCode, QLatin1String(lSection), QStringLiteral("{indexpage.navigation."));
  for (const TNavigationTag &t : kNavigationTags)
    if (!t.IsAddress && !t.Code->isEmpty())
      lCode = ReplaceStrings(lCode, QLatin1String(t.Tag), *t.Code);
  for (const TNavigationTag &t : kNavigationTags)
    if (t.IsAddress)
      lCode = ReplaceStrings(lCode, QLatin1String(t.Tag), *t.Code);
  lCode = ReplaceStrings(lCode, QStringLiteral("{indexpage.navigation.home.url}"), Code_IndexPage_Navigation_Home_URL);
  return ReplaceStrings(lCode, QStringLiteral("{navigation.option.spacing}"), QString::number(Settings.NavSpacing));
}
