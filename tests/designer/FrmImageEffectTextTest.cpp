// The caption effect's option frame on a real effect: filling writes
// nothing, and the rules of the position list, the rotation, "Full length"
// and the background's "Visible".

#include "designer/FrmImageEffectText.h"
#include "common/TypeKeys.h"
#include "core/IniFiles64.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/OptionEffectFrame.h"
#include "designer/OptionFontNameCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Works the caption effect's option frame through its own widgets, then compares the effect's
// fields and a count of change notifications. A real effect creates the frame; a test sets fields
// directly, refreshes the controls from them and then acts on a control as a user would.
// EffectText saves the whole effect to an in-memory INI, so one string comparison shows whether
// filling altered a saved field. The recent fonts are shared between frames, so a choice made in
// one shows in the next one created.
QString EffectText(const TImageEffect &aEffect)
{
  TMemIniFile64 lIni;
  aEffect.SaveToIni(lIni, QStringLiteral("E"));
  return lIni.GetText();
}

// Members are destroyed in reverse order, so the frame goes before the effect it edits.
class FrmImageEffectTextTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Goes before CreateOptionsForm, so that the effect can make the designer's frame for itself.
    InstallImageEffectFrames();
    fEffect.SetOnChanged([this](TImageEffect *) { ++fChanges; });
    fEffect.CreateOptionsForm(nullptr);
    // The cast gives null for a frame of another class; the assertion then ends SetUp, and the
    // test body does not run.
    fFrame.reset(qobject_cast<TFormImageEffectText *>(fEffect.FormEdit));
    ASSERT_NE(fFrame, nullptr);
  }
  void Fill()
  {
    fEffect.RefreshGUI();
    // Zeroed after the refresh, so a test that calls Fill counts just what its own later steps
    // cause.
    fChanges = 0;
  }

  TImageEffect_Text fEffect;
  std::unique_ptr<TFormImageEffectText> fFrame;
  int fChanges = 0;
};

} // namespace

TEST_F(FrmImageEffectTextTest, FillingChangesNoField)
{
  TImageText &t = fEffect.ImageText;
  // Several values are awkward for a control: a font family that is not there, a size of 9999, a
  // negative margin. Were a control to clamp one and write it back while being filled, the saved
  // text would differ.
  t.Text = QStringLiteral("<filename> ©");
  t.Position = ipTopRight;
  t.XOffSet = -12;
  t.Rotation = 355;
  t.Font.Name = QStringLiteral("No Such Font Family");
  t.Font.Size = 9999;
  t.Font.Color = 0x123456;
  t.OutlineWidth = 1.25;
  t.OutlineColor32 = 0xFF102030;
  t.BackgroundColor = clNone;
  t.BackgroundHMargin = -7;
  t.ShowBackground = false;
  t.UseWatermark = true;
  t.WaternmarkIntensity = 99990;
  const QString lBefore = EffectText(fEffect);
  // Not done through Fill, which would zero the count checked below.
  fEffect.RefreshGUI();
  EXPECT_EQ(EffectText(fEffect), lBefore);
  EXPECT_EQ(fChanges, 0);
  EXPECT_EQ(fFrame->EditText->text(), t.Text);
  EXPECT_EQ(fFrame->CBPosition->currentText(), QStringLiteral("Top right"));
}

TEST_F(FrmImageEffectTextTest, PositionClearsOffsetsAndRotationFolds)
{
  fEffect.ImageText.XOffSet = 5;
  fEffect.ImageText.YOffSet = 6;
  Fill();
  fFrame->CBPosition->setCurrentIndex(8);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it. The
  // one choice sets the position and clears both offsets, yet counts as one change.
  emit fFrame->CBPosition->activated(8);
  EXPECT_EQ(fEffect.ImageText.Position, ipBottomRight);
  EXPECT_EQ(fEffect.ImageText.XOffSet, 0);
  EXPECT_EQ(fEffect.ImageText.YOffSet, 0);
  EXPECT_EQ(fFrame->SEXOffset->value(), 0);
  EXPECT_EQ(fChanges, 1);

  // -45 + 360 = 315. The box is rewritten with the folded angle, and that rewrite must not count
  // as another change.
  fFrame->SERotation->setValue(-45);
  EXPECT_EQ(fEffect.ImageText.Rotation, 315);
  EXPECT_EQ(fFrame->SERotation->value(), 315);
  EXPECT_EQ(fChanges, 2);

  // Typed key by key, then Enter: the angle is folded once it is whole.
  const struct {
    const char *Typed;
    int Stored;
  } kTyped[] = {{"-45", 315}, {"370", 10}, {"90", 90}, {"-360", 0}};
  for (const auto &t : kTyped) {
    // Folding after each key would turn "-4" into 356 before the 5 arrived.
    TypeInto(fFrame->SERotation, QLatin1String(t.Typed));
    EXPECT_EQ(fEffect.ImageText.Rotation, t.Stored) << t.Typed;
    EXPECT_EQ(fFrame->SERotation->value(), t.Stored) << t.Typed;
  }
}

