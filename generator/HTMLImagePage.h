#pragma once
// One image page: the picture's addresses, its head, navigation, picture or
// movie code, and the image pages' style sheet.

#include "generator/PageValues.h"

#include <QString>

struct THTMLPagePass;

// The whole page of picture aImageIndex from the code all pages share.
QString Replace_Dynamic_ImagePage_Tags(THTMLPagePass &aPass, int aImageIndex);
// The addresses of picture aImageIndex, relative to the image-pages folder.
void Create_ImagePage_Globals(THTMLPagePass &aPass, int aImageIndex);
QString Create_ImagePage_HeadCode(THTMLPagePass &aPass, int aImageIndex);
// The quick list's code is a mark here, which Replace_Dynamic_ImagePage_Tags
// fills last with the list made once per pass.
void Create_ImagePage_Navigation_Code(THTMLPagePass &aPass, int aImageIndex);
// With aValues the addresses and items are marked as the page's values.
QString Replace_ImagePage_Navigation_Tags(THTMLPagePass &aPass, const QString &aPage, TPageValues *aValues = nullptr);
// Every navigation item and address of aPage removed with its element.
QString RemoveImagePageNavigation(THTMLPagePass &aPass, const QString &aPage);
QString Create_ImagePage_ImageHTML(THTMLPagePass &aPass, int aImageIndex);
QString Create_ImagePage_Style_Code(THTMLPagePass &aPass);
// The two-line comment that opens the body of a page with the credit.
QString KelnoCreditComment();
