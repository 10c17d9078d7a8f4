// The checks before a run (their exact messages) and the copy of originals.

#include "generator/PreRunChecks.h"
#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "generator/HTMLImage.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using PreRunChecksTest = GeneratorFixture;

// Turns the outcome of a check into a string the tests can compare: the message of the
// EKelnoException it throws, or an empty string when it returns normally. So an expected QString()
// means "nothing was refused". An exception of another type is not caught here and fails the test.
QString RaisedBy(const std::function<void()> &aCheck)
{
  try {
    aCheck();
  } catch (const EKelnoException &e) {
    return e.Message();
  }
  return QString();
}

TEST_F(PreRunChecksTest, SourceAndTargetFolders)
{
  // Both answers are queued before the first check, because each of the two failing calls below
  // opens one dialog and takes one answer from the queue.
  fDialogs.Push(mrOk);
  fDialogs.Push(mrOk);
  SetSource(QString());
  // The result tells the caller which folder stopped the run: 1 for the source, 2 for a target
  // whose creation was declined, 0 when both are in order.
  EXPECT_EQ(CheckSourceAndTargetDirectories(), 1);
  SetSource(fTemp.File(QStringLiteral("gone")));
  EXPECT_EQ(CheckSourceAndTargetDirectories(), 1);
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("No source folder specified. Select a source folder with images."));
  EXPECT_EQ(fDialogs.Asked[1].Msg, QStringLiteral("Source folder \"") + fTemp.File(QStringLiteral("gone"))
                                       + QStringLiteral("\" does not exist. Select a source folder with images."));

  // With a source that exists, the check gets as far as the target folder, and WarnTargetFolder
  // makes it ask before creating it. Cancel must leave the disk as it was.
  SetSource(fSource);
  Settings.WarnTargetFolder = true;
  fDialogs.Push(mrCancel);
  EXPECT_EQ(CheckSourceAndTargetDirectories(), 2);
  EXPECT_FALSE(QFileInfo::exists(fTarget));
  // Asked keeps the two source dialogs from above, so the newest question is read from the back.
  EXPECT_EQ(fDialogs.Asked.back().Msg,
            QStringLiteral("Target folder \"") + fTarget + QStringLiteral("\" does not exist. Create folder now?"));
  // The tick belongs to the answer: the folder is created and WarnTargetFolder is switched off, so
  // the setting itself carries the choice on.
  fDialogs.Push(mrOk, true); // "Don't ask again" ticked
  EXPECT_EQ(CheckSourceAndTargetDirectories(), 0);
  EXPECT_TRUE(QFileInfo(fTarget).isDir());
  EXPECT_FALSE(Settings.WarnTargetFolder);
}

