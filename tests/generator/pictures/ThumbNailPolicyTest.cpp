// The overwrite policy, output extensions and output paths of a gallery run.

#include "ThumbNailTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "generator/pictures/ThumbNail.h"
#include "metadata/MetaFormat.h"

#include <QDateTime>
#include <QFile>

namespace {

// A target file modified at aWhen.
void MakeTarget(const QString &aFileName, const QDateTime &aWhen)
{
  QFile f(aFileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  // The bytes must reach the file before its time is set. Left in the buffer, they would be
  // written on closing and could move the modification time to now.
  f.flush();
  f.setFileTime(aWhen, QFileDevice::FileModificationTime);
}

// One policy with the scripted reply to its question. The two Builds fields are the decisions
// expected for a target as new as its source and for a target that doesn't exist; Asked counts the
// questions over both calls together.
struct TPolicyCase {
  const char *Name;
  TImageCreationType Policy;
  bool CommandLine;
  int Answer; // mrNone: nothing scripted
  bool DontAskAgain;
  bool BuildsUpToDate, BuildsMissing;
  size_t Asked;
  TImageCreationType PolicyAfter;
};

// A ticked "don't ask again" turns yes into icOverwriteAll and no into icNewAndModifiedOnly;
// without the tick the setting stays icAsk. A no spares existing files only, so the missing target
// is still built. Unattended, icAsk builds both without a question.
const TPolicyCase kPolicyCases[] = {
    {"overwrite all", icOverwriteAll, false, mrNone, false, true, true, 0, icOverwriteAll},
    {"new and modified", icNewAndModifiedOnly, false, mrNone, false, false, true, 0, icNewAndModifiedOnly},
    {"ask, yes", icAsk, false, mrYes, false, true, true, 1, icAsk},
    {"ask, no", icAsk, false, mrNo, false, false, true, 1, icAsk},
    {"ask, yes, don't ask again", icAsk, false, mrYes, true, true, true, 1, icOverwriteAll},
    {"ask, no, don't ask again", icAsk, false, mrNo, true, false, true, 1, icNewAndModifiedOnly},
    {"ask, unattended", icAsk, true, mrNone, false, true, true, 0, icAsk},
};

} // namespace

TEST_F(ThumbNailFixture, OverwritePolicyAsksOncePerRun)
{
  const QDateTime lNow = QDateTime::currentDateTime().addSecs(-100);
  for (const TPolicyCase &c : kPolicyCases) {
    SCOPED_TRACE(c.Name);
    Settings.ImageCreationType = c.Policy;
    // The run carries the state of the question, so each row starts a new one, and both calls of a
    // row share it. A second question in the same run would show as Asked being 2.
    TThumbNailRun lRun;
    fDialogs.Asked.clear();
    if (c.Answer != mrNone)
      fDialogs.Push(c.Answer, c.DontAskAgain);
    SetCommandLineProcessing(c.CommandLine);
    TKelnoImageInfo lRecord;
    // The source gets the very time of the target, so the existing file counts as up to date and
    // only the policy or the answer can cause a rebuild.
    lRecord.FileModified = DateTimeToDouble(lNow);
    const QString lUpToDate = fTarget + QStringLiteral("/up.jpg");
    MakeTarget(lUpToDate, lNow);
    // The up-to-date target first, so the question comes with it.
    EXPECT_EQ(DoCreateImage(lRun, lRecord, lUpToDate), c.BuildsUpToDate);
    EXPECT_EQ(DoCreateImage(lRun, lRecord, fTarget + QStringLiteral("/missing.jpg")), c.BuildsMissing);
    // Switched back before the ASSERT, which leaves the test when it fails and would otherwise
    // hand unattended mode on to later tests.
    SetCommandLineProcessing(false);
    // This has to be an ASSERT, because Asked[0] is read below.
    ASSERT_EQ(fDialogs.Asked.size(), c.Asked);
    EXPECT_EQ(Settings.ImageCreationType, c.PolicyAfter);
    if (c.Asked) {
      const TDialogRequest &q = fDialogs.Asked[0];
      EXPECT_EQ(q.Msg, QStringLiteral("Overwrite existing thumbnails and images?"));
      EXPECT_EQ(q.HelpContext, 3500);
      EXPECT_EQ(q.CheckMsg, QStringLiteral("Don't ask again. (You can change this option on the \"Files\" tab)"));
    }
  }
  EXPECT_EQ(fWindow.Cancels, 0);
}

TEST_F(ThumbNailFixture, OverwriteCancelStopsTheRunAndRemembersNewAndModified)
{
  Settings.ImageCreationType = icAsk;
  // Cancel with the tick set. The target is missing and a plain no would still build it, so the
  // false result comes from the cancel alone. The tick is stored as for a no.
  fDialogs.Push(mrCancel, true);
  TKelnoImageInfo lRecord;
  TThumbNailRun lRun;
  EXPECT_FALSE(DoCreateImage(lRun, lRecord, fTarget + QStringLiteral("/missing.jpg")));
  EXPECT_EQ(fWindow.Cancels, 1);
  EXPECT_TRUE(lRun.OverWriteQuestionAsked);
  EXPECT_EQ(Settings.ImageCreationType, icNewAndModifiedOnly);

  // A policy value that isn't handled raises std::logic_error instead of passing for a yes or a
  // no. The run is a new one, so the cancelled question above has no part in it.
  Settings.ImageCreationType = TImageCreationType(7);
  TThumbNailRun lUnknownPolicyRun;
  EXPECT_THROW(DoCreateImage(lUnknownPolicyRun, lRecord, fTarget + QStringLiteral("/missing.jpg")), std::logic_error);
}

TEST_F(ThumbNailFixture, NewAndModifiedOnlyAllowsTheTolerance)
{
  Settings.ImageCreationType = icNewAndModifiedOnly;
  const QDateTime lTargetTime = QDateTime::currentDateTime().addSecs(-100);
  const QString lTarget = fTarget + QStringLiteral("/t.jpg");
  MakeTarget(lTarget, lTargetTime);
  // The fixture sets the tolerance to 2 seconds. A source 10 seconds older or 1 second newer than
  // the target leaves it alone, and one 3 seconds newer rebuilds it. The exact limit of 2 isn't
  // among the cases.
  const struct {
    int SourceNewerBy;
    bool Builds;
  } kCases[] = {{-10, false}, {1, false}, {3, true}};
  TThumbNailRun lRun;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.SourceNewerBy);
    TKelnoImageInfo lRecord;
    lRecord.FileModified = DateTimeToDouble(lTargetTime.addSecs(c.SourceNewerBy));
    EXPECT_EQ(DoCreateImage(lRun, lRecord, lTarget), c.Builds);
  }
}

