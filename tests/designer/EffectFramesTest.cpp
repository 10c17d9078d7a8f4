// The option frames of the effect kinds on real effects: their rules
// (picture lists on real folders, defaults, watermark, offsets, enabling,
// angles, the nested chain) and, in the editor, that an edit in each family
// of frames changes the example after the redraw delay.

#include "DesignerFixture.h"

#include "core/GalleryFileService.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/EffectPictureLists.h"
#include "designer/FrmImageEffect3DProjection.h"
#include "designer/FrmImageEffectColorMixer.h"
#include "designer/FrmImageEffectDropShadow.h"
#include "designer/FrmImageEffectLogo.h"
#include "designer/FrmImageEffectMask.h"
#include "designer/FrmImageEffectMirror.h"
#include "designer/FrmImageEffectMulti.h"
#include "designer/FrmImageEffectOverLay.h"
#include "designer/FrmImageEffectRotate.h"
#include "designer/FrmImageEffectSolid.h"
#include "designer/FrmSelectBorderType.h"
#include "designer/FrmThumbnailBorder.h"
#include "designer/OptionWindows.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <memory>

namespace {

// A mask or overlay picture: a dark square with a transparent hole.
void MakePicture(const QString &aFile, QColor aColor)
{
  QDir().mkpath(QFileInfo(aFile).absolutePath());
  QImage lImage(40, 40, QImage::Format_ARGB32);
  lImage.fill(aColor);
  QPainter p(&lImage);
  // Clear mode sets the covered pixels to zero alpha. In the painter's default mode a transparent
  // fill would leave the square as it was, without a hole.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(10, 10, 20, 20, Qt::transparent);
  // Painting is ended before the save, so that the file gets the finished picture.
  p.end();
  // A failed assertion returns from this helper alone; the test that called it goes on.
  ASSERT_TRUE(lImage.save(aFile, "PNG"));
}

// The chain as it would be saved, under the section E. Its first member is found in the section
// E_1, which is where the tests read it.
TMemIniFile64 ChainIni(const TImageEffect_Multi &aChain)
{
  TMemIniFile64 lIni;
  aChain.SaveToIni(lIni, QStringLiteral("E"));
  return lIni;
}

// The whole saved text of one effect, so that a comparison before and after notices a change in
// any saved field.
QString EffectText(const TImageEffect &aEffect)
{
  TMemIniFile64 lIni;
  aEffect.SaveToIni(lIni, QStringLiteral("E"));
  return lIni.GetText();
}

// A frame of aEffect made the way the editor makes it.
template <class TFrame> std::unique_ptr<TFrame> FrameOf(TImageEffect &aEffect)
{
  aEffect.CreateOptionsForm(nullptr);
  // The frame was created without a parent, so the caller gets it to own. Tests declare the effect
  // before the frame, and the frame is therefore destroyed first.
  std::unique_ptr<TFrame> f(qobject_cast<TFrame *>(aEffect.FormEdit));
  EXPECT_NE(f, nullptr);
  // Creating the frame does not fill it; RefreshGUI does. A frame of another type than TFrame
  // leaves f null and is not filled.
  if (f)
    aEffect.RefreshGUI();
  return f;
}

} // namespace

// Gives the frames two masks and two overlays in temporary folders that stand for the shipped
// ones, and counts the changes an effect reports.
class EffectFramesTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    DesignerFixture::SetUp();
    MaskImagesFolder = fTemp.File(QStringLiteral("shipped/Masks"));
    OverlayImagesFolder = fTemp.File(QStringLiteral("shipped/Border Images"));
    // The picture lists also look in folders below the home folder. Pictures left there would add
    // entries and shift the indexes the tests rely on, such as the count of two masks. The check
    // on the home path keeps the other folders from being removed.
    for (const QString &f : MaskPictureFolders() + OverlayPictureFolders())
      if (f.startsWith(QDir::homePath()))
        QDir(f).removeRecursively();
    // The tests count on the order of these names: Oval is entry 0 and Square 1 in the mask list,
    // Frame 0 and Gold 1 in the overlay list.
    MakePicture(MaskImagesFolder + QStringLiteral("/Oval.png"), Qt::black);
    MakePicture(MaskImagesFolder + QStringLiteral("/Square.png"), Qt::gray);
    MakePicture(OverlayImagesFolder + QStringLiteral("/Frame.png"), Qt::darkRed);
    MakePicture(OverlayImagesFolder + QStringLiteral("/Gold.png"), Qt::yellow);
    TSettingsStore lStore;
    // What earlier windows kept under this key goes, so that a test does not depend on the ones
    // run before it.
    lStore.DeleteKey(QStringLiteral("Forms"));
    lStore.Flush();
  }
  void TearDown() override
  {
    // Both are globals and would otherwise go on naming this test's temporary folder.
    MaskImagesFolder.clear();
    OverlayImagesFolder.clear();
    DesignerFixture::TearDown();
  }
  void Counting(TImageEffect &aEffect)
  {
    // The callback holds this fixture and adds one for each report, so tests can tell a single
    // report from several and from none.
    aEffect.SetOnChanged([this](TImageEffect *) { ++fChanges; });
  }
  int fChanges = 0;
};