TEST_F(PreRunChecksTest, SettingsChecksRaiseTheirMessages)
{
  // Each case makes its change through a function and not a single value, since some errors need
  // several settings to agree. The message is compared whole, line breaks included.
  struct {
    const char *Name;
    std::function<void()> Set;
    QString Message;
  } const kCases[] = {
      {"thumbnails in the source folder without prefix",
       [this] {
         // Thumbnails go to the target folder and the target is the source, so they would land
         // among the user's pictures. The prefix of two spaces has to count as none, or the check
         // would see a distinguishing name and stay quiet.
         Settings.ThumbnailsLocationType = flTargetFolder;
         Settings.TargetFolder = fSource;
         Settings.ThumbFilePrefix = QStringLiteral("  ");
         Settings.ThumbFileSuffix.clear();
       },
       QStringLiteral("A thumbnail file name prefix or suffix must be specified if the Thumbnails folder is the same "
                      "as the source folder.")},
      {"same index and image prefix",
       [] {
         Settings.IndexFileNamePrefix = QStringLiteral("page");
         Settings.ImageFileNamePrefix = QStringLiteral("page");
       },
       QStringLiteral("The index file name prefix must be different from the image file prefix.\n\nCurrent index "
                      "file name prefix: page\nCurrent image file name prefix: page\n")},
      {"frames: frame index like image prefix",
       [] {
         Settings.GalleryStyle = gsFrames;
         // This collides only because "image" is also the image file prefix after a reset, as the
         // expected message shows. If that default changes, this case must change with it.
         Settings.IndexFrameFileNamePrefix = QStringLiteral("image");
       },
       QStringLiteral("The frame index file name prefix must be different from the image file prefix.\n\nCurrent "
                      "frame index file name prefix: image\nCurrent image file name prefix: image\n")},
      {"empty subcategory prefix",
       [] {
         Settings.SubcategoriesGenerate = true;
         Settings.SubcategoryThumbFilePrefix = QStringLiteral(" ");
       },
       QStringLiteral("The subcategory thumbnail filename prefix is empty. \nSet a subcategory thumbnail filename "
                      "prefix in the Advanced Files Options window.")},
      {"thumbnails and images share a folder and names",
       [] {
         // Location, prefix and suffix are copied from the images' settings, so the two sets of
         // names coincide whatever the defaults are.
         Settings.ThumbnailsLocation = Settings.ImagesLocation;
         Settings.ThumbFilePrefix = Settings.ImageFilePrefix;
         Settings.ThumbFileSuffix = Settings.ImageFileSuffix;
       },
       QStringLiteral("A thumbnail file name prefix or suffix must be specified if thumbnails and images are located "
                      "in the same subfolder.\n\nChange the thumbnails subfolder location or specify a thumbnail "
                      "prefix or suffix.")},
      {"no columns in the index table", [] { Settings.ThumbColumnCount = 0; },
       QStringLiteral("Number of columns in index table must be 1 or higher: the index page's \"Columns\" setting "
                      "(ThumbColumnCount in the gallery file) is 0.")},
      {"fewer than no rows in the index table", [] { Settings.ThumbRowCount = -2; },
       QStringLiteral("Number of rows in index table must be 1 or higher: the index page's \"Rows\" setting "
                      "(ThumbRowCount in the gallery file) is -2.")},
      {"navigation subfolder without a name", [] { Settings.NavImagesLocation = QStringLiteral(" "); },
       QStringLiteral("No subfolder specified for navigation images. Specify a subfolder in the file locations "
                      "window.")},
  };
  // The order in each round matters: the reset removes the previous case's error, which could
  // otherwise be raised first, and the folder names are worked out only after the case has changed
  // the settings they come from.
  for (const auto &c : kCases) {
    ResetAllGallerySettings();
    SetSource(fSource);
    c.Set();
    InitializeFolderNames(fFolders);
    EXPECT_EQ(RaisedBy([this] { CheckGUIErrors(fFolders); }), c.Message) << c.Name;
  }
  // This reads what the last case left behind: it set the location to one space, and an empty
  // string must have been stored in its place. It holds only while the navigation case stays last
  // in the table, as each round starts with a reset.
  EXPECT_TRUE(Settings.NavImagesLocation.isEmpty()) << "names are trimmed and stored back";
}

// Without a target folder, or with user-defined locations, the folders are
// not known: empty names and equal prefixes collide with nothing.
TEST_F(PreRunChecksTest, UnknownFoldersNeverCollide)
{
  // Source and Target serve only as "set" or "not set": a non-empty text selects the fixture's
  // folder, and "src" and "out" are never used as paths.
  const struct {
    const char *Name;
    const char *Source;
    const char *Target;
    TFileLocationType Thumbnails, Images;
  } kCases[] = {
      {"no source, no target", "", "", flSubfolder, flSubfolder},
      {"no target", "src", "", flTargetFolder, flTargetFolder},
      {"both user defined", "src", "out", flUserDefined, flUserDefined},
  };
  for (const auto &c : kCases) {
    ResetAllGallerySettings();
    SetSource(*c.Source ? fSource : QString());
    Settings.TargetFolder = *c.Target ? fTarget : QString();
    Settings.ThumbnailsLocationType = c.Thumbnails;
    Settings.ImagesLocationType = c.Images;
    // With both prefixes empty, nothing in them tells a thumbnail from an image. The checks may
    // stay silent only because the folders are not known.
    Settings.ThumbFilePrefix.clear();
    Settings.ImageFilePrefix.clear();
    InitializeFolderNames(fFolders);
    EXPECT_EQ(RaisedBy([this] { CheckThumbnailNamingErrors(fFolders, true); }), QString()) << c.Name;
    EXPECT_EQ(RaisedBy([this] { CheckImagesNamingErrors(fFolders, true); }), QString()) << c.Name;
  }
}

