// The designer window: filling its controls, what its controls and
// commands do to the settings and files, opening galleries.

#include "DesignerFixture.h"

#include "common/RecordingProgram.h"
#include "core/FrmFileFromElsewhere.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KnownSettingsFiles.h"
#include "core/ProgramOptions.h"
#include "core/commandline.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <functional>

namespace {

// The labels are counted from 0 in the order findChildren returns them. value() gives a null
// pointer for an index past the last one and text() is then called on it, so a caller must name a
// label that exists.
QString StatusText(TFormKelnoMain *aForm, int aItem)
{
  return aForm->statusBar()->findChildren<QLabel *>().value(aItem)->text();
}

} // namespace

using FrmMainTest = DesignerFixture;

// Settings go in first, then the baseline, then SetGUI. A control whose change handler wrote a
// different value back while it was being filled would therefore show up in the change check in
// the middle. The second half drives the same controls the other way and reads the settings.
TEST_F(FrmMainTest, SetGUIShowsTheSettingsAndWritesNothingBack)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
  TKelnoSettings &s = Settings;
  s.ThumbMaxWidth = 150;
  s.ThumbMaxHeight = 120;
  s.ThumbAspectRatioLocked = true;
  s.ThumbCropToFit = false;
  s.DoResizeImages = false;
  s.ImageResizeWidth = 640;
  s.SingleIndexPage = true;
  s.ThumbColumnCount = 6;
  s.TableCellPadding = 0;
  s.GalleryStyle = gsPopup;
  s.ImageCreationType = icNewAndModifiedOnly;
  s.GalleryTitle = QStringLiteral("Summer\nat sea");
  s.ThumbnailTitle = QStringLiteral("<FileTitle1>");
  s.ImageTitle = QStringLiteral("<b><FileName></b>");
  s.ImageQuickListTitle = QStringLiteral("<FileIndex>");
  s.ImageTitleLocation = tlRight;
  s.TargetFolderType = tftOther;
  s.TargetFolder = fTemp.File(QStringLiteral("out"));
  // Setting the folder and loading its pictures are two steps. The status bar can name 2 images
  // later on because the list is loaded here, before the window is filled.
  GalleryFileService().SetSourceFolder(lSource);
  GalleryFileService().LoadSourceFolderImages();
  // This has to stay below the edits above. It makes them the unchanged state, so that the check
  // after SetGUI speaks about the filling and not about this preparation.
  SaveNewGalleryBaseline();

  fForm->SetGUI();
  TFormKelnoMain &f = *fForm;
  EXPECT_EQ(f.EditSourceFolder->text(), lSource);
  // The rows of this box have an order of their own: row 2 is tftOther, the type that leaves the
  // target folder open for typing, while row 0 is tftSubFolder.
  EXPECT_EQ(f.CBTargetFolderType->currentIndex(), 2);
  EXPECT_EQ(f.EditTargetFolder->text(), s.TargetFolder);
  EXPECT_FALSE(f.EditTargetFolder->isReadOnly());
  EXPECT_TRUE(f.RBNewAndModifiedOnly->isChecked());
  EXPECT_EQ(f.SEThumbWidth->value(), 150);
  // The caption depends on cropping. A thumbnail that is not cropped treats 150 as a limit, so the
  // label says "Max width:"; ticking the crop box further down turns the same number into the
  // exact width and the label into "Width:".
  EXPECT_EQ(f.LabelThumbWidth->text(), QStringLiteral("Max width:"));
  // Two controls are off because of settings made above: the image width while DoResizeImages is
  // false, and the rows while SingleIndexPage is true. Both come back below when their check boxes
  // are switched over.
  EXPECT_FALSE(f.SEImageWidth->isEnabled());
  EXPECT_FALSE(f.SERows->isEnabled());
  EXPECT_EQ(f.SEColumns->value(), 6);
  EXPECT_EQ(f.CBGalleryStyle->currentIndex(), int(gsPopup));
  EXPECT_EQ(f.MemoGalleryTitle->toPlainText(), s.GalleryTitle);
  // The title boxes find their row from the stored text. The text "<FileIndex>" for example gives
  // row 4 of the quicklist box, so inserting or moving a row in one of these lists changes the
  // numbers here.
  EXPECT_EQ(f.CBThumbnailTitle->currentIndex(), 10);
  EXPECT_EQ(f.CBImageTitle->currentIndex(), 13);
  EXPECT_EQ(f.CBImageQuickListTitle->currentIndex(), 4);
  EXPECT_EQ(f.CBImageTitleLocation->currentText(), QStringLiteral("Right"));
  EXPECT_EQ(StatusText(fForm, 0), QStringLiteral("2 images"));
  EXPECT_EQ(f.LabelThumbnailEffects->text(), QStringLiteral("Effects: 0"));
  // Filling the controls changed no setting.
  EXPECT_FALSE(KelnoFileHasChanged());

  // And each control writes its setting.
  f.SEThumbWidth->setValue(90);
  f.CBCropToFit->setChecked(true);
  f.RBOverwriteAll->setChecked(true);
  f.CBResizeImages->setChecked(true);
  f.CBSinglePage->setChecked(false);
  f.MemoGalleryTitle->setPlainText(QStringLiteral("Winter"));
  // Row 0 stands for no title and stores an empty text. The quicklist box is put on row 9 instead,
  // which changes the row but must leave the text alone.
  f.CBThumbnailTitle->setCurrentIndex(0);
  f.CBImageQuickListTitle->setCurrentIndex(9);
  f.CBImageTitleLocation->setCurrentIndex(0);
  EXPECT_EQ(s.ThumbMaxWidth, 90);
  EXPECT_TRUE(s.ThumbCropToFit);
  EXPECT_EQ(f.LabelThumbWidth->text(), QStringLiteral("Width:"));
  EXPECT_EQ(s.ImageCreationType, icOverwriteAll);
  EXPECT_TRUE(s.DoResizeImages);
  EXPECT_TRUE(f.SEImageWidth->isEnabled());
  EXPECT_TRUE(f.SERows->isEnabled());
  EXPECT_EQ(s.GalleryTitle, QStringLiteral("Winter"));
  EXPECT_EQ(s.ThumbnailTitle, QString());
  EXPECT_EQ(s.ImageQuickListTitle, QStringLiteral("<FileIndex>")); // user defined keeps the text
  EXPECT_EQ(s.ImageTitleLocation, tlNone);
  // This is the counterpart of the earlier check: the same baseline now reports a change, which
  // shows that the comparison does notice edits made through the controls.
  EXPECT_TRUE(KelnoFileHasChanged());
}