TEST_F(EffectFramesTest, OverlayMissingFromTheFolderTakesTheFirstPictureWithItsDefaults)
{
  {
    // A picture's defaults lie beside it under the same base name: Frame.kls for Frame.png.
    TMemIniFile64 lDefaults(OverlayImagesFolder + QStringLiteral("/Frame.kls"));
    lDefaults.WriteInteger(QStringLiteral("Border"), QStringLiteral("TopMargin"), 25);
    lDefaults.UpdateFile();
  }
  const QString lGone = QStringLiteral("C:\\Program Files\\x\\border images\\Gone.png");
  TImageEffect_Multi lChain;
  lChain.Add(std::make_unique<TImageEffect_ImageOverlay>());
  // The chain owns the effect; the reference lets the test change it in place while it is still
  // saved as a member of the chain.
  auto &o = static_cast<TImageEffect_ImageOverlay &>(*lChain.Items(0));
  o.Name = QStringLiteral("Kept name");
  o.FullFileName = lGone;
  // Deliberately unlike the kind's default of 200, so that the live value and the saved one can be
  // told apart below.
  o.StretchSize = 3;
  Counting(o);
  auto f = FrameOf<TFormImageEffectOverLay>(o);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->CBOverlay->currentText(), QStringLiteral("Frame"));
  EXPECT_EQ(o.FullFileName, OverlayImagesFolder + QStringLiteral("/Frame.png"));
  EXPECT_EQ(o.Margins.Top, 25);
  EXPECT_EQ(o.StretchSize, 200) << "the kind's defaults first";
  EXPECT_EQ(o.Name, QStringLiteral("Kept name"));
  EXPECT_EQ(f->SETop->value(), 25);
  // Picture, margins and stretch size were all replaced, but this is reported as one change.
  EXPECT_EQ(fChanges, 1);
  // Said in the frame; the gallery keeps its own picture and values.
  EXPECT_FALSE(f->findChild<QLabel *>(QStringLiteral("StandInNote"))->isHidden());
  // The live effect now holds Frame.png and 200, yet the chain writes what was there before the
  // swap: Gone.png and 3.
  const TMemIniFile64 lSaved = ChainIni(lChain);
  EXPECT_EQ(lSaved.ReadString(QStringLiteral("E_1"), QStringLiteral("BorderFullFileName"), QString()), lGone);
  EXPECT_EQ(lSaved.ReadInteger(QStringLiteral("E_1"), QStringLiteral("StretchSize"), 0), 3);

  // A stored Windows name of a listed picture is that picture; nothing changes.
  o.FullFileName = QStringLiteral("C:\\x\\Gold.png");
  // Back to zero, so that the count below covers the second filling alone.
  fChanges = 0;
  o.RefreshGUI();
  EXPECT_EQ(f->CBOverlay->currentText(), QStringLiteral("Gold"));
  EXPECT_EQ(o.FullFileName, QStringLiteral("C:\\x\\Gold.png"));
  EXPECT_EQ(fChanges, 0);

  // The drop shadow's controls follow its switch.
  f->Shadow.Enabled->setChecked(true);
  // Switching the shadow on and off must reach the effect as well as the controls, which is why
  // one check reads the effect and the others the widgets.
  EXPECT_TRUE(f->Shadow.Offset->isEnabled());
  f->Shadow.Enabled->setChecked(false);
  EXPECT_FALSE(o.DropShadowSettings.Enabled);
  EXPECT_FALSE(f->Shadow.BlurWidth->isEnabled());
}

