#pragma once
// The option frame of a caption effect: its text (with a tag menu the
// editor attaches to "Insert Tag"), place, font, shadow, outline, watermark
// and background box.

#include "designer/OptionEffectFrame.h"
#include "imaging/twImageborders/imageborders.h"

#include <QHash>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TFormImageEffectText : public TImageEffectFrame {
  Q_OBJECT
public:
  // aOnChange receives aSender's change event; both may be empty.
  TFormImageEffectText(QWidget *aOwner, TImageText &aImageText, TImageEffectNotify aOnChange,
                       TImageEffect *aSender = nullptr);

  // Calls OnChange when set.
  void DoChange();

  QLineEdit *EditText = nullptr;
  QToolButton *ButtonInsertTag = nullptr;
  QTabWidget *PageControl = nullptr;
  QComboBox *CBPosition = nullptr;
  QSpinBox *SEXOffset = nullptr;
  QSpinBox *SEYOffset = nullptr;
  QSpinBox *SERotation = nullptr;
  QSpinBox *SETransparency = nullptr;
  QCheckBox *CBBackgroundOnly = nullptr;
  QFontComboBox *CBFontName = nullptr;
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
  void FillControls() override;

private:
  void CreatePositionTab();
  void CreateFontTab();
  void CreateEffectsTab();
  void CreateBackgroundTab();
  void EnableGUI();
  // Enables a control with the label of its row.
  void EnableRow(QWidget *aControl, bool aEnabled);
  QWidget *AddRow(QFormLayout *aForm, const QString &aCaption, QWidget *aControl);

  // Nothing while filling or when the value is the field's; else stores it
  // and signals the change.
  template <class T> void ChangeProperty(T &aField, const T &aValue);
  // Controls bound to one field: filled from it, storing into it.
  QSpinBox *IntSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aMin, int aMax, int aStep);
  QDoubleSpinBox *FloatSpin(QFormLayout *aForm, const QString &aCaption, double &aField, double aMin, double aMax);
  QCheckBox *Check(const QString &aCaption, bool &aField, QWidget *aParent);
  // Windows colours are shown as they are, ARGB ones through their Windows
  // colour and stored back opaque.
  TTWColorSpeedButton *WinColor(QFormLayout *aForm, const QString &aCaption, int32_t &aField);
  TTWColorSpeedButton *ArgbColor(QFormLayout *aForm, const QString &aCaption, uint32_t &aField);

  TImageText &fImageText;
  TImageEffectNotify fOnChange;
  TImageEffect *fSender;
  std::vector<std::function<void()>> fFills;
  QHash<QWidget *, QWidget *> fLabels;
};