// The target folder is a derived value. It is worked out again when the type, the subfolder name
// or the typed folder changes, and the steps below go through these in turn on one window, each
// starting from what the step before left.
TEST_F(FrmMainTest, TargetFolderFollowsItsTypeAndTheSourceFolder)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {});
  Settings.TargetFolderType = tftSourceFolder;
  // An empty name is needed here, because choosing the subfolder type fills in the default name
  // when none is there. With a name already set, the default would not appear.
  Settings.TargetSubFolder.clear();
  GalleryFileService().SetSourceFolder(lSource);
  fForm->SetGUI();
  EXPECT_EQ(fForm->EditTargetFolder->text(), lSource);
  EXPECT_TRUE(fForm->EditTargetFolder->isReadOnly());

  fForm->CBTargetFolderType->setCurrentIndex(0);
  EXPECT_EQ(Settings.TargetFolderType, tftSubFolder);
  EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("kelno_gallery"));
  EXPECT_EQ(Settings.TargetFolder, lSource + QStringLiteral("/kelno_gallery"));
  // The setting keeps the name as typed, with its slash, while the folder made from it has none:
  // "web/" gives a target that ends in "/web".
  fForm->EditTargetSubFolder->setText(QStringLiteral("web/"));
  EXPECT_EQ(Settings.TargetFolder, lSource + QStringLiteral("/web"));
  // Going to another type and back must not bring the default name in again, since TargetSubFolder
  // still holds a name.
  fForm->CBTargetFolderType->setCurrentIndex(1);
  fForm->CBTargetFolderType->setCurrentIndex(0);
  EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("web/")); // a name given is kept

  // A name cleared is never the picture folder, and left empty it is
  // the default again.
  fForm->EditTargetSubFolder->setText(QStringLiteral("  "));
  EXPECT_EQ(Settings.TargetFolder, lSource + QStringLiteral("/kelno_gallery"));
  // setText does not emit editingFinished, so the test emits it to stand for leaving the box.
  // Until then the two blanks stay in the box and just the target folder uses the default;
  // afterwards the setting and the box hold the default name as well.
  emit fForm->EditTargetSubFolder->editingFinished();
  EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("kelno_gallery"));
  EXPECT_EQ(fForm->EditTargetSubFolder->text(), QStringLiteral("kelno_gallery"));

  fForm->CBTargetFolderType->setCurrentIndex(2);
  // Row 2 takes the folder from its own edit box. As with the subfolder, a slash at the end is
  // dropped from the stored target.
  fForm->EditTargetFolder->setText(fTemp.File(QStringLiteral("out/")));
  EXPECT_EQ(Settings.TargetFolder, fTemp.File(QStringLiteral("out")));
}

