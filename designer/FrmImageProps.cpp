/*
 * Puts three check boxes of its own beside a shared set of image processing controls, and ties
 * both to the global Settings. TImageProcessingControls supplies the two tab pages, configured by
 * a table of captions and setting pointers; the window adds its boxes to the save page.
 * FillControls lets the shared part fill itself and then sets only the three boxes.
 */
#include "designer/FrmImageProps.h"

#include "core/Globals.h"
#include "designer/OptionImageProcessing.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFormImageProps *FormImageProps = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kImagePropsHelp = 1330;

// Filled by position, so the entries must keep the order of the fields of TImageProcessingKind.
// Two neighbouring pointers of the same type could be swapped without a compile error, and the
// controls would then edit each other's setting.
const TImageProcessingKind kImages = {"Images Processing",
                                      "Only reduce images",
                                      "Apply to resized images only",
                                      "PNG (best quality / larger File)",
                                      "Save transparency  (requires PNG)",
                                      &S::ImageResamplingFilter,
                                      &S::ImageReduceOnly,
                                      &S::ImageSharpen,
                                      &S::ImageSharpenValue,
                                      &S::ImageFilterResizedOnly,
                                      &S::ImageGraphicFilter,
                                      &S::ImageOutputGraphicType,
                                      &S::ImageQuality,
                                      &S::ImageSaveTransparency,
                                      &S::ImageUseWebpageBackgroundColor,
                                      &S::ImageBackgroundHTMLColor};

} // namespace

TFormImageProps::TFormImageProps(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Image Options"), kImagePropsHelp)
{
  setObjectName(QStringLiteral("FormImageProps"));
  // Has to be created first, since the boxes below are placed on its SaveTab and in its
  // SaveFormatLayout. The lambda reads fSettingGUI at the moment it is called, not as it stood at
  // construction.
  Processing = new TImageProcessingControls(this, kImages, fSettingGUI, [this] { return fSettingGUI; });
  QWidget *lSaveTab = Processing->SaveTab;
  CBAlwaysSave = new QCheckBox(QStringLiteral("Always save images"), lSaveTab);
  CBSaveExif = new QCheckBox(QStringLiteral("Save EXIF"), lSaveTab);
  CBSaveIPTC = new QCheckBox(QStringLiteral("Save IPTC"), lSaveTab);
  for (QCheckBox *c : {CBAlwaysSave, CBSaveExif, CBSaveIPTC})
    Processing->SaveFormatLayout->addWidget(c);
  // toggled is also emitted by the setChecked call in FillControls, hence the test. The other two
  // boxes listen to clicked, which setChecked does not emit, and so need none.
  connect(CBAlwaysSave, &QCheckBox::toggled, this, [this](bool v) {
    if (!fSettingGUI)
      Settings.ImageAlwaysSave = v;
  });
  // Either box stores both: what the user sees is what is kept.
  for (QCheckBox *c : {CBSaveExif, CBSaveIPTC})
    connect(c, &QCheckBox::clicked, this, [this] {
      // clicked arrives after the box has changed state, so isChecked already returns the new
      // value.
      Settings.ImageSaveExif = CBSaveExif->isChecked();
      Settings.ImageSaveIPTC = CBSaveIPTC->isChecked();
    });
  PageControl = new QTabWidget(this);
  PageControl->addTab(Processing->ProcessingTab, QString::fromUtf8(kImages.ProcessingTab));
  PageControl->addTab(lSaveTab, QStringLiteral("Save"));
  PageControl->setCurrentIndex(0);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

void TFormImageProps::FillControls()
{
  const TKelnoSettings &s = Settings;
  Processing->SetGUI();
  CBAlwaysSave->setChecked(s.ImageAlwaysSave);
  CBSaveExif->setChecked(s.ImageSaveExif);
  CBSaveIPTC->setChecked(s.ImageSaveIPTC);
}
