/*
 * Builds the advanced thumbnail options on four tabs. The first two come from a
 * TImageProcessingControls object, which is told through kThumbnails which settings to edit; the
 * subcategory and movie tabs are made here and share CreateEffectsGroup. Handlers store a change
 * in Settings at once unless Quiet() returns true, and SetEnabling then derives from Settings
 * which controls are usable. FillControls goes the other way, from Settings to the controls.
 */
#include "designer/FrmThumbnailOptions.h"

#include "core/Globals.h"
#include "designer/FrmEffectsMovieThumbnails.h"
#include "designer/FrmEffectsSubcategoryThumbnails.h"
#include "designer/ImageOptionsRules.h"
#include "designer/OptionImageProcessing.h"
#include "designer/OptionWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFormThumbnailOptions *FormThumbnailOptions = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kThumbnailOptionsHelp = 1250;

// The entries are matched to the fields of TImageProcessingKind by position alone. Swapping two of
// the captions, for example, would still compile and put the wrong text on a control.
const TImageProcessingKind kThumbnails = {"Image processing",
                                          "Only reduce thumbnails",
                                          "Apply to resized thumbnails only",
                                          "PNG (best quality / larger file)",
                                          "Save transparency (requires PNG)",
                                          &S::ThumbResamplingFilter,
                                          &S::ThumbReduceOnly,
                                          &S::ThumbnailSharpen,
                                          &S::ThumbnailSharpenValue,
                                          &S::ThumbFilterResizedOnly,
                                          &S::ThumbGraphicFilter,
                                          &S::ThumbOutputGraphicType,
                                          &S::ThumbQuality,
                                          &S::ThumbSaveTransparency,
                                          &S::ThumbUseWebpageBackgroundColor,
                                          &S::ThumbnailBackgroundColor};

// A plain function, so that its address can be handed to CreateEffectsGroup as the action of the
// "Options..." button.
void OpenSubcategoryEffects(QWidget *aOwner)
{
  OpenOptionWindow<TFormEffectsSubcategoryThumbnails, FormEffectsSubcategoryThumbnails>(aOwner);
}

void OpenMovieEffects(QWidget *aOwner)
{
  OpenOptionWindow<TFormEffectsMovieThumbnails, FormEffectsMovieThumbnails>(aOwner);
}

} // namespace

TFormThumbnailOptions::TFormThumbnailOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Thumbnail Options"), kThumbnailOptionsHelp)
{
  setObjectName(QStringLiteral("FormThumbnailOptions"));
  // Has to exist before the tabs are added, as it owns the first two pages. Quiet() is passed as a
  // callable so that it is evaluated when asked for, not once during construction.
  Processing = new TImageProcessingControls(this, kThumbnails, fSettingGUI, [this] { return Quiet(); });
  PageControl = new QTabWidget(this);
  PageControl->addTab(Processing->ProcessingTab, QString::fromUtf8(kThumbnails.ProcessingTab));
  PageControl->addTab(Processing->SaveTab, QStringLiteral("Save"));
  PageControl->addTab(CreateSubcategoriesTab(), QStringLiteral("Subcategories"));
  PageControl->addTab(CreateMoviesTab(), QStringLiteral("Movies"));
  PageControl->setCurrentIndex(0);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

QWidget *TFormThumbnailOptions::CreateSubcategoriesTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lSize = new QGroupBox(QStringLiteral("Thumbnail size"), lTab);
  auto *lGrid = new QGridLayout(lSize);
  CBSubcategorySameAsThumbnails = new QCheckBox(QStringLiteral("Same size as other thumbnails"), lSize);
  connect(CBSubcategorySameAsThumbnails, &QCheckBox::toggled, this, [this](bool v) {
    if (Quiet())
      return;
    Settings.SubcategorySameAsThumbnails = v;
    SetEnabling();
  });
  LabelSubcategoryWidth = new QLabel(QStringLiteral("Width:"), lSize);
  LabelSubcategoryHeight = new QLabel(QStringLiteral("Height:"), lSize);
  lGrid->addWidget(CBSubcategorySameAsThumbnails, 0, 0, 1, 3);
  int lRow = 1;
  // The spin boxes do not exist yet, so the table holds the addresses of their member pointers,
  // which the loop fills in; the labels are passed by value and must therefore be created before
  // it. Width lands in grid row 1 and height in row 2, below the check box in row 0.
  for (auto [lSpin, lLabel, lSetting] :
       {std::tuple{&SESubcategoryWidth, LabelSubcategoryWidth, &S::SubcategoryThumbnailMaxWidth},
        std::tuple{&SESubcategoryHeight, LabelSubcategoryHeight, &S::SubcategoryThumbnailMaxHeight}}) {
    auto *e = new QSpinBox(lSize);
    // Set before connecting, since the new minimum moves the value from 0 to 1 and would emit
    // valueChanged.
    e->setRange(1, 100000);
    e->setSuffix(QStringLiteral(" px"));
    connect(e, &QSpinBox::valueChanged, this, [this, lSetting = lSetting](int v) {
      if (!Quiet())
        Settings.*lSetting = v;
    });
    *lSpin = e;
    lGrid->addWidget(lLabel, lRow, 0);
    lGrid->addWidget(e, lRow, 1);
    ++lRow;
  }
  lGrid->setColumnStretch(2, 1);
  lLayout->addWidget(lSize);
  lLayout->addWidget(CreateEffectsGroup(lTab, &S::UseCustomSubCategoryThumbnailEffects, CBSubcategorySameEffects,
                                        LabelSubcategoryEffects, ButtonSubcategoryEffects, &OpenSubcategoryEffects));
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormThumbnailOptions::CreateMoviesTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  lLayout->addWidget(CreateEffectsGroup(lTab, &S::UseCustomThumbnailMovieEffects, CBMovieSameEffects, LabelMovieEffects,
                                        ButtonMovieEffects, &OpenMovieEffects));
  lLayout->addStretch(1);
  return lTab;
}

