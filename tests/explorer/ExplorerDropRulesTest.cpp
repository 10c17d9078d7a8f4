// The explorer's drop rules without windows: the effect table, the data a
// drag brings, the files dropped addresses and pictures become.

#include "explorer/ExplorerDropRules.h"
#include "common/TestUtil.h"
#include "core/KelnoErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Calls the drop rule functions directly with hand-filled values, so no window or event loop is
// needed. Effects are worked out from flags and path strings, and paths such as /a need not exist.
// Payloads built by FileListMimeData or by hand go through ReadDropData, while dropped addresses
// and pictures are written into a temporary folder whose contents are then checked. No state
// passes from one test to another. TEffectCase is one row of the effect table, its Name printed
// when the row fails.
struct TEffectCase {
  const char *Name;
  bool HasFiles, HasURL;
  // Compared as exact text, case included, so /G and /g count as two folders.
  const char *DragFolder, *DropFolder;
  // Being over a dragged item refuses the drop only when both folders are the same; the /G row
  // sets this flag too and still moves.
  bool Ctrl, Shift, SameDrive, OverDragged;
  TDropEffect Expected;
};

// The rows show an order of precedence. Within one folder the drop is a move whatever Ctrl says,
// or nothing over a dragged item. Between folders Ctrl beats Shift, Shift beats the file system,
// and without keys the same file system means move and another means copy.
TEST(ExplorerDropRules, TheEffectTable)
{
  // The rows are filled by position, so their values must keep the order of the struct's fields.
  const TEffectCase kCases[] = {
      {"an address alone links", false, true, "", "/g", false, false, false, false, deLink},
      {"Ctrl copies into another folder", true, false, "/a", "/g", true, false, true, false, deCopy},
      {"Shift moves", true, false, "/a", "/g", false, true, false, false, deMove},
      {"Ctrl+Shift copies", true, false, "/a", "/g", true, true, true, false, deCopy},
      {"same file system moves", true, false, "/a", "/g", false, false, true, false, deMove},
      {"another file system copies", true, false, "/a", "/g", false, false, false, false, deCopy},
      {"Ctrl within the folder still reorders", true, false, "/g", "/g", true, false, true, false, deMove},
      {"onto a dragged item: none", true, false, "/g", "/g", false, false, true, true, deNone},
      {"exact names: /G is another folder", true, false, "/G", "/g", false, false, true, true, deMove},
      {"a picture without files copies", false, false, "", "/g", false, false, false, false, deCopy},
  };
  for (const TEffectCase &c : kCases) {
    // A new record for each row, so no flag is left over from the row before.
    TDragOver o;
    o.HasFiles = c.HasFiles;
    o.HasURL = c.HasURL;
    o.DragFolder = QLatin1String(c.DragFolder);
    o.DropFolder = QLatin1String(c.DropFolder);
    o.Ctrl = c.Ctrl;
    o.Shift = c.Shift;
    o.SameDrive = c.SameDrive;
    o.OverDraggedItem = c.OverDragged;
    EXPECT_EQ(GetDropEffect(o), c.Expected) << c.Name;
  }
}

TEST(ExplorerDropRules, TheFolderTreeTakesNoFolderIntoItselfOrItsOwnFolder)
{
  // One record serves all the cases; just DropFolder changes between them.
  TDragOver o;
  o.HasFiles = true;
  o.DragFolder = QStringLiteral("/p");
  o.SameDrive = true;
  const QStringList lFiles{QStringLiteral("/p/a")};
  // /p/ab begins with the text /p/a but is a sibling, so it may take the folder: the match has to
  // end at a slash. /p already holds the folder, and the empty path is no target.
  const struct {
    const char *Drop;
    TDropEffect Expected;
  } kCases[] = {{"/p/a", deNone}, {"/p/a/b", deNone}, {"/p", deNone}, {"", deNone}, {"/p/ab", deMove}, {"/q", deMove}};
  for (const auto &c : kCases) {
    o.DropFolder = QLatin1String(c.Drop);
    EXPECT_EQ(GetTreeDropEffect(o, lFiles), c.Expected) << c.Drop;
  }
}