// While a path is being typed, most of its states name no folder. The first setText plays such a
// state, the second the finished path.
TEST_F(FrmMainTest, TypingASourceFolderLoadsItsPicturesOnceItExists)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  fTemp.Write(QStringLiteral("pics/b.txt"), "not a picture");
  fForm->SetGUI();
  // A folder that does not exist must leave the picture list and the status text empty and must
  // not raise an error. The text is set in one go, so the change handler sees this whole path.
  fForm->EditSourceFolder->setText(lSource + QStringLiteral("/nothere"));
  EXPECT_EQ(Images->Count(), 0);
  EXPECT_EQ(StatusText(fForm, 0), QString());
  fForm->EditSourceFolder->setText(lSource);
  EXPECT_EQ(GalleryFileService().SourceFolder(), lSource);
  // The text file written beside the picture is not listed, so the count in the status bar is 1,
  // with the singular word.
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("a.jpg")}));
  EXPECT_EQ(StatusText(fForm, 0), QStringLiteral("1 image"));
}

// Moving the source folder alters a setting, which would count as a change in itself. For a new
// gallery that nobody has edited, the move must be taken into the unchanged state, or the user
// would be asked to save something they never did.
TEST_F(FrmMainTest, FollowingTheExplorerLeavesAnUntouchedNewGalleryUnchanged)
{
  const QString lFirst = MakePictures(QStringLiteral("one"), {QStringLiteral("a.jpg")});
  const QString lSecond = MakePictures(QStringLiteral("two"), {QStringLiteral("b.jpg")});
  NewGallery(true, lFirst);
  fForm->SetGUI();
  ASSERT_FALSE(KelnoFileHasChanged());
  // The slash at the end checks that the folder is stored without one, whatever form the caller
  // passes.
  fForm->SetSourceFolder(lSecond + QLatin1Char('/'));
  EXPECT_EQ(GalleryFileService().SourceFolder(), lSecond);
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("b.jpg")}));
  EXPECT_FALSE(KelnoFileHasChanged());

  // A gallery someone changed stays changed.
  Settings.ThumbMaxWidth = 77;
  // The width of 77 was set without a new baseline. If following the folder took a baseline here
  // too, that edit would be lost from view and no save question would come.
  fForm->SetSourceFolder(lFirst);
  EXPECT_TRUE(KelnoFileHasChanged());
}

