#pragma once
// The option frames of image effects: small borderless widgets that the
// effect-chain editor shows beside its list. A frame edits its effect's
// fields in place; every edit fires the effect's change event, after which
// the editor redraws its example.

#include "designer/OptionControls.h"
#include "imaging/ImageTextPosition.h"
#include "imaging/ImagingTypes.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class TImageEffect;
class TTWColorSpeedButton;
struct TDropShadowSettings;

class TImageEffectFrame : public QWidget {
  Q_OBJECT
public:
  // Copies the effect's fields into the controls and runs the enabling
  // rules; handlers stay quiet meanwhile, also when a step raises.
  void SetGUI();
  bool SettingGui() const { return fSettingGui; }
  // Signals an edit: the effect's change event.
  virtual void DoChange();

protected:
  // aEffect: the effect edited, not owned; may be null for a frame that
  // signals otherwise.
  TImageEffectFrame(QWidget *aOwner, const QString &aName, TImageEffect *aEffect = nullptr);
  // Runs the fills of the bound controls, then EnableGUI.
  virtual void FillControls();
  virtual void EnableGUI() {}

  // Nothing while filling or when the value is the field's; else stores it,
  // re-runs the enabling rules and signals the change.
  template <class T> void ChangeProperty(T &aField, const T &aValue)
  {
    if (fSettingGui || aField == aValue)
      return;
    aField = aValue;
    EnableGUI();
    DoChange();
  }
  void AddFill(std::function<void()> aFill) { fFills.push_back(std::move(aFill)); }

  // Rows: a control with its caption (none: the control alone); enabling or
  // showing a control does the same to its caption.
  QWidget *AddRow(QFormLayout *aForm, const QString &aCaption, QWidget *aControl);
  void EnableRow(QWidget *aControl, bool aEnabled);
  void ShowRow(QWidget *aControl, bool aVisible);
  static QFormLayout *Group(const QString &aTitle, QVBoxLayout *aPage);

  // Controls bound to one field: filled from it, storing into it.
  // aLargeStep: the step of Page Up and Page Down when not ten steps.
  QSpinBox *IntSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aMin, int aMax, int aStep = 1,
                    int aLargeStep = 0);
  QSpinBox *PercentSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField);
  // Angles are folded into 0 ... 359, shown folded, then stored.
  QSpinBox *AngleSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aLargeStep = 0);
  QDoubleSpinBox *FloatSpin(QFormLayout *aForm, const QString &aCaption, double &aField, double aMin, double aMax,
                            double aStep = 0.1);
  // Without aForm the caller places the box.
  QCheckBox *Check(QFormLayout *aForm, const QString &aCaption, bool &aField);
  // Windows colours are shown as they are, ARGB ones through their Windows
  // colour and stored back opaque.
  TTWColorSpeedButton *WinColor(QFormLayout *aForm, const QString &aCaption, int32_t &aField);
  TTWColorSpeedButton *ArgbColor(QFormLayout *aForm, const QString &aCaption, uint32_t &aField);
  // A drop-down list of aRows bound to an enumeration field.
  template <class E> QComboBox *Combo(QFormLayout *aForm, const QString &aCaption, const TComboRows &aRows, E &aField)
  {
    return RowsCombo(
        aForm, aCaption, aRows, [&aField] { return int32_t(aField); },
        [this, &aField](int32_t v) { ChangeProperty(aField, E(v)); });
  }
  // The nine places; a choice also clears both offsets and refills.
  QComboBox *PositionCombo(QFormLayout *aForm, TImageTextPosition &aPosition, int32_t &aXOffSet, int32_t &aYOffSet);
  // The resamplers of a picture turn; a stored one outside the list stops
  // the filling with an internal error of aUnknownMessage.
  QComboBox *ResamplerCombo(QFormLayout *aForm, TG32ResamplingFilter &aField, const QString &aUnknownMessage);
  // The frame's column of groups, without margins.
  QVBoxLayout *FrameLayout();
  // The note of a mask or overlay frame, shown while a listed picture
  // stands in for the effect's own (designer/EffectPictureLists.h).
  void AddStandInNote(QVBoxLayout *aLayout);
  // The controls of a drop shadow; aWithSwitch adds "Add drop shadow" for
  // its Enabled, aWithSymmetric "Symmetric border".
  struct TShadowControls {
    QCheckBox *Enabled = nullptr;
    QSpinBox *Offset = nullptr, *Angle = nullptr, *Transparency = nullptr, *BlurWidth = nullptr;
    TTWColorSpeedButton *Color = nullptr;
    QCheckBox *Symmetric = nullptr;
  };
  TShadowControls ShadowRows(QFormLayout *aForm, TDropShadowSettings &aShadow, int aMaxPixels, bool aWithSwitch,
                             bool aWithSymmetric);

  bool fSettingGui = false;
  TImageEffect *fEffect;

private:
  QComboBox *RowsCombo(QFormLayout *aForm, const QString &aCaption, const TComboRows &aRows,
                       std::function<int32_t()> aRead, std::function<void(int32_t)> aStore);

  void ShowStandInNote();

  std::vector<std::function<void()>> fFills;
  QHash<QWidget *, QWidget *> fLabels;
  QLabel *fStandInNote = nullptr;
};

// "All same", "Random", "Random (max only)".
const TComboRows &RandomTypeRows();

// The nine caption and logo places in the order of their lists.
const TComboRows &ImageTextPositionRows();

// A colour button of a frame: clicking drops its colour pop-up.
TTWColorSpeedButton *CreateFrameColorButton(QWidget *aParent, bool aShowClear);

// Sets the effect model's two frame hooks to the frames of this program.
void InstallImageEffectFrames();
// Clears the frame reference of aEffect and of the members of a chain in it
// (their frames are freed with the chain's frame).
void ClearFrameReferences(TImageEffect &aEffect);
