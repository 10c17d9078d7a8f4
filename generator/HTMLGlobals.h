#pragma once
// The generator's variables through which the page builders of one
// page-generation pass hand code to each other. User-interface thread only;
// every pass clears and refills them.

#include "core/HTMLEncodings.h"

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

extern TIndexPageInfo IndexPage;
extern std::vector<TThumbnailTag> ThumbnailTags;
extern int32_t IndexPage_Thumbnail_Tag_Count;

// The generator's strings, named once here.
// clang-format off
#define KELNO_HTML_GLOBAL_STRINGS(X)                                                                                   \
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

#define KELNO_DECLARE_HTML_STRING(N) extern QString N;
KELNO_HTML_GLOBAL_STRINGS(KELNO_DECLARE_HTML_STRING)
#undef KELNO_DECLARE_HTML_STRING

extern bool HTML_Is_Unicode_Encoding; // HTMLEncoding is exactly "utf-8"
extern bool AddSlideShowJavaScript;
extern bool AddFrameSyncJavaScript;
extern bool JavaScriptForEachImagePage;
extern bool uFirstImagePage;
extern bool uLastImagePage;
extern QStringList Code_ImagePage_QuickList_Items;

// The strings, lists and flags back to their empty state; the template facts
// (IndexPage, ThumbnailTags) stay, as they are also filled outside a pass.
void ClearHTMLGlobals();
