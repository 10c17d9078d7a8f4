#pragma once
// The state of one page-generation pass: the page templates, the code the
// page builders hand each other, the relative paths between the gallery's
// folders and the facts of the index templates. A gallery run owns one and
// hands it to the builders; anything else that asks for template facts
// (the publish list) makes its own. User-interface thread only.

#include "core/HTMLEncodings.h"
#include "generator/PageValues.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TIndexPageInfo {
  int32_t CurrentColCount = 0;
  int32_t CurrentSubCatColCount = 0;
  int32_t CurrentSubRowColCount = 0;
  int32_t CurrentRowCount = 0;
  bool FramesUsed = false; // the gallery style is frames
  int32_t PageCount = 0;
  bool TP_Contains_Table_Tag = false;   // "{indexpage.table}" is in the index templates
  bool TP_Contains_Custom_Tags = false; // at least one thumbnail tag is
  bool TP_Old_Tags_Upgraded = false;    // the index template's old tags were upgraded in memory
};

// One thumbnail tag of the index templates; 0 means not given.
struct TThumbnailTag {
  int32_t Width = 0;
  int32_t Height = 0;
};

struct TLinkTag {
  QString URL;
  QString TagBeginTitle; // opening "<a" of a title link, with its class
  QString TagBegin;      // opening element around the picture
  QString TagEnd;        // "</a>" or empty
};

// The page templates, whole files without byte-order mark; TP_Tags_Only is
// filled by the index pages.
// clang-format off
#define KELNO_PAGE_TEMPLATES(X)                                                                                        \
  X(TP_indexpage) X(TP_indexpage_body) X(TP_indexpage_table_emptycell) X(TP_indexpage_navigation)                      \
  X(TP_thumbnail_image) X(TP_thumbnail_title) X(TP_imagepage) X(TP_imagepage_body) X(TP_imagepage_navigation)          \
  X(TP_imagepage_imageandtitle_none) X(TP_imagepage_imageandtitle_top) X(TP_imagepage_imageandtitle_bottom)            \
  X(TP_imagepage_imageandtitle_left) X(TP_imagepage_imageandtitle_right) X(TP_Tags_Only)                               \
  X(include_files_indexpage) X(include_files_imagepage)

