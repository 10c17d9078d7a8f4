// The multi-folder batch among the program's real windows: the explorer, the
// designer and the batch window stay while a batch runs under them, the batch
// window follows the gallery the designer loads, and windows snap to the two
// main windows as the program registers them.

#include "ExplorerWindowFixture.h"

#include "core/GalleryFileService.h"
#include "core/KelnoFiles.h"
#include "core/KnownSettingsFiles.h"
#include "core/MultiFolderServices.h"
#include "core/StickForm.h"
#include "database/DBImageRecords.h"
#include "designer/FrmMain.h"
#include "generator/FrmMultiFolders.h"
#include "generator/GalleryRun.h"
#include "generator/GeneratorHooks.h"
#include "generator/MultiFolders.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

class BatchWindows : public ExplorerWindow {
protected:
  BatchWindows()
  {
    RegisterImageEffectChains();
    InstallImagingServices();
    InstallGeneratorImageServices();
    InstallDatabaseImageServices();
    InstallMultiFolderHooks();
    SetSourceFolderImagesLoader(FindImageFiles);
  }
  ~BatchWindows() override { SetSourceFolderImagesLoader(nullptr); }

  // The explorer on aFolder with the designer open, set up for quiet runs.
  TFormKelnoMain &Designer(const QString &aFolder)
  {
    TFormImageExplorer &e = Open();
    Settings.OpenLastUsedFile = false;
    Settings.GalleryStylesPath = fTemp.File(QStringLiteral("styles")) + QLatin1Char('/');
    Settings.AutoShowResults = false;
    Settings.PlayNotificationSounds = false;
    Settings.WarnTargetFolder = false;
    Settings.CloseProgressWindowIfNoWarnings = true;
    Show(aFolder);
    e.ShowWebPageCreatorWindow();
    return *FormKelnoMainWindow();
  }
  // A gallery of the user's whose batch makes the galleries of aRoot's tree
  // in aTarget.
  QString BatchGallery(const QString &aName, const QString &aRoot, const QString &aTarget)
  {
    const TKelnoSettings lKeep = Settings;
    const QString lSource = GalleryFileService().SourceFolder();
    GalleryFileService().SetSourceFolder(aRoot);
    Settings.MFRootFolder = aRoot;
    Settings.MFTargetFolderType = tftOther;
    Settings.MFTargetFolder = aTarget;
    Settings.ImageCreationType = icOverwriteAll;
    const QString lFile = fTemp.File(aName);
    SaveKelnoFile(lFile, false, true);
    KnownSettingsFiles().Remember(TTempFolder::Read(lFile)); // the user's own
    Settings = lKeep;
    GalleryFileService().SetSourceFolder(lSource);
    return lFile;
  }
};

} // namespace

