// The run's conductor without a window: rows and weights, the remaining
// time, whole runs over real pictures, cancel, errors and the run commands.

#include "generator/GalleryRun.h"
#include "GeneratorTestUtil.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoIO.h"
#include "generator/CommandReadings.h"
#include "generator/RunCommands.h"
#include "generator/TitleTags.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

struct TRecordingView : TGalleryRunView {
  std::vector<int32_t> Bars;
  std::function<void(int)> OnRowChanged;
  int Closes = 0;
  void ThreadBarAdded(int32_t aThreadID, uint32_t) override { Bars.push_back(aThreadID); }
  void RowChanged(int aRow) override
  {
    if (OnRowChanged)
      OnRowChanged(aRow);
  }
  void CloseView() override { ++Closes; }
};

class GalleryRunTest : public GeneratorFixture {
protected:
  void TearDown() override
  {
    fRun.reset();
    GeneratorFixture::TearDown();
  }
  TGalleryRun &NewRun(TActionTypeSet aTasks = TaskSetAll)
  {
    fRun = std::make_unique<TGalleryRun>(&fView, true);
    fRun->TaskSet = aTasks;
    return *fRun;
  }
  // A whole run as an unattended run does it.
  TGalleryRun &RunToEnd(TActionTypeSet aTasks)
  {
    TGalleryRun &r = NewRun(aTasks);
    EXPECT_TRUE(PerformKelnoActionsWaitCompleted());
    EXPECT_FALSE(r.Running());
    return r;
  }
  TActionState StateOf(TWebActionType aType) const
  {
    const int i = fRun->RowOf(aType);
    return i < 0 ? TActionState(-1) : fRun->Rows()[size_t(i)].ActionState;
  }
  QStringList TaskTexts() const
  {
    QStringList l;
    for (const auto &r : fRun->Rows())
      l << r.TaskText;
    return l;
  }
  int LinesWith(const QString &aText) const { return int(fRun->LogLines.filter(aText).size()); }
  // A run whose after-command is aCommand (%1: a file to write, %2: a lock
  // file, %3: aScript) over the source folder aName, started in the folder
  // that holds it; what the command wrote to %1.
  QString RunAfterOver(const QString &aName, const QString &aCommand, const QString &aScript = {})
  {
    const QString lFolder = MakeFolder(aName);
    MakePicture(aName + QStringLiteral("/a.jpg"));
    SetSource(lFolder);
    const QString lOut = fTemp.File(QStringLiteral("out.txt"));
    QFile::remove(lOut);
    for (const QString &f : Planted())
      QFile::remove(fSource + QLatin1Char('/') + f);
    Settings.RunAfter = QString(aCommand)
                            .replace(QStringLiteral("%1"), lOut)
                            .replace(QStringLiteral("%2"), fTemp.File(QStringLiteral("lock")))
                            .replace(QStringLiteral("%3"), aScript);
    const QString lSavedFolder = QDir::currentPath();
    QDir::setCurrent(fSource);
    RunToEnd(ActionBit(watCreateThumbnails));
    QDir::setCurrent(lSavedFolder);
    return QString::fromUtf8(TTempFolder::Read(lOut));
  }
  // The files the names below make where their text runs (in the last run:
  // each run starts without them).
  QStringList Planted() const
  {
    QStringList lFound;
    for (const char *f : {"X", "Y", "Z", "PWN7"})
      if (QFileInfo::exists(fSource + QLatin1Char('/') + QLatin1String(f)))
        lFound << QLatin1String(f);
    return lFound;
  }
  static QString Hostile() { return QStringLiteral("p;touch X;q '$(touch Y)\"`touch Z`\""); }

  TRecordingView fView;
  std::unique_ptr<TGalleryRun> fRun;
};

TEST_F(GalleryRunTest, TotalIsTheWeightedMeanOfTheRows)
{
  TGalleryRun &r = NewRun();
  r.FillGrid();
  EXPECT_EQ(TaskTexts(),
            QStringList({"Collect image information", "Create thumbnails", "Modify images", "Create HTML pages"}));
  r.UpdateProgressCheckStopped(watGetImageInfo, QString(), 100);    // weight 1
  r.UpdateProgressCheckStopped(watCreateThumbnails, QString(), 50); // weight 4
  EXPECT_EQ(r.TotalPosition, 16);                                   // (100 + 200) / (1 + 4 + 10 + 3)
  EXPECT_EQ(r.TotalType, watCreateThumbnails);
}

TEST_F(GalleryRunTest, RemainingTimeTexts)
{
  uint32_t lNow = 1000000;
  TGalleryRun &r = NewRun();
  r.TickCount = [&lNow] { return lNow; };
  r.StartProgress();
  lNow += 400;
  r.UpdateETA(50);
  EXPECT_TRUE(r.StatusText[0].isEmpty()) << "too early to tell";
  lNow += 9600; // 10 s after the start, 10 % done
  r.UpdateETA(10);
  EXPECT_EQ(r.StatusText[0], QStringLiteral("Time remaining: 1 m 30 s"));
  EXPECT_TRUE(r.StatusText[1].startsWith(QStringLiteral("ETA: "))) << r.StatusText[1].toStdString();
  lNow += 100;
  r.UpdateETA(90);
  EXPECT_EQ(r.StatusText[0], QStringLiteral("Time remaining: 1 m 30 s")) << "refreshed at most every few seconds";
  lNow += 3000; // 13.1 s, 90 %: 1.5 s left, shown as at least 1 s and without an end time
  r.UpdateETA(90);
  EXPECT_EQ(r.StatusText[0], QStringLiteral("Time remaining: 1 s"));
  EXPECT_TRUE(r.StatusText[1].isEmpty());
}