TEST_F(EffectFramesTest, OverlaySaveAsDefaultAsksFirstAndKeepsOtherSections)
{
  const QString lShipped = OverlayImagesFolder + QStringLiteral("/Frame.kls");
  {
    TMemIniFile64 lDefaults(lShipped);
    // A section the frame has no control for. Saving the defaults has to carry it over instead of
    // writing the frame's own values alone.
    lDefaults.WriteInteger(QStringLiteral("Foreign"), QStringLiteral("Keep"), 7);
    lDefaults.UpdateFile();
  }
  // The user's defaults go to a file of their own, whose name is derived from the shipped one.
  const QString lUser = UserOverlayDefaultsFile(lShipped);
  TImageEffect_ImageOverlay o;
  o.FullFileName = OverlayImagesFolder + QStringLiteral("/Frame.png");
  auto f = FrameOf<TFormImageEffectOverLay>(o);
  ASSERT_NE(f, nullptr);
  f->SELeft->setValue(61);
  EXPECT_EQ(o.Margins.Left, 61);

  // The answer is queued before the call because the question is asked inside SaveAsDefault.
  fDialogs.Push(mrNo);
  f->SaveAsDefault();
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Save current options as default for the \"Frame\" overlay?"));
  EXPECT_FALSE(QFile::exists(lUser));

  fDialogs.Push(mrYes);
  f->SaveAsDefault();
  const TMemIniFile64 lSaved(lUser);
  // The user's file did not exist before this save, so the value 7 can only have come from the
  // shipped defaults.
  EXPECT_EQ(lSaved.ReadInteger(QStringLiteral("Foreign"), QStringLiteral("Keep"), 0), 7);
  EXPECT_EQ(lSaved.ReadInteger(QStringLiteral("Border"), QStringLiteral("LeftMargin"), 0), 61);

  // Choosing the picture again brings the saved defaults back.
  o.Margins.Left = 1;
  // Entry 0 is Frame, the picture already chosen. Choosing it again still reloads its defaults,
  // which turns the margin from 1 back to 61.
  f->ChooseOverlay(0);
  EXPECT_EQ(o.Margins.Left, 61);
  EXPECT_EQ(f->SELeft->value(), 61);
}

