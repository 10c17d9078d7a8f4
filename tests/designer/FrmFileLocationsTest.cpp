// The file locations window, opened from the designer: naming conflicts
// reported while typing, the warnings before locations for experienced
// users, the user-file lists and the help of each tab.

#include "DesignerFixture.h"

#include "core/FormPlace.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "designer/FileLocationsRules.h"
#include "designer/FrmFileLocations.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

// Finds the edit through the setting it belongs to, so the tests don't depend on the order of the
// rows. This relies on FileNameEdits having the same order as FileNameRows(). A setting without a
// row gives null.
QLineEdit *FileNameEdit(TFormFilesAdvanced *w, QString TKelnoSettings::*aSetting)
{
  for (size_t i = 0; i < FileNameRows().size(); ++i)
    if (FileNameRows()[i].Setting == aSetting)
      return w->FileNameEdits[i];
  return nullptr;
}

// The result indexes the window's Folders, which must run parallel to FolderRows(). Pass a setting
// that is in the table, because 0 is also the index of the first row.
size_t FolderIndex(TFileLocationType TKelnoSettings::*aType)
{
  for (size_t i = 0; i < FolderRows().size(); ++i)
    if (FolderRows()[i].Type == aType)
      return i;
  return 0;
}

// Searches below aGroup and not the whole window, so a button with the same caption in another
// group is not found by mistake.
QPushButton *Button(QWidget *aGroup, const QString &aCaption)
{
  for (QPushButton *b : aGroup->findChildren<QPushButton *>())
    if (b->text() == aCaption)
      return b;
  return nullptr;
}

// Clicks aButton and picks aFile in the file dialog it opens; the answer
// goes with aContext when no dialog came.
void PickFile(QObject *aContext, QPushButton *aButton, const QString &aFile)
{
  // Queued before the click, because the click does not return while the file dialog is open. The
  // file name is captured by value so that the callback doesn't depend on the caller's variable
  // still being there.
  QTimer::singleShot(0, aContext, [aFile] {
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Select user file"));
    d->selectFile(aFile);
    // QFileDialog declares accept as protected, while it is public in QDialog. The cast makes the
    // call compile, and since accept is virtual the file dialog's own version still runs.
    static_cast<QDialog *>(d)->accept();
  });
  aButton->click();
}

} // namespace

class FrmFileLocationsTest : public DesignerFixture {
protected:
  // The window is filled from Settings while it opens, so a test must set the values it needs
  // before calling this.
  TFormFilesAdvanced *Open()
  {
    fForm->ActionFilesAdvanced->trigger();
    return FormFilesAdvanced;
  }
};

TEST_F(FrmFileLocationsTest, ConflictWhileTypingIsShownAndTheValueKept)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(lSource);
  // With target and source the same folder and thumbnails placed in the target, thumbnails land
  // beside the source pictures. The prefix "t" is then all that keeps the names apart, as the
  // suffix is empty.
  Settings.TargetFolder = lSource;
  Settings.ThumbnailsLocationType = flTargetFolder;
  Settings.ThumbFilePrefix = QStringLiteral("t");
  Settings.ThumbFileSuffix.clear();
  TFormFilesAdvanced *w = Open();
  ASSERT_NE(w, nullptr);
  QLineEdit *lPrefix = FileNameEdit(w, &TKelnoSettings::ThumbFilePrefix);
  EXPECT_EQ(lPrefix->text(), QStringLiteral("t"));
  EXPECT_TRUE(fDialogs.Asked.empty()); // filling checks nothing

  fDialogs.Push(mrOk);
  // Removing the prefix completes the conflict. The check runs inside setText, so the answer must
  // already be queued. The empty value is stored in spite of the message.
  lPrefix->setText(QString());
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_EQ(fDialogs.Asked[0].Msg,
            QStringLiteral("A thumbnail file name prefix or suffix must be specified if the Thumbnails folder is the "
                           "same as the source folder."));
  EXPECT_EQ(Settings.ThumbFilePrefix, QString());
  EXPECT_EQ(lPrefix->text(), QString());
  fDialogs.Push(mrOk);
  // A single space is trimmed to nothing, so the conflict remains and is reported again. The next
  // text, " tn_", is trimmed to "tn_", which ends the conflict without a question.
  lPrefix->setText(QStringLiteral(" "));
  EXPECT_EQ(fDialogs.Asked.size(), size_t(2)); // once per change that leaves the conflict
  lPrefix->setText(QStringLiteral(" tn_"));
  EXPECT_EQ(fDialogs.Asked.size(), size_t(2));
  EXPECT_EQ(Settings.ThumbFilePrefix, QStringLiteral("tn_"));

  w->CBIndexFileExtension->setEditText(QStringLiteral(" php "));
  EXPECT_EQ(Settings.IndexFileNameExtension, QStringLiteral("php"));
  // Naming the pages after their images leaves the free file name without a use, so its edit is
  // disabled.
  w->RBImagePageImageFileName->setChecked(true);
  EXPECT_EQ(Settings.ImagePageFileNameType, ipfImage);
  EXPECT_FALSE(w->EditImagePageFileName->isEnabled());
}