// The estimate waits for enough work: the first percent says little, and
// once the workers start their pace counts, not the collecting's before.
TEST_F(GalleryRunTest, NoRemainingTimeBeforeEnoughWorkIsDone)
{
  uint32_t lNow = 1000000;
  TGalleryRun &r = NewRun();
  r.TickCount = [&lNow] { return lNow; };
  r.StartProgress();
  lNow += 7450;
  r.UpdateETA(1);
  EXPECT_TRUE(r.StatusText[0].isEmpty()) << "not 12 m 25 s after 1 %";
  lNow += 20000;
  r.UpdateETA(4);
  EXPECT_TRUE(r.StatusText[0].isEmpty());
  r.TotalPosition = 5; // the collecting is done, the workers start
  r.RebaseETA();
  lNow += 1000;
  r.UpdateETA(8);
  EXPECT_TRUE(r.StatusText[0].isEmpty());
  lNow += 1000;
  r.UpdateETA(15); // 10 points in 2 s: the other 85 take 17 s
  EXPECT_EQ(r.StatusText[0], QStringLiteral("Time remaining: 17 s"));
}

namespace {

// Notes what the run is doing when a question comes.
struct TWatchingDialogs : TScriptedDialogService {
  std::function<void()> OnShow;
  int Show(TDialogRequest &aRequest) override
  {
    if (OnShow)
      OnShow();
    return TScriptedDialogService::Show(aRequest);
  }
};

} // namespace

// The overwrite question: not asked for a gallery folder the run makes new;
// asked once, before any worker starts, when there are files to overwrite.
TEST_F(GalleryRunTest, OverwriteQuestionComesBeforeTheWorkersAndOnlyForExistingFiles)
{
  MakePicture(QStringLiteral("a.jpg"), 300, 200);
  MakePicture(QStringLiteral("b.jpg"), 300, 200);
  Settings.ImageCreationType = icAsk;
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 2;
  const TActionTypeSet lTasks = ActionBit(watCreateThumbnails) | ActionBit(watModifyImages);
  TWatchingDialogs lDialogs;
  TScopedDialogService lScope(&lDialogs);

  RunToEnd(lTasks);
  EXPECT_TRUE(lDialogs.Asked.empty()) << "a new folder has nothing to overwrite";
  const QString lThumb = GetThumbnailFolderName() + QStringLiteral("/tna.jpg");
  ASSERT_TRUE(QFileInfo::exists(lThumb));

  // Newer than its picture: "No" (new and modified only) leaves it.
  const QDateTime lLater = QDateTime::currentDateTime().addSecs(3600);
  {
    QFile f(lThumb);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(lLater, QFileDevice::FileModificationTime));
  }
  int lWorkersAtQuestion = -1;
  lDialogs.OnShow = [&] { lWorkersAtQuestion = fRun->WebActions().LiveThreadCount() + int(fView.Bars.size()); };
  fView.Bars.clear();
  lDialogs.Push(mrNo);
  TGalleryRun &r = RunToEnd(lTasks);
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg, QStringLiteral("Overwrite existing thumbnails and images?"));
  EXPECT_EQ(lWorkersAtQuestion, 0) << "asked before the workers start";
  EXPECT_FALSE(r.Cancelled());
  EXPECT_EQ(QFileInfo(lThumb).lastModified().toSecsSinceEpoch(), lLater.toSecsSinceEpoch());

  // Cancel: no worker starts, the run ends cancelled.
  fView.Bars.clear();
  lDialogs.Push(mrCancel);
  TGalleryRun &c = RunToEnd(lTasks);
  EXPECT_EQ(lDialogs.Asked.size(), 2u);
  EXPECT_TRUE(c.Cancelled());
  EXPECT_TRUE(fView.Bars.empty());
  EXPECT_EQ(StateOf(watCreateThumbnails), tsCancelled);
  EXPECT_EQ(LinesWith(QStringLiteral("Cancelled by user.")), 1);
}

TEST_F(GalleryRunTest, WholeRunBuildsThumbnailsAndImagesOnWorkers)
{
  for (int i = 0; i < 5; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i), 300, 200);
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 3;
  TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails) | ActionBit(watModifyImages));
  EXPECT_FALSE(r.Cancelled());
  EXPECT_FALSE(r.ExceptionRaised());
  EXPECT_EQ(r.TotalText, QStringLiteral("Ready"));
  EXPECT_EQ(StateOf(watGetImageInfo), tsCompleted);
  EXPECT_EQ(StateOf(watCreateThumbnails), tsCompleted);
  EXPECT_EQ(StateOf(watModifyImages), tsCompleted);
  EXPECT_EQ(fView.Bars, std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(r.WebActions().ActionsDone[watCreateThumbnails], 5);
  EXPECT_EQ(QDir(GetThumbnailFolderName()).entryList(QDir::Files).size(), 5);
  EXPECT_EQ(QDir(GetImagesFolderName()).entryList(QDir::Files).size(), 5);
  EXPECT_EQ(FormActionProgress.load(), &r);
}

// What saves cut off by a crash left in the run's folders goes with the next
// run: a folder publish would upload it. The user's own hidden files stay,
// also those whose names look like ours.
TEST_F(GalleryRunTest, ARunRemovesWhatCutOffSavesLeftInItsFolders)
{
  MakePicture(QStringLiteral("p0.jpg"), 300, 200);
  QStringList lLeftovers;
  for (const QString &f :
       {GetThumbnailFolderName() + QStringLiteral("/p0.jpg"), GetImagesFolderName() + QStringLiteral("/p0.jpg"),
        fTarget + QStringLiteral("/index.html")}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
    lLeftovers << WriteKilledSaveLeftover(f);
  }
  const QStringList lLookAlikes = WriteLookAlikeFiles(fTarget);
  TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails) | ActionBit(watModifyImages));
  EXPECT_FALSE(r.ExceptionRaised());
  const bool lOurs = KeepsTemporaryMarks(fTarget);
  const QString lLog = QString::fromUtf8(TTempFolder::Read(LogFileName()));
  for (const QString &f : lLeftovers) {
    EXPECT_EQ(QFileInfo::exists(f), !lOurs) << f.toStdString();
    EXPECT_EQ(lLog.contains(QStringLiteral("Removed \"%1\", left behind by a save that was cut off.").arg(f)), lOurs)
        << lLog.toStdString();
  }
  for (const QString &f : lLookAlikes) {
    EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(lLog.contains(QFileInfo(f).fileName())) << lLog.toStdString();
  }
}