// A listed picture stands in for one that is not listed, as the frame
// says; the chain saves the user's own until the user edits the effect (a
// name or check mark given in the editor's list is saved with it).
TEST_F(EffectFramesTest, AStandInPictureIsSaidAndNotSavedUntilTheEffectIsEdited)
{
  // The folder "mine" is not among the listed ones, so the picture is a stranger to the list even
  // when the file exists.
  const QString lOwn = fTemp.File(QStringLiteral("mine/Star.png"));
  const struct {
    bool Exists;
    const char *Why;
  } kCases[] = {{false, "is missing"}, {true, "is not one of the listed masks"}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Why);
    // The first case needs the file absent; the second creates it again right after.
    QFile::remove(lOwn);
    if (c.Exists)
      MakePicture(lOwn, Qt::white);
    TImageEffect_Multi lChain;
    lChain.Add(std::make_unique<TImageEffect_Mask>());
    auto &m = static_cast<TImageEffect_Mask &>(*lChain.Items(0));
    m.MaskFullFileName = lOwn;
    m.Name = QStringLiteral("Star");
    const QString lStored = ChainIni(lChain).GetText();
    auto f = FrameOf<TFormImageEffectMask>(m);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CBMask->currentText(), QStringLiteral("Oval"));
    EXPECT_EQ(m.MaskFullFileName, MaskImagesFolder + QStringLiteral("/Oval.png")) << "the example shows it";
    const QLabel *lNote = f->findChild<QLabel *>(QStringLiteral("StandInNote"));
    ASSERT_NE(lNote, nullptr);
    EXPECT_FALSE(lNote->isHidden());
    // The two-argument form of arg replaces both places of %1 in a single pass, so a percent sign
    // inside the path is not taken for another place marker.
    EXPECT_EQ(lNote->text(), QStringLiteral("The mask \"%1\" %2: \"Oval\" stands in for it. The gallery file keeps "
                                            "\"%1\" until you change this effect.")
                                 .arg(lOwn, QLatin1String(c.Why)));
    EXPECT_EQ(ChainIni(lChain).GetText(), lStored);
    m.RefreshGUI();
    EXPECT_FALSE(lNote->isHidden()) << "a refill keeps saying it";

    // Set on the effect directly, not through its frame. These two values are saved as they now
    // are, while the picture saved stays the user's own.
    m.Name = QStringLiteral("Renamed");
    m.Enabled = false;
    const TMemIniFile64 lListed = ChainIni(lChain);
    EXPECT_EQ(lListed.ReadString(QStringLiteral("E_1"), QStringLiteral("MaskFullFileName"), QString()), lOwn);
    EXPECT_EQ(lListed.ReadString(QStringLiteral("E_1"), QStringLiteral("Name"), QString()), QStringLiteral("Renamed"));
    EXPECT_FALSE(lListed.ReadBool(QStringLiteral("E_1"), QStringLiteral("Enabled"), true));

    // Choosing a mask, the same one too, makes it the gallery's.
    f->CBMask->activated(0);
    EXPECT_TRUE(lNote->isHidden());
    EXPECT_EQ(ChainIni(lChain).ReadString(QStringLiteral("E_1"), QStringLiteral("MaskFullFileName"), QString()),
              MaskImagesFolder + QStringLiteral("/Oval.png"));
  }

  // A new mask names no picture: the first one is simply its own.
  TImageEffect_Mask lNew;
  auto f = FrameOf<TFormImageEffectMask>(lNew);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(lNew.MaskFullFileName, MaskImagesFolder + QStringLiteral("/Oval.png"));
  EXPECT_EQ(lNew.SavedInstead, nullptr);
  EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("StandInNote"))->isHidden());
}

TEST_F(EffectFramesTest, MaskListMatchesStoredWindowsNamesAndSwitchesMissingOnes)
{
  TImageEffect_Mask m;
  m.MaskFullFileName = QStringLiteral("C:\\x\\Square.png");
  Counting(m);
  auto f = FrameOf<TFormImageEffectMask>(m);
  ASSERT_NE(f, nullptr);
  // Just the two masks made in SetUp: this fails as well if a picture from another folder gets
  // into the list.
  EXPECT_EQ(f->CBMask->count(), 2);
  EXPECT_EQ(f->CBMask->currentText(), QStringLiteral("Square"));
  // A stored path whose file name is in the list counts as found, although its folder does not
  // exist here, and the path is left as stored.
  EXPECT_EQ(fChanges, 0);
  m.MaskFullFileName = QStringLiteral("C:\\x\\OVAL.PNG");
  m.RefreshGUI();
  // The text shown cannot tell a match from a replacement, since Oval is also the first entry. The
  // rewritten path and the one reported change below prove that it was replaced.
  EXPECT_EQ(f->CBMask->currentText(), QStringLiteral("Oval")) << "names compare exactly: the first is taken";
  EXPECT_EQ(m.MaskFullFileName, MaskImagesFolder + QStringLiteral("/Oval.png"));
  EXPECT_EQ(fChanges, 1);
}

