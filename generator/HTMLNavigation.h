#pragma once
// Links and navigation shared by the index and image pages: navigation
// items, the bar of parent galleries, the way up to their index pages, the
// slide show's refresh and the static scripts of index pages.

#include <QString>

struct THTMLPagePass;

// "<a href=..." with ImageLinkTarget, or empty for a blank address.
QString CreateImageLinkBegin(const QString &aURL);
// The text in the navigation text style.
QString AddNavStyle(const QString &aText);
// S with one more option line of a quick list; the caption is markup, the
// link an address.
QString AddListOption(const QString &S, const QString &Caption, const QString &Link, bool Selected);
// One navigation item, text or picture, enabled or disabled.
QString Create_Navigation_Code(bool aEnabled, const QString &aText, const QString &aImageCode,
                               const QString &aDisabledImageCode, const QString &aURI, const QString &aTarget,
                               const QString &aBeginLinkTag, const QString &aShortcutKey);
// The address of the index of the gallery aUpCount folder levels up.
QString GetRelPath_IndexUp(THTMLPagePass &aPass, int aUpCount, bool aOnImagePage);
// Links to the galleries of the parent folders up to the multi-folder root;
// a warning and no bar when the source folder is not below the root.
QString Create_NavigationBar(THTMLPagePass &aPass, bool aOnImagePage);
// The index frame follows the picture shown.
QString CreateFrameSyncOnLoadCode(THTMLPagePass &aPass, int ImageIndex);
// The refresh line of an image page of the slide show; empty at its end.
QString CreateSlideShowMETATag(THTMLPagePass &aPass, int ImageIndex);
// The scripts of the index page head.
QString Create_IndexPage_Static_JavaScript(THTMLPagePass &aPass);