// Two galleries with different pictures are opened one after the other. A list that was added to
// instead of replaced would show a.jpg and b.jpg next to c.jpg after the second opening.
TEST_F(FrmMainTest, OpeningAGalleryReplacesItsPictureList)
{
  const QString lFirst = MakePictures(QStringLiteral("one"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
  const QString lSecond = MakePictures(QStringLiteral("two"), {QStringLiteral("c.jpg")});
  fTemp.Write(QStringLiteral("one/notes.txt"), "not a picture");
  const QString lGalleryOne = MakeGalleryFile(QStringLiteral("one.kln"), lFirst);
  const QString lGalleryTwo = MakeGalleryFile(QStringLiteral("two.kln"), lSecond);

  fForm->OpenGalleryFile(lGalleryOne);
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
  EXPECT_EQ(fForm->EditSourceFolder->text(), lFirst);
  EXPECT_EQ(fForm->windowTitle(), QStringLiteral("Zed Ired Ozizize - one.kln[*]"));
  fForm->OpenGalleryFile(lGalleryTwo);
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("c.jpg")}));
  // The most recently opened file comes first.
  EXPECT_EQ(fForm->RecentFiles(), QStringList({lGalleryTwo, lGalleryOne}));
  EXPECT_EQ(Settings.LastOpenFileFolder, fTemp.Path());

  // A changed gallery: Cancel in the save question keeps it.
  Settings.ThumbMaxWidth = 321;
  // The answer must be queued before the call that asks, since the question is put and answered
  // inside OpenGalleryFile.
  fDialogs.Push(mrCancel);
  fForm->OpenGalleryFile(lGalleryOne);
  // After Cancel nothing of the new gallery may have been taken over: the file name, the edited
  // width of 321 and the picture list still belong to the second gallery.
  EXPECT_EQ(KelnoFileName, lGalleryTwo);
  EXPECT_EQ(Settings.ThumbMaxWidth, 321);
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("c.jpg")}));
}

// A gallery file written by hand holds its settings in other bytes than
// Kelno writes, and without the target folder its type makes: opened and
// shown unchanged, it asks nothing as the designer goes; a change asks once.
TEST_F(FrmMainTest, AHandWrittenGalleryAsksToBeSavedOnlyOnceSomethingChanged)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  // The text has plain line feeds and names just a version and a source folder. Comparing a fresh
  // writing of the settings with these bytes would always find a difference, so the change check
  // cannot work that way.
  const QByteArray lHandWritten = "[Version]\nMajor=8\n\n[General]\nSourceFolder=" + lSource.toUtf8() + "\n";
  const QString lFile = fTemp.Write(QStringLiteral("hand.kln"), lHandWritten);
  fForm->OpenGalleryFile(lFile);
  ASSERT_EQ(KelnoFileName, lFile);
  EXPECT_EQ(fForm->EditTargetFolder->text(), lSource + QStringLiteral("/kelno_gallery"));
  // The count is taken after the file is open, so the comparison below is about the save question
  // alone.
  const size_t lAskedBefore = fDialogs.Asked.size();
  EXPECT_FALSE(KelnoFileHasChanged());
  // A result of true means that the caller may go on. It comes back without a question here and
  // also after the answer No further down.
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  EXPECT_EQ(fDialogs.Asked.size(), lAskedBefore) << "nothing changed, nothing asked";
  EXPECT_EQ(TTempFolder::Read(lFile), lHandWritten);

  // The new width is made from the current one, so the control is handed a different number
  // whatever the default happens to be.
  fForm->SEThumbWidth->setValue(Settings.ThumbMaxWidth + 10);
  fForm->SetGUI(); // a refresh keeps the change a change
  fDialogs.Push(mrNo);
  EXPECT_TRUE(KelnoFileSaveChangesAsk());
  ASSERT_EQ(fDialogs.Asked.size(), lAskedBefore + 1);
  EXPECT_EQ(fDialogs.Asked.back().Msg, QStringLiteral("Save changes to \"%1\"?").arg(lFile));
  EXPECT_EQ(TTempFolder::Read(lFile), lHandWritten) << "No writes nothing";
}

