#pragma once
// Small operations the page builders share: relative paths between the
// gallery's folders, page names, address and title encoding, page heads,
// banners and the generator credit.

#include "core/GalleryNamedFiles.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"

#include <QString>
#include <QStringList>

struct TCSSStyle;
struct THTMLPagePass;

struct TKelnoSettings;
class TKelnoImageInfo;

// Image pages are made and movies are embedded in them.
bool MoviesAreInImagePagesFolder();
// Fills the relative paths of the pass (RelPath_IndexTo* and
// RelPath_ImagePagesTo*).
void Create_Relative_Paths(THTMLPagePass &aPass);

// The target folder with its folder name tags replaced, without trailing "/".
QString GetTargetFolderName();
// IndexFileNamePrefix + "." + IndexFileNameExtension; with the full name the
// target folder in front.
QString GetMainFrameFileName(bool aFullFileName);

// The local folder of navigation pictures, banners, backgrounds and style
// files, without trailing "/".
QString GetKelnoImagesFolderName();
// The index page that shows a picture; raises for a layout without cells.
QString GetIndexFileNameFromImageIndex(THTMLPagePass &aPass, int aImageIndex);
// Empty outside 1 to IndexPage.PageCount.
QString GetIndexFileNameFromPageNumber(THTMLPagePass &aPass, int aPageNumber);
// The source folder is the multi-folder root folder.
bool IsTopLevel();
// GetUserFileList: core/GalleryNamedFiles.h.

// Path-encoded for the pages, "&" included; empty stays empty.
QString URLEncodeName(const QString &aName);
// The same, and a name whose
// first segment holds a ":" gets "./" in front, so it never reads as a scheme.
QString URLEncodeCheck(const QString &aURL);
// The web address an internet shortcut holds, ready for an attribute; empty
// for anything but a web, FTP or mail address, so a shortcut cannot put a
// script into a page.
QString ShortcutAddress(const QString &aFileName);
// The page encoding is exactly "utf-8".
bool HTML_Is_Unicode_Encoding();
// With EncodeKelnoTitles: "<", ">", "&" and '"' as entities, and on pages not
// in UTF-8 every other character from 128 up as a numeric reference.
QString HTMLEncodeCheck(const QString &aText);

// A fact of a picture or folder for a page's text or attribute: "<", ">",
// "&" and '"' always as entities, and with EncodeKelnoTitles as
// HTMLEncodeCheck does.
QString HTMLEncodeValue(const QString &aText);

// Plain text of a title: break tags made line breaks, every other tag gone.
QString RemoveHTMLTags(const QString &aText);
// Text for an attribute value: the user's entities read, then all escaped.
QString HTMLAttributeText(const QString &aText);

// The meta lines of a page head (encoding, generator, image toolbar).
QString CreateMETATags(THTMLPagePass &aPass, bool aIsImagePage);
// The generator credit link.
QString CreateKelnoLinkHTML(THTMLPagePass &aPass);
// The four banner fragments of the run.
void PrepareBannerHTML(THTMLPagePass &aPass);
// One banner paragraph of the picture the setting aImage names; empty for an
// empty or a missing picture (TakenPicture).
QString CreateBannerHTML(THTMLPagePass &aPass, QString TKelnoSettings::*aImage, const QString &ALink,
                         const QString &ATarget, bool OnIndexPage, const QString &AAlt);

// An image tag for the navigation picture, button or banner that the setting
// aSetting names, and the copy of the picture into the gallery; empty when
// there is no picture (TakenPicture). A disabled one is a transparent spacer
// of the picture's size. A web address stands as the picture's address.
QString CreateKelnoImgTag(THTMLPagePass &aPass, QString TKelnoSettings::*aSetting, const QString &aTitle,
                          bool aOnIndexPage, bool aDisabled);
// The address of the background picture the setting names, as an attribute
// or for a style sheet; empty when there is none.
QString CreateBackgroundImageHTML(THTMLPagePass &aPass, QString TKelnoSettings::*aSetting, bool OnIndexPage,
                                  bool aHTMLStyle);
// The style sheet's rule "." + aName of a text style. Its background
// picture is copied beside the page backgrounds and linked from the pages;
// one that is missing (told once a run) or may not be taken is left out.
// The stored style stays as it is.
QString TextStyleRule(THTMLPagePass &aPass, const QString &aName, const TCSSStyle &aStyle, bool OnIndexPage);
// Copies a picture into the navigation-images folder. A copy that fails is an
// error of the run, told once in a pass; a folder that cannot be made raises.
void CopyImageFile(THTMLPagePass &aPass, const QString &SourceFile, const QString &NewFileName);
// The template set's include files and the user's files into a page folder.
void CopyIncludeFiles(const QString &aIncludeFiles, const QString &aToFolder);
void CopyUserFiles(const QString &aUserFiles, const QString &aToFolder);
// What a page preloads of aShown, the picture a thumbnail of link kind
// aLinkType leads to: its original or its resized image, by those folders,
// when the gallery makes that file; empty otherwise.
QString PreloadFileAddress(TThumbnailLinkType aLinkType, const TKelnoImageInfo &aShown, const QString &aToImages,
                           const QString &aToOriginals);
// The colour behind transparent thumbnail areas; reads only aSettings.
TColor32 GetThumbnailBGColor(int aImageIndex, const TKelnoSettings &aSettings);
TColor32 GetThumbnailBGColor(int aImageIndex);

#include "generator/HTMLNavigation.h"