TEST_F(FrmFileLocationsTest, ExperiencedUserLocationsAskFirst)
{
  Settings.ImagesLocationType = flTargetFolder;
  Settings.StyleSheetsLocationType = sslHTMLFolder;
  TFormFilesAdvanced *w = Open();
  const TFormFilesAdvanced::TFolderControls &lImages = w->Folders[FolderIndex(&TKelnoSettings::ImagesLocationType)];
  // The target folder itself needs no folder name, so the edit starts disabled. It becomes usable
  // once a subfolder is chosen.
  EXPECT_FALSE(lImages.Edit->isEnabled());

  // No does not return to the earlier choice. The type was flTargetFolder, but refusing a user
  // defined path selects flSubfolder, in the button as well as in the setting.
  fDialogs.Push(mrNo);
  lImages.Buttons[flUserDefined]->setChecked(true);
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_TRUE(fDialogs.Asked[0].Msg.endsWith(QStringLiteral("Are you sure you want to use a User Defined path?")));
  EXPECT_EQ(fDialogs.Asked[0].DlgType, mtWarning);
  EXPECT_TRUE(lImages.Buttons[flSubfolder]->isChecked());
  EXPECT_EQ(Settings.ImagesLocationType, flSubfolder);
  EXPECT_TRUE(lImages.Edit->isEnabled());
  fDialogs.Push(mrYes);
  // The refusal moved the tick to the subfolder button, so ticking this one is a change again and
  // asks a second time.
  lImages.Buttons[flUserDefined]->setChecked(true);
  EXPECT_EQ(Settings.ImagesLocationType, flUserDefined);

  fDialogs.Push(mrYes);
  w->RBStyleSheets[sslNone]->setChecked(true);
  EXPECT_EQ(Settings.StyleSheetsLocationType, sslNone);
  EXPECT_FALSE(w->EditStyleSheetsLocation->isEnabled());
  // Here too the refusal leads to a fixed choice: sslNone was set just before, yet No selects
  // sslHTMLFolder.
  fDialogs.Push(mrNo);
  w->RBStyleSheets[sslUserDefined]->setChecked(true);
  EXPECT_EQ(Settings.StyleSheetsLocationType, sslHTMLFolder);
  EXPECT_TRUE(w->RBStyleSheets[sslHTMLFolder]->isChecked());
  w->RBStyleSheets[sslEmbedded]->setChecked(true); // no question
  EXPECT_EQ(Settings.StyleSheetsLocationType, sslEmbedded);
  // The four are two for the images path, one for no style sheet and one for a user defined style
  // sheet path. Neither the embedded choice nor the switch back after a No adds a question.
  EXPECT_EQ(fDialogs.Asked.size(), size_t(4));
  EXPECT_TRUE(fDialogs.Asked[2].Msg.startsWith(QStringLiteral("For experienced users only! Stylesheets")));
}

