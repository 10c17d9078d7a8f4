#pragma once
// The popup gallery style: the thumbnail opens the picture or its image page
// in a window of its own, sized from the picture.

#include <QString>

struct THTMLPagePass;

// The popup shows an image page (rather than the bare picture or another page).
bool PopupShowsImagePage();
// The popup shows the bare picture.
bool PopupShowsPicture();
void GetPopupWidthAndHeight(int aImageIndex, int &aPopupWidth, int &aPopupHeight);
// The click handler of a thumbnail link in the popup style.
QString GetPopupClickJavascript(int aImageIndex);
// The window options of a popup showing a page.
QString JavaScript_GetPopupOptions();
// The popUp script of the index pages (options placeholder still in).
QString JavaScript_Popup(THTMLPagePass &aPass);
// The popUp script of the index pages with its window options filled in.
QString GetPopupIndexJavaScript(THTMLPagePass &aPass);
// Script pieces the image pages of a popup share with the index pages.
QString JavaScript_FitWindowOnScreen();
QString JavaScript_CenterWindow();
