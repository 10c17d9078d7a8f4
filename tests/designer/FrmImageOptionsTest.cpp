// The thumbnail, image and crop-to-fit option windows, opened from the
// designer: what each control stores, what it enables, and the effect
// editors the thumbnail window opens.

#include "DesignerFixture.h"
#include "common/TypeKeys.h"

#include "core/Globals.h"
#include "designer/FrmCropToFitOptions.h"
#include "designer/FrmEffectsMovieThumbnails.h"
#include "designer/FrmImageProps.h"
#include "designer/FrmThumbnailOptions.h"
#include "designer/OptionImageProcessing.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

using FrmImageOptionsTest = DesignerFixture;

// Opens the option windows through the designer's own actions and buttons, works their controls
// and compares the global Settings, which the controls write as they change. The windows are
// reached through global pointers, read after the step that opens them. Settings are mostly
// assigned before a window opens, because it fills its controls from them; a later direct change
// shows after a refill, such as SetGUI or SetImageEffectsLabels.
TEST_F(FrmImageOptionsTest, ThumbnailFormatAndTransparencyChain)
{
  Settings.ThumbOutputGraphicType = ogtJPEG;
  Settings.ThumbSaveTransparency = false;
  Settings.ThumbUseWebpageBackgroundColor = false;
  Settings.ThumbGraphicFilter = gfSharpen;
  Settings.ThumbResamplingFilter = g32rMitchell;
  // The Edit menu holds the window's own command, enabled.
  QAction *lItem = nullptr;
  for (QAction *m : fForm->menuBar()->actions())
    if (m->menu() && m->text() == QStringLiteral("&Edit"))
      for (QAction *a : m->menu()->actions())
        if (a->text() == QStringLiteral("Advanced Thumbnails Options..."))
          lItem = a;
  // Compared by pointer: the menu has to hold the very same action, so that its enabled state and
  // its trigger are the designer's own.
  ASSERT_EQ(lItem, fForm->ActionThumbnailOptions);
  EXPECT_TRUE(lItem->isEnabled());
  lItem->trigger();
  TFormThumbnailOptions *w = FormThumbnailOptions;
  ASSERT_NE(w, nullptr);
  TImageProcessingControls *p = w->Processing;
  EXPECT_EQ(p->CBFilter->currentIndex(), -1); // a sharpen filter has no item
  EXPECT_EQ(p->CBResizeMethod->currentText(), QStringLiteral("Mitchell"));
  EXPECT_TRUE(p->TBQuality->isEnabled());
  EXPECT_FALSE(p->CBSaveTransparency->isEnabled());
  EXPECT_TRUE(p->BackgroundColor->Edit->isEnabled());

  // The controls depend on each other in a chain. JPEG has quality and a background but no
  // transparency; PNG drops quality and offers transparency; ticking that then disables the
  // background controls, which a transparent picture does not need.
  p->RBPNG->setChecked(true);
  EXPECT_EQ(Settings.ThumbOutputGraphicType, ogtPNG);
  EXPECT_FALSE(p->TBQuality->isEnabled());
  EXPECT_FALSE(p->LabelLowQuality->isEnabled());
  EXPECT_TRUE(p->CBSaveTransparency->isEnabled());
  p->CBSaveTransparency->setChecked(true);
  EXPECT_TRUE(Settings.ThumbSaveTransparency);
  EXPECT_FALSE(p->CBUseWebpageBackgroundColor->isEnabled());
  EXPECT_FALSE(p->BackgroundColor->Edit->isEnabled());
  EXPECT_FALSE(p->LabelBackgroundColor->isEnabled());

  // These lists store on a change of index, even one made in code, so no activated signal is
  // emitted here.
  p->CBFilter->setCurrentText(QStringLiteral("Emboss"));
  EXPECT_EQ(Settings.ThumbGraphicFilter, gfEmboss);
  p->CBResizeMethod->setCurrentIndex(0);
  EXPECT_EQ(Settings.ThumbResamplingFilter, g32rBox);
  // The slider is disabled under PNG, but setValue still works on a disabled widget, and the value
  // is stored and shown.
  p->TBQuality->setValue(40);
  EXPECT_EQ(Settings.ThumbQuality, 40);
  EXPECT_EQ(p->LabelQualityValue->text(), QStringLiteral("40"));
}