TEST_F(EffectFramesTest, LogoPositionClearsOffsetsAndWatermarkTakesAStrongIntensity)
{
  TImageEffect_Logo lLogo;
  lLogo.XOffSet = 20;
  lLogo.YOffSet = 30;
  lLogo.WaterMark = false;
  // Weak on purpose: switching the watermark on must raise it, as checked further down.
  lLogo.WatermarkIntensity = 10;
  auto f = FrameOf<TFormImageEffectLogo>(lLogo);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->SEXOffset->value(), 20);
  EXPECT_FALSE(f->SEIntensity->isEnabled());
  f->CBPosition->setCurrentIndex(f->CBPosition->findText(QStringLiteral("Top left")));
  // Setting the index in code does not emit activated, which Qt keeps for the user's choice, so
  // the test emits it by hand.
  emit f->CBPosition->activated(f->CBPosition->currentIndex());
  EXPECT_EQ(lLogo.Position, ipTopLeft);
  // Choosing a position drops the offsets of 20 and 30, in the effect and in the spin boxes alike.
  EXPECT_EQ(lLogo.XOffSet, 0);
  EXPECT_EQ(lLogo.YOffSet, 0);
  EXPECT_EQ(f->SEYOffset->value(), 0);

  f->CBWatermark->setChecked(true);
  EXPECT_EQ(lLogo.WatermarkIntensity, 100);
  EXPECT_EQ(f->SEIntensity->value(), 100);
  EXPECT_TRUE(f->SEIntensity->isEnabled());
  f->CBWatermark->setChecked(false);
  // The value is set while the watermark is off. Switching on keeps 50, whereas 10 was raised to
  // 100 above, so only a weak intensity is replaced.
  f->SEIntensity->setValue(50);
  f->CBWatermark->setChecked(true);
  EXPECT_EQ(lLogo.WatermarkIntensity, 50);

  f->EditFileName->setText(QStringLiteral("/some/logo.png"));
  EXPECT_EQ(lLogo.FullFileName, QStringLiteral("/some/logo.png"));
}

TEST_F(EffectFramesTest, SolidFrameColourAndBorderOnImageFollowKindAndTransparency)
{
  TImageEffect_3DBevel lBevel;
  auto b = FrameOf<TFormImageEffectSolid>(lBevel);
  ASSERT_NE(b, nullptr);
  // isHidden is asked because the frame is not shown: isVisible would be false for a button that
  // is merely waiting for its parent to appear.
  EXPECT_TRUE(b->ButtonColor->isHidden());
  TImageEffect_Button lButton;
  lButton.Transparency = 0;
  auto f = FrameOf<TFormImageEffectSolid>(lButton);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->ButtonColor->isHidden());
  // The border-on-image box depends on the transparency: off at 0, on at 5, and off again once the
  // value is back at 0.
  EXPECT_FALSE(f->CBOnImage->isEnabled());
  f->SETransparency->setValue(5);
  EXPECT_EQ(lButton.Transparency, 5);
  EXPECT_TRUE(f->CBOnImage->isEnabled());
  f->SETransparency->setValue(0);
  EXPECT_FALSE(f->CBOnImage->isEnabled());
}

TEST_F(EffectFramesTest, FillingChangesNoFieldOfAnyKind)
{
  // Masks and overlays are not in this list, because filling their frames may put a listed picture
  // in place of a missing one.
  for (TImageEffectType t : {ietSolidBorder, ietButton, ietBevel, ietInvButton, ietDropShadow, ietGroundReflection,
                             ietRotate, iet3DProjection, ietColorMixer, ietMulti, ietLogo}) {
    std::unique_ptr<TImageEffect> e = CreateImageEffect(t);
    // Values set by the test, so that a frame writing its own defaults back while it is being
    // filled would show in the saved text.
    e->Width = 9;
    e->Transparency = 35;
    const QString lBefore = EffectText(*e);
    Counting(*e);
    fChanges = 0;
    e->CreateOptionsForm(nullptr);
    // Declared after the effect, so the frame is destroyed before the effect it edits.
    std::unique_ptr<QWidget> lFrame(e->FormEdit);
    ASSERT_NE(lFrame, nullptr) << t;
    e->RefreshGUI();
    EXPECT_EQ(EffectText(*e), lBefore) << t;
    EXPECT_EQ(fChanges, 0) << t;
  }
}

TEST_F(EffectFramesTest, AnglesFoldAndTheMixerTypeShowsItsRotation)
{
  TImageEffect_DropShadow lShadow;
  auto d = FrameOf<TFormImageEffectDropShadow>(lShadow);
  ASSERT_NE(d, nullptr);
  // Angles fold into one turn: 400 becomes 400 - 360 = 40, and -45 below becomes 360 - 45 = 315.
  // The spin box shows the folded value too.
  d->Shadow.Angle->setValue(400);
  EXPECT_EQ(lShadow.DropShadowSettings.AngleDeg, 40);
  EXPECT_EQ(d->Shadow.Angle->value(), 40);
  d->Shadow.Angle->setValue(-45);
  EXPECT_EQ(lShadow.DropShadowSettings.AngleDeg, 315);

  TImageEffect_ColorMixer lMixer;
  lMixer.RandomType = rtAllSame;
  auto m = FrameOf<TFormImageEffectColorMixer>(lMixer);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->SERotation->isHidden());
  m->CBType->setCurrentIndex(1);
  emit m->CBType->activated(1);
  EXPECT_EQ(lMixer.RandomType, rtRandom);
  EXPECT_TRUE(m->SERotation->isHidden());
  m->CBType->setCurrentIndex(0);
  emit m->CBType->activated(0);
  EXPECT_FALSE(m->SERotation->isHidden());
  // A type the box does not offer leaves it without a selection (-1), so the frame does not claim
  // one of its entries.
  lMixer.RandomType = rtRandomMaxOnly;
  lMixer.RefreshGUI();
  EXPECT_EQ(m->CBType->currentIndex(), -1);
}

