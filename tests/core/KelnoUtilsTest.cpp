/*
 * Calls the free helper functions used around gallery creation and compares their results with
 * fixed values. A test first writes the fields of Settings it depends on, and where needed the
 * source folder in Images, because the helpers read these globals instead of taking them as
 * arguments. Helpers that ask the user are answered by a scripted dialog service: the answer is
 * pushed before the call and the question is read from Asked afterwards. Tests that need real
 * files make them in a temporary folder. The fixture puts Settings back after each test, so no
 * value written there carries over into the next.
 */
#include "common/TestUtil.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Keeps the settings, the image lists and the dialog service apart per test.
class KelnoUtilsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A full copy, so a test may assign to single fields freely and TearDown still brings back the
    // whole set.
    fSaved = Settings;
    fPreviousDialogs = SetDialogService(&Dialogs);
    CreateImageLists();
  }
  // Undoes SetUp in reverse order. The scripted service is a member of the fixture, so the global
  // pointer must go back to the previous service before the fixture is destroyed, or it would
  // dangle.
  void TearDown() override
  {
    FreeImageLists();
    SetDialogService(fPreviousDialogs);
    Settings = fSaved;
  }
  // Gives the answers queued with Push and records the questions in Asked, so a test never waits
  // for a real dialog.
  TScriptedDialogService Dialogs;

private:
  TKelnoSettings fSaved;
  TDialogService *fPreviousDialogs = nullptr;
};

} // namespace

