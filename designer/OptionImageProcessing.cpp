/*
 * Builds the resize, sharpen, filter and save controls of an options window and ties them to
 * members of the global Settings, which fKind picks through member pointers. The constructor
 * creates both tabs; the window then calls SetGUI to copy the settings into the controls. After
 * that, each change handler writes its own value straight back to Settings. While the window fills
 * its controls, its flag must be set, or the handlers would store the values being shown.
 * SetEnabling derives which controls are usable from the ticks on screen and runs after a fill and
 * after changes of the boxes and the format.
 */
#include "designer/OptionImageProcessing.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/ImageOptionsRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using S = TKelnoSettings;

// Built at the first call; the reference stays valid for the rest of the run, and the combo
// handlers read the same table the list was filled from.
const TComboRows &ResamplingFilterRows()
{
  static const TComboRows kRows = {{g32rBox, "Box"},          {g32rTriangle, "Triangle"}, {g32rHermite, "Hermite"},
                                   {g32rBell, "Bell"},        {g32rSpline, "B-spline"},   {g32rLanczos3, "Lanczos 3"},
                                   {g32rMitchell, "Mitchell"}};
  return kRows;
}

const TComboRows &GraphicFilterRows()
{
  static const TComboRows kRows = {{gfNone, "None"},
                                   {gfHighPass, "High pass"},
                                   {gfBlur, "Blur"},
                                   {gfSoften, "Soften"},
                                   {gfEdgeEnhance, "Edge enhance"},
                                   {gfFindEdges, "Find edges"},
                                   {gfLaplace, "Laplace"},
                                   {gfEmboss, "Emboss"}};
  return kRows;
}

// aKind is copied, but aSettingGUI is kept as a reference to the window's own flag: later changes
// of the flag are seen here, and the flag must outlive this object. The tabs are built in the body
// because their builders read fKind and fSettingGUI.
TImageProcessingControls::TImageProcessingControls(QWidget *aWindow, const TImageProcessingKind &aKind,
                                                   const bool &aSettingGUI, std::function<bool()> aQuiet)
    : QObject(aWindow), fKind(aKind), fQuiet(std::move(aQuiet)), fSettingGUI(aSettingGUI)
{
  ProcessingTab = CreateProcessingTab(aWindow);
  SaveTab = CreateSaveTab(aWindow);
}

// These boxes ask fQuiet, while the sliders, lists and format buttons look at fSettingGUI. A quiet
// toggle skips SetEnabling too, so whoever sets boxes quietly has to call it afterwards, as SetGUI
// does.
QCheckBox *TImageProcessingControls::BoolBox(QWidget *aParent, const char *aCaption, bool S::*aSetting)
{
  auto *c = new QCheckBox(QString::fromUtf8(aCaption), aParent);
  connect(c, &QCheckBox::toggled, this, [this, aSetting](bool v) {
    if (fQuiet())
      return;
    Settings.*aSetting = v;
    SetEnabling();
  });
  return c;
}

// aValue is an output: it receives the new number label that belongs to the slider, so callers can
// place that label only after this call.
QSlider *TImageProcessingControls::TrackBar(QWidget *aParent, int aMin, int aMax, int32_t S::*aSetting, QLabel *&aValue)
{
  auto *t = new QSlider(Qt::Horizontal, aParent);
  t->setRange(aMin, aMax);
  t->setTickPosition(QSlider::TicksBelow);
  aValue = new QLabel(aParent);
  // Room for four digits, more than the largest slider value used here (100), so the slider does
  // not change its width as the number grows.
  aValue->setMinimumWidth(aValue->fontMetrics().horizontalAdvance(QStringLiteral("1000")));
  // A copy of the pointer for the handler, independent of the reference parameter, which ends with
  // this call.
  QLabel *lValue = aValue;
  connect(t, &QSlider::valueChanged, this, [this, aSetting, lValue](int v) {
    // The number follows the slider during a fill as well; only the storing is held back.
    lValue->setNum(v);
    if (!fSettingGUI)
      Settings.*aSetting = v;
  });
  return t;
}