TEST_F(EffectFramesTest, UnknownResamplerEndsTheFrameNotTheEditor)
{
  TImageEffect_3DProjection p;
  // A filter the frame has no entry for, so that filling it throws.
  p.Resampler = TG32ResamplingFilter(g32rBox);
  p.CreateOptionsForm(nullptr);
  // Owned before the filling starts, so the frame is deleted although RefreshGUI is left by an
  // exception.
  std::unique_ptr<QWidget> lFrame(p.FormEdit);
  try {
    p.RefreshGUI();
    ADD_FAILURE() << "no error";
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(),
                 "Internal error: Unknown Border3DProjection.Resampler in TFormImageEffect3DProjection.SetGUI.");
  }
  // The flag for filling must be down again even after the exception.
  EXPECT_FALSE(qobject_cast<TImageEffectFrame *>(lFrame.get())->SettingGui());

  TFormThumbnailBorder *w = OpenOptionWindow<TFormThumbnailBorder, FormThumbnailBorder>(fForm);
  w->AddNewEffect(ietRotate);
  // The value 42 is put in after the effect was added, so it is the later FocusEffect(0) that has
  // to fill a frame from it.
  static_cast<TImageEffect_Rotate *>(ImageEffectChain(Settings.ThumbnailEffects)->Items(0))->Resampler =
      TG32ResamplingFilter(42);
  w->AddNewEffect(ietSepia);
  // Answers the error message, which the editor shows where the frame alone lets the exception
  // out.
  fDialogs.Push(mrOk);
  w->FocusEffect(0);
  EXPECT_EQ(w->CurrentOptionsForm(), nullptr);
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("Unknown BorderRotate.Resampler")));
  w->FocusEffect(1);
  EXPECT_NE(w->CurrentOptionsForm(), nullptr) << "the editor stays usable";
}