// Every name and folder the settings give for the gallery's files must lead
// into the target folder; the settings check refuses the rest, naming it.
TEST_F(PreRunChecksTest, OutputPathsLeadingOutOfTheTargetAreRefused)
{
  // The folder outside really exists, so the links made below lead to a real place, and any file
  // written through them would show up in it at the end.
  const QString lOutside = fTemp.File(QStringLiteral("outside"));
  QDir().mkpath(lOutside);
  QDir().mkpath(fTarget + QStringLiteral("/images"));
  // One link stands in the target itself and one in its images folder. The last two cases go
  // through them with values that hold no "..", so looking at the text of a setting alone would
  // not be enough to refuse them.
  for (const char *lLink : {"/linked", "/images/linked"})
    ASSERT_TRUE(QFile::link(lOutside, fTarget + QLatin1String(lLink)));
  const struct {
    // Key is the name the refusal prints, and it can differ from the member:
    // ImageFileNameExtension stands for ImagePageFileNameExtension. The member pointer beside it
    // lets one loop write to any of the settings.
    const char *Key;
    QString TKelnoSettings::*Setting;
    const char *Value;
  } kHostile[] = {
      {"IndexFileNamePrefix", &TKelnoSettings::IndexFileNamePrefix, "../../victim"},
      {"IndexFileNameExtension", &TKelnoSettings::IndexFileNameExtension, "html/../../../x"},
      {"IndexFileNameExtension", &TKelnoSettings::IndexFileNameExtension, "./../x"},
      {"IndexFrameFileNamePrefix", &TKelnoSettings::IndexFrameFileNamePrefix, "../frames"},
      {"ImageFileNamePrefix", &TKelnoSettings::ImageFileNamePrefix, "../.."},
      {"ImageFileNameExtension", &TKelnoSettings::ImagePageFileNameExtension, "/../../x"},
      {"ThumbFilePrefix", &TKelnoSettings::ThumbFilePrefix, "../"},
      {"ThumbFileSuffix", &TKelnoSettings::ThumbFileSuffix, "/../../x"},
      {"SubcategoryThumbFilePrefix", &TKelnoSettings::SubcategoryThumbFilePrefix, "../../cat_"},
      {"ImageFilePrefix", &TKelnoSettings::ImageFilePrefix, "../../"},
      {"ImageFileSuffix", &TKelnoSettings::ImageFileSuffix, "/../../../x"},
      {"RSSFileName", &TKelnoSettings::RSSFileName, "../feed.xml"},
      {"ThumbnailsLocation", &TKelnoSettings::ThumbnailsLocation, "/tmp/thumbnails"},
      {"ImagesLocation", &TKelnoSettings::ImagesLocation, "big/../../images"},
      {"OrigImagesLocation", &TKelnoSettings::OrigImagesLocation, ".."},
      {"ImagesHTMLLocation", &TKelnoSettings::ImagesHTMLLocation, "../x"},
      {"NavImagesLocation", &TKelnoSettings::NavImagesLocation, "..\\nav"},
      {"ImagesHTMLLocation", &TKelnoSettings::ImagesHTMLLocation, "linked"},
      {"ImageFilePrefix", &TKelnoSettings::ImageFilePrefix, "linked/"},
  };
  // The values leave in different ways. "big/../../images" goes down one folder and up two, ending
  // beside the target; "/tmp/thumbnails" is absolute; and the backslash in "..\nav" must count as
  // a separator here, although it is an ordinary character in a picture's name.
  for (const auto &c : kHostile) {
    SCOPED_TRACE(std::string(c.Key) + " = " + c.Value);
    ResetAllGallerySettings();
    SetSource(fSource);
    Settings.*c.Setting = QString::fromUtf8(c.Value);
    // Working out the folder names is inside the guarded call too, so the refusal may come from
    // either step.
    const QString lRefusal = RaisedBy([this] {
      InitializeFolderNames(fFolders);
      CheckGUIErrors(fFolders);
    });
    // Only the start is compared, up to the colon. The value must be quoted exactly as the user
    // gave it, not in a cleaned-up form.
    EXPECT_TRUE(lRefusal.startsWith(QStringLiteral("The setting ") + QLatin1String(c.Key) + QStringLiteral(" \"")
                                    + QString::fromUtf8(c.Value)
                                    + QStringLiteral("\" must stay inside the target "
                                                     "folder: ")))
        << lRefusal.toStdString();
  }
  EXPECT_TRUE(QDir(lOutside).isEmpty());

  // What stays inside is a gallery like any other.
  ResetAllGallerySettings();
  SetSource(fSource);
  Settings.ImagesHTMLLocation = QStringLiteral("pages/sub");
  Settings.ImageFilePrefix.clear();
  Settings.ThumbFilePrefix = QStringLiteral("./tn_");
  // A ".." is not refused for itself: "sub/../start" goes down one folder and back up, which ends
  // at "start" inside the target.
  Settings.IndexFileNamePrefix = QStringLiteral("sub/../start");
  Settings.RSSFileName = QStringLiteral("feed.xml");
  InitializeFolderNames(fFolders);
  EXPECT_EQ(RaisedBy([this] { CheckGUIErrors(fFolders); }), QString());
  EXPECT_EQ(GetImagePagesLocalPath(), fTarget + QStringLiteral("/pages/sub/"));
}

