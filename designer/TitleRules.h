#pragma once
// What the titles window decides apart from its controls: the sixteen
// titles and the setting each edits, the tags each kind of title may hold,
// the tag table those tags are listed from, and which placement options a
// title shows.

#include "core/UserDefs.h"

#include <QString>
#include <QStringList>
#include <vector>

class TSQLiteDatabase;
struct TKelnoSettings;

enum TSelectedTitle : int32_t {
  stNone = 0,
  stGalleryTitle = 1,
  stIndexPageCaption = 2,
  stSubcategories = 3,
  stSubcategoryThumbnail = 4,
  stSubcategoryThumbnailTooltip = 5,
  stThumbnailTable = 6,
  stThumbnail = 7,
  stThumbnailTooltip = 8,
  stImagePageCaption = 9,
  stImage = 10,
  stImageTooltip = 11,
  stImageQuickList = 12,
  stRSSFeedTitle = 13,
  stRSSFeedDescription = 14,
  stRSSFeedImageTitle = 15,
  stRSSFeedImageDescription = 16
};

enum TTagType : int32_t { ttNone = 0, ttImageTags = 1, ttFolderTags = 2, ttFolderNoGalleryTags = 3 };

// A node of the titles tree: a group (stNone) followed by its titles.
struct TTitleNode {
  TSelectedTitle TitleType;
  const char *Caption;
};
// The tree in its order; a group node starts each group.
const std::vector<TTitleNode> &TitleTreeNodes();

// The setting a title edits; nullptr for stNone (and unknown values).
QString TKelnoSettings::*TitleSetting(TSelectedTitle aTitle);
TTagType TitleTagType(TSelectedTitle aTitle);

struct TTitleTagRow {
  QString Name;
  QString Code;
};
// The rows of the tag table for a kind of title; the line break is offered
// only while line breaks are not converted by themselves.
std::vector<TTitleTagRow> TitleTagRows(TTagType aTagType, bool aConvertLineBreaks, bool aXHTMLCompliant);

// The table "TitleTags" (Name, Code) of a database, created when missing.
void CreateTitleTagsTable(TSQLiteDatabase &aDb);
// Empties the table and inserts aRows in one transaction; a failure rolls
// back and is raised.
void FillTitleTags(TSQLiteDatabase &aDb, const std::vector<TTitleTagRow> &aRows);
// The names of the table's rows, in the order the table gives them.
QStringList TitleTagNames(TSQLiteDatabase &aDb);
// The tag of a name; empty when the table has no such row.
QString TitleTagCode(TSQLiteDatabase &aDb, const QString &aName);

// The two names whose tag is chosen in a field picker instead of the table.
extern const char kImageEXIFTagName[];
extern const char kImageIPTCTagName[];
QString ImageExifFieldTag(const QString &aFieldName);
QString ImageIPTCFieldTag(const QString &aFieldName);

// What the options area shows for a title and the image title's location.
enum TTitleOptionsPage : int32_t { topNone = 0, topHideIfNoSubcategories = 1, topImageTitle = 2 };
struct TTitleOptionsVisibility {
  bool LocationGroup = false; // "Title options" with the location combo
  TTitleOptionsPage Page = topNone;
  bool TextAlign = false;
  bool VAlign = false;
  bool ImageAlign = false;
};
TTitleOptionsVisibility TitleOptionsVisibility(TSelectedTitle aTitle, TTitleLocation aLocation);

// The feed's web location as stored from what the user typed: trimmed, and
// ending in "/" unless empty.
QString RSSWebsiteLocationFromText(const QString &aText);