TEST_F(KelnoUtilsTest, GeneratedFilesInTheSourceFolderAreClaimed)
{
  TTempFolder lFolder;
  for (const char *n : {"a.jpg", "tn_a.jpg", "b_small.jpg", "b.jpg", "c_small.jpg", "cat_x.jpg", "index2.html",
                        "image7.html", "Index.html", "spacer.gif", "nodot"})
    lFolder.Write(n, "x");
  // Target and source are the same folder here, and the location types below all point at it, so
  // generated files and source pictures lie side by side and have to be told apart by name.
  Settings.TargetFolder = lFolder.Path();
  Images->SetSourceFolder(lFolder.Path());
  Settings.NavImagesLocationType = flTargetFolder;
  Settings.ThumbnailsLocationType = flTargetFolder;
  Settings.ImagesLocationType = flTargetFolder;
  Settings.ImagesHTMLLocationType = flTargetFolder;
  Settings.ImagePageFileNameType = ipfUserDefined;
  Settings.ImageFilePrefix.clear();
  Settings.ImageFileSuffix = "_small";
  Settings.ThumbFilePrefix = "tn_";
  Settings.ThumbFileSuffix.clear();
  Settings.SubcategoriesGenerate = true;
  Settings.SubcategoryThumbFilePrefix = "cat_";
  Settings.IndexFileNamePrefix = "index";
  Settings.IndexFileNameExtension = "html";
  Settings.ImageFileNamePrefix = "image";
  Settings.ImagePageFileNameExtension = "html";

  // A thumbnail or resized picture is claimed only if its source exists. Without its prefix
  // tn_a.jpg gives a.jpg, and without its suffix b_small.jpg gives b.jpg, both present;
  // c_small.jpg would need c.jpg, so it counts as a source picture itself. The subcategory
  // thumbnail cat_x.jpg is claimed although there is no x.jpg.
  const struct {
    const char *Name;
    bool Claimed;
  } kCases[] = {
      {"a.jpg", false},      {"tn_a.jpg", true},    {"b_small.jpg", true}, {"c_small.jpg", false}, {"cat_x.jpg", true},
      {"index2.html", true}, {"image7.html", true}, {"Index.html", false}, {"spacer.gif", true},   {"nodot", false},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(IsKelnoWebImage(lFolder.File(c.Name)), c.Claimed) << c.Name;

  // The answer follows what is in the folder now: the same name that was claimed above is not
  // claimed once the picture it was made from is deleted.
  QFile::remove(lFolder.File("a.jpg"));
  EXPECT_FALSE(IsKelnoWebImage(lFolder.File("tn_a.jpg"))) << "its source picture is gone";
  EXPECT_TRUE(ContainsImages(lFolder.Path())) << "tn_a.jpg is a source picture again";

  // With the target in a subfolder, the source folder is no place for generated files, so even
  // names that fit the prefixes and suffixes are left alone.
  Settings.TargetFolder = lFolder.Path() + "/gallery";
  for (const auto &c : kCases)
    EXPECT_FALSE(IsKelnoWebImage(lFolder.File(c.Name))) << c.Name << " with the target elsewhere";
}

TEST_F(KelnoUtilsTest, ContainsImagesSkipsTheGeneratorsFilesAndHiddenOnes)
{
  TTempFolder lFolder;
  Settings.TargetFolder = lFolder.Path();
  Images->SetSourceFolder(lFolder.Path());
  Settings.NavImagesLocationType = flTargetFolder;
  // Each of these entries tests another filter: a generated file, a hidden picture, a file of
  // another kind and a folder with a picture's extension. If one filter failed, the folder would
  // wrongly count as holding pictures.
  lFolder.Write("spacer.gif", "x");
  lFolder.Write(".hidden.jpg", "x");
  lFolder.Write("notes.txt", "x");
  QDir(lFolder.Path()).mkdir("sub.jpg");
  EXPECT_FALSE(ContainsImages(lFolder.Path()));
  // A folder that does not exist gives false, not an error.
  EXPECT_FALSE(ContainsImages(lFolder.File("missing")));
  lFolder.Write("raw.NEF", "x");
  EXPECT_TRUE(ContainsImages(lFolder.Path()));
}

TEST_F(KelnoUtilsTest, PictureKinds)
{
  Settings.ShowMovies = false;
  Settings.ShowHTMLImages = true;
  // Html is the second argument of IsImage and lets web pages count as pictures, as for f.html. It
  // has no say over movies: e.mp4 is refused with true while ShowMovies is off, and accepted with
  // false once it is on.
  const struct {
    const char *Name;
    bool Html, Expected;
  } kCases[] = {{"a.JPG", false, true},  {"b.tiff", false, true}, {"c.webp", false, true},
                {"d.cr2", false, true},  {"e.mp4", true, false},  {"f.html", true, true},
                {"g.url", false, false}, {"h.txt", true, false},  {"noext", true, false}};
  for (const auto &c : kCases)
    EXPECT_EQ(IsImage(c.Name, c.Html), c.Expected) << c.Name;
  Settings.ShowMovies = true;
  EXPECT_TRUE(IsImage("e.mp4", false));
  EXPECT_TRUE(IsKelnoWebPageCreatorFile("/x/My.kln"));
  // A dot in a folder's name is not taken for the file's extension.
  EXPECT_FALSE(IsKelnoWebPageCreatorFile("/x.kls/My"));
}

TEST_F(KelnoUtilsTest, RelativeGalleryPaths)
{
  Images->SetSourceFolder("/photos/Summer 2024");
  // Shared leading folders are dropped and each remaining folder of From becomes one step up:
  // pages/html to pages/images shares pages, leaving "../images/". The URL form encodes blanks as
  // %20 while the folder form keeps them. <FolderName> becomes the last folder of the source path,
  // an absolute address keeps its start and gains a closing slash, and equal locations give an
  // empty text.
  const struct {
    const char *From, *To;
    TFileLocationType FromType, ToType;
    const char *Url, *Dir;
  } kCases[] = {
      {"pages/html", "pages/images", flSubfolder, flSubfolder, "../images/", "../images/"},
      {"", "images", flTargetFolder, flSubfolder, "images/", "images/"},
      {"pages\\html", "", flSubfolder, flTargetFolder, "../../", "../../"},
      {"html", "http://example.com/my pics", flSubfolder, flUserDefined, "http://example.com/my%20pics/",
       "http://example.com/my pics/"},
      {"", "thumbs/<FolderName>", flTargetFolder, flSubfolder, "thumbs/Summer%202024/", "thumbs/Summer 2024/"},
      {"a/b", "a/b", flSubfolder, flSubfolder, "", ""},
      {"", "", flTargetFolder, flTargetFolder, "", ""},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(GetRelUrlPath(c.From, c.To, c.FromType, c.ToType), c.Url) << c.From << " -> " << c.To;
    EXPECT_EQ(GetRelDirPath(c.From, c.To, c.FromType, c.ToType), c.Dir) << c.From << " -> " << c.To;
  }
  // A folder's name never makes a location read as an address of another kind.
  Images->SetSourceFolder("/photos/javascript:alert(1)");
  // A colon in the first segment of a relative address would make the text before it a scheme. The
  // leading "./" puts a slash ahead of the colon, so the address stays a path.
  for (const TFileLocationType lType : {flSubfolder, flUserDefined})
    EXPECT_EQ(GetRelUrlPath("", "<FolderName>/pics", flTargetFolder, lType), "./javascript:alert(1)/pics/") << lType;
  EXPECT_EQ(SubURLPathToUpPath("a/b/c"), "../../..");
  EXPECT_EQ(SubLocalPathToUpPath("a/b/c/"), "../../..");
  EXPECT_EQ(SubURLPathToUpPath(""), "");
  EXPECT_EQ(GetNextFolder("a/b"), "a");
  // A leading slash stops the split: the path comes back whole.
  EXPECT_EQ(GetNextFolder("/a/b"), "/a/b");
  EXPECT_EQ(RemoveFirstFolder("a\\b/c"), "b/c");
  EXPECT_EQ(RemoveFirstFolder("abc"), "");
  // The result counts from 1: the backslash is the third character, so 3 is returned, yet no match
  // gives -1 and not 0.
  EXPECT_EQ(FirstDelimiter("/\\", "ab\\c/"), 3);
  EXPECT_EQ(FirstDelimiter("/", "abc"), -1);
}

TEST_F(KelnoUtilsTest, StandardAndFramesStylesAdjustColumnsAndTitles)
{
  // Twelve columns are brought down to 4, while 10 are kept.
  Settings.ThumbColumnCount = 12;
  EXPECT_TRUE(OptimizeGallerySettingsForStyle(gsStandard));
  EXPECT_EQ(Settings.ThumbColumnCount, 4);
  Settings.ThumbColumnCount = 10;
  OptimizeGallerySettingsForStyle(gsStandard);
  EXPECT_EQ(Settings.ThumbColumnCount, 10);

  Settings.FramePosition = fpTop;
  Settings.GalleryTitle = "Gallery";
  Settings.S_TN.LinkType = tltCustomLink;
  // No declines only the suggested changes: the call still returns true and the title stays.
  Dialogs.Push(mrNo);
  EXPECT_TRUE(OptimizeGallerySettingsForStyle(gsFrames));
  EXPECT_EQ(Settings.GalleryTitle, "Gallery");
  Dialogs.Push(mrYes);
  OptimizeGallerySettingsForStyle(gsFrames);
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dialogs.Asked[1].Msg,
            "Do you want automatically select the optimal settings for this gallery style?\r\n"
            " - Arrange all thumbnails in a single horizontal row?\r\n - Disable thumbnail titles?\r\n"
            " - Remove gallery title?");
  // The column count that stands for the single horizontal row offered in the question.
  EXPECT_EQ(Settings.ThumbColumnCount, 999);
  EXPECT_EQ(Settings.GalleryTitle, "");
  EXPECT_TRUE(Settings.SingleIndexPage);
  EXPECT_EQ(Settings.S_TN.LinkType, tltImagePages);
}

