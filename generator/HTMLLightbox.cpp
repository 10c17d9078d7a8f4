#include "generator/HTMLLightbox.h"
#include "generator/HTMLUtils.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/TargetPaths.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <span>

namespace {

// A piece of a package's sources and what the gallery needs in its place.
struct TSourceFix {
  const char *From;
  const char *To;
};

// One file of a box style in the gallery, made from files of a Debian
// script package (joined in order), or our own text when no package is named.
struct TBoxStyleFile {
  TGalleryStyle Style;
  const char *Target;  // the name the pages link
  const char *Package; // the Debian package the sources come from
  const char *Sources; // ";"-separated, below the style's files path
  const char *Prefix;  // our text in front of the sources
  std::span<const TSourceFix> Fixes = {};
};

// Fancybox 1.3 asks jQuery for a flag newer releases no longer carry; without
// it the overlay would take the old Internet Explorer path and fail.
const char kFancyboxShim[] =
    "if (window.jQuery && jQuery.support.opacity === undefined) jQuery.support.opacity = true;\n";

const TSourceFix kSlimboxFixes[] = {
    // Slimbox 2.04 adds its overlay to the close link's set and takes the set's
    // first element as the link; jQuery 3 orders sets by document position, so
    // the overlay would land inside the caption box. Bind the overlay apart.
    {"w('<a id=\"lbCloseLink\" href=\"#\" />').add(H).click(C)[0]",
     "w(H).click(C)&&w('<a id=\"lbCloseLink\" href=\"#\" />').click(C)[0]"},
    // It shows a picture at its own size, so a large one spilled off a small
    // window with the close button: scale it to fit, with its caption below
    // (the style sheet scales the picture with its box).
    {"w(p).width(k.width);w([p,I,d]).height(k.height);",
     "var Z=Math.max(0.1,Math.min(1,(E.width()-40)/k.width,(E.height()-120)/k.height));"
     "w(p).width(Math.round(k.width*Z));w([p,I,d]).height(Math.round(k.height*Z));"},
};

// Slimbox's look, which its package does not carry.
const char kSlimboxStyle[] =
    "#lbOverlay { position: fixed; z-index: 9999; left: 0; top: 0; width: 100%; height: 100%; background-color: #000; "
    "cursor: pointer; }\n"
    "#lbCenter, #lbBottomContainer { position: absolute; z-index: 9999; overflow: hidden; background-color: #fff; }\n"
    "#lbImage { position: absolute; left: 0; top: 0; border: 10px solid #fff; background-repeat: no-repeat; "
    "background-size: contain; background-position: center; }\n"
    "#lbPrevLink, #lbNextLink { display: block; position: absolute; top: 0; width: 50%; outline: none; }\n"
    "#lbPrevLink { left: 0; }\n"
    "#lbNextLink { right: 0; }\n"
    "#lbPrevLink:hover::before, #lbNextLink:hover::before { position: absolute; top: 45%; padding: 0.25em 0.5em; "
    "font: bold 1.5em sans-serif; color: #fff; background: rgba(0, 0, 0, 0.5); }\n"
    "#lbPrevLink:hover::before { content: \"\\2039\"; left: 0; }\n"
    "#lbNextLink:hover::before { content: \"\\203A\"; right: 0; }\n"
    "#lbBottom { font: 0.85em/1.4 sans-serif; color: #333; border: 10px solid #fff; border-top-style: none; }\n"
    "#lbCloseLink { display: block; float: right; width: 1.5em; height: 1.5em; margin: 5px 0; outline: none; "
    "text-align: center; text-decoration: none; color: #333; }\n"
    "#lbCloseLink::before { content: \"\\00D7\"; font: bold 1.5em/1 sans-serif; }\n"
    "#lbCaption, #lbNumber { margin-right: 2em; }\n"
    "#lbCaption { font-weight: bold; }\n"
    ".lbLoading { background: #fff; }\n";

const TBoxStyleFile kBoxStyleFiles[] = {
    {gsLightbox, "jquery-1.3.min.js", "libjs-jquery", "jquery/jquery.min.js", ""},
    {gsLightbox, "slimbox2.js", "libjs-slimbox", "slimbox/slimbox2.js;slimbox/autoload.js", "", kSlimboxFixes},
    {gsLightbox, "slimbox2.css", nullptr, "", kSlimboxStyle},
    {gsFancybox, "jquery-1.4.3.min.js", "libjs-jquery", "jquery/jquery.min.js", ""},
    {gsFancybox, "jquery.fancybox-1.3.4.pack.js", "libjs-jquery-fancybox", "jquery-fancybox/jquery.fancybox.min.js",
     kFancyboxShim},
    {gsFancybox, "jquery.fancybox-1.3.4.css", "libjs-jquery-fancybox", "jquery-fancybox/jquery.fancybox.css", ""},
    {gsFancybox, "jquery.easing-1.3.pack.js", "libjs-jquery-easing", "jquery-easing/jquery.easing.min.js", ""},
    {gsFancybox, "jquery.mousewheel-3.0.4.pack.js", "libjs-jquery-mousewheel",
     "jquery-mousewheel/jquery.mousewheel.min.js", ""},
};
// The pictures the Fancybox style sheet names, beside it under their own names.
const char kFancyboxPictures[] = "jquery-fancybox";
const char kFancyboxPackage[] = "libjs-jquery-fancybox";

bool BoxStyle()
{
  return Settings.GalleryStyle == gsLightbox || Settings.GalleryStyle == gsFancybox;
}

QString FilesPath()
{
  const QString lPath = Settings.GalleryStyle == gsLightbox ? Settings.LightboxFilesPath : Settings.FancyboxFilesPath;
  return lPath.endsWith(QLatin1Char('/')) ? lPath : lPath + QLatin1Char('/');
}

[[noreturn]] void MissingPackage(const char *aPackage, const QString &aFile)
{
  const QString lStyle = Settings.GalleryStyle == gsLightbox ? QStringLiteral("Lightbox") : QStringLiteral("Fancybox");
  KelnoException(QStringLiteral("The ") + lStyle + QStringLiteral(" gallery style needs the script package \"")
                 + QLatin1String(aPackage) + QStringLiteral("\", but \"") + aFile
                 + QStringLiteral("\" is missing. Install the package (apt install ") + QLatin1String(aPackage)
                 + QStringLiteral(") and create the gallery again."));
}

QByteArray ReadPackageFile(const char *aPackage, const QString &aFile)
{
  QFile lFile(aFile);
  if (!lFile.open(QIODevice::ReadOnly))
    MissingPackage(aPackage, aFile);
  return lFile.readAll();
}

QStringList FancyboxPictures()
{
  const QDir lDir(FilesPath() + QLatin1String(kFancyboxPictures));
  return lDir.entryList({QStringLiteral("*.png"), QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
}

void WriteStyleFile(const QString &aSource, const QString &aTarget, const QByteArray &aBytes)
{
  try {
    SaveBytesToFile(aTarget, aBytes);
  } catch (const std::exception &) {
    KelnoException(QStringLiteral("Unable to copy user file ") + aSource + QStringLiteral(" to ") + aTarget);
  }
}

QString StyleFilePath(const QString &aFolder, const QString &aName)
{
  return PathInsideFolder(aFolder, aName, {{QStringLiteral("style file"), aName}});
}

QString LinkLine(THTMLPagePass &aPass, const QString &aPath, const char *aFile, const char *aRest)
{
  return QStringLiteral("<link rel=\"stylesheet\" href=\"") + aPath + QLatin1String(aFile) + QLatin1String(aRest)
         + aPass.HTML_Tag_End + kCRLF;
}

// Deferred: the page paints before the packages run, and they still run in
// their order, before the document counts as loaded.
QString ScriptLine(const QString &aPath, const char *aFile)
{
  return QStringLiteral("<script type=\"text/javascript\" src=\"") + aPath + QLatin1String(aFile)
         + QStringLiteral("\" defer=\"defer\"></script>") + kCRLF;
}

} // namespace

QString GetGalleryStyleHeadCode(THTMLPagePass &aPass)
{
  const QString p = aPass.RelPath_IndexToNavImages;
  switch (Settings.GalleryStyle) {
  case gsLightbox:
    return LinkLine(aPass, p, "slimbox2.css", "\" type=\"text/css\" media=\"screen\"") + kCRLF
           + ScriptLine(p, "jquery-1.3.min.js") + ScriptLine(p, "slimbox2.js");
  case gsFancybox:
    return LinkLine(aPass, p, "jquery.fancybox-1.3.4.css", "\" type=\"text/css\" media=\"screen\"") + kCRLF
           + ScriptLine(p, "jquery-1.4.3.min.js") + ScriptLine(p, "jquery.fancybox-1.3.4.pack.js")
           + ScriptLine(p, "jquery.easing-1.3.pack.js") + ScriptLine(p, "jquery.mousewheel-3.0.4.pack.js")
           + CRLFLines({QStringLiteral("<script type=\"text/javascript\">"), QString(),
                        // jQuery is not there yet while the head is read.
                        QStringLiteral("  document.addEventListener(\"DOMContentLoaded\", function() {"), QString(),
                        QStringLiteral("\t\t\t$(\"a[rel=fancybox_kelno]\").fancybox({"),
                        QStringLiteral("\t\t\t\t'transitionIn'\t\t: 'elastic',"),
                        QStringLiteral("\t\t\t\t'transitionOut'\t\t: 'elastic',"),
                        QStringLiteral("\t\t\t\t'centerOnScroll'\t: true,"), QStringLiteral("\t\t\t});"),
                        QStringLiteral("\t\t});"), QStringLiteral("</script>")});
  default: return QString();
  }
}

QStringList BoxStyleFileNames()
{
  QStringList lNames;
  if (!BoxStyle())
    return lNames;
  for (const TBoxStyleFile &f : kBoxStyleFiles)
    if (f.Style == Settings.GalleryStyle)
      lNames.append(QLatin1String(f.Target));
  if (Settings.GalleryStyle == gsFancybox)
    lNames += FancyboxPictures();
  return lNames;
}

void CopyBoxStyleFilesTo(const QString &aFolder)
{
  if (!BoxStyle())
    return;
  const QString lFolder = aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
  const QString lPath = FilesPath();
  for (const TBoxStyleFile &f : kBoxStyleFiles) {
    if (f.Style != Settings.GalleryStyle)
      continue;
    QByteArray lBytes(f.Prefix);
    QString lFirstSource = QStringLiteral("(Kelno)");
    for (const QString &lSource : QString::fromLatin1(f.Sources).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (lBytes.size() > 0 && !lBytes.endsWith('\n'))
        lBytes += '\n';
      lBytes += ReadPackageFile(f.Package, lPath + lSource);
      if (lFirstSource.startsWith(QLatin1Char('(')))
        lFirstSource = lPath + lSource;
    }
    for (const TSourceFix &lFix : f.Fixes)
      lBytes.replace(lFix.From, lFix.To);
    WriteStyleFile(lFirstSource, StyleFilePath(lFolder, QLatin1String(f.Target)), lBytes);
  }
  if (Settings.GalleryStyle != gsFancybox)
    return;
  const QStringList lPictures = FancyboxPictures();
  if (lPictures.isEmpty())
    MissingPackage(kFancyboxPackage, lPath + QLatin1String(kFancyboxPictures) + QStringLiteral("/fancybox.png"));
  for (const QString &lName : lPictures) {
    const QString lSource = lPath + QLatin1String(kFancyboxPictures) + QLatin1Char('/') + lName;
    WriteStyleFile(lSource, StyleFilePath(lFolder, lName), ReadPackageFile(kFancyboxPackage, lSource));
  }
}

QString BoxStyleFilesWanted()
{
  if (!BoxStyle())
    return QString();
  const auto Quoted = [](const QString &aText) { return QLatin1Char('"') + aText + QLatin1Char('"'); };
  const QString lPath = FilesPath();
  QStringList lFiles;
  for (const TBoxStyleFile &f : kBoxStyleFiles) {
    if (f.Style != Settings.GalleryStyle)
      continue;
    QStringList lSources;
    for (const QString &lSource : QString::fromLatin1(f.Sources).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      lSources << Quoted(lPath + lSource);
    const QString lFrom = lSources.isEmpty() ? QStringLiteral("Kelno's own text")
                          : lSources.size() == 1 && !*f.Prefix && f.Fixes.empty()
                              ? QStringLiteral("a copy of ") + lSources.first()
                              : QStringLiteral("made from ") + lSources.join(QStringLiteral(" and "))
                                    + QStringLiteral(" with Kelno's changes");
    lFiles << Quoted(QLatin1String(f.Target)) + QStringLiteral(" (") + lFrom + QLatin1Char(')');
  }
  if (Settings.GalleryStyle == gsFancybox)
    lFiles << QStringLiteral("the pictures of ") + Quoted(lPath + QLatin1String(kFancyboxPictures) + QLatin1Char('/'))
                  + QStringLiteral(" under their own names");
  return lFiles.join(QStringLiteral(", "));
}

void CopyGalleryStyleFiles()
{
  if (Settings.NavImagesLocationType != flUserDefined)
    CopyBoxStyleFilesTo(GetKelnoImagesFolderName());
}

void GetBoxStyleFiles(QStringList &aBoxFiles)
{
  aBoxFiles.clear();
  if (Settings.NavImagesLocationType == flUserDefined)
    return;
  const QString lFolder = GetKelnoImagesFolderName();
  for (const QString &lName : BoxStyleFileNames())
    aBoxFiles.append(lFolder + QLatin1Char('/') + lName);
}