TEST(ExplorerDropRules, FileListsCarryTheDesktopsCutMarkersBothWays)
{
  const QStringList lFiles{QStringLiteral("/tmp/a b.jpg"), QStringLiteral("/tmp/c")};
  std::unique_ptr<QMimeData> lCut(FileListMimeData(lFiles, true));
  // The marker's first line is the verb, then one percent-encoded URL per line with no line feed
  // at the end. The space in "a b.jpg" becomes %20.
  EXPECT_EQ(lCut->data(QStringLiteral("x-special/gnome-copied-files")),
            QByteArray("cut\nfile:///tmp/a%20b.jpg\nfile:///tmp/c"));
  // KDE has a marker of its own, so a cut made here carries both.
  EXPECT_EQ(lCut->data(QStringLiteral("application/x-kde-cutselection")), QByteArray("1"));
  TDropData d = ReadDropData(*lCut);
  // Reading turns the URLs back into plain local paths, with %20 a space again.
  EXPECT_EQ(d.Files, lFiles);
  EXPECT_TRUE(d.Cut);
  std::unique_ptr<QMimeData> lCopy(FileListMimeData(lFiles, false));
  EXPECT_FALSE(ReadDropData(*lCopy).Cut);

  // A file manager's cut: only the GNOME marker.
  QMimeData lForeign;
  // The URL of a folder may end in a slash, which would otherwise leave the path without a last
  // name.
  lForeign.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x/"))});
  lForeign.setData(QStringLiteral("x-special/gnome-copied-files"), "cut\nfile:///tmp/x/");
  d = ReadDropData(lForeign);
  EXPECT_TRUE(d.Cut);
  EXPECT_EQ(d.Files, QStringList{QStringLiteral("/tmp/x")}) << "no trailing slash";

  // A browser's link: the address with its title, no files.
  QMimeData lLink;
  lLink.setUrls({QUrl(QStringLiteral("https://example.com/page"))});
  const QString lMoz = QStringLiteral("https://example.com/page\nExample Page");
  // text/x-moz-url is sent here as UTF-16 in the machine's byte order. size() counts 16-bit units,
  // hence the times two; QByteArray makes its own copy of the bytes.
  lLink.setData(QStringLiteral("text/x-moz-url"),
                QByteArray(reinterpret_cast<const char *>(lMoz.utf16()), lMoz.size() * 2));
  d = ReadDropData(lLink);
  EXPECT_TRUE(d.Files.isEmpty());
  // The line feed separates the two parts: the address before it, the title after it.
  EXPECT_EQ(d.URL, QStringLiteral("https://example.com/page"));
  EXPECT_EQ(d.Title, QStringLiteral("Example Page"));
  EXPECT_TRUE(CanPasteData(&lLink));
  QMimeData lText;
  lText.setText(QStringLiteral("words"));
  // Plain text alone is not pasted, even though a link made of an address is.
  EXPECT_FALSE(CanPasteData(&lText));
}

// The last segment is picked first and decoded afterwards, so an encoded slash cannot split the
// path. Slashes and control characters become underscores and leading dots are dropped: %2E%2E
// decodes to ".." and leaves an empty name, as an address ending in a slash does.
TEST(ExplorerDropRules, AnAddressNamesItsFileByItsPathAloneAsOneLegalName)
{
  const struct {
    const char *URL, *Name;
  } kCases[] = {
      {"http://x/a/b.jpg?q=1#frag", "b.jpg"},
      {"http://x/a%20b.jpg", "a b.jpg"},
      {"http://x/%252F.jpg", "%2F.jpg"}, // decoded once
      {"http://x/..%2F..%2Fevil.jpg", "_.._evil.jpg"},
      {"http://x/%2E%2E", ""},
      {"http://x/.hidden.jpg", "hidden.jpg"},
      {"http://x/", ""},
      {"http://x/a%0Ab.jpg", "a_b.jpg"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(URLFileName(QLatin1String(c.URL)), QString::fromUtf8(c.Name)) << c.URL;
}

TEST(ExplorerDropRules, ShortcutsAreNamedFromTheTitleElseInternetShortcutNumberedWithADash)
{
  const struct {
    const char *Title, *Name;
  } kCases[] = {{"My Page", "My_Page.url"},
                {"  ", "Internet Shortcut.url"},
                {"", "Internet Shortcut.url"},
                {"\u65e5\u672c", "Internet Shortcut.url"}};
  // A blank title, or one like the Japanese case from which no usable character is left, falls
  // back to the fixed name.
  for (const auto &c : kCases)
    EXPECT_EQ(ShortcutFileName(QString::fromUtf8(c.Title)), QString::fromUtf8(c.Name)) << c.Title;
  // The limit of 100 covers the whole returned name, not the title alone.
  EXPECT_EQ(ShortcutFileName(QString(200, QLatin1Char('a'))).size(), 100);

  TTempFolder t;
  const QString lURL = QStringLiteral("https://example.com/page?a=1");
  // With no download function given, the address is written as a shortcut, and the full path of
  // the new file is returned.
  EXPECT_EQ(WriteDroppedAddress(t.Path(), lURL, QString(), nullptr), t.File(QStringLiteral("Internet Shortcut.url")));
  EXPECT_EQ(WriteDroppedAddress(t.Path(), lURL, QString(), nullptr), t.File(QStringLiteral("Internet Shortcut-2.url")));
  // The lines end in CR LF and nothing follows the URL. endsWith leaves open what may stand before
  // the section.
  EXPECT_TRUE(TTempFolder::Read(t.File(QStringLiteral("Internet Shortcut.url")))
                  .endsWith("[InternetShortcut]\r\nURL=https://example.com/page?a=1"));
  // A picture's address of another scheme is not downloaded.
  EXPECT_EQ(WriteDroppedAddress(t.Path(), QStringLiteral("ftp://x/p.jpg"), QStringLiteral("Pic"), nullptr),
            t.File(QStringLiteral("Pic.url")));
  // The listing is taken before the refused call, so the comparison afterwards covers a file left
  // half written as well as a complete one.
  const QStringList lBefore = QDir(t.Path()).entryList(QDir::Files);
  // A line break inside the address would start a further line in the shortcut file. This address
  // is refused with an exception instead of a returned path.
  EXPECT_THROW(WriteDroppedAddress(t.Path(), QStringLiteral("javascript:a\nb"), QString(), nullptr), EKelnoException);
  EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files), lBefore) << "nothing written";
}

