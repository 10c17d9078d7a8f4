#pragma once
// Small operations the page builders share: relative paths between the
// gallery's folders, page names, address and title encoding, page heads,
// banners and the generator credit.

#include <QString>

// Image pages are made and movies are embedded in them.
bool MoviesAreInImagePagesFolder();
// Fills the relative paths of the pass (Settings.RelPath_IndexTo* and the
// RelPath_ImagePagesTo* of HTMLGlobals).
void Create_Relative_Paths();

// The target folder with its folder name tags replaced, without trailing "/".
QString GetTargetFolderName();
// IndexFileNamePrefix + "." + IndexFileNameExtension; with the full name the
// target folder in front.
QString GetMainFrameFileName(bool aFullFileName);

// Path-encoded for the pages; empty stays empty.
QString URLEncodeCheck(const QString &aURL);
// With EncodeKelnoTitles: "<", ">", "&" and '"' as entities, and on pages not
// in UTF-8 every other character from 128 up as a numeric reference.
QString HTMLEncodeCheck(const QString &aText);

// The meta lines of a page head (encoding, generator, image toolbar).
QString CreateMETATags(bool aIsImagePage);
// The generator credit link.
QString CreateKelnoLinkHTML();
// The four banner fragments of the run.
void PrepareBannerHTML();