// A gallery file from elsewhere shows what it asks for as it opens: Leave
// Out keeps it held, Allow lets it go and the file is known from then on.
TEST_F(FrmMainTest, AGalleryFileFromElsewhereAsksToBeAllowed)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data/"));
  Settings.SaveRunOptionsInGalleryFiles = true;
  const QString lPrivate = fTemp.Write(QStringLiteral("private/id_rsa"), "key");
  QDir().mkpath(fTemp.File(QStringLiteral("mail")));
  // The file asks for two things outright, a command and a private file to copy. It names no
  // target folder, yet the question lists one, because the folder worked out from the source is
  // also a place that would be written to.
  const QString lGallery = fTemp.Write(
      QStringLiteral("mail/gallery.kln"),
      QStringLiteral(
          "[General]\r\nSourceFolder=%1\r\n[HTML]\r\nUserFilesIndexPage=%2\r\n[Run]\r\nRunAfter=rm -rf %1\r\n")
          .arg(lSource, lPrivate)
          .toUtf8());
  // KelnoFileDialogs gives access to one shared set of hooks. The copy is put back at the end of
  // the test, so the dialog installed next does not stay in place for the tests that follow.
  const TKelnoFileDialogs lSaved = KelnoFileDialogs();
  InstallFileFromElsewhereDialog();
  QStringList lShown;
  bool lAllow = false;
  // This runs while the modal window is open. It notes the items shown, then clicks the button
  // that lAllow picks; lAllow is read at that moment, so it can be changed between two openings. A
  // failed ASSERT_NE leaves this lambda, not the test.
  const auto lAnswer = [&] {
    auto *d = qobject_cast<TFormFileFromElsewhere *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    lShown << d->ShownItems();
    EXPECT_TRUE(d->LabelExplanation->text().contains(QStringLiteral("gallery.kln")));
    EXPECT_TRUE(d->ButtonLeaveOut->isDefault());
    (lAllow ? d->ButtonAllow : d->ButtonLeaveOut)->click();
  };

  // The timer has to be started before the file is opened. OpenGalleryFile does not return until
  // the window is answered, and the timer fires in the loop that window runs.
  QTimer::singleShot(0, fForm, lAnswer);
  fForm->OpenGalleryFile(lGallery);
  EXPECT_EQ(lShown,
            QStringList({QStringLiteral("Run after creating the gallery: rm -rf ") + lSource,
                         QStringLiteral("Copy into the gallery (UserFilesIndexPage): ") + lPrivate,
                         QStringLiteral("Write the gallery into: ") + lSource + QStringLiteral("/kelno_gallery")}))
      << lShown.join(QLatin1Char('\n')).toStdString();
  // All three items stay held after Leave Out, while the rest of the file, such as its source
  // folder, is in use.
  EXPECT_EQ(HeldItems().size(), 3u);
  EXPECT_EQ(fForm->EditSourceFolder->text(), lSource) << "the other settings are the file's";

  // The file as written differs from what Kelno writes: not saved.
  fDialogs.Push(mrNo);
  // Two more openings follow, so a second No stands ready.
  fDialogs.Push(mrNo);
  lShown.clear();
  lAllow = true;
  QTimer::singleShot(0, fForm, lAnswer);
  fForm->OpenGalleryFile(lGallery);
  EXPECT_EQ(lShown.size(), 3);
  EXPECT_TRUE(HeldItems().empty());
  lShown.clear();
  // No answer is scheduled for this opening. A question would wait with nobody to click it, so the
  // call returning at all is part of the check.
  fForm->OpenGalleryFile(lGallery);
  EXPECT_TRUE(lShown.isEmpty()) << "asked once";
  EXPECT_TRUE(HeldItems().empty());
  KelnoFileDialogs() = lSaved;
}