TEST_F(PreRunChecksTest, PageChecks)
{
  Settings.GalleryStyle = gsLightbox;
  // The XHTML type keeps the document type from being a reason to refuse Lightbox, so the link
  // type alone decides the two results below. Links to originals pass, although the message speaks
  // only of "Images".
  Settings.HTMLDocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">");
  Settings.S_TN.LinkType = tltOriginals;
  EXPECT_EQ(RaisedBy([] { Check_General_CreateHTML_Errors(); }), QString());
  Settings.S_TN.LinkType = tltImagePages;
  EXPECT_EQ(RaisedBy([] { Check_General_CreateHTML_Errors(); }),
            QStringLiteral("Unable to create HTML. Gallery style is Lightbox, which does not work unless the "
                           "Thumbnail Link type is set to \"Images\".You can set the Thumbnail Link type in the "
                           "Advanced Index Page Options window."));

  ResetAllGallerySettings();
  // A blank index prefix is repaired to "index" without a question. The title together with an
  // image height does raise one, and Yes clears the height. Exactly one dialog is therefore
  // expected.
  Settings.IndexFileNamePrefix = QStringLiteral("   ");
  Settings.ImageTitle = QStringLiteral("<FileName>");
  Settings.ImageHeight = QStringLiteral("50%");
  Settings.ImagePagesCreate = false;
  fDialogs.Push(mrYes);
  Check_General_CreateHTML_Errors();
  EXPECT_EQ(Settings.IndexFileNamePrefix, QStringLiteral("index"));
  EXPECT_TRUE(Settings.ImageHeight.isEmpty());
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("You are using image titles in combination with HTML image height. "
                                                  "These two do not go well together. Reset the image height?"));
}

TEST_F(PreRunChecksTest, OriginalIsCopiedWholeOrNotAtAll)
{
  const QString lSourceFile = MakePicture(QStringLiteral("big.jpg"), 900, 700);
  TKelnoImageInfo p;
  p.FullFileName = lSourceFile;
  p.FullNewOriginalFileName = fTarget + QStringLiteral("/originals/big.jpg");
  int lCalls = 0;
  TThumbNailRun lRun;
  // The callback returns true to go on and false to cancel. This one counts its calls and, as the
  // count is at least 1 after the increment, always goes on.
  CopyOriginalImage(fFolders, lRun, p, [&lCalls](int64_t, int64_t) { return ++lCalls > 0; });
  EXPECT_EQ(TTempFolder::Read(p.FullNewOriginalFileName), TTempFolder::Read(lSourceFile));
  EXPECT_GT(lCalls, 0);

  // The finished copy has to go first, or it would still be in the folder when the listing below
  // is expected to be empty.
  QFile::remove(p.FullNewOriginalFileName);
  QString lError;
  try {
    CopyOriginalImage(fFolders, lRun, p, [](int64_t, int64_t) { return false; });
  } catch (const EKelnoException &e) {
    lError = e.Message();
  }
  EXPECT_EQ(lError, QStringLiteral("Copying original file cancelled."));
  // Hidden files are listed as well, so a temporary file with a leading dot would be noticed.
  EXPECT_TRUE(QDir(fTarget + QStringLiteral("/originals")).entryList(QDir::Files | QDir::Hidden).isEmpty())
      << "no partial or temporary file";

  int lPercent = 0;
  // 1024 of 2048 bytes is half, so the percentage handed back through the last argument is 50. The
  // label is matched only in part, which leaves the number format after the "2" open.
  EXPECT_TRUE(CopyProgressLabel(1024, 2048, lPercent).contains(QStringLiteral(" KB of 2")));
  EXPECT_EQ(lPercent, 50);
}

} // namespace