TEST_F(ThumbNailFixture, OutputExtensionOfResizedImages)
{
  // With Modified set, the output type decides: a GIF with ogtJPEG becomes .jpg. Unmodified JPEG
  // and GIF files keep their own extension, even its case, as .JPEG shows. An unmodified PNG still
  // turns into .jpg under ogtJPEG, and itNonInternet files take the output type either way.
  const struct {
    const char *FileName;
    TImageType Type;
    TOutputGraphicType Output;
    bool Modified;
    const char *Extension;
  } kCases[] = {
      {"a.jpg", itJpeg, ogtJPEG, true, ".jpg"},        {"a.JPEG", itJpeg, ogtJPEG, false, ".JPEG"},
      {"a.jpg", itJpeg, ogtPNG, true, ".png"},         {"a.jpg", itJpeg, ogtPNG, false, ".jpg"},
      {"a.gif", itGif, ogtJPEG, true, ".jpg"},         {"a.gif", itGif, ogtPNG, false, ".gif"},
      {"a.png", itPng, ogtPNG, true, ".png"},          {"a.png", itPng, ogtJPEG, false, ".jpg"},
      {"a.bmp", itNonInternet, ogtPNG, false, ".png"}, {"a.tif", itNonInternet, ogtJPEG, true, ".jpg"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.FileName).arg(c.Output).arg(c.Modified).toStdString());
    Settings.ImageOutputGraphicType = c.Output;
    // Resizing is the change used here to make a picture count as modified.
    Settings.DoResizeImages = c.Modified;
    TKelnoImageInfo r;
    r.FileName = QString::fromLatin1(c.FileName);
    r.FullFileName = fSource + QLatin1Char('/') + r.FileName;
    r.ImageType = c.Type;
    EXPECT_EQ(ImageOutputExtension(r), QLatin1String(c.Extension));
  }

  // Converting into the source folder itself would overwrite the pictures.
  Settings.ImagesLocationType = flTargetFolder;
  Settings.TargetFolder = fSource;
  TKelnoImageInfo r;
  r.FileName = QStringLiteral("a.bmp");
  r.FullFileName = fSource + QStringLiteral("/a.bmp");
  r.ImageType = itNonInternet;
  // A try block instead of EXPECT_THROW, because the message is checked too: it has to begin with
  // the full path of the picture. ADD_FAILURE catches the call returning normally.
  try {
    ImageOutputExtension(r);
    ADD_FAILURE() << "no error";
  } catch (const EKelnoException &e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot convert \"") + fSource + QStringLiteral("/a.bmp\". ")));
  }
}