TEST_F(KelnoUtilsTest, LightboxNeedsImageLinksAndXhtml)
{
  Settings.S_TN.LinkType = tltImagePages;
  Settings.HTMLDocType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  Settings.XHTMLCompliant = false;
  // Cancel makes the call return false and leaves the link type as it was, unlike No for the
  // frames style.
  Dialogs.Push(mrCancel);
  EXPECT_FALSE(OptimizeGallerySettingsForStyle(gsLightbox));
  EXPECT_EQ(Settings.S_TN.LinkType, tltImagePages);
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Msg, "The Lightbox style only works if:\r\n"
                                  "- The Thumbnail link is set to \"Images\".\r\n"
                                  "- The HTML document type is set to XHTML.\r\n"
                                  "\r\nChange theses settings now?");
  Dialogs.Push(mrOk);
  EXPECT_TRUE(OptimizeGallerySettingsForStyle(gsFancybox));
  EXPECT_EQ(Settings.S_TN.LinkType, tltImages);
  EXPECT_TRUE(Settings.HTMLDocType.contains("XHTML 1.0 Transitional"));
  EXPECT_TRUE(Settings.XHTMLCompliant);
  // The settings accepted for the previous style meet this one's needs too, so no answer is queued
  // and the count of questions stays at 2.
  EXPECT_TRUE(OptimizeGallerySettingsForStyle(gsLightbox));
  EXPECT_EQ(Dialogs.Asked.size(), 2u) << "nothing left to ask";
  EXPECT_THROW(GalleryStyleToText(TGalleryStyle(5)), EKelnoException);
}

