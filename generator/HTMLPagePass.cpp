/*
 * Resets a pass for reuse: a string added to the macro list is cleared without further work, while
 * a new flag or list needs its own line here.
 */
#include "generator/HTMLPagePass.h"

void THTMLPagePass::Clear()
{
#define KELNO_CLEAR_HTML_STRING(N) N.clear();
  KELNO_PAGE_PASS_STRINGS(KELNO_CLEAR_HTML_STRING)
#undef KELNO_CLEAR_HTML_STRING
  AddSlideShowJavaScript = false;
  AddFrameSyncJavaScript = false;
  JavaScriptForEachImagePage = false;
  uFirstImagePage = false;
  uLastImagePage = false;
  Code_ImagePage_QuickList_Lines.clear();
  ImagePage_QuickList_Neutral = false;
  ImagePage_StyleSheet_Made = false;
  NavigationCopiesFailed.clear();
  IndexPageValues.clear();
  ImagePageValues.clear();
}