// Workers share the run's mask, frame and logo pictures and draw captions
// and watermarks at once; four of them must give what one gives. Also run
// under ThreadSanitizer.
TEST_F(GalleryRunTest, FourWorkersSharingEffectPicturesGiveWhatOneGives)
{
  QImage lLogo(24, 16, QImage::Format_ARGB32);
  lLogo.fill(QColor(200, 30, 30, 160));
  QImage lMask(64, 64, QImage::Format_RGB32);
  lMask.fill(Qt::black);
  {
    QPainter p(&lMask);
    p.setBrush(Qt::white);
    p.drawEllipse(4, 4, 56, 56);
  }
  ASSERT_TRUE(lLogo.save(fTemp.File(QStringLiteral("logo.png"))));
  ASSERT_TRUE(lMask.save(fTemp.File(QStringLiteral("mask.png"))));
  ASSERT_TRUE(lLogo.save(fTemp.File(QStringLiteral("frame.png"))));
  const auto lAdd = [](TEffectChainHolder &aChain, TImageEffectType aType) -> TImageEffect & {
    auto lEffect = CreateImageEffect(aType);
    TImageEffect &r = *lEffect;
    ImageEffectChain(aChain)->Add(std::move(lEffect));
    return r;
  };
  const auto lCaption = [&](TEffectChainHolder &aChain, bool aWatermark) {
    TImageText &t = static_cast<TImageEffect_Text &>(lAdd(aChain, ietText)).ImageText;
    t.Text = QStringLiteral("Harbour\nat dawn");
    t.Font.Name = QStringLiteral("Liberation Sans");
    t.UseDropShadow = !aWatermark;
    t.UseWatermark = aWatermark;
    t.ShowBackground = !aWatermark;
  };
  static_cast<TImageEffect_Logo &>(lAdd(Settings.ThumbnailEffects, ietLogo)).FullFileName =
      fTemp.File(QStringLiteral("logo.png"));
  lCaption(Settings.ThumbnailEffects, false);
  static_cast<TImageEffect_Mask &>(lAdd(Settings.ImageEffects, ietMask)).MaskFullFileName =
      fTemp.File(QStringLiteral("mask.png"));
  static_cast<TImageEffect_ImageOverlay &>(lAdd(Settings.ImageEffects, ietImageOverlay)).FullFileName =
      fTemp.File(QStringLiteral("frame.png"));
  lCaption(Settings.ImageEffects, false);
  lCaption(Settings.ImageEffects, true);
  for (int i = 0; i < 8; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i), 240 + 30 * i, 300 - 20 * i);

  const auto lPictures = [&](int aThreads) {
    Settings.ThreadCountAuto = false;
    Settings.ThreadCount = aThreads;
    const TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails) | ActionBit(watModifyImages));
    EXPECT_FALSE(r.ExceptionRaised());
    EXPECT_TRUE(r.LogLines.filter(QStringLiteral("Error")).isEmpty()) << r.LogLines.join('\n').toStdString();
    std::map<QString, QImage> lImages;
    for (const QString &lFolder : {GetThumbnailFolderName(), GetImagesFolderName()})
      for (const QFileInfo &f : QDir(lFolder).entryInfoList(QDir::Files))
        lImages[f.absoluteFilePath()] = QImage(f.absoluteFilePath());
    return lImages;
  };
  const std::map<QString, QImage> lOne = lPictures(1);
  ASSERT_EQ(lOne.size(), 16u);
  // The mask took the picture's yellow corner away (blue rises), the red
  // frame lies over it (green falls).
  const QColor lCorner = lOne.at(GetImagesFolderName() + QStringLiteral("/p0.jpg")).pixelColor(1, 1);
  EXPECT_TRUE(lCorner.blue() > 80 && lCorner.green() < 140) << lCorner.name().toStdString();
  const std::map<QString, QImage> lFour = lPictures(4);
  ASSERT_EQ(lFour.size(), lOne.size());
  for (const auto &[lName, lImage] : lOne) {
    ASSERT_FALSE(lImage.isNull()) << lName.toStdString();
    EXPECT_TRUE(lFour.at(lName) == lImage) << lName.toStdString();
  }
}

// A mask or frame picture that is not where its effect says is told once a
// run, by every worker drawing it: the picture of its name in the program's
// folder that stands in, or that the effect is left out.
TEST_F(GalleryRunTest, MissingMaskAndFramePicturesAreToldOnceARun)
{
  const QString lMasks = MakeFolder(QStringLiteral("masks"));
  QImage lMask(16, 16, QImage::Format_RGB32);
  lMask.fill(Qt::white);
  ASSERT_TRUE(lMask.save(lMasks + QStringLiteral("/Star.png")));
  MaskImagesFolder = lMasks;
  OverlayImagesFolder = MakeFolder(QStringLiteral("frames"));
  const QString lGoneMask = fTemp.File(QStringLiteral("gone/Star.png"));
  const QString lGoneFrame = fTemp.File(QStringLiteral("gone/Frame.png"));
  auto lMaskEffect = std::make_unique<TImageEffect_Mask>();
  lMaskEffect->MaskFullFileName = lGoneMask;
  ImageEffectChain(Settings.ThumbnailEffects)->Add(std::move(lMaskEffect));
  auto lFrame = std::make_unique<TImageEffect_ImageOverlay>();
  lFrame->FullFileName = lGoneFrame;
  ImageEffectChain(Settings.ImageEffects)->Add(std::move(lFrame));
  for (int i = 0; i < 6; ++i)
    MakePicture(QStringLiteral("p%1.jpg").arg(i), 120, 80);
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 3;
  const TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails) | ActionBit(watModifyImages));
  MaskImagesFolder.clear();
  OverlayImagesFolder.clear();
  EXPECT_FALSE(r.ExceptionRaised());
  const QString lStandIn = QStringLiteral("The mask picture \"%1\" does not exist: \"%2\" of the same name is drawn "
                                          "in its place.")
                               .arg(lGoneMask, lMasks + QStringLiteral("/Star.png"));
  const QString lLeftOut = QStringLiteral("The overlay picture \"%1\" does not exist: the effect that draws it is "
                                          "left out of the pictures.")
                               .arg(lGoneFrame);
  EXPECT_EQ(LinesWith(lStandIn), 1) << r.LogLines.join('\n').toStdString();
  EXPECT_EQ(LinesWith(lLeftOut), 1) << r.LogLines.join('\n').toStdString();
  // What the gallery lacks is counted among the run's warnings.
  EXPECT_EQ(r.ClosingLine(), QStringLiteral("Creating gallery completed; 2 warning(s)"));
}