// Closing the designer, the explorer or the batch window while the batch runs
// its first gallery is refused without a question, and the keys of the two
// main windows (Ctrl+W, Ctrl+Q, F9) are off; the batch ends well, every
// window is still there and the keys are back.
TEST_F(BatchWindows, NoWindowClosesUnderARunningBatch)
{
  const QString lRoot = Folder(QStringLiteral("photos"), 2);
  MakeJpegs(lRoot + QStringLiteral("/2010"), 2);
  TFormKelnoMain &d = Designer(lRoot);
  fDialogs.Push(mrNo); // should the new gallery count as changed
  d.OpenGalleryFile(BatchGallery(QStringLiteral("a.kln"), lRoot, fTemp.File(QStringLiteral("web"))));
  d.ActionMultiFolderProcessing->trigger();
  QPointer<TFormMultiFolders> m = FormMultiFoldersWindow();
  ASSERT_TRUE(m);
  m->FindImages();
  ASSERT_EQ(m->TreeFolders->topLevelItemCount(), 1);
  const size_t lAsked = fDialogs.Asked.size();

  QPointer<QWidget> lDesigner = &d, lExplorer = fExplorer.get();
  QAction *lExplorerQuit = nullptr;
  for (QAction *a : fExplorer->findChildren<QAction *>())
    if (a->text() == QStringLiteral("Exit"))
      lExplorerQuit = a;
  ASSERT_NE(lExplorerQuit, nullptr);
  struct TTry {
    bool Busy = false, RunWindow = false, KeysOff = false;
    std::vector<bool> Closed;
  } lTry;
  QTimer::singleShot(0, [&] {
    lTry.Busy = FormMultiFolders && FormMultiFolders->Busy();
    lTry.RunWindow = FormActionProgress.load() != nullptr;
    lTry.KeysOff = !d.ActionClose->isEnabled() && !d.ActionCreateAll->isEnabled() && !lExplorerQuit->isEnabled();
    lTry.Closed = {lDesigner->close(), lExplorer->close(), m->close()};
    d.ActionClose->trigger(); // Ctrl+W
    d.ActionQuit->trigger();  // the designer's Ctrl+Q
    lExplorerQuit->trigger(); // the explorer's
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  });
  EXPECT_EQ(m->ProcessFolders(TaskSetAll, false), brCompleted)
      << m->Folders().LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lTry.Busy);
  EXPECT_TRUE(lTry.RunWindow);
  EXPECT_TRUE(lTry.KeysOff);
  EXPECT_TRUE(d.ActionClose->isEnabled() && d.ActionCreateAll->isEnabled() && lExplorerQuit->isEnabled());
  EXPECT_EQ(lTry.Closed, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(fDialogs.Asked.size(), lAsked) << fDialogs.Asked.back().Msg.toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(lDesigner && lExplorer && m);
  EXPECT_TRUE(lDesigner->isVisible() && lExplorer->isVisible() && m->isVisible());
  EXPECT_TRUE(QFileInfo::exists(fTemp.File(QStringLiteral("web/2010/index.html"))));

  // Once it has ended, the batch window closes.
  EXPECT_TRUE(m->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(m);
  EXPECT_EQ(FormMultiFolders, nullptr);
}

// Opening another gallery while the batch window is open fills it with that
// gallery's root and target and empties the tree found for the first; the
// next batch writes into the new target only.
TEST_F(BatchWindows, TheBatchWindowFollowsTheGalleryLoaded)
{
  const QString lRootA = Folder(QStringLiteral("a"), 1), lRootB = Folder(QStringLiteral("b"), 2);
  const QString lWebA = fTemp.File(QStringLiteral("web-a")), lWebB = fTemp.File(QStringLiteral("web-b"));
  const QString lGalleryA = BatchGallery(QStringLiteral("a.kln"), lRootA, lWebA);
  const QString lGalleryB = BatchGallery(QStringLiteral("b.kln"), lRootB, lWebB);
  TFormKelnoMain &d = Designer(lRootA);
  fDialogs.Push(mrNo);
  d.OpenGalleryFile(lGalleryA);
  d.ActionMultiFolderProcessing->trigger();
  TFormMultiFolders *m = FormMultiFoldersWindow();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->EditRootFolder->text(), lRootA);
  m->FindImages();
  ASSERT_EQ(m->TreeFolders->topLevelItemCount(), 1);

  fDialogs.Push(mrNo);
  d.OpenGalleryFile(lGalleryB);
  EXPECT_EQ(KelnoFileName, lGalleryB);
  EXPECT_EQ(m->EditRootFolder->text(), lRootB);
  EXPECT_EQ(m->EditTargetFolder->text(), lWebB);
  EXPECT_EQ(m->TreeFolders->topLevelItemCount(), 0);
  EXPECT_TRUE(m->windowTitle().endsWith(QStringLiteral(" - b.kln"))) << m->windowTitle().toStdString();

  m->FindImages();
  ASSERT_EQ(m->TreeFolders->topLevelItemCount(), 1);
  EXPECT_EQ(m->TreeFolders->topLevelItem(0)->text(2), lWebB);
  // Refilled by the batch's own steps, the tree stays.
  EXPECT_EQ(m->ProcessFolders(TaskSetAll, false), brCompleted)
      << m->Folders().LogLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(m->TreeFolders->topLevelItemCount(), 1);
  EXPECT_TRUE(QFileInfo::exists(lWebB + QStringLiteral("/index.html")));
  EXPECT_FALSE(QFileInfo::exists(lWebA));
}

// The designer and the explorer attract the edges of other windows from the
// moment the program makes them.
TEST_F(BatchWindows, WindowsSnapToTheDesignerAndTheExplorer)
{
  const QString lFolder = Folder(QStringLiteral("photos"), 1);
  TFormKelnoMain &d = Designer(lFolder);
  // Far from the screen's edges, which attract edges too.
  d.setGeometry(1000, 1000, 400, 300);
  const QRect lDesigner = d.frameGeometry();
  fExplorer->showNormal();
  fExplorer->move(lDesigner.right() + 400, 1000);
  const QRect lExplorer = fExplorer->frameGeometry();
  QWidget lOther;
  lOther.resize(200, 150);
  const struct {
    const char *Name;
    TWindowPos Proposed;
    QPoint Expected;
  } kCases[] = {
      {"right of the designer",
       {lDesigner.right() + 1 + 7, lDesigner.top() + 40, 200, 150},
       {lDesigner.right() + 1, lDesigner.top() + 40}},
      {"left of the explorer",
       {lExplorer.left() - 200 - 6, lExplorer.top() + 40, 200, 150},
       {lExplorer.left() - 200, lExplorer.top() + 40}},
      {"below the explorer",
       {lExplorer.left() + 40, lExplorer.bottom() + 1 + 9, 200, 150},
       {lExplorer.left() + 40, lExplorer.bottom() + 1}},
  };
  for (const auto &c : kCases) {
    TWindowPos p = c.Proposed;
    StickForm(&lOther, p);
    EXPECT_EQ(QPoint(p.x, p.y), c.Expected) << c.Name;
  }
}