// Creates one "Thumbnail effects" group and hands its controls back through the three reference
// parameters, so the caller's members are set when it returns. aUseCustom is the setting behind
// the check box and aOpen opens the matching effects window.
QWidget *TFormThumbnailOptions::CreateEffectsGroup(QWidget *aParent, bool S::*aUseCustom, QCheckBox *&aSame,
                                                   QLabel *&aLabel, QPushButton *&aButton, void (*aOpen)(QWidget *))
{
  auto *lGroup = new QGroupBox(QStringLiteral("Thumbnail effects"), aParent);
  auto *lGrid = new QGridLayout(lGroup);
  aSame = new QCheckBox(QStringLiteral("Same effects as other thumbnails"), lGroup);
  aLabel = new QLabel(lGroup);
  aButton = new QPushButton(QStringLiteral("Options..."), lGroup);
  aButton->setAutoDefault(false);
  aButton->setToolTip(QStringLiteral("Edit thumbnail image effects"));
  lGrid->addWidget(aSame, 0, 0, 1, 3);
  lGrid->addWidget(aLabel, 1, 0);
  lGrid->addWidget(aButton, 1, 2);
  lGrid->setColumnStretch(1, 1);
  connect(aSame, &QCheckBox::toggled, this, [this, aUseCustom](bool aSameEffects) {
    if (Quiet())
      return;
    // The box says "same" while the setting says "custom", so the value is inverted: ticking it
    // stores false, and SetEnabling then disables the label and the button.
    Settings.*aUseCustom = !aSameEffects;
    SetEnabling();
  });
  connect(aButton, &QPushButton::clicked, this, [this, aOpen] { aOpen(this); });
  return lGroup;
}

void TFormThumbnailOptions::FillControls()
{
  const TKelnoSettings &s = Settings;
  Processing->SetGUI();
  CBSubcategorySameAsThumbnails->setChecked(s.SubcategorySameAsThumbnails);
  SESubcategoryWidth->setValue(s.SubcategoryThumbnailMaxWidth);
  SESubcategoryHeight->setValue(s.SubcategoryThumbnailMaxHeight);
  CBSubcategorySameEffects->setChecked(!s.UseCustomSubCategoryThumbnailEffects);
  CBMovieSameEffects->setChecked(!s.UseCustomThumbnailMovieEffects);
  // Called explicitly because setChecked() emits toggled only when the state changes, so the
  // handlers cannot be relied on to bring the enabling up to date.
  SetEnabling();
  SetImageEffectsLabels();
}

// Reads Settings and not the check boxes, so a handler must store its new value before calling
// this.
void TFormThumbnailOptions::SetEnabling()
{
  const TKelnoSettings &s = Settings;
  for (QWidget *w : std::initializer_list<QWidget *>{LabelSubcategoryWidth, LabelSubcategoryHeight, SESubcategoryWidth,
                                                     SESubcategoryHeight})
    w->setEnabled(!s.SubcategorySameAsThumbnails);
  LabelSubcategoryEffects->setEnabled(s.UseCustomSubCategoryThumbnailEffects);
  ButtonSubcategoryEffects->setEnabled(s.UseCustomSubCategoryThumbnailEffects);
  LabelMovieEffects->setEnabled(s.UseCustomThumbnailMovieEffects);
  ButtonMovieEffects->setEnabled(s.UseCustomThumbnailMovieEffects);
}

// Describes the subcategory and movie chains themselves, whether or not they are in use; when they
// are not, SetEnabling shows the text disabled.
void TFormThumbnailOptions::SetImageEffectsLabels()
{
  LabelSubcategoryEffects->setText(EffectsLabelText(Settings.ThumbnailEffectsSubCategories));
  LabelMovieEffects->setText(EffectsLabelText(Settings.ThumbnailEffectsMovies));
}

void TFormThumbnailOptions::showEvent(QShowEvent *aEvent)
{
  TOptionWindow::showEvent(aEvent);
  // Set only after the base class has handled the event, so on the first showing the flag is still
  // false during that work.
  fFormShown = true;
}