// Index templates without the thumbnail table but with sized thumbnail tags:
// tag i modulo the tag count; a tag without sizes uses the picture's own.
TEST_F(GalleryRunTest, SizedThumbnailTagsQueueSizedCopies)
{
  for (const char *n : {"p0.jpg", "p1.jpg", "p2.jpg"})
    MakePicture(QLatin1String(n), 400, 300);
  // The shipped templates with an index body of sized tags and no table.
  fTemp.Write(QStringLiteral("Sized/indexpage_body.html"),
              "<ul><li>{indexpage.thumbnail width=60}</li><li>{indexpage.thumbnail}</li></ul>");
  const QString lShipped = Settings.OriginalTemplatesFolder + QLatin1Char('/');
  for (const char *lName : kTemplateFileNames) // the body written above stays
    QFile::copy(lShipped + QLatin1String(lName), fTemp.File(QStringLiteral("Sized/") + QLatin1String(lName)));
  Settings.OriginalTemplatesFolder = fTemp.File(QStringLiteral("Sized"));
  Settings.KelnoTemplatesType = attNone;
  RunToEnd(ActionBit(watCreateThumbnails));
  QStringList lFiles = QDir(GetThumbnailFolderName()).entryList(QDir::Files);
  lFiles.sort();
  EXPECT_EQ(lFiles, QStringList({"tnp0_60x0.jpg", "tnp1.jpg", "tnp2_60x0.jpg"}));
  QImage lSized(GetThumbnailFolderName() + QStringLiteral("/tnp0_60x0.jpg"));
  EXPECT_EQ(lSized.width(), 60);
}

TEST_F(GalleryRunTest, PagesOnlyRunHasNoWorkersAndGoesStraightToThePages)
{
  MakePicture(QStringLiteral("a.jpg"));
  RunToEnd(ActionBit(watCreateHTML));
  EXPECT_EQ(TaskTexts(), QStringList({"Collect image information", "Create HTML pages"}));
  EXPECT_TRUE(fView.Bars.empty());
  EXPECT_EQ(StateOf(watCreateHTML), tsCompleted);
  EXPECT_EQ(fRun->TotalText, QStringLiteral("Ready"));
}

TEST_F(GalleryRunTest, CancelDuringCollectionIsReportedOnce)
{
  MakePicture(QStringLiteral("a.jpg"));
  TGalleryRun &r = NewRun();
  fView.OnRowChanged = [&r](int aRow) {
    const auto &row = r.Rows()[size_t(aRow)];
    if (row.ActionType == watGetImageInfo && row.ActionState == tsExecuting && !r.Cancelled())
      r.CancelActions();
  };
  PerformKelnoActionsWaitCompleted();
  EXPECT_TRUE(r.Cancelled());
  EXPECT_FALSE(r.Running());
  EXPECT_EQ(StateOf(watGetImageInfo), tsCancelled);
  EXPECT_EQ(StateOf(watCreateThumbnails), tsNone);
  EXPECT_EQ(LinesWith(QStringLiteral("Warning: Cancelled by user.")), 1);
  EXPECT_TRUE(r.CancelButtonIsClose);
  EXPECT_EQ(r.TotalText, QStringLiteral("Cancelled by user"));
}

TEST_F(GalleryRunTest, NoToAWorkersErrorCancelsTheWholeRun)
{
  MakePicture(QStringLiteral("a.jpg"));
  MakePicture(QStringLiteral("b.jpg"));
  // A folder where b's thumbnail must go: saving it fails.
  QDir().mkpath(GetThumbnailFolderName() + QStringLiteral("/tnb.jpg"));
  Settings.ThreadCountAuto = false;
  Settings.ThreadCount = 1;
  fDialogs.Push(mrNo);
  TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails) | ActionBit(watCreateHTML));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(QStringLiteral("Unable to create thumbnail  for \"") + fSource
                                               + QStringLiteral("/b.jpg\". ")));
  EXPECT_TRUE(r.Cancelled()) << "nothing may report success";
  EXPECT_EQ(StateOf(watCreateThumbnails), tsCancelled);
  EXPECT_EQ(StateOf(watCreateHTML), tsNone) << "the pages are not made";
  EXPECT_NE(r.TotalText, QStringLiteral("Ready"));
  EXPECT_EQ(LinesWith(QStringLiteral("Cancelled by user.")), 1);
}

TEST_F(GalleryRunTest, FailingCheckEndsTheRunWithError)
{
  MakePicture(QStringLiteral("a.jpg"));
  Settings.IndexFileNamePrefix = QStringLiteral("page");
  Settings.ImageFileNamePrefix = QStringLiteral("page");
  fDialogs.Push(mrOk);
  TGalleryRun &r = RunToEnd(TaskSetAll);
  EXPECT_TRUE(r.ExceptionRaised());
  EXPECT_EQ(r.TotalText, QStringLiteral("Error"));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  // The user reads the message itself, with no name of a failure's kind.
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(QStringLiteral("The index file name prefix must be different")))
      << fDialogs.Asked[0].Msg.toStdString();
  ASSERT_EQ(r.LogLines.size(), 2) << "once from the check, once from the run";
  EXPECT_EQ(r.LogLines[0], r.LogLines[1]);
}

