// What the designer tells of the gallery it holds: the title's mark of
// changes to save, the status bar's counts of pictures and checked pictures
// however the gallery was opened, and own templates the gallery does not use.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoFiles.h"
#include "core/PublishLocation.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

namespace {

QString StatusItem(TFormKelnoMain *aForm, int aItem)
{
  return aForm->statusBar()->findChildren<QLabel *>().value(aItem)->text();
}

// The mark is looked at once the input that may have changed a setting is done.
bool MarkedAfterEvents(TFormKelnoMain *aForm)
{
  QCoreApplication::processEvents();
  return aForm->isWindowModified();
}

} // namespace

using FrmMainStateTest = DesignerFixture;

// The title shows "[*]" as soon as closing would ask "Save changes?", and
// follows every change back and forth, one made outside the designer's own
// boxes (the publish location) included.
TEST_F(FrmMainStateTest, TheTitleMarksChangesToSave)
{
  const QString lGallery = MakeGalleryFile(QStringLiteral("trip.kln"), QString());
  fForm->show();
  fForm->OpenGalleryFile(lGallery);
  EXPECT_EQ(fForm->windowTitle(), QStringLiteral("Zed Ired Ozizize - trip.kln[*]"));
  EXPECT_FALSE(MarkedAfterEvents(fForm));

  QSpinBox *lWidth = fForm->SEThumbWidth;
  const int lWas = lWidth->value();
  lWidth->setFocus();
  QTest::keyClick(lWidth, Qt::Key_Up);
  ASSERT_EQ(lWidth->value(), lWas + 1);
  EXPECT_TRUE(MarkedAfterEvents(fForm));
  EXPECT_TRUE(KelnoFileHasChanged());
  QTest::keyClick(lWidth, Qt::Key_Down);
  EXPECT_FALSE(MarkedAfterEvents(fForm));

  // The publish window's location is the gallery's too.
  PublishFTPSettings.Host = QStringLiteral("ftp.example.org");
  QTest::mouseClick(fForm->statusBar(), Qt::LeftButton);
  EXPECT_TRUE(MarkedAfterEvents(fForm));
  fForm->ActionSave->trigger();
  EXPECT_FALSE(MarkedAfterEvents(fForm));
  EXPECT_FALSE(KelnoFileHasChanged());
  EXPECT_TRUE(fDialogs.Asked.empty());
}

// The checked pictures are counted as soon as a gallery is open, however it
// was opened: from the recent files, or as the last one at a start.
TEST_F(FrmMainStateTest, TheStatusBarCountsTheCheckedPicturesAtOnce)
{
  struct TKeepDatabaseFile {
    QString File = Settings.DatabaseFile;
    ~TKeepDatabaseFile() { Settings.DatabaseFile = File; }
  } lKeep;
  Settings.DatabaseFile = fTemp.File(QStringLiteral("data/kelno.sqlite"));
  TDataModule1 lDatabase;
  const QString lFolder =
      MakePictures(QStringLiteral("trip"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
  TSQLiteDatabase &db = *lDatabase.SQLiteDatabase;
  AddParam(db, "FullFilename", lFolder + QStringLiteral("/b.jpg"));
  db.ExecSQL("INSERT INTO Files (FullFilename, Selected) VALUES (:FullFilename, 0);");
  const QString lGallery = MakeGalleryFile(QStringLiteral("trip.kln"), lFolder);
  const QString lCounted = QStringLiteral("3 images, 2 checked");

  fForm->OpenRecentFile(lGallery);
  EXPECT_EQ(StatusItem(fForm, 0), lCounted);

  // The next start opens it again.
  SetUnnamedGallery();
  delete fForm;
  Settings.OpenLastUsedFile = true;
  Settings.LastUsedFile = lGallery;
  fForm = new TFormKelnoMain;
  fForm->show();
  EXPECT_EQ(KelnoFileName, lGallery);
  EXPECT_EQ(StatusItem(fForm, 0), lCounted);
}

// A gallery that names its own page templates under the template type "None"
// (as the shipped styles hold it) says in the status bar that they are not
// used, and why in the item's tip.
TEST_F(FrmMainStateTest, TheStatusBarSaysOwnTemplatesAreNotUsed)
{
  const struct {
    TKelnoTemplatesType Type;
    bool Use;
    const char *Status;
  } kCases[] = {
      {attNone, true, "Own templates not used: template type \"None\""},
      {attNone, false, ""},
      {attSimple, true, "Simple templates used"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Status);
    Settings.KelnoTemplatesType = c.Type;
    Settings.UseImageTemplate = c.Use;
    Settings.TemplateImageFileName = fTemp.File(QStringLiteral("mine.html"));
    fForm->SetGUI();
    EXPECT_EQ(StatusItem(fForm, 1), QLatin1String(c.Status));
    QLabel *lItem = fForm->statusBar()->findChildren<QLabel *>().value(1);
    EXPECT_EQ(lItem->toolTip().contains(QStringLiteral("mine.html")), *c.Status && c.Type == attNone);
  }
}

// A gallery this account saved while a run command of it was held (Leave
// Out), opened again with Leave Out and left as it is: nothing to save, no
// mark, and closing asks nothing.
TEST_F(FrmMainStateTest, AGallerySavedWithAHeldCommandReopenedUnchangedHasNothingToSave)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data/"));
  Settings.SaveRunOptionsInGalleryFiles = true;
  const TKelnoFileDialogs lSaved = KelnoFileDialogs();
  int lAsked = 0;
  KelnoFileDialogs().ConfirmFromElsewhere = [&](const TFileFromElsewhere &) {
    ++lAsked;
    return false; // Leave Out
  };
  const QString lGallery = fTemp.Write(
      QStringLiteral("friend.kln"),
      QStringLiteral("[General]\r\nSourceFolder=%1\r\nTargetFolderType=1\r\nTargetSubFolder=web\r\n[Run]\r\n"
                     "RunBefore=touch before\r\n")
          .arg(lSource)
          .toUtf8());
  fForm->show();
  fForm->OpenGalleryFile(lGallery);
  ASSERT_EQ(lAsked, 1);
  fForm->ActionSave->trigger();
  EXPECT_FALSE(MarkedAfterEvents(fForm));
  ASSERT_TRUE(TTempFolder::Read(lGallery).contains("RunBefore=touch before")) << "the command is kept, held";

  fForm->OpenGalleryFile(lGallery);
  EXPECT_EQ(lAsked, 2);
  EXPECT_FALSE(KelnoFileHasChanged());
  EXPECT_FALSE(MarkedAfterEvents(fForm));
  EXPECT_TRUE(fForm->close()) << "nothing to ask";
  EXPECT_TRUE(fDialogs.Asked.empty());
  KelnoFileDialogs() = lSaved;
}

// On a screen too low for its pages (a scale factor of 2 on a 1280 by 800
// screen leaves 400 pixels), the designer gets as low as the screen, its
// status bar in view: the pages scroll instead.
TEST_F(FrmMainStateTest, TheDesignerGetsAsLowAsASmallScreen)
{
  fForm->show();
  QCoreApplication::processEvents();
  EXPECT_LE(fForm->minimumSizeHint().height(), 340);
  EXPECT_LE(fForm->minimumHeight(), 340);
  // Its pages still ask for their whole size where there is room.
  EXPECT_GE(fForm->sizeHint().height(), fForm->PageControl->widget(0)->sizeHint().height());
}