TEST_F(KelnoUtilsTest, TitleLayoutsFormatsAndComboBoxes)
{
  Settings.ThumbnailTitleLocation = tlRightWrapped;
  Settings.IndexPageCellAlign = haRight;
  ResetThumbnailTitleLayout();
  EXPECT_EQ(Settings.IndexPageTitleMargin, 5);
  EXPECT_EQ(Settings.ThumbnailTitleTextAlign, haLeft);
  EXPECT_EQ(Settings.IndexTableRowVAlign, hvTop);
  EXPECT_EQ(Settings.IndexPageCellAlign, haCenter);
  // Without a title there is no layout to reset, so the margin is left alone.
  Settings.ThumbnailTitleLocation = tlNone;
  Settings.IndexPageTitleMargin = 77;
  ResetThumbnailTitleLayout();
  EXPECT_EQ(Settings.IndexPageTitleMargin, 77);

  QString lFormat = "own";
  // Index 13 keeps the caller's own text, while 8 and 0 overwrite it, the latter with an empty
  // one.
  SetImageTitleFormat(13, lFormat);
  EXPECT_EQ(lFormat, "own");
  SetImageTitleFormat(8, lFormat);
  EXPECT_EQ(lFormat, "<ImageIPTC Tag=\"Caption\">");
  SetImageTitleFormat(0, lFormat);
  EXPECT_EQ(lFormat, "");

  QComboBox lCombo;
  lCombo.addItems({"none", "top", "bottom", "left", "left wrapped", "right", "right wrapped"});
  SetTitleLocationComboBox(&lCombo, tlRightWrapped, true);
  EXPECT_EQ(lCombo.currentIndex(), 6);
  // The last argument tells whether the wrapped entries count. Without them the order is none,
  // top, bottom, left, right, so index 4 means right below, not left wrapped, and index 6 means
  // nothing.
  SetTitleLocationComboBox(&lCombo, tlLeftWrapped, false);
  EXPECT_EQ(lCombo.currentIndex(), 6) << "no entry without wrap: selection kept";
  lCombo.setCurrentIndex(4);
  TTitleLocation lLocation = tlTop;
  GetTitleLocationComboBox(&lCombo, lLocation, false);
  EXPECT_EQ(lLocation, tlRight);
  lCombo.setCurrentIndex(6);
  GetTitleLocationComboBox(&lCombo, lLocation, false);
  EXPECT_EQ(lLocation, tlRight) << "an entry outside the list keeps the value";
  // Baseline shares the third entry with bottom, so reading the selection back gives bottom.
  SetTitleValignComboBox(&lCombo, hvBaseLine);
  EXPECT_EQ(lCombo.currentIndex(), 2);
  EXPECT_EQ(GetTitleValignComboBox(&lCombo), hvBottom);
  // The two readers fall back differently for the same index: center for the cell, left for the
  // text.
  lCombo.setCurrentIndex(5);
  EXPECT_EQ(GetTitleAlignComboBox(&lCombo), haCenter);
  EXPECT_EQ(GetTitleTextAlignComboBox(&lCombo), haLeft);
  SetTitleTextAlignComboBox(&lCombo, haJustify);
  EXPECT_EQ(lCombo.currentIndex(), 3);
}

TEST_F(KelnoUtilsTest, ToolbarsResetOnlyForOlderBuilds)
{
  const auto lWriteLayouts = [] {
    TSettingsStore lStore;
    for (const char *k : {"Toolbars\\Explorer", "Toolbars\\Web", "Toolbars\\Other"})
      lStore.WriteInteger(k, "Visible", 1);
    // The checks below open stores of their own, so the values are flushed first.
    lStore.Flush();
  };
  lWriteLayouts();
  // The comparison is strict: build 2143 is not older than 2143 and keeps its toolbars, 2142 loses
  // them. Only the Explorer and Web keys go.
  Settings.KelnoSettingsVersion.Build = 2143;
  ResetToolbarsIfBuildOlderThan(2143);
  EXPECT_TRUE(TSettingsStore().KeyExists("Toolbars\\Web"));
  Settings.KelnoSettingsVersion.Build = 2142;
  ResetToolbarsIfBuildOlderThan(2143);
  const TSettingsStore lStore;
  EXPECT_FALSE(lStore.KeyExists("Toolbars\\Explorer"));
  EXPECT_FALSE(lStore.KeyExists("Toolbars\\Web"));
  EXPECT_TRUE(lStore.KeyExists("Toolbars\\Other"));
}