// The folder name reaches the command as one argument, whatever it holds.
TEST_F(GalleryRunTest, RunCommandsTakeFolderNamesAsSingleArguments)
{
  const QString lFolder = fTemp.File(QStringLiteral("a b;c $(touch x)"));
  QDir().mkpath(lFolder);
  SetSource(lFolder);
  MakePicture(QStringLiteral("../a b;c $(touch x)/a.jpg"));
  const QString lOut = fTemp.File(QStringLiteral("args.txt"));
  const QString lScript =
      fTemp.Write(QStringLiteral("record.sh"),
                  QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(lOut).toUtf8());
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(GalleryCommand(QLatin1Char('"') + lScript + QStringLiteral("\" <FolderName>")).Arguments,
            QStringList({lScript, QStringLiteral("a b;c $(touch x)")}));
  Settings.RunAfter = QLatin1Char('"') + lScript + QStringLiteral("\" <FolderName>");
  TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails));
  EXPECT_EQ(TTempFolder::Read(lOut), QByteArray("1|a b;c $(touch x)"));
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("x"))));
  EXPECT_EQ(StateOf(watRunAfter), tsCompleted);
  EXPECT_EQ(r.ErrorCount(), 0);
  EXPECT_NE(r.TaskSet & ActionBit(watRunAfter), 0u);
  EXPECT_EQ(r.TotalText, QStringLiteral("Ready"));
}

// Code handed to a shell takes a folder name as one word of text, whatever
// quoting the user put around the tag, whatever options come before the
// code and whatever hands the code on; an ordinary name works the same.
TEST_F(GalleryRunTest, ShellCodeTakesFolderNamesAsText)
{
  const bool lRoot = geteuid() == 0;
  const struct {
    const char *Command;
    bool AsRoot = false;
  } kCases[] = {
      {R"-(sh -c "printf %s <FolderName> > %1")-"},
      {R"-(sh -c "printf %s """<FolderName>""" > %1")-"},
      {R"-(sh -c "printf %s '<FolderName>' > %1")-"},
      {R"-(sh -c "printf %s \<FolderName> > %1")-"},
      {R"-(/bin/sh -c 'printf %s "$(printf %s <FolderName>)" > %1')-"},
      {R"-(bash -c "printf %s $'<FolderName>' > %1")-"},
      {R"-(bash -c "set -e; printf %s """<FolderName>"""'' > %1")-"},
      {R"-(sh -c 'printf %s <FolderName> > %1')-"},
      {R"-(bash -O extglob -c "printf %s <FolderName> > %1")-"},
      {R"-(bash --rcfile /dev/null -c "printf %s <FolderName> > %1")-"},
      {R"-(script -qc "printf %s <FolderName> > %1" /dev/null)-"},
      {R"-(flock %2 -c "printf %s <FolderName> > %1")-"},
      {R"-(nice -n 5 timeout 60 env -i sh -c "printf %s <FolderName> > %1")-"},
      {R"-(su -c "printf %s <FolderName> > %1" root)-", true},
      {R"-(sudo -n sh -c "printf %s <FolderName> > %1")-", true},
      // As the shell reads the code around the tag: escaped quotation marks,
      // its own words, assignments, redirections, comments, text for eval.
      {R"-(sh -c "printf %s \"<FolderName>\" >> %1")-"},
      {R"-(sh -c 'x=1; if true; then printf %s <FolderName> 2>&1 > %1; fi # eval <FolderName>')-"},
      {R"-(bash -c 'for f in 1; do printf %s <FolderName>; done > %1')-"},
      {R"-(sh -c 'eval "printf %s \"\$1\" > %1"' _ <FolderName>)-"},
      {R"-(bash -c '[[ <FolderName> == *x* ]] || printf %s <FolderName> > %1')-"},
  };
  for (const QString &lName : {Hostile(), QStringLiteral("p;touch X;q"), QStringLiteral("Tom & Jerry's (2024)")})
    for (const auto &c : kCases) {
      if (c.AsRoot && !lRoot)
        continue;
      SCOPED_TRACE(c.Command);
      EXPECT_EQ(RunAfterOver(lName, QString::fromUtf8(c.Command)), lName);
      EXPECT_EQ(StateOf(watRunAfter), tsCompleted);
      EXPECT_EQ(Planted(), QStringList());
    }
}

// A value beginning with "-" reaches no program as an option: a file name
// is led by "./", any other value leaves the command out.
TEST_F(GalleryRunTest, TagValuesReachNoProgramAsOptions)
{
  const QString lScript = fTemp.Write(QStringLiteral("args.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$1\"\n");
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Settings.GalleryTitle = QStringLiteral("--help");
  const QString lName = QStringLiteral("--use-compress-program=touch PWN7 #");
  const struct {
    const char *Command;
    const char *Wrote; // empty: not compared; null: left out, naming LeftOutTag
    const char *LeftOutTag = nullptr;
  } kCases[] = {
      {"%3 %1 <FolderName>", "%1\n./--use-compress-program=touch PWN7 #\n"},
      {"sh -c '%3 %1 <FolderName> x<FolderName> \"<FolderName>\"x'",
       "%1\n./--use-compress-program=touch PWN7 #\nx--use-compress-program=touch PWN7 #\n"
       "./--use-compress-program=touch PWN7 #x\n"},
      {"%3 %1 <GalleryTitle>", nullptr, "<GalleryTitle>"},
      {"sh -c 'printf %s <GalleryTitle> > %1'", nullptr, "<GalleryTitle>"},
      {"tar -cf %1 <FolderName> %3", ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Command);
    const QString lWrote = RunAfterOver(lName, QString::fromUtf8(c.Command), lScript);
    EXPECT_EQ(Planted(), QStringList());
    if (c.Wrote && *c.Wrote) {
      EXPECT_EQ(lWrote,
                QString::fromUtf8(c.Wrote).replace(QStringLiteral("%1"), fTemp.File(QStringLiteral("out.txt"))));
    } else if (c.LeftOutTag) {
      EXPECT_EQ(StateOf(watRunAfter), TActionState(-1));
      EXPECT_EQ(LinesWith(QStringLiteral("is left out: the value of %1 begins with").arg(c.LeftOutTag)), 1);
    }
  }
  // The row and the log show the arguments as they run, the last one's too.
  EXPECT_EQ(StateOf(watRunAfter), tsCompleted);
  EXPECT_EQ(
      fRun->Rows().back().TaskText,
      QStringLiteral("Running: tar -cf %1 \"./%2\" %3").arg(fTemp.File(QStringLiteral("out.txt")), lName, lScript));
}

// Where the tables cannot tell how a program reads a tag, the command is
// left out with a warning naming the tag, and nothing of the name runs.
TEST_F(GalleryRunTest, CommandsReadingANameAsCodeAreLeftOut)
{
  const struct {
    const char *Command;
    const char *Why;
  } kCases[] = {
      {R"-(python3 -c "print('<FolderName>')")-", "<FolderName> stands in code that python3 runs."},
      {R"-(perl -le 'print "<FolderName>"')-", "<FolderName> stands in code that perl runs."},
      {R"-(sed -n "s/^/<FolderName>/w %1" %2)-", "<FolderName> stands in code that sed runs."},
      {R"-(env -S "sh -c" "printf %s <FolderName> > %1")-", "it is not known how env reads <FolderName>."},
      {R"-(chrt -o 0 sh -c "printf %s <FolderName> > %1")-", "it is not known how chrt reads <FolderName>."},
      {R"-(bash --no-such-option -c "printf %s <FolderName> > %1")-", "it is not known how bash reads <FolderName>."},
      {R"-(<FolderName> %1)-", "<FolderName> names the program to start."},
      {R"-(sh -c 'printf %s <FolderName> > %1)-", "a single quotation mark is not closed."},
      {R"-(sh -c "printf %s <FolderName> > %1)-", "a double quotation mark is not closed."},
      // Shell code that hands the name to a reader once more.
      {R"-(sh -c 'sh -c "printf %s <FolderName> > %1"')-", "<FolderName> stands in code that sh runs."},
      {R"-(sh -c 'eval printf %s <FolderName> \> %1')-", "<FolderName> stands in code that eval runs."},
      {R"-(sh -c "trap 'printf %s <FolderName> > %1' EXIT")-", "<FolderName> stands in code that trap runs."},
      {R"-(bash -c 'x=1; if true; then builtin eval "printf %s <FolderName>" > %1; fi')-",
       "<FolderName> stands in code that eval runs."},
      {R"-(sh -c 'printf %s "$(eval echo <FolderName>)" > %1')-", "<FolderName> stands in code that eval runs."},
      {R"-(sh -c 'nice sudo -n bash -c "printf %s <FolderName>" > %1')-",
       "<FolderName> stands in code that bash runs."},
      {R"-(sh -c 'ssh localhost printf %s <FolderName> > %1')-", "<FolderName> stands in code that ssh runs."},
      {R"-(sh -c 'find . -exec sh -c "printf %s <FolderName> > %1" \;')-",
       "it is not known how find reads <FolderName>."},
      {R"-(sh -c '<FolderName> %1')-", "<FolderName> names the program to start."},
      {R"-(slogin -o BatchMode=yes localhost printf %s <FolderName>)-",
       "<FolderName> stands in code that slogin runs."},
      // bash's arithmetic runs the command in an array's index.
      {R"-(bash -c '[[ <FolderName> -gt 2000 ]] || printf %s x > %1')-",
       "<FolderName> stands in code that the shell's arithmetic runs."},
      {R"-(bash -c 'printf %s $(( <FolderName> + 1 )) > %1')-",
       "<FolderName> stands in code that the shell's arithmetic runs: \"$(( <FolderName> + 1 ))\"."},
      {R"-(bash -c '(( "<FolderName>" > 1 )) && printf %s x > %1')-",
       "<FolderName> stands in code that the shell's arithmetic runs: \"(( \"<FolderName>\" > 1 ))\"."},
      {R"-(bash -c 'let "x = <FolderName>"; printf %s x > %1')-", "<FolderName> stands in code that let runs."},
  };
  fTemp.Write(QStringLiteral("lock"), "line\n");
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Command);
    EXPECT_EQ(RunAfterOver(Hostile(), QString::fromUtf8(c.Command)), QString());
    EXPECT_EQ(StateOf(watRunAfter), TActionState(-1));
    EXPECT_EQ(LinesWith(QStringLiteral("is left out: ") + QString::fromUtf8(c.Why)), 1)
        << fRun->LogLines.join('\n').toStdString();
    EXPECT_EQ(Planted(), QStringList());
  }
}

