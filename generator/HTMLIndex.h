#pragma once
// The index pages of a gallery: how many there are, the code they share,
// and the pages themselves.

#include <QString>

// The part of the index pages that is the same on every page.
void Initialize_IndexPage_HTML();
// Writes every index page.
void CreateHTMLIndexPages();
// The HTML title of the index pages (also the frameset page's).
QString Get_IndexPage_Caption();
// The picture counts and the source folder's tags replaced.
QString Replace_SourceFolder_Tags(const QString &aCode);
// The gallery's start page relative to the target folder.
QString GetDefaultGalleryFileName();