// Opening the gallery that is open asks about its changes first and then
// reads the file as that answer left it: the edit saved is the one shown,
// and what is allowed is the file as it now is.
TEST_F(FrmMainTest, ReopeningTheOpenGalleryReadsWhatTheSaveQuestionWrote)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data/"));
  Settings.SaveRunOptionsInGalleryFiles = true;
  const TKelnoFileDialogs lSaved = KelnoFileDialogs();
  int lAsked = 0;
  bool lAllow = false;
  // The hook takes the place of the window: it counts the questions and gives the answer that
  // lAllow holds at the time.
  KelnoFileDialogs().ConfirmFromElsewhere = [&](const TFileFromElsewhere &) {
    ++lAsked;
    return lAllow;
  };
  // The two passes differ in one point. The user's own file is remembered before it is opened and
  // must never ask; the friend's file asks at the first opening, where it is refused, and again
  // when it is reopened.
  for (const bool lFromElsewhere : {false, true}) {
    SCOPED_TRACE(lFromElsewhere ? "a friend's file" : "the user's own file");
    lAsked = 0;
    lAllow = false;
    // The command differs between the passes on purpose. Files are remembered by their content and
    // not by their name, so with equal bytes the friend's file would already be known from the
    // first pass.
    const QString lGallery = fTemp.Write(
        lFromElsewhere ? QStringLiteral("friend.kln") : QStringLiteral("own.kln"),
        QStringLiteral("[General]\r\nSourceFolder=%1\r\nTargetFolderType=1\r\nTargetSubFolder=web\r\n[Run]\r\n"
                       "RunAfter=touch %2\r\n")
            .arg(lSource, lFromElsewhere ? QStringLiteral("friend") : QStringLiteral("own"))
            .toUtf8());
    if (!lFromElsewhere)
      KnownSettingsFiles().Remember(TTempFolder::Read(lGallery));
    fForm->OpenGalleryFile(lGallery);
    EXPECT_EQ(lAsked, lFromElsewhere ? 1 : 0);

    fForm->EditTargetSubFolder->setText(QStringLiteral("web2"));
    fDialogs.Push(mrYes);
    lAllow = true;
    // Order matters inside this call. Yes writes "web2" to the file, and the file must be read
    // after that; bytes read before the question would still say "web" and undo the edit on
    // screen.
    fForm->OpenGalleryFile(lGallery);
    EXPECT_TRUE(fDialogs.Asked.back().Msg.startsWith(QStringLiteral("Save changes to"))) << "asked first";
    EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("web2"));
    EXPECT_EQ(fForm->EditTargetSubFolder->text(), QStringLiteral("web2"));
    EXPECT_EQ(Settings.TargetFolder, lSource + QStringLiteral("/web2"));
    EXPECT_TRUE(TTempFolder::Read(lGallery).contains("TargetSubFolder=web2"));
    EXPECT_FALSE(KelnoFileHasChanged()) << "a save writes what is shown";
    EXPECT_TRUE(HeldItems().empty());

    // Allowed as saved: known from now on, run commands included.
    const size_t lQuestions = fDialogs.Asked.size();
    fForm->OpenGalleryFile(lGallery);
    // For the friend's file the count of 2 is made up of the refusal at the first opening and the
    // permission at the second. This third opening adds none.
    EXPECT_EQ(lAsked, lFromElsewhere ? 2 : 0);
    EXPECT_EQ(fDialogs.Asked.size(), lQuestions);
    EXPECT_TRUE(HeldItems().empty());
    EXPECT_TRUE(KnownSettingsFiles().Knows(TTempFolder::Read(lGallery)));
  }
  KelnoFileDialogs() = lSaved;
}

// The question about a file from elsewhere waits in a loop of its own, where
// the explorer may show its first folder. That folder is not the gallery's:
// the gallery is written where the question said, from the menu and from the
// command line alike; once open, the designer follows the explorer again.
TEST_F(FrmMainTest, TheQuestionNamesTheTargetTheGalleryKeeps)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  const QString lExplorers = MakePictures(QStringLiteral("explorer"), {QStringLiteral("b.jpg")});
  Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data/"));
  Settings.AutoSetSourceFolder = true;
  const QString lGallery =
      fTemp.Write(QStringLiteral("friend.kln"),
                  QStringLiteral("[General]\r\nSourceFolder=%1\r\nTargetFolderType=1\r\nTargetSubFolder=web\r\n")
                      .arg(lSource)
                      .toUtf8());
  const TKelnoFileDialogs lSaved = KelnoFileDialogs();
  QStringList lShown;
  // The hook first writes down what the question names, then moves the source folder as the
  // explorer could while the window waits. Returning false keeps the items held.
  KelnoFileDialogs().ConfirmFromElsewhere = [&](const TFileFromElsewhere &aFile) {
    for (const THeldItem &i : aFile.Items)
      lShown << HeldItemText(i);
    fForm->SetSourceFolder(lExplorers);
    return false;
  };
  // Both ways in share the expectations below. The command line needs its two calls in this order:
  // the first stores the file name, the second opens the file that was stored.
  const std::function<void()> kOpens[] = {
      [&] { fForm->OpenGalleryFile(lGallery); },
      [&] {
        ParseCommandLineArguments({lGallery});
        fForm->PerformCommandlineActions();
      },
  };
  for (const auto &lOpen : kOpens) {
    lShown.clear();
    // The first pass ends with the source folder moved away from the gallery's. No is queued so
    // that a save question in the next opening does not write that folder into the file.
    fDialogs.Push(mrNo);
    lOpen();
    EXPECT_EQ(lShown, QStringList({QStringLiteral("Write the gallery into: ") + lSource + QStringLiteral("/web")}));
    EXPECT_EQ(fForm->EditSourceFolder->text(), lSource);
    EXPECT_EQ(Settings.TargetFolder, lSource + QStringLiteral("/web"));
    // A target that was not allowed must still be found among the held items by the very path that
    // is now in the settings.
    EXPECT_NE(HeldTarget(Settings.TargetFolder), nullptr);
    // The same call that had no effect during the question does its work here, with the question
    // over.
    fForm->SetSourceFolder(lExplorers);
    EXPECT_EQ(fForm->EditSourceFolder->text(), lExplorers);
  }
  KelnoFileDialogs() = lSaved;
}

