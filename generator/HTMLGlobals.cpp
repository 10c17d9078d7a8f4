/*
 * Defines the strings, flags and lists that the page builders share. One name list is expanded
 * twice, to define the strings and to empty them, so a string added there is also cleared, while a
 * new flag needs its own line in ClearHTMLGlobals.
 */
#include "generator/HTMLGlobals.h"

TIndexPageInfo IndexPage;
std::vector<TThumbnailTag> ThumbnailTags;
int32_t IndexPage_Thumbnail_Tag_Count = 0;

#define KELNO_DEFINE_HTML_STRING(N) QString N;
KELNO_HTML_GLOBAL_STRINGS(KELNO_DEFINE_HTML_STRING)
#undef KELNO_DEFINE_HTML_STRING

bool HTML_Is_Unicode_Encoding = false;
bool AddSlideShowJavaScript = false;
bool AddFrameSyncJavaScript = false;
bool JavaScriptForEachImagePage = false;
bool uFirstImagePage = false;
bool uLastImagePage = false;
QStringList Code_ImagePage_QuickList_Items;

void ClearHTMLGlobals()
{
#define KELNO_CLEAR_HTML_STRING(N) N.clear();
  KELNO_HTML_GLOBAL_STRINGS(KELNO_CLEAR_HTML_STRING)
#undef KELNO_CLEAR_HTML_STRING
  HTML_Is_Unicode_Encoding = false;
  AddSlideShowJavaScript = false;
  AddFrameSyncJavaScript = false;
  JavaScriptForEachImagePage = false;
  uFirstImagePage = false;
  uLastImagePage = false;
  Code_ImagePage_QuickList_Items.clear();
}