TEST_F(EffectFramesTest, NestedChainAddsRemovesAndReordersWithTheChain)
{
  TImageEffect_Multi lChain;
  for (auto t : {ietSolidBorder, ietDropShadow, ietText})
    lChain.Add(CreateImageEffect(t));
  // Set after the three additions, so the count starts at 0 and the move below is the first change
  // reported.
  Counting(lChain);
  auto f = FrameOf<TFormImageEffectMulti>(lChain);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->ListBorders->count(), 3);
  EXPECT_TRUE(f->ButtonRemove->isEnabled());
  // The list has no name for the text kind and shows "Unknown"; the entry can still be moved like
  // the others.
  EXPECT_EQ(f->ListBorders->item(2)->text(), QStringLiteral("Unknown"));
  EXPECT_EQ(f->ListBorders->currentRow(), 0);
  QWidget *lFirstFrame = f->CurrentOptionsForm();
  ASSERT_NE(lFirstFrame, nullptr);
  EXPECT_EQ(lChain.Items(0)->FormEdit, lFirstFrame);

  // The entry is taken out and put in at the target place: Solid, Shadow, Text becomes Shadow,
  // Text, Solid. The selection follows the moved entry to row 2.
  f->MoveEntry(0, 2);
  EXPECT_EQ(lChain.Items(0)->EffectType, ietDropShadow);
  EXPECT_EQ(lChain.Items(1)->EffectType, ietText);
  EXPECT_EQ(lChain.Items(2)->EffectType, ietSolidBorder);
  EXPECT_EQ(f->ListBorders->item(2)->text(), QStringLiteral("Solid"));
  EXPECT_EQ(f->ListBorders->currentRow(), 2);
  EXPECT_EQ(f->CurrentOptionsForm(), lFirstFrame) << "child frames are kept";
  EXPECT_EQ(fChanges, 1);

  // The picker: Cancel adds nothing, OK adds the kind chosen.
  f->AskBorderType = [this](TImageEffectType &aType) {
    // The picker is built but not run: its buttons' actions are called directly, so no event loop
    // waits for an answer.
    TFormSelectBorderType lPicker(fForm);
    EXPECT_EQ(lPicker.windowTitle(), QStringLiteral("Select New Border Type"));
    EXPECT_EQ(lPicker.CBBorderType->currentText(), QStringLiteral("Solid"));
    // The change count decides the answer. It is 1 after the move, so the first Add accepts; that
    // Add makes it 2, and the second one cancels.
    if (fChanges > 1) {
      lPicker.reject();
      return false;
    }
    lPicker.CBBorderType->setCurrentText(QStringLiteral("Drop Shadow"));
    lPicker.ButtonOKClick();
    EXPECT_EQ(lPicker.result(), QDialog::Accepted);
    aType = lPicker.BorderType;
    return true;
  };
  f->Add();
  ASSERT_EQ(lChain.Count(), 4);
  EXPECT_EQ(lChain.Items(3)->EffectType, ietDropShadow);
  EXPECT_EQ(f->ListBorders->currentRow(), 3);
  EXPECT_EQ(fChanges, 2);
  f->Add();
  // A cancelled picker leaves both the chain and the change count as they were.
  EXPECT_EQ(lChain.Count(), 4);
  EXPECT_EQ(fChanges, 2);

  // Removing selects the entry before; the last removal leaves no frame.
  f->ListBorders->setCurrentRow(1);
  f->Remove();
  EXPECT_EQ(f->ListBorders->currentRow(), 0);
  // Three entries are left at this point, and the loop takes out the selected one until the chain
  // is empty.
  while (lChain.Count() > 0)
    f->Remove();
  EXPECT_EQ(f->ListBorders->count(), 0);
  EXPECT_FALSE(f->ButtonRemove->isEnabled()) << "nothing left to remove";
  EXPECT_EQ(f->CurrentOptionsForm(), nullptr);
  // The frames of removed effects must be gone from the widget tree, not just hidden.
  EXPECT_TRUE(f->findChildren<TImageEffectFrame *>().isEmpty());
}

