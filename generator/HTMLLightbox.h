#pragma once
// The gallery styles that open a picture without leaving the index page:
// Lightbox and Fancybox (Debian's script packages, copied into the gallery
// under the names the pages link) and the popup window.

#include <QString>
#include <QStringList>

struct THTMLPagePass;

// ---- Lightbox and Fancybox
// What the head of every index page links for the style; empty for the others.
QString GetGalleryStyleHeadCode(THTMLPagePass &aPass);
// The names of the files the style copies into the navigation-images folder.
QStringList BoxStyleFileNames();
// Copies them into aFolder (made when missing). KelnoException naming the
// Debian package when a package file is missing, and "Unable to copy user
// file ..." when a copy fails.
void CopyBoxStyleFilesTo(const QString &aFolder);
// The files the style's pages link, each with what it is made of on this
// system, for a user who puts them in place: empty for the other styles.
QString BoxStyleFilesWanted();
// The same into the navigation-images folder; nothing for a user-defined one.
void CopyGalleryStyleFiles();
// The full local names the copied files will have; empty for other styles
// and for a user-defined navigation-images folder.
void GetBoxStyleFiles(QStringList &aBoxFiles);