TEST_F(FrmMainTest, AStyleRestylesWithoutTouchingFoldersOrName)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  fForm->OpenGalleryFile(MakeGalleryFile(QStringLiteral("g.kln"), lSource));
  // The width goes to 222 for saving and then to 50, so that finding 222 again proves it was read
  // from the style file and not just left over.
  Settings.ThumbMaxWidth = 222;
  const QString lStyle = fTemp.File(QStringLiteral("wide.kls"));
  fForm->SaveStyleFile(lStyle);
  Settings.ThumbMaxWidth = 50;
  fForm->OpenStyleFile(lStyle);
  EXPECT_EQ(Settings.ThumbMaxWidth, 222);
  EXPECT_EQ(fForm->SEThumbWidth->value(), 222);
  EXPECT_EQ(GalleryFileService().SourceFolder(), lSource);
  EXPECT_EQ(KelnoFileName, fTemp.File(QStringLiteral("g.kln")));
  EXPECT_EQ(fForm->CaptionAddText, QStringLiteral("g.kln"));
  EXPECT_EQ(Settings.LastStyleFolder, fTemp.Path());
}

// The file is opened once to get into the recent list and is then removed from disk behind the
// program's back. Choosing it must give one message and take the entry out of both the list and
// the menu built from it.
TEST_F(FrmMainTest, AMissingRecentFileIsReportedAndForgotten)
{
  const QString lGallery = MakeGalleryFile(QStringLiteral("g.kln"), QString());
  fForm->OpenGalleryFile(lGallery);
  ASSERT_EQ(fForm->RecentFiles(), QStringList({lGallery}));
  QFile::remove(lGallery);
  fDialogs.Push(mrOk);
  fForm->OpenRecentFile(lGallery);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("File \"%1\" could not be found.").arg(lGallery));
  EXPECT_TRUE(fForm->RecentFiles().isEmpty());
  EXPECT_TRUE(fForm->MenuRecentFiles->actions().isEmpty());
}

TEST_F(FrmMainTest, ARefusedStyleOptimisationKeepsTheStyle)
{
  fForm->SetGUI();
  // Choosing the lightbox style asks a question first, and setCurrentIndex runs that question
  // before it returns. Cancel has to undo the choice in the setting and in the box, or the two
  // would disagree.
  fDialogs.Push(mrCancel);
  fForm->CBGalleryStyle->setCurrentIndex(int(gsLightbox));
  EXPECT_EQ(Settings.GalleryStyle, gsStandard);
  EXPECT_EQ(fForm->CBGalleryStyle->currentIndex(), int(gsStandard));
  fForm->CBGalleryStyle->setCurrentIndex(int(gsPopup)); // asks nothing
  EXPECT_EQ(Settings.GalleryStyle, gsPopup);
  EXPECT_EQ(fDialogs.Asked.size(), 1u);
}

