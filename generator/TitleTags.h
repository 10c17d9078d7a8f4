#pragma once
// Title tags: words in angle brackets in titles, captions, tooltips and page
// names that stand for facts of a picture, its folder or the gallery.
//
// Every replacement scans the text once, left to right: a value is never
// scanned again, so a title or a metadata value holding a tag stays as it is.
// In HTML output the values taken from pictures and folders are escaped for
// the page; the text around them, typed by the user, stays as it is.

#include "generator/PageValues.h"

#include <QString>
#include <vector>

class TKelnoImageInfo;

struct TTitleTag {
  const char *Name;
  const char *Tag;
  const char *Caption;
  const char *Description;
};
// The folder title tags the title editors list, in their order.
extern const TTitleTag TitleTagsFolder[11];

// Every picture, folder and metadata tag of one picture. aHTMLStyle: HTML
// output (metadata as HTML tables of class aTitleStyle, sizes in HTML form,
// values escaped); otherwise plain text.
QString ReplaceImageTitleTags(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aHTMLStyle,
                              const QString &aTitleStyle);
// A title ready for a page: tags replaced, encoded (HTMLEncodeCheck), and in
// HTML output line breaks made break tags when ConvertLineBreaksToHTMLBreaks.
QString CreateTitle(const TKelnoImageInfo &ImageInfo, const QString &aTitle, bool aHTMLStyle,
                    const QString &aTitleStyle);

// A link the user typed, with title tags, ready for an href attribute. What
// the user typed stands; names are URL-encoded, and a name that would make
// the link read as another kind of address gets "./" in front; a link whose
// kind comes from the picture's data (its link, titles, metadata) is used
// only when it is http, https, ftp or mailto, and is empty (no link)
// otherwise. In the user's own "javascript:" link the values are script
// strings. The same rule holds in the user's markup (MarkupLinks.h).
QString CreateLinkAddress(const QString &aLink, const TKelnoImageInfo &aImageInfo);

// The folder title tags of one folder; aHTMLStyle escapes the folder's
// values for a page. "<FolderImageCount>" and "<FolderImageTotalCount>"
// belong to the callers that know the counts.
QString Replace_Folder_Tags(const QString &aCode, const QString &aFullFolderName, const QString &aFolderTitle,
                            bool aHTMLStyle = false);
// The folder tags and the two counts of a folder (a count below 0 is unknown
// and gives nothing).
QString Replace_Folder_Tags_With_Counts(const QString &aCode, const QString &aFullFolderName,
                                        const QString &aFolderTitle, int aImageCount, int aImageTotalCount,
                                        bool aHTMLStyle = false);
// The source folder's counts and folder tags.
QString Replace_SourceFolder_Tags(const QString &aCode, bool aHTMLStyle = false);
// The same tags where they stand in aCode, left to right: [Begin, End), the
// tag's name in lower case and its whole value as plain text (a gallery
// title with its own folder tags replaced).
struct TFoundTag {
  qsizetype Begin = 0, End = 0;
  QString Name;
  QString Value;
};
std::vector<TFoundTag> Find_SourceFolder_Tags(const QString &aCode);

// A folder title ready for a page: the folder tags (of the source folder,
// or of a folder with its counts) replaced, the text encoded
// (HTMLEncodeCheck), the folder's values escaped, line breaks made break
// tags when ConvertLineBreaksToHTMLBreaks.
QString CreateSourceFolderTitle(const QString &aText);
QString CreateFolderTitle(const QString &aText, const QString &aFullFolderName, const QString &aFolderTitle,
                          int aImageCount, int aImageTotalCount);

// A page's last pass, in one scan: the picture's tags (none without
// aImageInfo), the source folder's, and the marks of the page's values
// (PageValues.h), each escaped for where it stands.
QString ReplacePageTags(const QString &aPage, const TKelnoImageInfo *aImageInfo, const TPageValues &aValues);

// The text with each picture and folder tag in it a value, as a pass reads
// the user's own markup before any page (MarkupLinks.h: TMarkupPass).
std::vector<TMarkupPiece> TagsAsValues(const QString &aText);

// The code of a tile that stands for a folder (a subcategory), for a page:
// the folder's tags with its counts; a picture's tags stand for nothing there.
// aValues: the values marked in aCode (PageValues.h).
QString Replace_Folder_Tile_Tags(const QString &aCode, const QString &aFullFolderName, const QString &aFolderTitle,
                                 int aImageCount, int aImageTotalCount, const TPageValues *aValues = nullptr);

// A title as plain text, for a page's title, a tooltip or an attribute: the
// user's break tags made line breaks, their other tags gone and their
// entities read, before the values go in, as they stand. aOneLine: the
// user's blanks and line breaks one blank each, none at the ends.
QString PlainImageTitle(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aOneLine = false);
QString PlainSourceFolderTitle(const QString &aText);
QString PlainFolderTitle(const QString &aText, const QString &aFullFolderName, const QString &aFolderTitle,
                         int aImageCount, int aImageTotalCount);

// The steps of ReplaceImageTitleTags, each on its own.
QString ReplaceEXIF_IPTC_JPEGComment_Tags(const QString &aTitle, const TKelnoImageInfo &aImageInfo, bool aHTMLStyle,
                                          const QString &aTitleStyle);
QString ReplaceIndexTag(const QString &aText, int aImageIndex);