namespace {

// An index page template that leaves the document type to the program.
void UseTemplateTakingTheDocType(const TTempFolder &aFolder)
{
  // Call this after ResetAllGallerySettings, which would undo these settings. The placeholder is
  // the very first thing in the template, so the document type opens the finished page.
  Settings.KelnoTemplatesType = attSimple;
  Settings.UseIndexTemplate = true;
  Settings.TemplateIndexFileName =
      aFolder.Write(QStringLiteral("takes-doctype.html"),
                    "{indexpage.doctype}\n<html lang=\"en\">\n<head>\n<title>{indexpage.htmltitle}</title>\n"
                    "</head>\n<body>\n{indexpage.body}\n</body>\n</html>\n");
}

// Saves the document type when it is created and puts it back when it goes out of scope, also when
// a test ends early. It has to be a named local: a temporary would restore the value at once.
struct TDocTypeKeeper {
  QString Saved = Settings.HTMLDocType;
  ~TDocTypeKeeper() { Settings.HTMLDocType = Saved; }
};

} // namespace

// Lightbox and Fancybox need the browser's standards mode: a template that
// writes its own HTML5 document type has it whatever the preferences say.
TEST_F(PreRunChecksTest, ScriptedViewersAskForADocTypeOnlyWhereTheTemplateTakesIt)
{
  const TDocTypeKeeper lKeeper;
  // The same text is expected for both styles, so the message says Lightbox for Fancybox too.
  const QString kRefused =
      QStringLiteral("Unable to create HTML. Gallery style is Lightbox, which does not work unless "
                     "the DocType is set to XHTML. You can set the Document type in the Zed Ired "
                     "Ozizize Options window.");
  const QString kHTML401 = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  const QString kXHTML = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
  // HTML 4.01 is refused only where the template takes the type from the settings. The plain HTML5
  // type passes as well, although the message asks for XHTML.
  const struct {
    bool TemplateTakesIt;
    QString DocType;
    bool Refused;
  } kCases[] = {
      {false, kHTML401, false},
      {true, kHTML401, true},
      {true, kXHTML, false},
      {true, QStringLiteral("<!DOCTYPE html>"), false},
  };
  for (const TGalleryStyle lStyle : {gsLightbox, gsFancybox})
    for (const auto &c : kCases) {
      // The reset also drops the template chosen in an earlier round. Without it, the first case
      // of the second style would still run with the template that takes the document type, and
      // would be refused.
      ResetAllGallerySettings();
      Settings.GalleryStyle = lStyle;
      Settings.S_TN.LinkType = tltImages;
      if (c.TemplateTakesIt)
        UseTemplateTakingTheDocType(fTemp);
      Settings.HTMLDocType = c.DocType;
      EXPECT_EQ(RaisedBy([] { Check_General_CreateHTML_Errors(); }), c.Refused ? kRefused : QString())
          << lStyle << " " << c.TemplateTakesIt << " " << c.DocType.toStdString();
    }
}

class DocTypeRunTest : public GalleryRunFixture {};

// Here a whole gallery is generated, to show that the type the check accepts also reaches the
// page.
TEST_F(DocTypeRunTest, TheDocTypeOfThePreferencesStandsWhereTheTemplateTakesIt)
{
  const TDocTypeKeeper lKeeper;
  MakePicture(QStringLiteral("a.jpg"));
  UseTemplateTakingTheDocType(fTemp);
  Settings.HTMLDocType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
  Run();
  const QString lPage = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
  // The line break after the type comes from the template, where it follows the placeholder. On
  // failure only the first 200 characters are printed, enough to see how the page begins.
  EXPECT_TRUE(lPage.startsWith(Settings.HTMLDocType + QLatin1Char('\n'))) << lPage.left(200).toStdString();
}