// A script in a folder with a blank, started as the "..." button writes it,
// receives every folder tag the tag menu offers, each as one argument.
TEST_F(GalleryRunTest, RunCommandsReceiveEveryFolderTag)
{
  const QString lFolder = MakeFolder(QStringLiteral("Trip 2010"));
  SetSource(lFolder);
  MakePicture(QStringLiteral("Trip 2010/a.jpg"));
  MakePicture(QStringLiteral("Trip 2010/b.jpg"));
  const QString lScript = fTemp.Write(QStringLiteral("my scripts/record args.sh"),
                                      "#!/bin/sh\nout=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$out\"\n");
  QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString lBefore = fTemp.File(QStringLiteral("before.txt")), lAfter = fTemp.File(QStringLiteral("after.txt"));
  QStringList lTags;
  for (const TTitleTag &t : TitleTagsFolder)
    lTags << QLatin1String(t.Tag);
  const QString lSavedKelnoFileName = KelnoFileName;
  KelnoFileName = fTemp.File(QStringLiteral("my gallery.kln"));
  Settings.GalleryTitle = QStringLiteral("Trip to <FolderName>");
  Settings.RunBefore = QuotedCommandArgument(lScript) + QLatin1Char(' ') + QuotedCommandArgument(lBefore)
                       + QStringLiteral(" <FolderName>");
  Settings.RunAfter = QuotedCommandArgument(lScript) + QLatin1Char(' ') + QuotedCommandArgument(lAfter)
                      + QLatin1Char(' ') + lTags.join(QLatin1Char(' '));
  RunToEnd(ActionBit(watCreateThumbnails));
  KelnoFileName = lSavedKelnoFileName;

  EXPECT_EQ(StateOf(watRunBefore), tsCompleted);
  EXPECT_EQ(StateOf(watRunAfter), tsCompleted);
  EXPECT_EQ(TTempFolder::Read(lBefore), QByteArray("Trip 2010\n"));
  const QDate lModified = QFileInfo(lFolder).lastModified().date();
  // In the order of the tag table; the total count is known only in
  // multi-folder runs.
  const QStringList lExpected = {fTemp.File(QStringLiteral("my gallery.kln")),
                                 QLocale().toString(lModified, QLocale::LongFormat),
                                 QLocale().toString(lModified, QLocale::ShortFormat),
                                 QStringLiteral("2"),
                                 QString(),
                                 QStringLiteral("Trip 2010"),
                                 QStringLiteral("Trip 2010"),
                                 QString(),
                                 QStringLiteral("Trip to Trip 2010"),
                                 lFolder,
                                 fTarget};
  EXPECT_EQ(QString::fromUtf8(TTempFolder::Read(lAfter)), lExpected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  const TKelnoTaskNodeData &lRow = fRun->Rows()[size_t(fRun->RowOf(watRunBefore))];
  EXPECT_EQ(lRow.TaskText, QStringLiteral("Running: ") + QuotedCommandArgument(lScript) + QLatin1Char(' ') + lBefore
                               + QStringLiteral(" \"Trip 2010\""));
}

// The words a shell makes of aLine, as sh -c 'printf "%s\n" "$@"' _ WORDS
// shows them; none when the shell refuses the line.
std::optional<QStringList> ShellWords(const QString &aLine)
{
  QProcess lShell;
  lShell.start(QStringLiteral("sh"),
               {QStringLiteral("-c"), QStringLiteral("sh -c 'printf \"%s\\0\" \"$#\" \"$@\"' _ ") + aLine});
  if (!lShell.waitForFinished(30000) || lShell.exitStatus() != QProcess::NormalExit || lShell.exitCode() != 0)
    return std::nullopt;
  QStringList lWords;
  for (const QByteArray &w : lShell.readAllStandardOutput().split('\0'))
    lWords << QString::fromUtf8(w);
  lWords.removeLast(); // after the last NUL
  const qsizetype lCount = lWords.takeFirst().toLongLong();
  EXPECT_EQ(lCount, lWords.size());
  return lWords;
}

// Whatever an argument holds, the form the log shows and the "..." button
// writes is read back by a shell, and by the splitting, as that one
// argument.
TEST(RunCommandsTest, QuotedArgumentsSplitBackWhole)
{
  const QStringList lNames = {QStringLiteral("/opt/my scripts/run.sh"),
                              QStringLiteral("plain"),
                              QStringLiteral("\"quoted\" name"),
                              QStringLiteral("ends in \""),
                              QStringLiteral("tab\there"),
                              QStringLiteral("line\nbreak"),
                              QStringLiteral("Tom & Jerry's (2024)"),
                              QStringLiteral("it's \"both\""),
                              QString(),
                              QStringLiteral("C:\\dir\\x.exe"),
                              QStringLiteral("$HOME `id` $(id) \\ \\\" ~ * ? [a] {a,b} #x !x ; | & < >"),
                              QStringLiteral("KELNO_FOLDERNAME='p;touch X;q'; echo \"${KELNO_FOLDERNAME}\" > list"),
                              QStringLiteral("-n"),
                              QStringLiteral("caf\u00e9 \u00a0nbsp")};
  for (const QString &lName : lNames) {
    SCOPED_TRACE(lName.toStdString());
    const QStringList lExpected = {lName, QStringLiteral("next")};
    QStringList lParts;
    EXPECT_TRUE(SplitCommandLine(QuotedCommandArgument(lName) + QStringLiteral(" next"), lParts));
    EXPECT_EQ(lParts, lExpected);
    EXPECT_TRUE(SplitCommandLine(CommandForLog(lExpected), lParts));
    EXPECT_EQ(lParts, lExpected);
    EXPECT_EQ(ShellWords(CommandForLog(lExpected)), lExpected);
  }
}

// Command lines split into the words a shell makes of them: its quotes,
// backslashes, joined lines and comments. The lines hold nothing that a shell would
// expand or take for an operator, which the splitting leaves as it stands.
TEST(RunCommandsTest, CommandLinesSplitAsAShellSplitsThem)
{
  const char *const kLines[] = {
      R"-(sh -c "echo \"Gallery <FolderName> made\" >> log.txt")-",
      R"-("say \"hi\"")-",
      R"-(a\ b c\\d 'e\f' "g\h" "i\$j" "k\`l" "m\\n" x\'y x\"y)-",
      R"-("C:\Program Files\x.exe" a\b 'c\d')-",
      R"-(printf %s 'it'"'"'s' '')-",
      R"-(x '' "" "" end\)-",
      "line\\\njoined \"in\\\ndouble\" 'in\nsingle'",
      "tab\there  two\t\tblanks ",
      R"-(Tom\ \&\ Jerry\'s "(2024)" café)-",
      R"-(it's)-",
      R"-("open)-",
      R"-(a "b 'c" d)-",
      "",
      // A word that begins with "#" begins a comment; inside a word or in
      // quotes "#" is a character.
      R"-(rm -f old.txt # cleanup)-",
      R"-(a#b c# #d 'e #f')-",
      R"-("g #h" \#i x\ #j k)-",
      R"-(#all of it)-",
      R"-(x # it's "a comment)-",
      R"-('' #y "" z)-",
      "tab	#comment",
  };
  for (const char *lLine : kLines) {
    const QString lText = QString::fromUtf8(lLine);
    SCOPED_TRACE(lLine);
    const std::optional<QStringList> lShell = ShellWords(lText);
    QStringList lParts;
    EXPECT_EQ(SplitCommandLine(lText, lParts), lShell.has_value());
    if (lShell) {
      EXPECT_EQ(lParts, *lShell);
    }
  }
}

// How each part of a command is read: P a program, T text, S shell code,
// O code of another language, U not known, N a variable's name or value.
TEST(RunCommandsTest, ArgumentReadings)
{
  const struct {
    const char *Line;
    const char *Kinds;
  } kCases[] = {
      {"zsh -oerrexit -c CODE", "PTTS"},
      {"bash -o pipefail -ec CODE x", "PTTTST"},
      {"bash -O extglob +O nullglob -c CODE", "PTTTTTS"},
      {"bash --norc --rcfile f -xc CODE", "PTTTTS"},
      {"dash -c -- CODE", "PTTS"},
      {"sudo -u bob -E VAR=1 sh -c CODE x", "PTTTEPTST"},
      {"sudo -s sh -c CODE", "PTUUU"},
      {"su - root -c CODE", "PTTTS"},
      {"su -s /usr/bin/fish -c CODE", "PTTTO"},
      {"xargs -0 -I {} sh -c CODE", "PTTTPTS"},
      {"ionice -c 3 nice -5 setsid -f stdbuf -oL sh -c CODE", "PTTPTPTPTPTS"},
      {"ionice -p 42 sh -c CODE", "PTTTTT"},
      {"timeout -k 5 10s sh -c CODE", "PTTTPTS"},
      {"env -u SHELL script -qcCODE /dev/null", "PTTPST"},
      {"env SHELL=/usr/bin/fish flock f -c CODE", "PEPTTO"},
      {"busybox sh -c CODE", "PTTS"},
      {"perl -i.bak -pe CODE f", "PTTOT"},
      {"sed -n -e CODE f", "PTTOT"},
      {"sed CODE f", "POT"},
      {"sed -f x f", "PTTT"},
      {"docker exec box sh -c CODE", "PTTTTU"},
      {"ssh host CODE", "POO"},
      {"slogin host CODE", "POO"},
      {"eval echo CODE", "POO"},
      {"trap CODE EXIT", "POT"},
      {"trap -- CODE INT", "PTOT"},
      {"trap -p", "PT"},
      {"exec -a name sh -c CODE", "PTTPTS"},
      {"command -p sh -c CODE", "PTPTS"},
      {"builtin eval CODE", "PPO"},
      {"time -p sh -c CODE", "PTPTS"},
      {"let CODE", "PO"},
      {"[[ CODE -gt 1 ]]", "POOOO"},
      {"[[ CODE == x ]]", "PTTTT"},
      {"[[ -v CODE ]]", "PNNN"},
      {"test -v CODE", "PNN"},
      {"[ -d CODE ]", "PTTT"},
      {"declare -i x=CODE", "PNN"},
      {"read -r CODE", "PNN"},
      {"printf -v CODE %s x", "PNNNN"},
      {"printf %s -v CODE", "PTTT"},
      {"source CODE x", "PPT"},
      {"sg users CODE", "POO"},
      {"tmux new-session -d CODE", "POOO"},
      {"parallel echo CODE ::: 1", "POOOO"},
      {"nice screen -dm CODE", "PPOO"},
  };
  for (const auto &c : kCases) {
    QStringList lParts;
    ASSERT_TRUE(SplitCommandLine(QString::fromUtf8(c.Line), lParts));
    QString lKinds;
    for (const TArgumentReading &r : ReadArguments(lParts))
      lKinds += QLatin1Char("TPSOUNE"[r.Kind]);
    EXPECT_EQ(lKinds, QLatin1String(c.Kinds)) << c.Line;
  }
}

// The gallery is made when the after-command runs: its failure is an error
// of that step, with no question whether to go on and no cancel.
TEST_F(GalleryRunTest, AFailingAfterCommandIsAnErrorOfItsStepAlone)
{
  MakePicture(QStringLiteral("a.jpg"));
  Settings.RunAfter = QStringLiteral("sh -c \"exit 3\"");
  TGalleryRun &r = RunToEnd(TaskSetAll);
  EXPECT_TRUE(fDialogs.Asked.empty()) << fDialogs.Asked.front().Msg.toStdString();
  EXPECT_FALSE(r.Cancelled());
  EXPECT_FALSE(r.ExceptionRaised());
  EXPECT_EQ(StateOf(watCreateHTML), tsCompleted);
  EXPECT_EQ(StateOf(watRunAfter), tsFailed);
  const QStringList lErrors = r.LogLines.filter(QStringLiteral("Error: "));
  ASSERT_EQ(lErrors.size(), 1) << r.LogLines.join('\n').toStdString();
  EXPECT_TRUE(lErrors[0].endsWith(QStringLiteral("Error: Run command \"sh -c \"exit 3\"\" failed: it ended with exit "
                                                 "code 3.")))
      << lErrors[0].toStdString();
  EXPECT_EQ(r.ErrorCount(), 1);
  EXPECT_EQ(LinesWith(QStringLiteral("Cancel")), 0);
  EXPECT_EQ(r.ClosingLine(), QStringLiteral("Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed"));
  EXPECT_EQ(r.TotalText, r.ClosingLine()) << "the window's end says so too";
  EXPECT_TRUE(QFileInfo::exists(Settings.TargetFolder + QStringLiteral("/index.html")));
}

TEST_F(GalleryRunTest, RunBeforeThatCannotStartFailsItsRowAndTheRunGoesOn)
{
  MakePicture(QStringLiteral("a.jpg"));
  Settings.RunBefore = fTemp.File(QStringLiteral("missing-program"));
  fDialogs.Push(mrYes);
  TGalleryRun &r = RunToEnd(ActionBit(watCreateThumbnails));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(QStringLiteral("Run command \"")));
  EXPECT_EQ(LinesWith(QStringLiteral("Error: Run command")), 1);
  EXPECT_EQ(StateOf(watRunBefore), tsFailed);
  EXPECT_EQ(StateOf(watCreateThumbnails), tsCompleted);
  EXPECT_EQ(r.TotalText, QStringLiteral("Creating gallery completed with 1 error(s): 1 picture(s) made, 0 failed"));
}

} // namespace