TEST(ExplorerDropRules, APicturesAddressIsDownloadedToAUniqueNameInsideTheFolder)
{
  TTempFolder t;
  // Occupies the name b.jpg, so the download has to be sent to b[2].jpg.
  t.Write(QStringLiteral("b.jpg"), "old");
  QStringList lTargets;
  // Just notes the target path and writes nothing, which is why b.jpg is still the single file in
  // the folder at the end.
  const TDownloadFunc lDownload = [&](const QString &, const QString &aFile) { lTargets << aFile; };
  // An empty result means that no file exists yet. The title "T" plays no part, since a picture is
  // named from its address.
  EXPECT_EQ(WriteDroppedAddress(t.Path(), QStringLiteral("https://x/b.jpg"), QStringLiteral("T"), lDownload), QString())
      << "the picture comes later";
  EXPECT_EQ(WriteDroppedAddress(t.Path(), QStringLiteral("http://x/..%2F..%2Fevil.jpg"), QString(), lDownload),
            QString());
  // ASSERT stops the test here, before the indexing below could run past the end of the list.
  ASSERT_EQ(lTargets.size(), 2);
  EXPECT_EQ(lTargets[0], t.File(QStringLiteral("b[2].jpg")));
  EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files), QStringList{QStringLiteral("b.jpg")}) << "no shortcut written";
  // The parent of the target must be the drop folder itself, whatever the encoded dots and slashes
  // in the address say.
  EXPECT_EQ(QFileInfo(lTargets[1]).absolutePath(), QFileInfo(t.Path()).absoluteFilePath());
  EXPECT_EQ(QFileInfo(lTargets[1]).fileName(), QStringLiteral("_.._evil.jpg"));
}

TEST(ExplorerDropRules, TwoDroppedPicturesBecomeImageAndImage2AsValidPng)
{
  TTempFolder t;
  QImage lImage(40, 30, QImage::Format_ARGB32);
  lImage.fill(QColor(20, 120, 220));
  EXPECT_EQ(SaveDroppedImage(t.Path(), lImage), t.File(QStringLiteral("image.png")));
  // The second save of the same image finds image.png taken and numbers its name with brackets,
  // unlike the dash used for shortcuts.
  EXPECT_EQ(SaveDroppedImage(t.Path(), lImage), t.File(QStringLiteral("image[2].png")));
  if (QStandardPaths::findExecutable(QStringLiteral("pngcheck")).isEmpty())
    GTEST_SKIP() << "pngcheck is not installed";
  QProcess p;
  p.start(QStringLiteral("pngcheck"), {t.File(QStringLiteral("image.png")), t.File(QStringLiteral("image[2].png"))});
  ASSERT_TRUE(p.waitForFinished(30000));
  // The tool's output is printed on failure, so the log says which file is broken and why.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
}

} // namespace