TEST_F(FrmImageEffectTextTest, FullLengthClearsTheHorizontalMargin)
{
  fEffect.ImageText.BackgroundHMargin = 9;
  Fill();
  // setChecked signals just when the state changes, so this relies on a new effect having full
  // width off. Clearing the margin of 9 belongs to the same single change.
  fFrame->CBFullLength->setChecked(true);
  EXPECT_TRUE(fEffect.ImageText.BackgroundFullWidth);
  EXPECT_EQ(fEffect.ImageText.BackgroundHMargin, 0);
  EXPECT_EQ(fFrame->SEHMargin->value(), 0);
  EXPECT_EQ(fChanges, 1);
}

TEST_F(FrmImageEffectTextTest, BackgroundVisibleEnablesItsGroup)
{
  // Rounding and border are on too, so the radius and border controls have no reason of their own
  // to be disabled.
  fEffect.ImageText.ShowBackground = true;
  fEffect.ImageText.BackgroundRounded = true;
  fEffect.ImageText.BackgroundShowBorder = true;
  Fill();
  const std::vector<QWidget *> lGroup = {fFrame->CBFullLength, fFrame->CBRounded,     fFrame->SERadius,
                                         fFrame->SEHMargin,    fFrame->SEVMargin,     fFrame->ButtonBackgroundColor,
                                         fFrame->CBShowBorder, fFrame->SEBorderWidth, fFrame->ButtonBorderColor};
  for (QWidget *c : lGroup)
    EXPECT_TRUE(c->isEnabled()) << c->metaObject()->className();
  fFrame->CBShowBackground->setChecked(false);
  EXPECT_FALSE(fEffect.ImageText.ShowBackground);
  EXPECT_EQ(fChanges, 1);
  for (QWidget *c : lGroup)
    EXPECT_FALSE(c->isEnabled()) << c->metaObject()->className();
  // The box itself has to stay usable, or the background could not be switched on again.
  EXPECT_TRUE(fFrame->CBShowBackground->isEnabled());
}

TEST_F(FrmImageEffectTextTest, ColoursStoreTheirOwnKind)
{
  Fill();
  fFrame->ButtonOutlineColor->SetColor(0x0000FF); // red as a Windows colour
  // A Windows colour keeps red in its lowest byte, while the outline is stored as alpha, red,
  // green, blue. So 0x0000FF becomes 0xFFFF0000, fully opaque; the background below keeps the
  // Windows form.
  EXPECT_EQ(fEffect.ImageText.OutlineColor32, 0xFFFF0000u);
  fFrame->ButtonBackgroundColor->SetColor(0x0000FF);
  EXPECT_EQ(fEffect.ImageText.BackgroundColor, 0x0000FF);
  EXPECT_EQ(fChanges, 2);
}

TEST_F(FrmImageEffectTextTest, ChosenFontsComeFirstInLaterFrames)
{
  Fill();
  TFontNameComboBox *c = fFrame->CBFontName;
  ASSERT_GT(c->count(), 2) << "the build machine has fonts-dejavu and fonts-liberation";
  const QString lLast = c->itemText(c->count() - 1);
  c->setCurrentIndex(c->count() - 1);
  emit c->activated(c->count() - 1);
  EXPECT_EQ(fEffect.ImageText.Font.Name, lLast);
  EXPECT_EQ(fChanges, 1);
  EXPECT_EQ(TFontNameComboBox::RecentFonts().value(0), lLast);

  // Created after the choice, so its list already starts with that font, without a refresh.
  TImageEffect_Text lOther;
  lOther.CreateOptionsForm(nullptr);
  std::unique_ptr<TFormImageEffectText> lFrame(qobject_cast<TFormImageEffectText *>(lOther.FormEdit));
  ASSERT_NE(lFrame, nullptr);
  EXPECT_EQ(lFrame->CBFontName->itemText(0), lLast);
  // The newest name goes to the front and the list is cut at kRecentCount. F5 is used last and so
  // stands at 0; a larger cap may need more names here.
  for (int i = 0; i < 6; ++i)
    TFontNameComboBox::UseRecentFont(QStringLiteral("F%1").arg(i));
  EXPECT_EQ(TFontNameComboBox::RecentFonts().size(), TFontNameComboBox::kRecentCount);
  EXPECT_EQ(TFontNameComboBox::RecentFonts().value(0), QStringLiteral("F5"));
}

// A new caption names Arial, which may not be installed: the list shows the
// font its text is drawn in, and the stored name stays.
TEST_F(FrmImageEffectTextTest, AFontNotInstalledShowsTheOneTheTextIsDrawnIn)
{
  fEffect.ImageText.Font.Name = QStringLiteral("No Such Font Family");
  Fill();
  // QFontInfo tells the family Qt really matched, where QFont would return the requested one. It
  // depends on the machine, so no name is written here.
  const QString lDrawn = QFontInfo(ImageTextFont(fEffect.ImageText)).family();
  ASSERT_FALSE(lDrawn.isEmpty());
  EXPECT_EQ(fFrame->CBFontName->FontName(), lDrawn);
  EXPECT_FALSE(fFrame->CBFontName->currentText().isEmpty());
  EXPECT_EQ(fEffect.ImageText.Font.Name, QStringLiteral("No Such Font Family"));
  EXPECT_EQ(fChanges, 0);
}