TEST_F(FrmFileLocationsTest, UserFilesAddedAndRemoved)
{
  // The space in the name is deliberate: the path must come through joining into one setting and
  // splitting again as a single entry.
  const QString lFirst = fTemp.Write(QStringLiteral("files/site style.css"), "p{}");
  const QString lSecond = fTemp.Write(QStringLiteral("files/extra.js"), "//");
  Settings.UserFilesIndexPage.clear();
  TFormFilesAdvanced *w = Open();
  QWidget *lGroup = w->ListIndexPageFiles->parentWidget();
  // The button is looked up in the group around the index page list, so that the file goes into
  // that list and not the one for image pages.
  PickFile(fForm, Button(lGroup, QStringLiteral("Add...")), lFirst);
  PickFile(fForm, Button(lGroup, QStringLiteral("Add...")), lSecond);
  EXPECT_EQ(SplitUserFiles(Settings.UserFilesIndexPage), (QStringList{lFirst, lSecond}));
  ASSERT_EQ(w->ListIndexPageFiles->count(), 2);

  Button(lGroup, QStringLiteral("Remove..."))->click(); // nothing selected: no question
  EXPECT_TRUE(fDialogs.Asked.empty());
  w->ListIndexPageFiles->item(0)->setSelected(true);
  // Cancel must leave both entries in place. The selection survives it, so the next click on
  // Remove asks about the same file.
  fDialogs.Push(mrCancel);
  Button(lGroup, QStringLiteral("Remove..."))->click();
  EXPECT_EQ(w->ListIndexPageFiles->count(), 2);
  fDialogs.Push(mrOk);
  Button(lGroup, QStringLiteral("Remove..."))->click();
  EXPECT_EQ(fDialogs.Asked.back().Msg, QStringLiteral("Remove selected files from list?"));
  EXPECT_EQ(Settings.UserFilesIndexPage, lSecond);
  // The two lists have separate settings, and editing the index page files must not touch those of
  // the image pages.
  EXPECT_TRUE(Settings.UserFilesImagePages.isEmpty());

  // Read back into the list when the window is filled again.
  Settings.UserFilesImagePages = JoinUserFiles({lFirst});
  // The setting was changed behind the window's back, so the list has to be filled again
  // explicitly.
  w->SetGUI();
  ASSERT_EQ(w->ListImagePagesFiles->count(), 1);
  EXPECT_EQ(w->ListImagePagesFiles->item(0)->text(), lFirst);
}

TEST_F(FrmFileLocationsTest, HelpFollowsTheTabAndAnUnknownStyleSheetTypeIsReported)
{
  // The cast makes a value that the window does not recognise as a style sheet location. The
  // answer is queued before Open because the message appears while the window is being filled, and
  // the window must still become visible.
  Settings.StyleSheetsLocationType = TStyleSheetsLocationType(9);
  fDialogs.Push(mrOk);
  TFormFilesAdvanced *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(
      QStringLiteral("Internal error: Unknown stylesheet location type in FormFileLocations.SetGUI")));
  // One help context for each tab, in tab order. It must follow the current tab, not the one the
  // window opened with.
  const int32_t kContexts[] = {13400, 13500, 13550};
  for (int i = 0; i < 3; ++i) {
    w->PageControl->setCurrentIndex(i);
    EXPECT_EQ(w->CurrentHelpContext(), kContexts[i]) << i;
  }
}

// The tabs scroll only when the screen is too small for them, not at two
// thirds of it as Qt sizes a new window.
TEST_F(FrmFileLocationsTest, TheWindowTakesTheScreenItNeedsBeforeItScrolls)
{
  TFormFilesAdvanced *w = Open();
  ASSERT_NE(w, nullptr);
  // Lets pending layout and resize events run, so that the height measured below is the final one.
  QCoreApplication::processEvents();
  // The frame is subtracted because height() and sizeHint() leave out the title bar and borders,
  // while the available geometry has to hold them as well.
  const QSize lRoom = w->screen()->availableGeometry().size() - FormFrameSize(w);
  // Without this condition the test would prove nothing. With 900 pixels of room, two thirds are
  // 600: a hint of 500 gives 500 under either rule, but a hint of 700 must give 700, and one of
  // 1000 must stop at 900.
  ASSERT_GT(w->sizeHint().height(), lRoom.height() * 2 / 3) << "the test screen is too large to show the fault";
  EXPECT_EQ(w->height(), std::min(w->sizeHint().height(), lRoom.height()));
}
