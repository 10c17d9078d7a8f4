#pragma once
// The option frame of a caption effect: its text (with a tag menu the
// editor attaches to "Insert Tag"), place, font, shadow, outline, watermark
// and background box.

#include "designer/OptionEffectFrame.h"
#include "imaging/twImageborders/imageborders.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TFontNameComboBox;
class QToolButton;

class TFormImageEffectText : public TImageEffectFrame {
  Q_OBJECT
public:
  // aOnChange receives aSender's change event; both may be empty.
  TFormImageEffectText(QWidget *aOwner, TImageText &aImageText, TImageEffectNotify aOnChange,
                       TImageEffect *aSender = nullptr);

  // Calls OnChange when set.
  void DoChange() override;

  QLineEdit *EditText = nullptr;
  QToolButton *ButtonInsertTag = nullptr;
  QTabWidget *PageControl = nullptr;
  QComboBox *CBPosition = nullptr;
  QSpinBox *SEXOffset = nullptr;
  QSpinBox *SEYOffset = nullptr;
  QSpinBox *SERotation = nullptr;
  QSpinBox *SETransparency = nullptr;
  QCheckBox *CBBackgroundOnly = nullptr;
  TFontNameComboBox *CBFontName = nullptr;
  QSpinBox *SEFontSize = nullptr;
  TTWColorSpeedButton *ButtonFontColor = nullptr;
  QCheckBox *CBBold = nullptr;
  QCheckBox *CBItalic = nullptr;
  QCheckBox *CBDropShadow = nullptr;
  QSpinBox *SEDropShadowOffset = nullptr;
  QSpinBox *SEDropShadowBlur = nullptr;
  TTWColorSpeedButton *ButtonDropShadowColor = nullptr;
  QCheckBox *CBOutline = nullptr;
  QCheckBox *CBOutlineOnly = nullptr;
  TTWColorSpeedButton *ButtonOutlineColor = nullptr;
  QDoubleSpinBox *SEOutlineWidth = nullptr;
  QCheckBox *CBWatermark = nullptr;
  QCheckBox *CBWatermarkReversed = nullptr;
  QSpinBox *SEWatermarkIntensity = nullptr;
  QCheckBox *CBShowBackground = nullptr;
  QCheckBox *CBFullLength = nullptr;
  QCheckBox *CBRounded = nullptr;
  QSpinBox *SERadius = nullptr;
  QSpinBox *SEHMargin = nullptr;
  QSpinBox *SEVMargin = nullptr;
  TTWColorSpeedButton *ButtonBackgroundColor = nullptr;
  QCheckBox *CBShowBorder = nullptr;
  QDoubleSpinBox *SEBorderWidth = nullptr;
  TTWColorSpeedButton *ButtonBorderColor = nullptr;

protected:
  void EnableGUI() override;

private:
  void CreatePositionTab();
  void CreateFontTab();
  void CreateEffectsTab();
  void CreateBackgroundTab();

  TImageText &fImageText;
  TImageEffectNotify fOnChange;
  TImageEffect *fSender;
};