// The code of the pass, named once here.
#define KELNO_PAGE_PASS_STRINGS(X)                                                                                   \
  /* relative paths from the index folder ("/"-separated, trailing "/" unless empty) */                                \
  X(RelPath_IndexToImagePages) X(RelPath_IndexToImages) X(RelPath_IndexToOriginalImages) X(RelPath_IndexToNavImages)   \
  X(RelPath_IndexToThumbnails) X(RelPath_IndexToMovies) X(RelPath_MFRootToIndex)                                       \
  /* run-wide markup */                                                                                                \
  X(HTML_Tag_End) X(HTML_New_Line) X(JavaScriptBeginTag) X(JavaScriptEndTag) X(Code_KelnoLink)                         \
  /* relative paths from the image-pages folder */                                                                     \
  X(RelPath_ImagePagesToIndex) X(RelPath_ImagePagesToImages) X(RelPath_ImagePagesToOriginalImages)                     \
  X(RelPath_ImagePagesToMovies) X(RelPath_ImagePagesToNavImages)                                                       \
  /* index pages, once per pass */                                                                                     \
  X(Code_IndexPage_Static) X(Code_IndexPage_Static_Head) X(Code_IndexPage_Static_JavaScript)                           \
  X(Code_IndexPage_Banner_Top) X(Code_IndexPage_Banner_Bottom) X(Code_IndexPage_Table_EmptyCell_NoStyle)               \
  X(Code_IndexPage_BorderStyle) X(Code_IndexPage_Navigation_Home_Image) X(CodeIndexNavUpImg) X(CodeIndexNavFirstImg)   \
  X(CodeIndexNavPrevImg) X(CodeIndexNavNextImg) X(CodeIndexNavLastImg) X(CodeIndexNavUpImgDisabled)                    \
  X(CodeIndexNavFirstImgDisabled) X(CodeIndexNavPrevImgDisabled) X(CodeIndexNavNextImgDisabled)                        \
  X(CodeIndexNavLastImgDisabled)                                                                                       \
  /* index pages, per page */                                                                                          \
  X(Code_IndexPage_Navigation_Home) X(Code_IndexPage_Navigation_Home_URL) X(Code_IndexPage_Navigation_Up)              \
  X(Code_IndexPage_Navigation_Up_URL) X(Code_IndexPage_Navigation_First) X(Code_IndexPage_Navigation_First_URL)        \
  X(Code_IndexPage_Navigation_Previous) X(Code_IndexPage_Navigation_Previous_URL) X(Code_IndexPage_Navigation_Next)    \
  X(Code_IndexPage_Navigation_Next_URL) X(Code_IndexPage_Navigation_Last) X(Code_IndexPage_Navigation_Last_URL)        \
  X(Code_IndexPage_Navigation_Quicklist) X(Code_IndexPage_Navigation_Count)                                            \
  X(Code_IndexPage_Navigation_Count_Unformatted) X(Code_IndexPage_Navigation_Total)                                    \
  X(Code_IndexPage_Navigation_Total_Unformatted) X(Code_IndexPage_Navigation_Facebook)                                 \
  X(Code_IndexPage_Navigation_Twitter) X(Code_IndexPage_Navigation_GooglePlus)                                         \
  /* image pages, once per pass */                                                                                     \
  X(Code_ImagePage_Static) X(Code_ImagePage_Static_JavaScript) X(Code_ImagePage_UserDefinedStylesheet_Link)            \
  X(Code_ImagePage_ImageAndTitle) X(Code_ImagePage_ImageAndEmptyTitle) X(Code_ImagePage_Banner_Top)                    \
  X(Code_ImagePage_Banner_Bottom) X(Code_ImagePage_Navigation_Close_Window) X(ImagePage_Align)                         \
  X(ImagePageJavaScriptCode) X(Code_ImagePage_Navigation_SlideShow_Image) X(Code_ImagePage_Navigation_Home_Image)      \
  X(Code_ImagePage_Navigation_Up_Image) X(Code_ImagePage_Navigation_Index_Image)                                       \
  X(Code_ImagePage_Navigation_First_Image) X(Code_ImagePage_Navigation_Previous_Image)                                 \
  X(Code_ImagePage_Navigation_Next_Image) X(Code_ImagePage_Navigation_Last_Image)                                      \
  X(Code_ImagePage_Navigation_First_Image_Disabled) X(Code_ImagePage_Navigation_Previous_Image_Disabled)               \
  X(Code_ImagePage_Navigation_Next_Image_Disabled) X(Code_ImagePage_Navigation_Last_Image_Disabled)                    \
  /* the quick list with no picture chosen; the style sheet's head lines */                                            \
  X(Code_ImagePage_QuickList) X(Code_ImagePage_StyleSheet)                                                             \
  /* image pages, per page */                                                                                          \
  X(Code_ImagePage_Navigation_SlideShow_StartStop) X(Code_ImagePage_Navigation_Home)                                   \
  X(Code_ImagePage_Navigation_Home_URL) X(Code_ImagePage_Navigation_Up) X(Code_ImagePage_Navigation_Up_URL)            \
  X(Code_ImagePage_Navigation_Index) X(Code_ImagePage_Navigation_Index_URL) X(Code_ImagePage_Navigation_First)         \
  X(Code_ImagePage_Navigation_First_URL) X(Code_ImagePage_Navigation_Previous)                                         \
  X(Code_ImagePage_Navigation_Previous_URL) X(Code_ImagePage_Navigation_Next) X(Code_ImagePage_Navigation_Next_URL)    \
  X(Code_ImagePage_Navigation_Last) X(Code_ImagePage_Navigation_Last_URL) X(Code_ImagePage_Navigation_Quicklist)       \
  X(Code_ImagePage_Navigation_Count) X(Code_ImagePage_Navigation_Count_Unformatted)                                    \
  X(Code_ImagePage_Navigation_Total) X(Code_ImagePage_Navigation_Total_Unformatted)                                    \
  X(Code_ImagePage_Navigation_Facebook) X(Code_ImagePage_Navigation_Twitter) X(Code_ImagePage_Navigation_GooglePlus)   \
  X(Code_ImagePage_Image) X(Code_ImagePage_Title) X(uImageFileURL) X(uImageCustomLinkBegin) X(uOrigImageFileURL)       \
  X(uOrigImageLinkBegin) X(uIndexFileURL) X(uIndexFileLinkBegin) X(uFirstIndexFileLinkBegin) X(uFirstImagePageURL)     \
  X(uLastImagePageURL) X(uNextImagePageURL) X(uNextImagePageLinkBegin) X(uPreviousImageFileURL)
// clang-format on

struct THTMLPagePass {
#define KELNO_DECLARE_HTML_STRING(N) QString N;
  KELNO_PAGE_TEMPLATES(KELNO_DECLARE_HTML_STRING)
  KELNO_PAGE_PASS_STRINGS(KELNO_DECLARE_HTML_STRING)
#undef KELNO_DECLARE_HTML_STRING
  bool AddSlideShowJavaScript = false;
  bool AddFrameSyncJavaScript = false;
  bool JavaScriptForEachImagePage = false;
  bool uFirstImagePage = false;
  bool uLastImagePage = false;
  // Where each picture's line of Code_ImagePage_QuickList starts, and where
  // the list's end does.
  std::vector<qsizetype> Code_ImagePage_QuickList_Lines;
  // The list leaves a page's reading as it found it (MarkupNeutral).
  bool ImagePage_QuickList_Neutral = false;
  bool ImagePage_StyleSheet_Made = false; // Code_ImagePage_StyleSheet is made, its file written
  QSet<QString> NavigationCopiesFailed;   // targets of navigation pictures whose copy failed, each told once
  // The values of the placeholders marked in the static code, which each
  // page's last pass puts in (PageValues.h).
  TPageValues IndexPageValues, ImagePageValues;

  // The facts of the index templates; also filled before the pages, when
  // the thumbnails are planned.
  TIndexPageInfo IndexPage;
  std::vector<TThumbnailTag> ThumbnailTags;
  int32_t IndexPage_Thumbnail_Tag_Count = 0;

  // The code, lists and flags back to their empty state; the templates and
  // their facts stay.
  void Clear();
};
