// A lossless transformation in the explorer cuts no edge off a picture
// unasked: one question covers every picture that would lose one, names the
// pixels and the edge, and No leaves those pictures exactly as they were.

#include "ExplorerWindowFixture.h"
#include "imaging/LosslessJpeg.h"

#include <QImageReader>

namespace {

class LosslessTurns : public ExplorerWindow {
protected:
  LosslessTurns() { Settings.EXIFAutoRotate = false; }
  // One picture of each size, named in the order the view shows them.
  QString Pictures(const QString &aName, const QList<QSize> &aSizes)
  {
    const QString lFolder = fTemp.File(aName);
    int i = 0;
    for (const QSize &s : aSizes) {
      const QString lSub = fTemp.File(aName + QStringLiteral("-made"));
      MakeJpegs(lSub, 1, s.width(), s.height());
      EXPECT_TRUE(QDir().mkpath(lFolder));
      EXPECT_TRUE(QFile::rename(lSub + QStringLiteral("/p000.jpg"), lFolder + QStringLiteral("/p%1.jpg").arg(i++)));
    }
    Open();
    Show(lFolder);
    EXPECT_TRUE(LoadDone());
    return lFolder;
  }
  static QSize SizeOf(const QString &aFile) { return QImageReader(aFile).size(); }
  QString File(int i) const { return fExplorer->CurrentFolder().FullName + QStringLiteral("/p%1.jpg").arg(i); }
};

} // namespace

// A table of sizes in 16 x 16 blocks: whole blocks turn unasked; a partial
// edge asks, naming the pixels; No leaves the file byte for byte, Yes cuts
// exactly those pixels off. An edge to be cut that is the whole picture
// leaves nothing to move: no question, the reason, the file as it was.
TEST_F(LosslessTurns, AsksBeforeAnEdgeGoesAndNoLeavesThePicture)
{
  const struct {
    const char *Name;
    QSize Size;
    TLosslessJpegTransform Transform;
    const char *Cut; // named in the question; none for whole blocks
    QSize Turned;    // empty: refused, with this reason
    const char *Refused = nullptr;
  } kCases[] = {
      {"whole blocks", {400, 256}, ljRotate90, nullptr, {256, 400}},
      {"one edge", {400, 250}, ljRotate90, "the bottom 10 pixels", {240, 400}},
      {"the other edge", {70, 48}, ljFlipHorizontal, "the right 6 pixels", {64, 48}},
      {"both edges", {70, 45}, ljRotate180, "the right 6 pixels and the bottom 13 pixels", {64, 32}},
      {"smaller than a block",
       {8, 8},
       ljRotate90,
       nullptr,
       {},
       "Its height of 8 pixels is less than one block of 16 pixels"},
      {"lower than a block",
       {17, 9},
       ljRotate90,
       nullptr,
       {},
       "Its height of 9 pixels is less than one block of 16 pixels"},
      {"narrower than a block",
       {9, 40},
       ljRotate270,
       nullptr,
       {},
       "Its width of 9 pixels is less than one block of 16 pixels"},
      {"lower than a block, flipped along", {17, 9}, ljFlipHorizontal, "the rightmost pixel column", {16, 9}},
  };
  QList<QSize> lSizes;
  for (const auto &c : kCases)
    lSizes << c.Size;
  Pictures(QStringLiteral("sizes"), lSizes);
  for (int i = 0; i < int(std::size(kCases)); ++i) {
    const auto &c = kCases[i];
    SCOPED_TRACE(c.Name);
    fDialogs.Asked.clear();
    if (c.Refused) {
      const QByteArray lBefore = TTempFolder::Read(File(i));
      Select({i});
      fDialogs.Push(mrOk);
      fExplorer->LossJPEGTransformSelected(c.Transform);
      ASSERT_EQ(fDialogs.Asked.size(), 1u);
      EXPECT_EQ(fDialogs.Asked[0].Msg,
                QStringLiteral("Unable to transform \"%1\". %2, and a JPEG picture moves without loss only in whole "
                               "blocks.")
                    .arg(File(i), QLatin1String(c.Refused)));
      EXPECT_EQ(TTempFolder::Read(File(i)), lBefore);
      continue;
    }
    if (c.Cut) {
      const QByteArray lBefore = TTempFolder::Read(File(i));
      Select({i});
      fDialogs.Push(mrNo);
      fExplorer->LossJPEGTransformSelected(c.Transform);
      ASSERT_EQ(fDialogs.Asked.size(), 1u);
      const TDialogRequest &q = fDialogs.Asked[0];
      EXPECT_TRUE(q.Msg.contains(QStringLiteral("\"p%1.jpg\" cuts off %2").arg(i).arg(QLatin1String(c.Cut))))
          << q.Msg.toStdString();
      EXPECT_EQ(q.Buttons, MsgDlgButtons({mbYes, mbNo}));
      EXPECT_EQ(TTempFolder::Read(File(i)), lBefore) << "No leaves the picture as it is";
      fDialogs.Asked.clear();
      fDialogs.Push(mrYes);
    }
    Select({i});
    fExplorer->LossJPEGTransformSelected(c.Transform);
    EXPECT_EQ(fDialogs.Asked.size(), c.Cut ? 1u : 0u);
    EXPECT_EQ(SizeOf(File(i)), c.Turned);
  }
}

// Several pictures, two of which would lose an edge: one question lists
// them; Cancel transforms none, No only the picture that turns whole, Yes
// all of them.
TEST_F(LosslessTurns, OneQuestionForSeveralPicturesAndCancelStops)
{
  const QSize kWhole(64, 48), kCut(70, 45);
  const struct {
    int Answer;
    QSize Expected[3];
  } kAnswers[] = {
      {mrCancel, {kWhole, kCut, kCut}},
      {mrNo, {{48, 64}, kCut, kCut}},
      {mrYes, {{64, 48}, {32, 70}, {32, 70}}},
  };
  Pictures(QStringLiteral("several"), {kWhole, kCut, kCut});
  for (const auto &a : kAnswers) {
    SCOPED_TRACE(a.Answer);
    fDialogs.Asked.clear();
    fDialogs.Push(a.Answer);
    Select({0, 1, 2});
    fExplorer->LossJPEGTransformSelected(ljRotate90);
    ASSERT_EQ(fDialogs.Asked.size(), 1u);
    const QString &lQuestion = fDialogs.Asked[0].Msg;
    EXPECT_TRUE(lQuestion.contains(QStringLiteral("2 of the 3 pictures"))) << lQuestion.toStdString();
    EXPECT_TRUE(
        lQuestion.contains(QStringLiteral("\"p1.jpg\": the bottom 13 pixels\n\"p2.jpg\": the bottom 13 pixels")))
        << lQuestion.toStdString();
    EXPECT_EQ(fDialogs.Asked[0].Buttons, MsgDlgButtons({mbYes, mbNo, mbCancel}));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(SizeOf(File(i)), a.Expected[i]) << i;
  }
}