QWidget *TImageProcessingControls::CreateProcessingTab(QWidget *aWindow)
{
  auto *lTab = new QWidget(aWindow);
  auto *lLayout = new QVBoxLayout(lTab);

  auto *lResize = new QGroupBox(QStringLiteral("Resize options"), lTab);
  auto *lResizeGrid = new QGridLayout(lResize);
  CBResizeMethod = new QComboBox(lResize);
  FillComboRows(CBResizeMethod, ResamplingFilterRows());
  // Connected after the rows are added, so the selection a list makes while it is being filled is
  // not stored.
  connect(CBResizeMethod, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingGUI)
      Settings.*fKind.ResamplingFilter =
          TG32ResamplingFilter(ComboRowValue(CBResizeMethod, ResamplingFilterRows(), Settings.*fKind.ResamplingFilter));
  });
  CBReduceOnly = BoolBox(lResize, fKind.ReduceOnlyCaption, fKind.ReduceOnly);
  lResizeGrid->addWidget(new QLabel(QStringLiteral("Resize method:"), lResize), 0, 0);
  lResizeGrid->addWidget(CBResizeMethod, 0, 1);
  lResizeGrid->addWidget(CBReduceOnly, 1, 0, 1, 2);
  lResizeGrid->setColumnStretch(2, 1);
  lLayout->addWidget(lResize);

  auto *lSharpen = new QGroupBox(QStringLiteral("Sharpen"), lTab);
  auto *lSharpenGrid = new QGridLayout(lSharpen);
  CBSharpen = BoolBox(lSharpen, "Sharpen", fKind.Sharpen);
  // The range starts at 1, so a stored 0 would show as 1.
  TBSharpen = TrackBar(lSharpen, 1, 10, fKind.SharpenValue, LabelSharpenValue);
  TBSharpen->setPageStep(1);
  TBSharpen->setToolTip(QStringLiteral("Select desired image quality"));
  LabelSharpenMin = new QLabel(QStringLiteral("Min"), lSharpen);
  LabelSharpenMax = new QLabel(QStringLiteral("Max"), lSharpen);
  CBFilterResizedOnly = BoolBox(lSharpen, fKind.FilterResizedOnlyCaption, fKind.FilterResizedOnly);
  lSharpenGrid->addWidget(CBSharpen, 0, 0, 1, 4);
  lSharpenGrid->addWidget(LabelSharpenMin, 1, 0);
  lSharpenGrid->addWidget(TBSharpen, 1, 1);
  lSharpenGrid->addWidget(LabelSharpenMax, 1, 2);
  lSharpenGrid->addWidget(LabelSharpenValue, 1, 3);
  lSharpenGrid->addWidget(CBFilterResizedOnly, 2, 0, 1, 4);
  // The slider's column takes the spare width; the captions and the number keep theirs.
  lSharpenGrid->setColumnStretch(1, 1);
  lLayout->addWidget(lSharpen);

  auto *lFilters = new QGroupBox(QStringLiteral("Filters"), lTab);
  auto *lFiltersRow = new QHBoxLayout(lFilters);
  CBFilter = new QComboBox(lFilters);
  FillComboRows(CBFilter, GraphicFilterRows());
  connect(CBFilter, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingGUI)
      Settings.*fKind.GraphicFilter =
          TGraphicFilter(ComboRowValue(CBFilter, GraphicFilterRows(), Settings.*fKind.GraphicFilter));
  });
  lFiltersRow->addWidget(new QLabel(QStringLiteral("Filter:"), lFilters));
  lFiltersRow->addWidget(CBFilter);
  lFiltersRow->addStretch(1);
  lLayout->addWidget(lFilters);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TImageProcessingControls::CreateSaveTab(QWidget *aWindow)
{
  auto *lTab = new QWidget(aWindow);
  auto *lLayout = new QVBoxLayout(lTab);

  auto *lFormat = new QGroupBox(QStringLiteral("File save format"), lTab);
  SaveFormatLayout = new QVBoxLayout(lFormat);
  RBJPEG = new QRadioButton(QStringLiteral("JPEG"), lFormat);
  RBPNG = new QRadioButton(QString::fromUtf8(fKind.PNGCaption), lFormat);
  // The group makes the two buttons exclusive: checking one unchecks the other.
  auto *lFormatGroup = new QButtonGroup(lFormat);
  for (QRadioButton *r : {RBJPEG, RBPNG}) {
    lFormatGroup->addButton(r);
    SaveFormatLayout->addWidget(r);
  }
  // Listening to one button is enough. Choosing JPEG unchecks PNG, which fires this handler with
  // false and stores ogtJPEG.
  connect(RBPNG, &QRadioButton::toggled, this, [this](bool aPNG) {
    if (fSettingGUI)
      return;
    Settings.*fKind.OutputGraphicType = aPNG ? ogtPNG : ogtJPEG;
    // The format decides about the quality and transparency controls, so their state is worked out
    // again at once.
    SetEnabling();
  });
  lLayout->addWidget(lFormat);

  auto *lQuality = new QGroupBox(QStringLiteral("JPEG quality"), lTab);
  auto *lQualityGrid = new QGridLayout(lQuality);
  TBQuality = TrackBar(lQuality, 10, 100, fKind.Quality, LabelQualityValue);
  TBQuality->setPageStep(5);
  TBQuality->setTickInterval(10);
  LabelLowQuality = new QLabel(QStringLiteral("low quality / small file"), lQuality);
  LabelHighQuality = new QLabel(QStringLiteral("high quality / large file"), lQuality);
  // Created without a parent; addLayout below hands it to the grid.
  auto *lEnds = new QHBoxLayout;
  lEnds->addWidget(LabelLowQuality);
  // A gap of four letters keeps the two captions apart even when the stretch has shrunk to
  // nothing.
  lEnds->addSpacing(LabelLowQuality->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
  lEnds->addStretch(1);
  lEnds->addWidget(LabelHighQuality);
  lQualityGrid->addWidget(TBQuality, 0, 0);
  lQualityGrid->addWidget(LabelQualityValue, 0, 1);
  lQualityGrid->addLayout(lEnds, 1, 0);
  lLayout->addWidget(lQuality);

  auto *lTransparency = new QGroupBox(QStringLiteral("Transparency"), lTab);
  auto *lTransparencyGrid = new QGridLayout(lTransparency);
  CBSaveTransparency = BoolBox(lTransparency, fKind.SaveTransparencyCaption, fKind.SaveTransparency);
  CBUseWebpageBackgroundColor =
      BoolBox(lTransparency, "Use webpage background color for transparent areas", fKind.UseWebpageBackgroundColor);
  LabelBackgroundColor = new QLabel(QStringLiteral("Background color:"), lTransparency);
  // The pair gets the window's flag itself rather than fQuiet, and is filled by its own SetGUI
  // call.
  BackgroundColor = new TColorEditPair(lTransparency, fKind.BackgroundColor, fSettingGUI);
  lTransparencyGrid->addWidget(CBSaveTransparency, 0, 0, 1, 4);
  lTransparencyGrid->addWidget(CBUseWebpageBackgroundColor, 1, 0, 1, 4);
  lTransparencyGrid->addWidget(LabelBackgroundColor, 2, 0);
  lTransparencyGrid->addWidget(BackgroundColor->Edit, 2, 1);
  lTransparencyGrid->addWidget(BackgroundColor->Button, 2, 2);
  lTransparencyGrid->setColumnStretch(3, 1);
  lLayout->addWidget(lTransparency);
  lLayout->addStretch(1);
  return lTab;
}

// Expects the window's flag to be set by the caller and does not set it itself. Sliders clamp what
// they are given: a stored sharpen value of 15 shows as 10, and the flag keeps the 15 in Settings
// until the user moves the slider.
void TImageProcessingControls::SetGUI()
{
  const TKelnoSettings &s = Settings;
  SetComboRowValue(CBResizeMethod, ResamplingFilterRows(), s.*fKind.ResamplingFilter);
  CBReduceOnly->setChecked(s.*fKind.ReduceOnly);
  CBSharpen->setChecked(s.*fKind.Sharpen);
  TBSharpen->setValue(s.*fKind.SharpenValue);
  // Set by hand because a slider signals only real changes. After its range is set the sharpen
  // slider already stands at 1, so a stored 1 fires nothing and the label would stay blank.
  LabelSharpenValue->setNum(TBSharpen->value());
  CBFilterResizedOnly->setChecked(s.*fKind.FilterResizedOnly);
  SetComboRowValue(CBFilter, GraphicFilterRows(), s.*fKind.GraphicFilter);
  (s.*fKind.OutputGraphicType == ogtPNG ? RBPNG : RBJPEG)->setChecked(true);
  TBQuality->setValue(s.*fKind.Quality);
  // The same holds for a stored quality of 10, the slider's starting value.
  LabelQualityValue->setNum(TBQuality->value());
  CBSaveTransparency->setChecked(s.*fKind.SaveTransparency);
  CBUseWebpageBackgroundColor->setChecked(s.*fKind.UseWebpageBackgroundColor);
  BackgroundColor->SetGUI();
  // Needed because the box and format handlers return early during a fill and so leave the
  // enabling untouched.
  SetEnabling();
}

// Reads the controls, not Settings, so it must run after they hold their new values. The four
// inputs go in by position: sharpen, PNG, save transparency, webpage background.
void TImageProcessingControls::SetEnabling()
{
  const TImageSaveEnabling e =
      ImageSaveEnabling({CBSharpen->isChecked(), RBPNG->isChecked(), CBSaveTransparency->isChecked(),
                         CBUseWebpageBackgroundColor->isChecked()});
  for (QWidget *w : std::initializer_list<QWidget *>{TBSharpen, LabelSharpenValue, LabelSharpenMin, LabelSharpenMax,
                                                     CBFilterResizedOnly})
    w->setEnabled(e.SharpenControls);
  for (QWidget *w : std::initializer_list<QWidget *>{TBQuality, LabelQualityValue, LabelLowQuality, LabelHighQuality})
    w->setEnabled(e.QualityControls);
  // Disabling a box does not clear its tick, so the tick still counts as an input the next time
  // this runs, and it is back in use when the box is enabled again.
  CBSaveTransparency->setEnabled(e.SaveTransparency);
  CBUseWebpageBackgroundColor->setEnabled(e.UseWebpageBackgroundColor);
  for (QWidget *w : std::initializer_list<QWidget *>{LabelBackgroundColor, BackgroundColor->Edit,
                                                     static_cast<QWidget *>(BackgroundColor->Button)})
    w->setEnabled(e.BackgroundColor);
}