TEST_F(KelnoUtilsTest, MissingFilesForLogSoundAndBrowseFolder)
{
  TTempFolder lFolder;
  Settings.LogFullFileName = lFolder.File("kelno.log");
  try {
    ShowLogFile();
    ADD_FAILURE() << "no error";
  } catch (const EKelnoException &e) {
    EXPECT_EQ(e.Message(), "Unable to show log file. File \"" + lFolder.File("kelno.log") + "\" not found.");
  }
  Settings.SoundNotificationFullFileName = lFolder.File("none.wav");
  // A missing sound file is passed over silently, whereas a missing log file above is reported by
  // an exception.
  EXPECT_NO_THROW(PlaySoundNotification());
  const QString lFile = lFolder.Write("x.kln", "x");
  // A file gives its folder and a missing path gives the fallback, which must exist as well or the
  // result is empty.
  EXPECT_EQ(GetBrowseFolder(lFile, "/"), lFolder.Path());
  EXPECT_EQ(GetBrowseFolder(lFolder.File("none"), lFolder.Path()), lFolder.Path());
  EXPECT_EQ(GetBrowseFolder("", lFolder.File("none")), "");
}

// A file dialog starts in the first existing candidate, else the gallery's
// source folder, else the gallery file's folder, else the home folder: never
// in the working directory.
TEST_F(KelnoUtilsTest, FileDialogsStartInTheFolderThatFits)
{
  TTempFolder t;
  const QString lGallery = t.Write("g/my.kln", "x");
  const QString lSource = t.File("src");
  QDir().mkpath(lSource);
  // The fixture does not save these two globals, so the test restores them itself at its end.
  const QString lKeepName = KelnoFileName;
  const bool lKeepUnnamed = KelnoFileUnnamed;
  GalleryFileService().SetSourceFolder(QString());
  // With no source folder and an unnamed gallery, both later fallbacks drop out and the home
  // folder remains.
  KelnoFileUnnamed = true;
  EXPECT_EQ(DialogStartFolder(), QDir::homePath());
  EXPECT_EQ(DialogStartFolder({t.File("none"), QStringLiteral("src"), lGallery}), t.File("g"))
      << "missing and relative candidates are passed over; a file stands for its folder";
  EXPECT_EQ(DialogStartFolder({lSource + QLatin1Char('/')}), lSource);
  KelnoFileName = lGallery;
  KelnoFileUnnamed = false;
  EXPECT_EQ(DialogStartFolder({t.File("none")}), t.File("g"));
  // The source folder now wins over the gallery file's folder, which was the answer one step
  // earlier.
  GalleryFileService().SetSourceFolder(lSource);
  EXPECT_EQ(DialogStartFolder({QString()}), lSource);
  GalleryFileService().SetSourceFolder(QString());
  KelnoFileName = lKeepName;
  KelnoFileUnnamed = lKeepUnnamed;
}

TEST_F(KelnoUtilsTest, TextGoesInAtTheCaretOfEditControls)
{
  QLineEdit lEdit("abcdef");
  // Selects "cd", which the insertion replaces. The caret ends behind the new text: 2 plus its 12
  // characters is 14.
  lEdit.setSelection(2, 2);
  InsertTextAtCursor(&lEdit, "<FileTitle1>");
  EXPECT_EQ(lEdit.text(), "ab<FileTitle1>ef");
  EXPECT_EQ(lEdit.cursorPosition(), 14);
  QPlainTextEdit lMemo("line");
  lMemo.moveCursor(QTextCursor::End);
  InsertTextAtCursor(&lMemo, "\n2");
  EXPECT_EQ(lMemo.toPlainText(), "line\n2");
  QLabel lLabel("kept");
  // A control that is not an edit control is ignored without an error.
  InsertTextAtCursor(&lLabel, "x");
  EXPECT_EQ(lLabel.text(), "kept");
  EXPECT_TRUE(IsEditControl(&lEdit));
  EXPECT_FALSE(IsEditControl(&lLabel));
  EXPECT_FALSE(IsEditControl(nullptr));
}
