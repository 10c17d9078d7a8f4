#pragma once
// The index pages of a gallery: how many there are, the code they share,
// and the pages themselves.

#include "core/UserDefs.h"
#include "generator/HTMLPagePass.h"

#include <QRegularExpression>
#include <QString>

// ---- template facts, also asked for outside a pass
// Loads the index templates and fills IndexPage, the thumbnail tag count and
// the page count. The thumbnail tags are always counted.
void Get_IndexPage_Info(THTMLPagePass &aPass, bool aGetTagCount);
// Raises "Internal error: ..." for a layout without cells when pictures are to be placed.
int GetIndexPageCount(THTMLPagePass &aPass);
// Fills ThumbnailTags from TP_Tags_Only (after Get_IndexPage_Info).
void Read_Thumbnail_Tags_From_Template(THTMLPagePass &aPass);
int Get_Thumbnail_Tag_Count(const QString &aTemplate);
// Case-sensitive, greedy: "{indexpage.thumbnail}" with name=value attributes
// of word characters; the first and the last attribute are captured.
const QRegularExpression &ThumbnailTagPattern();
// The width and height of one match; 0 where absent or not a number.
TThumbnailTag ThumbnailTagOf(const QRegularExpressionMatch &aMatch);
// tn_pic.jpg with 100 and 0 gives tn_pic_100x0.jpg; unsized tags keep the name.
QString Get_Tag_Thumbnail_FileName(const QString &aBeforeFileName, int aWidth, int aHeight);
void Get_Tag_Thumbnail_Size(int aImageIndex, int aCustomMaxWidth, int aCustomMaxHeight, int &aWidth, int &aHeight);
// Which thumbnails the index templates ask for; templates that cannot be
// read give the defaults (the page step reports what is wrong with them).
struct TIndexTemplateThumbnailTags {
  bool ThumbnailTableTag = true; // the index template shows thumbnails
  bool SizedThumbnailTags = false;
};
TIndexTemplateThumbnailTags IndexTemplateThumbnailTags(THTMLPagePass &aPass);

// ---- the pass
// The part of the index pages that is the same on every page.
void Initialize_IndexPage_HTML(THTMLPagePass &aPass);
// Writes every index page.
void CreateHTMLIndexPages(THTMLPagePass &aPass);
// One page from the static code.
QString Create_IndexPage_Code(THTMLPagePass &aPass, const QString &aTemplate, int aPageNumber);

// ---- names and places
QString GetIndexFullFileName(THTMLPagePass &aPass, int aPageNumber);
// The gallery's start page relative to the target folder.
QString GetDefaultGalleryFileName();
QString GetDefaultGalleryFullFileName();
// Where the index pages live, with a trailing "/".
QString GetIndexPageLocalPath();
QString GetIndexStylesheetFileName();
// No selected picture and no subcategory shown.
bool IsNoImagesGallery();

// The HTML title of the index pages (also the frameset page's).
QString Get_IndexPage_Caption();
// The same as plain text.
QString IndexPageCaptionText();

// ---- pieces of the pass (HTMLIndex*.cpp)
// The gallery, subcategories or table title in a span of aClassName.
QString Create_IndexPage_TitleHTML(const QString &aTitle, const QString &aClassName);
// The navigation codes of page p, and their tags replaced in aCode.
void Create_IndexPage_Navigation_Code(THTMLPagePass &aPass, int aPageNumber);
QString Replace_IndexPage_Navigation_Tags(THTMLPagePass &aPass, const QString &aCode);
// The navigation pictures of the pass.
void Prepare_IndexPage_Navigation_Tags(THTMLPagePass &aPass);
// Navigation is wanted at the top or bottom and has something to show.
bool DoGenerateIndexNavigationCode(THTMLPagePass &aPass);
// "left", "right", "center", and "justify" where it is allowed.
QString AlignValue(THtmlAlign aAlign, bool aAllowJustify);
// The style sheet text of the index pages.
QString Create_IndexPage_StyleSheet(THTMLPagePass &aPass);
// One thumbnail with its title and link; aWidth, aHeight above 0 for a sized
// tag. aPlaceOnPage counts from 0 on the page: the first row (the table's
// column count) loads at once, the rest when the visitor scrolls near.
QString Create_IndexPage_ThumbnailAndTitle(THTMLPagePass &aPass, int aImageIndex, int aWidth, int aHeight,
                                           int aPlaceOnPage = 0);
// Every thumbnail tag of page p replaced.
QString Replace_Thumbnail_Tags(THTMLPagePass &aPass, const QString &aCode, int aPageNumber, TPageValues &aValues);
