// The run options window: its commands and switches, and where they are kept.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "designer/FrmRunOptions.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

// Opens the run options window through the designer's action and follows each command from its
// edit to Settings, and on closing to the preferences store. MenuItem and BrowseButton find
// controls by caption and return null when there is no match. The window shows trimmed text but
// stores what was typed, so edit and setting may differ. Modal file dialogs are handled by a timer
// that is started before the click that opens them.
QAction *MenuItem(const QPushButton *aButton, const QString &aCaption)
{
  for (QAction *a : aButton->menu()->actions())
    if (a->text() == aCaption)
      return a;
  return nullptr;
}

// The "..." button beside a command edit.
QPushButton *BrowseButton(const QLineEdit *aEdit)
{
  // Both commands have a button with this caption, so the search starts at the edit's own parent.
  // It works only as long as each edit shares its parent with its own button.
  for (QPushButton *b : aEdit->parentWidget()->findChildren<QPushButton *>())
    if (b->text() == QStringLiteral("..."))
      return b;
  return nullptr;
}

} // namespace

using FrmRunOptionsTest = DesignerFixture;

// Trimming belongs to display only: blanks reach Settings as typed, and filling the window must
// not write the trimmed text back.
TEST_F(FrmRunOptionsTest, EditsStoreAsTypedAndShowTrimmed)
{
  Settings.RunBefore = QStringLiteral("  before.sh ");
  Settings.RunAfter = QStringLiteral("after.sh");
  Settings.SaveRunOptionsInGalleryFiles = true;
  Settings.RunOptionsMinimized = false;
  fForm->ActionRunOptions->trigger();
  TFormRunOptions *w = FormRunOptions;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->EditRunBefore->text(), QStringLiteral("before.sh"));
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("  before.sh ")); // filling writes nothing
  EXPECT_TRUE(w->CBSaveRunOptionsInGalleryFile->isChecked());

  w->EditRunAfter->setText(QStringLiteral("  run <FolderName>"));
  EXPECT_EQ(Settings.RunAfter, QStringLiteral("  run <FolderName>"));
  w->CBRunMinimized->setChecked(true);
  EXPECT_TRUE(Settings.RunOptionsMinimized);
  // Refilling changes the edit from "  run <FolderName>" to the trimmed text. That change must not
  // be stored, so the setting keeps its two leading blanks.
  w->SetGUI();
  EXPECT_EQ(w->EditRunAfter->text(), QStringLiteral("run <FolderName>"));
  EXPECT_EQ(Settings.RunAfter, QStringLiteral("  run <FolderName>"));
}

TEST_F(FrmRunOptionsTest, FolderTitleReachesOnlyItsOwnEdit)
{
  Settings.RunBefore = QStringLiteral("cmd x");
  Settings.RunAfter = QStringLiteral("after");
  fForm->ActionRunOptions->trigger();
  TFormRunOptions *w = FormRunOptions;
  // Position 4 is right after "cmd " and before the x, so the tag is inserted in the middle and
  // gives "cmd <FolderTitle>x".
  w->EditRunBefore->setCursorPosition(4);
  MenuItem(w->ButtonInsertTagBefore, QStringLiteral("Folder title"))->trigger();
  EXPECT_EQ(w->EditRunBefore->text(), QStringLiteral("cmd <FolderTitle>x"));
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("cmd <FolderTitle>x"));
  EXPECT_EQ(w->EditRunAfter->text(), QStringLiteral("after"));
  EXPECT_EQ(Settings.RunAfter, QStringLiteral("after"));
}

TEST_F(FrmRunOptionsTest, ClosingStoresPreferencesOnlyWhenKeptThere)
{
  // Each call reads through a new store object, so it sees what was really saved. A value that is
  // not there comes back as an empty text.
  const auto StoredRunBefore = [] {
    QString v;
    TSettingsStore().ReadString(QString(), QStringLiteral("RunBefore"), v);
    return v;
  };
  // The first round keeps the command with the gallery, so the preferences stay empty; the second
  // keeps it in the preferences and expects "stored.sh".
  for (const bool lInGallery : {true, false}) {
    TSettingsStore lStore;
    // Starts each round without a stored value, so that nothing left from before can pass for the
    // result of closing.
    lStore.DeleteValue(QString(), QStringLiteral("RunBefore"));
    lStore.Flush();
    Settings.SaveRunOptionsInGalleryFiles = lInGallery;
    fForm->ActionRunOptions->trigger();
    FormRunOptions->EditRunBefore->setText(QStringLiteral("stored.sh"));
    FormRunOptions->close();
    // Delivers the deletion that close() only scheduled, so the next round opens a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FormRunOptions, nullptr);
    EXPECT_EQ(StoredRunBefore(), lInGallery ? QString() : QStringLiteral("stored.sh")) << lInGallery;
  }
  // Settings is global and the loop leaves the switch at false.
  Settings.SaveRunOptionsInGalleryFiles = true;
}

// A program in a folder with a blank comes back from "..." as one argument,
// and the dialog starts at the program the edit already names.
TEST_F(FrmRunOptionsTest, BrowsedProgramIsQuotedAndProposedAgain)
{
  const QString lOld = fTemp.Write(QStringLiteral("my scripts/old one.sh"), "#!/bin/sh\n");
  const QString lNew = fTemp.Write(QStringLiteral("my scripts/new one.sh"), "#!/bin/sh\n");
  // The quotes keep the path with its blank together, so the window can tell the program from the
  // argument behind it.
  Settings.RunBefore = QLatin1Char('"') + lOld + QStringLiteral("\" <FolderName>");
  fForm->ActionRunOptions->trigger();
  TFormRunOptions *w = FormRunOptions;
  ASSERT_NE(w, nullptr);
  QPushButton *lBrowse = BrowseButton(w->EditRunBefore);
  ASSERT_NE(lBrowse, nullptr);
  QString lProposedFolder;
  // click() returns only when the modal dialog is closed, so the timer is set up first; it fires
  // inside the dialog's own event loop, picks the file and accepts.
  QTimer::singleShot(0, fForm, [&] {
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    lProposedFolder = d->directory().absolutePath();
    d->selectFile(lNew);
    static_cast<QDialog *>(d)->accept(); // QFileDialog keeps its override protected
  });
  lBrowse->click();
  EXPECT_EQ(lProposedFolder, QDir(fTemp.File(QStringLiteral("my scripts"))).absolutePath());
  // Split as a command line, the text gives exactly one argument. The new path is therefore
  // quoted, and the old "<FolderName>" argument is gone.
  EXPECT_EQ(QProcess::splitCommand(w->EditRunBefore->text()), QStringList{lNew});
  EXPECT_EQ(Settings.RunBefore, w->EditRunBefore->text());
  EXPECT_EQ(w->EditRunAfter->text(), QString());
}
