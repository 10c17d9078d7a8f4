// The file locations window's decisions apart from its controls: trimming,
// the naming checks after a change and the stored user-file lists.

#include "designer/FileLocationsRules.h"
#include "DesignerFixture.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "generator/HTMLPageHelpers.h"

#include <gtest/gtest.h>

using FileLocationsRules = DesignerFixture;

namespace {

// The message of the error a call raises; empty when it raises none.
QString RaisedMessage(const std::function<void()> &aCall)
{
  // Just the program's own exception type is turned into text. Another exception passes through
  // and fails the test instead of looking like a message.
  try {
    aCall();
  } catch (const EKelnoException &e) {
    return e.Message();
  }
  return QString();
}

} // namespace

TEST_F(FileLocationsRules, NamingConflictRaisesAndTheValueStays)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(lSource);
  // With the target folder equal to the source folder and the thumbnails written there, the prefix
  // or suffix alone keeps a thumbnail apart from its source picture. The suffix is cleared, so
  // everything hangs on the prefix "tn".
  Settings.TargetFolder = lSource;
  Settings.ThumbnailsLocationType = flTargetFolder;
  Settings.ImagesLocationType = flSubfolder;
  Settings.ThumbFileSuffix.clear();
  Settings.ThumbFilePrefix = QStringLiteral("tn");

  // The two spaces are trimmed to nothing before the check, so they count as no prefix.
  EXPECT_EQ(
      RaisedMessage([] { StoreNamingText(&TKelnoSettings::ThumbFilePrefix, QStringLiteral("  "), ncThumbnails); }),
      QStringLiteral("A thumbnail file name prefix or suffix must be specified if the Thumbnails folder is the "
                     "same as the source folder."));
  // The value is stored before the check raises, and the error does not bring "tn" back.
  EXPECT_EQ(Settings.ThumbFilePrefix, QString());
  // The folder the settings give now counts: thumbnails in a subfolder are fine.
  Settings.ThumbnailsLocationType = flSubfolder;
  EXPECT_EQ(RaisedMessage([] { StoreNamingText(&TKelnoSettings::ThumbFilePrefix, QString(), ncThumbnails); }),
            QString());

  // Images into the thumbnails' folder with the same names: the shared check.
  Settings.ImagesLocation = Settings.ThumbnailsLocation;
  // The thumbnail prefix is still empty from the steps above. Once " " is trimmed the image prefix
  // is empty too, and both kinds of file would get the same names in one folder.
  Settings.ImageFilePrefix = QStringLiteral("x");
  EXPECT_TRUE(RaisedMessage([] { StoreNamingText(&TKelnoSettings::ImageFilePrefix, QStringLiteral(" "), ncImages); })
                  .startsWith(QStringLiteral("A thumbnail file name prefix or suffix must be specified if thumbnails "
                                             "and images are located in the same subfolder.")));
  EXPECT_EQ(Settings.ImageFilePrefix, QString());

  Settings.ImageFileNamePrefix = QStringLiteral("page");
  // The comparison is made on the trimmed text: " page " becomes "page" and so equals the image
  // prefix. As before, the new value stays although the call raises.
  EXPECT_TRUE(
      RaisedMessage([] {
        StoreNamingText(&TKelnoSettings::IndexFileNamePrefix, QStringLiteral(" page "), ncPages);
      }).startsWith(QStringLiteral("The index file name prefix must be different from the image file prefix.")));
  EXPECT_EQ(Settings.IndexFileNamePrefix, QStringLiteral("page"));
  // With ncNone no naming check follows, but the text is still trimmed.
  EXPECT_EQ(RaisedMessage([] { StoreNamingText(&TKelnoSettings::ThumbnailsLocation, QStringLiteral(" t "), ncNone); }),
            QString());
  EXPECT_EQ(Settings.ThumbnailsLocation, QStringLiteral("t"));
}

TEST(FileLocationsRulesLists, UserFilesReadBackAsStored)
{
  // The last list holds the hard cases: a semicolon, which is also the separator, and a tab inside
  // a name.
  const QStringList kCases[] = {
      {},
      {QStringLiteral("/srv/a.css")},
      {QStringLiteral("/srv/a.css"), QStringLiteral("/home/me/My Files/b.js")},
      {QStringLiteral("/srv/odd;name.txt"), QStringLiteral("/srv/tab\tname"), QStringLiteral("/srv/c")},
  };
  for (const QStringList &c : kCases) {
    // Two readers take the stored text apart, the generator's and the designer's. Both must give
    // the original list, or the window would show other files than a run copies.
    const QString lStored = JoinUserFiles(c);
    QStringList lRead;
    GetUserFileList(lStored, lRead); // what a gallery run copies
    EXPECT_EQ(lRead, c) << lStored.toStdString();
    EXPECT_EQ(SplitUserFiles(lStored), c);
  }
  // The semicolon separates the paths, and a path with a space is put in double quotes.
  EXPECT_EQ(JoinUserFiles({QStringLiteral("/a"), QStringLiteral("/b c")}), QStringLiteral("/a;\"/b c\""));
  EXPECT_TRUE(UserFileStorable(QStringLiteral("/srv/odd;name.txt")));
  // A double quote is the quoting mark itself, so a path that contains one is refused, while the
  // semicolon above can be stored.
  EXPECT_FALSE(UserFileStorable(QStringLiteral("/srv/say \"hi\".txt")));
}

TEST(FileLocationsRulesLists, LocationTypesEnableTheirEdits)
{
  EXPECT_FALSE(FolderEditEnabled(flTargetFolder));
  EXPECT_TRUE(FolderEditEnabled(flSubfolder));
  EXPECT_TRUE(FolderEditEnabled(flUserDefined));
  // The loop walks the enum by number, so a new type is covered only if its value lies between
  // sslEmbedded and sslNone.
  for (int t = sslEmbedded; t <= sslNone; ++t)
    EXPECT_EQ(StyleSheetEditEnabled(TStyleSheetsLocationType(t)), t == sslUserDefined) << t;
}