TEST_F(FrmImageOptionsTest, OwnMovieEffectsOpenTheirEditorAndCount)
{
  // The movie box shows the opposite of its setting: false here means ticked, "same effects". The
  // subcategory box shows its setting directly.
  Settings.UseCustomThumbnailMovieEffects = false;
  Settings.SubcategorySameAsThumbnails = true;
  fForm->ActionThumbnailOptions->trigger();
  TFormThumbnailOptions *w = FormThumbnailOptions;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->CBMovieSameEffects->isChecked());
  EXPECT_FALSE(w->ButtonMovieEffects->isEnabled());
  EXPECT_FALSE(w->SESubcategoryWidth->isEnabled());

  w->CBMovieSameEffects->setChecked(false);
  EXPECT_TRUE(Settings.UseCustomThumbnailMovieEffects);
  EXPECT_TRUE(w->ButtonMovieEffects->isEnabled());
  w->CBSubcategorySameAsThumbnails->setChecked(false);
  EXPECT_TRUE(w->SESubcategoryWidth->isEnabled());
  w->SESubcategoryWidth->setValue(77);
  EXPECT_EQ(Settings.SubcategoryThumbnailMaxWidth, 77);

  // click does nothing on a disabled button, so the box has to be unticked first.
  w->ButtonMovieEffects->click();
  ASSERT_NE(FormEffectsMovieThumbnails, nullptr);
  EXPECT_EQ(FormEffectsMovieThumbnails->parentWidget(), w);
  // A reference to the chain the settings hold, not a copy, so the label counts what is changed
  // here. It is cleared to make the count start at 0 whatever was in it.
  TImageEffect_Multi &lChain = *ImageEffectChain(Settings.ThumbnailEffectsMovies);
  lChain.Enabled = true;
  lChain.Clear();
  FormEffectsMovieThumbnails->AddNewEffect(ietGrayScale);
  FormEffectsMovieThumbnails->AddNewEffect(ietGrayScale);
  fForm->SetImageEffectsLabels(); // what the editor calls after each redraw
  EXPECT_EQ(w->LabelMovieEffects->text(), QStringLiteral("Effects: 2"));
  // The label counts enabled effects, not entries: two entries with one switched off give 1.
  // Switching off the chain itself gives 0, although its second effect is still enabled.
  lChain.Items(0)->Enabled = false;
  fForm->SetImageEffectsLabels();
  EXPECT_EQ(w->LabelMovieEffects->text(), QStringLiteral("Effects: 1"));
  lChain.Enabled = false;
  fForm->SetImageEffectsLabels();
  EXPECT_EQ(w->LabelMovieEffects->text(), QStringLiteral("Effects: 0"));
}

