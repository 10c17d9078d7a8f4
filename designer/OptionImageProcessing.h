#pragma once
// The two tabs the thumbnail and image options windows share: how pictures
// are resized, sharpened and filtered, and how they are saved (format,
// JPEG quality, transparency and the colour behind transparent areas). A
// table of settings members and captions says which settings a window edits.

#include "core/ImagingDefs.h"
#include "designer/OptionControls.h"

#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QVBoxLayout;
class QWidget;
struct TKelnoSettings;

struct TImageProcessingKind {
  const char *ProcessingTab;
  const char *ReduceOnlyCaption;
  const char *FilterResizedOnlyCaption;
  const char *PNGCaption;
  const char *SaveTransparencyCaption;
  TG32ResamplingFilter TKelnoSettings::*ResamplingFilter;
  bool TKelnoSettings::*ReduceOnly;
  bool TKelnoSettings::*Sharpen;
  int32_t TKelnoSettings::*SharpenValue;
  bool TKelnoSettings::*FilterResizedOnly;
  TGraphicFilter TKelnoSettings::*GraphicFilter;
  TOutputGraphicType TKelnoSettings::*OutputGraphicType;
  int32_t TKelnoSettings::*Quality;
  bool TKelnoSettings::*SaveTransparency;
  bool TKelnoSettings::*UseWebpageBackgroundColor;
  QString TKelnoSettings::*BackgroundColor;
};

// The resize methods (row = ordinal) and the filters a list offers.
const TComboRows &ResamplingFilterRows();
const TComboRows &GraphicFilterRows();

class TImageProcessingControls : public QObject {
  Q_OBJECT
public:
  // aQuiet: true while the change handlers must store nothing (the window
  // is being filled, or not shown yet).
  TImageProcessingControls(QWidget *aWindow, const TImageProcessingKind &aKind, const bool &aSettingGUI,
                           std::function<bool()> aQuiet);

  QWidget *ProcessingTab = nullptr;
  QWidget *SaveTab = nullptr;
  // The "File save format" group's layout, for a window's own boxes.
  QVBoxLayout *SaveFormatLayout = nullptr;

  QComboBox *CBResizeMethod = nullptr;
  QCheckBox *CBReduceOnly = nullptr;
  QCheckBox *CBSharpen = nullptr;
  QSlider *TBSharpen = nullptr;
  QLabel *LabelSharpenValue = nullptr;
  QLabel *LabelSharpenMin = nullptr;
  QLabel *LabelSharpenMax = nullptr;
  QCheckBox *CBFilterResizedOnly = nullptr;
  QComboBox *CBFilter = nullptr;
  QRadioButton *RBJPEG = nullptr;
  QRadioButton *RBPNG = nullptr;
  QSlider *TBQuality = nullptr;
  QLabel *LabelQualityValue = nullptr;
  QLabel *LabelLowQuality = nullptr;
  QLabel *LabelHighQuality = nullptr;
  QCheckBox *CBSaveTransparency = nullptr;
  QCheckBox *CBUseWebpageBackgroundColor = nullptr;
  QLabel *LabelBackgroundColor = nullptr;
  TColorEditPair *BackgroundColor = nullptr;

  // Fills the controls (under the window's guard) and enables them.
  void SetGUI();
  void SetEnabling();

private:
  QWidget *CreateProcessingTab(QWidget *aWindow);
  QWidget *CreateSaveTab(QWidget *aWindow);
  QCheckBox *BoolBox(QWidget *aParent, const char *aCaption, bool TKelnoSettings::*aSetting);
  QSlider *TrackBar(QWidget *aParent, int aMin, int aMax, int32_t TKelnoSettings::*aSetting, QLabel *&aValue);

  TImageProcessingKind fKind;
  std::function<bool()> fQuiet;
  const bool &fSettingGUI;
};
