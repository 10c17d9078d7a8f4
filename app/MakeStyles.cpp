// Writes the gallery styles Kelno ships (resources/Layouts/Gallery) with the
// program's own style writer, from what each style changes in a new gallery.
// scripts/make-styles.sh runs it; a test checks that the shipped files are
// what it writes.

#include "core/Globals.h"
#include "core/KelnoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <functional>

namespace {

struct TShippedStyle {
  const char *Name;
  std::function<void(TKelnoSettings &)> Change;
};

// What every shipped style changes in a new gallery.
void Common(TKelnoSettings &s)
{
  s.ThumbMaxWidth = s.ThumbMaxHeight = 160;
  s.ThumbRowCount = 4;
  s.ThumbColumnCount = 4;
}

// Both frame styles show one index page in a frame, without titles that
// would crowd it. The browser names the pages after the gallery's title as
// in the other styles, and after the default title while it has none.
void Framed(TKelnoSettings &s, TFramePosition aPosition, int32_t aColumns)
{
  s.GalleryStyle = gsFrames;
  s.FramePosition = aPosition;
  s.ThumbColumnCount = aColumns;
  s.SingleIndexPage = true;
  s.GalleryTitle = s.ThumbnailTitle = QString();
}

// The scripted viewers open the picture itself from the thumbnail.
void Scripted(TKelnoSettings &s, TGalleryStyle aStyle)
{
  s.GalleryStyle = aStyle;
  s.S_TN.LinkType = tltImages;
}

const TShippedStyle kShippedStyles[] = {
    {"Standard", [](TKelnoSettings &) {}},
    {"Mosaic",
     [](TKelnoSettings &s) {
       s.ThumbRowCount = 3;
       s.KelnoTemplatesType = attAdvanced;
       s.TemplateName = QStringLiteral("Mosaic");
     }},
    {"Frames", [](TKelnoSettings &s) { Framed(s, fpLeft, 1); }},
    // One row of thumbnails across the top.
    {"Frames Top", [](TKelnoSettings &s) { Framed(s, fpTop, 999); }},
    {"Popup", [](TKelnoSettings &s) { s.GalleryStyle = gsPopup; }},
    {"Lightbox", [](TKelnoSettings &s) { Scripted(s, gsLightbox); }},
    {"Fancybox", [](TKelnoSettings &s) { Scripted(s, gsFancybox); }},
};

} // namespace

int main(int argc, char **argv)
{
  QCoreApplication lApp(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\nwrites the shipped gallery styles into FOLDER\n", argv[0]);
    return 2;
  }
  const QString lFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
  if (!QDir().mkpath(lFolder)) {
    std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
    return 1;
  }
  try {
    for (const TShippedStyle &lStyle : kShippedStyles) {
      ResetAllGallerySettings();
      // The files stay the same from one version of the program to the next.
      Settings.KelnoVersion = TFileVersionInfo();
      Common(Settings);
      lStyle.Change(Settings);
      SaveKelnoFile(lFolder + QLatin1String(lStyle.Name) + QStringLiteral(".kls"), true, false);
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