TEST_F(FrmImageOptionsTest, ImageFormatRoundTripAndMetadataBoxes)
{
  Settings.ImageOutputGraphicType = ogtJPEG;
  Settings.ImageSaveTransparency = true;
  Settings.ImageSaveExif = true;
  Settings.ImageSaveIPTC = false;
  fForm->ActionImageOptions->trigger();
  TFormImageProps *w = FormImageProps;
  ASSERT_NE(w, nullptr);
  TImageProcessingControls *p = w->Processing;
  // Transparency is stored as true, but JPEG disables its box, and a tick in a disabled box must
  // not switch the background controls off. Under PNG the same tick takes effect.
  EXPECT_FALSE(p->CBSaveTransparency->isEnabled());
  EXPECT_TRUE(p->CBUseWebpageBackgroundColor->isEnabled()); // the tick is off while disabled

  p->RBPNG->setChecked(true);
  EXPECT_FALSE(p->TBQuality->isEnabled());
  EXPECT_FALSE(p->CBUseWebpageBackgroundColor->isEnabled());
  p->RBJPEG->setChecked(true);
  EXPECT_EQ(Settings.ImageOutputGraphicType, ogtJPEG);
  EXPECT_TRUE(p->TBQuality->isEnabled());
  EXPECT_TRUE(p->LabelQualityValue->isEnabled());
  EXPECT_FALSE(p->CBSaveTransparency->isEnabled());
  EXPECT_TRUE(Settings.ImageSaveTransparency); // the tick stays stored

  // A click on either box would be expected to store one setting, but this one stores both. The
  // second click unticks IPTC and also writes Exif back to true, because its box is still ticked.
  w->CBSaveIPTC->click();
  EXPECT_TRUE(Settings.ImageSaveExif);
  EXPECT_TRUE(Settings.ImageSaveIPTC);
  Settings.ImageSaveExif = false; // changed elsewhere: the next click stores what the boxes show
  w->CBSaveIPTC->click();
  EXPECT_TRUE(Settings.ImageSaveExif);
  EXPECT_FALSE(Settings.ImageSaveIPTC);
}

TEST_F(FrmImageOptionsTest, CropOptionsNeedBothBoxesAndClampTheirValues)
{
  // Crop without the locked ratio is not among the cases.
  const struct {
    bool Locked, Crop, Enabled;
  } kCases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
  fForm->SetGUI();
  for (const auto &c : kCases) {
    fForm->CBLockAspectRatio->setChecked(c.Locked);
    fForm->CBCropToFit->setChecked(c.Crop);
    EXPECT_EQ(fForm->ButtonCropOptions->isEnabled(), c.Enabled) << c.Locked << c.Crop;
  }
  // Set before the window opens, and away from both limits, so that clamping to 100 or 0 is a
  // visible change.
  Settings.ThumbCropToFitXCenter = 50;
  Settings.ThumbCropToFitYCenter = 50;
  fForm->ButtonCropOptions->click();
  TFormCropToFitOptions *w = FormCropToFitOptions;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PanelExample->size(), QSize(282, 142));
  // The member pointer names the setting a spin box writes, so one loop can check both centres.
  // The horizontal one comes twice: 150 is clamped to 100, then 30 is stored as it is.
  const struct {
    QSpinBox *Spin;
    int Typed, Stored;
    int32_t TKelnoSettings::*Setting;
  } kValues[] = {{w->SEXCenter, 150, 100, &TKelnoSettings::ThumbCropToFitXCenter},
                 {w->SEXCenter, 30, 30, &TKelnoSettings::ThumbCropToFitXCenter},
                 {w->SEYCenter, -5, 0, &TKelnoSettings::ThumbCropToFitYCenter}};
  for (const auto &v : kValues) {
    v.Spin->setValue(v.Typed);
    EXPECT_EQ(Settings.*v.Setting, v.Stored) << v.Typed;
  }
  // Typed key by key: the whole number counts, not the digits the range let in.
  for (const auto &v : kValues) {
    // A plain QSpinBox with a range of 0 to 100 would refuse the last key of 150 and keep 15, and
    // refuse the minus of -5 and keep 5. The expected results are 100 and 0.
    TypeInto(v.Spin, QString::number(v.Typed));
    EXPECT_EQ(Settings.*v.Setting, v.Stored) << "typed " << v.Typed;
    EXPECT_EQ(v.Spin->value(), v.Stored) << "typed " << v.Typed;
  }
  // The box still shows 30 from the loop above, so filling really moves it, to the limit of 100.
  // If that change were written back, the stored 250 would be lost just by showing the window.
  Settings.ThumbCropToFitXCenter = 250; // from an edited gallery file
  w->SetGUI();
  EXPECT_EQ(w->SEXCenter->value(), 100);
  EXPECT_EQ(Settings.ThumbCropToFitXCenter, 250); // filling writes nothing
}
