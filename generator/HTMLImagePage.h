#pragma once
// One image page: the picture's addresses, its head, navigation, picture or
// movie code, and the image pages' style sheet.

#include <QString>

// The whole page of picture aImageIndex from the code all pages share.
QString Replace_Dynamic_ImagePage_Tags(int aImageIndex);
// The addresses of picture aImageIndex, relative to the image-pages folder.
void Create_ImagePage_Globals(int aImageIndex);
QString Create_ImagePage_HeadCode(int aImageIndex);
void Create_ImagePage_Navigation_Code(int aImageIndex);
QString Replace_ImagePage_Navigation_Tags(const QString &aPage);
// Every navigation item and address of aPage removed with its element.
QString RemoveImagePageNavigation(const QString &aPage);
QString Create_ImagePage_ImageHTML(int aImageIndex);
QString Create_ImagePage_Style_Code();
// The two-line comment that opens the body of a page with the credit.
QString KelnoCreditComment();