TEST_F(ThumbNailFixture, OutputNamesStayInsideTheTargetFolder)
{
  // Backslashes count as separators, so big\images is accepted as big/images while \images is
  // refused as absolute. a/../../x starts inside the target but ends one level above it: into a,
  // back out, then up once more.
  const struct {
    const char *Location;
    const char *Folder; // below the target; nullptr: refused
  } kCases[] = {
      {"images", "images"},   {"big/images", "big/images"}, {"big\\images", "big/images"}, {"../images", nullptr},
      {"a/../../x", nullptr}, {"/tmp/images", nullptr},     {"\\images", nullptr},         {"..", nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Location);
    Settings.ImagesLocation = QString::fromLatin1(c.Location);
    if (c.Folder) {
      EXPECT_EQ(GetImagesFolderName(), fTarget + QLatin1Char('/') + QLatin1String(c.Folder));
      continue;
    }
    try {
      GetImagesFolderName();
      ADD_FAILURE() << "not refused";
    } catch (const EKelnoException &e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("must stay inside the target folder")))
          << e.Message().toStdString();
    }
  }
  // The last row left ".." in the setting, which is refused. A valid location has to be back
  // before the folder names are worked out again.
  Settings.ImagesLocation = QStringLiteral("images");
  InitializeFolderNames(fFolders);

  // Prefixes may name subfolders, never a way out.
  MakePicture(QStringLiteral("p.jpg"), 40, 30);
  Settings.ImageFilePrefix = QStringLiteral("web/");
  Settings.ThumbFilePrefix = QStringLiteral("tn_");
  // The prefix is put straight in front of the file name, so web/ and p.jpg give a subfolder,
  // while tn_ only lengthens the name. The same record is named again below.
  TKelnoImageInfo &r = Record(QStringLiteral("p.jpg"));
  EXPECT_EQ(r.NewImageFullFileName, fTarget + QStringLiteral("/images/web/p.jpg"));
  EXPECT_EQ(r.ThumbnailFullFileName, fTarget + QStringLiteral("/thumbnails/tn_p.jpg"));
  // From the images folder this climbs no further than fTarget itself, and it is refused all the
  // same.
  Settings.ImageFilePrefix = QStringLiteral("../");
  EXPECT_THROW(GetKelnoImageInfo(fFolders, r), EKelnoException);
  // The bad image prefix is cleared so that the next error can only come from the thumbnail
  // suffix.
  Settings.ImageFilePrefix.clear();
  Settings.ThumbFileSuffix = QStringLiteral("/../../x");
  EXPECT_THROW(Create_ThumbnailFileNames(fFolders, r), EKelnoException);
}