TEST_F(EffectFramesTest, AnEditInEachFamilyOfFramesRedrawsTheExample)
{
  MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(fTemp.File(QStringLiteral("pics")));
  GalleryFileService().LoadSourceFolderImages();
  Settings.ThumbMaxWidth = 160;
  Settings.ThumbMaxHeight = 120;
  const struct {
    TImageEffectType Type;
    // Each edit gets the current frame as a plain widget and casts it to the type that belongs to
    // the kind in the same row.
    std::function<void(QWidget *)> Edit;
  } kCases[] = {
      {ietSolidBorder, [](QWidget *f) { static_cast<TFormImageEffectSolid *>(f)->SEWidth->setValue(12); }},
      {ietDropShadow, [](QWidget *f) { static_cast<TFormImageEffectDropShadow *>(f)->Shadow.Offset->setValue(15); }},
      {ietGroundReflection, [](QWidget *f) { static_cast<TFormImageEffectMirror *>(f)->SETransparency->setValue(0); }},
      {ietRotate, [](QWidget *f) { static_cast<TFormImageEffectRotate *>(f)->SERotation->setValue(30); }},
      {iet3DProjection, [](QWidget *f) { static_cast<TFormImageEffect3DProjection *>(f)->SEAmount->setValue(80); }},
      {ietColorMixer, [](QWidget *f) { static_cast<TFormImageEffectColorMixer *>(f)->SERotation->setValue(120); }},
      {ietMask,
       [](QWidget *f) {
         auto *m = static_cast<TFormImageEffectMask *>(f);
         // Square, since Oval at index 0 is what a new mask already shows and choosing it would
         // not alter the picture.
         m->CBMask->setCurrentIndex(1);
         emit m->CBMask->activated(1);
       }},
      {ietImageOverlay, [](QWidget *f) { static_cast<TFormImageEffectOverLay *>(f)->SELeft->setValue(30); }},
      {ietLogo,
       [this](QWidget *f) {
         static_cast<TFormImageEffectLogo *>(f)->EditFileName->setText(OverlayImagesFolder
                                                                       + QStringLiteral("/Gold.png"));
       }},
  };
  TFormThumbnailBorder *w = OpenOptionWindow<TFormThumbnailBorder, FormThumbnailBorder>(fForm);
  w->resize(900, 500);
  QCoreApplication::processEvents();
  uint32_t lNow = 1000;
  // The editor takes its time from lNow, so the test can step past the redraw delay without
  // waiting for it.
  w->Clock = [&] { return lNow; };
  TImageEffect_Multi &lChain = *ImageEffectChain(Settings.ThumbnailEffects);
  for (const auto &c : kCases) {
    SCOPED_TRACE(int(c.Type));
    lChain.Clear();
    // The chain was emptied behind the window's back; SetGUI brings its list in line before the
    // next effect is added.
    w->SetGUI();
    w->AddNewEffect(c.Type);
    // Drawn alike each time, so that the pictures compare.
    if (auto *r = dynamic_cast<TImageEffect_Rotate *>(lChain.Items(0)))
      r->RandomType = rtAllSame;
    if (auto *m = dynamic_cast<TImageEffect_ColorMixer *>(lChain.Items(0)))
      m->RandomType = rtAllSame;
    // The random type may just have been changed directly on the effect, so the frame is filled
    // again before it is edited.
    lChain.Items(0)->RefreshGUI();
    // Draws at once, which gives the picture and the draw count that the edit is measured against.
    w->SetExample();
    const QImage lBefore = w->ImageExample->grab().toImage();
    const int lDraws = w->ExampleDraws;
    ASSERT_NE(w->CurrentOptionsForm(), nullptr);
    c.Edit(w->CurrentOptionsForm());
    // The clock has not moved since the edit, so this tick must not draw yet.
    w->TimerTick();
    EXPECT_EQ(w->ExampleDraws, lDraws) << "not before the delay";
    // One more than the delay, so the next tick is clearly past it. Exactly one draw is then
    // expected, and its picture must differ as well.
    lNow += TExampleSchedule::kEditDelay + 1;
    w->TimerTick();
    EXPECT_EQ(w->ExampleDraws, lDraws + 1);
    EXPECT_NE(w->ImageExample->grab().toImage(), lBefore);
  }

  // A nested chain: an edit in a member's frame reaches the editor too.
  lChain.Clear();
  w->SetGUI();
  w->AddNewEffect(ietSolidBorder);
  // The nested chain gets its member before it is handed over; after the move lNested is empty and
  // the outer chain owns both.
  auto lNested = std::make_unique<TImageEffect_Multi>();
  lNested->Add(std::make_unique<TImageEffect_SolidBorder>());
  lChain.Add(std::move(lNested));
  // The nested chain was added directly to the effects, so the window has to rebuild its list
  // before entry 1 can be focused.
  w->SetGUI();
  w->FocusEffect(1);
  auto *lMulti = qobject_cast<TFormImageEffectMulti *>(w->CurrentOptionsForm());
  ASSERT_NE(lMulti, nullptr);
  w->SetExample();
  const QImage lBefore = w->ImageExample->grab().toImage();
  auto *lMember = qobject_cast<TFormImageEffectSolid *>(lMulti->CurrentOptionsForm());
  ASSERT_NE(lMember, nullptr);
  // This edit is made two levels down: it has to pass from the member through the nested chain to
  // reach the editor's redraw schedule.
  lMember->SEWidth->setValue(20);
  lNow += TExampleSchedule::kEditDelay + 1;
  w->TimerTick();
  EXPECT_NE(w->ImageExample->grab().toImage(), lBefore);
  // Leaving the nested entry must clear the frame pointers at both levels, that of the nested
  // chain and that of its member, or they would point at frames no longer in use.
  w->FocusEffect(0);
  EXPECT_EQ(lChain.Items(1)->FormEdit, nullptr);
  EXPECT_EQ(static_cast<TImageEffect_Multi *>(lChain.Items(1))->Items(0)->FormEdit, nullptr);
}