TEST_F(FrmMainTest, EmptyTargetFolderSendsItsContentToTheTrashUnlessItHoldsTheSource)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(lSource);
  // Two targets must be refused: the source folder itself, and here below a folder that contains
  // it. Emptying either would take the user's pictures along, so an exception comes before
  // anything is removed.
  Settings.TargetFolder = lSource;
  EXPECT_THROW(fForm->EmptyTargetFolder(), EKelnoException);
  Settings.TargetFolder = fTemp.Path();
  EXPECT_THROW(fForm->EmptyTargetFolder(), EKelnoException);
  EXPECT_TRUE(QFileInfo::exists(lSource + QStringLiteral("/a.jpg")));

  const QString lTarget = fTemp.File(QStringLiteral("gallery"));
  fTemp.Write(QStringLiteral("gallery/index.html"), "x");
  fTemp.Write(QStringLiteral("gallery/thumbnails/a.jpg"), "x");
  Settings.TargetFolder = lTarget;
  fDialogs.Push(mrNo);
  fForm->EmptyTargetFolder();
  // After No both entries are still there: index.html and the thumbnails folder. The check after
  // Yes also counts hidden entries, and the folder itself has to remain.
  EXPECT_EQ(QDir(lTarget).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
  fDialogs.Push(mrYes);
  fForm->EmptyTargetFolder();
  EXPECT_TRUE(QDir(lTarget).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(lTarget).exists());
}

// The target folder goes to the desktop's file manager; when none answers,
// a box says so once the desktop's opener has looked.
TEST_F(FrmMainTest, BrowseTargetFolderSaysWhenNoFileManagerAnswers)
{
  // The blank in the name shows that the path reaches the opener as one argument.
  const QString lTarget = fTemp.File(QStringLiteral("web site"));
  QDir().mkpath(lTarget);
  Settings.TargetFolder = lTarget;
  const struct {
    int ExitCode;
    QStringList Said;
  } kCases[] = {
      {0, {}},
      {1,
       {QStringLiteral("Unable to open the target folder \"%1\": no file manager answered.\n\nCheck that a file "
                       "manager is installed and set as the desktop's default.")
            .arg(lTarget)}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.ExitCode);
    // Every case gets a fresh folder for its opener. It is declared before lOpener, so it is
    // destroyed after it.
    TTempFolder lHome;
    const TWatchedOpenerStandIn lOpener(lHome, c.ExitCode);
    fDialogs.Asked.clear();
    fDialogs.Push(mrOk);
    fForm->ActionBrowseTargetFolder->trigger();
    // The opener runs on its own and its exit code arrives later. Reading the messages without
    // this wait would find none, even in the case that reports a failure.
    ASSERT_TRUE(WaitUntil([&] { return lOpener.Settled(1); }));
    EXPECT_EQ(lOpener.Handed(), QStringList{lTarget});
    EXPECT_EQ(fDialogs.Messages(), c.Said);
  }
}

TEST_F(FrmMainTest, AGalleryFileNamedAloneOpensInTheDesigner)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
  const QString lGallery = MakeGalleryFile(QStringLiteral("named.kln"), lSource);
  ParseCommandLineArguments({lGallery});
  // A gallery name without further arguments does not start command line processing; it just
  // leaves the name for the window to open.
  ASSERT_FALSE(CommandLineProcessing);
  fForm->PerformCommandlineActions();
  EXPECT_EQ(KelnoFileName, lGallery);
  EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
  EXPECT_EQ(fForm->EditSourceFolder->text(), lSource);
  // The stored name is used up by the opening, so performing the actions again would not open the
  // file a second time.
  EXPECT_TRUE(CommandLineGalleryFileName.isEmpty());
  EXPECT_TRUE(fDialogs.Asked.empty());
}

TEST_F(FrmMainTest, AWindowNeverShownKeepsTheUsersRecentFiles)
{
  // The fixture's window goes before the list is stored, so that nothing it does on closing can
  // overwrite the entry, and the new window starts with the list already there.
  delete fForm;
  SaveMRUSettings({QStringLiteral("/somewhere/old.kln")});
  fForm = new TFormKelnoMain;
  const QString lGallery = MakeGalleryFile(QStringLiteral("g.kln"), QString());
  fForm->OpenGalleryFile(lGallery);
  // The list is read back from storage and not from the window. The new gallery must stand in
  // front of the old entry; a window that had not loaded the stored list would have written its
  // own file alone.
  QStringList lStored;
  LoadMRUSettings(lStored);
  EXPECT_EQ(lStored, QStringList({lGallery, QStringLiteral("/somewhere/old.kln")}));
}
