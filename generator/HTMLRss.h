#pragma once
// The gallery's RSS 2.0 feed with Media RSS items: every selected picture
// with its title, description, image page, thumbnail and image.

#include <QString>

struct THTMLPagePass;

// The feed's base address: RSSWebsiteLocation, in a multi-folder run
// followed by the path from the root to this gallery.
QString RSSBaseAddress(THTMLPagePass &aPass);
// RSSFileName as one plain file name ("rss.xml" when it is none).
QString RSSFeedFileName();
// The feed text.
QString CreateRSSFeedText(THTMLPagePass &aPass);
// Writes the feed into the index folder under RSSFileName (UTF-8 with a
// byte-order mark whatever the page encoding).
void CreateRSSFeed(THTMLPagePass &aPass);
