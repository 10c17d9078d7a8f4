#pragma once
// Controls bound to one gallery setting, for the option windows: each stores
// its value at every change while its window is not filling it (the
// window's guard), then runs an optional follow-up. Filling stays with the
// window, which fills in the order its settings need.

#include "core/Globals.h"
#include "designer/OptionControls.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

using TAfterChange = std::function<void()>;

QCheckBox *SettingCheckBox(QWidget *aParent, const QString &aCaption, bool TKelnoSettings::*aSetting,
                           const bool &aSettingGUI, TAfterChange aAfter = {});
QSpinBox *SettingSpinEdit(QWidget *aParent, int32_t TKelnoSettings::*aSetting, int aMin, int aMax,
                          const bool &aSettingGUI, TAfterChange aAfter = {});
// An edit storing its text; aConvert (may be empty) shapes it first.
QLineEdit *SettingLineEdit(QWidget *aParent, QString TKelnoSettings::*aSetting, const bool &aSettingGUI,
                           std::function<QString(const QString &)> aConvert = {});
// An editable combo offering aItems and storing whatever text it holds.
QComboBox *SettingTextCombo(QWidget *aParent, const QStringList &aItems, QString TKelnoSettings::*aSetting,
                            const bool &aSettingGUI);

// A drop-down list of aRows bound to an enumeration setting.
QComboBox *SettingRowsComboRaw(QWidget *aParent, const TComboRows &aRows, std::function<void(int32_t)> aStore,
                               const bool &aSettingGUI, TAfterChange aAfter);
template <class E>
QComboBox *SettingRowsCombo(QWidget *aParent, const TComboRows &aRows, E TKelnoSettings::*aSetting,
                            const bool &aSettingGUI, TAfterChange aAfter = {})
{
  return SettingRowsComboRaw(
      aParent, aRows, [aSetting](int32_t v) { Settings.*aSetting = E(v); }, aSettingGUI, std::move(aAfter));
}

// A list of the nine style-sheet units under aCaptions, storing the chosen
// unit ("pt", "px", ...); SetUnitCombo shows a stored unit (none for any
// other text).
QComboBox *SettingUnitCombo(QWidget *aParent, const QStringList &aCaptions, QString TKelnoSettings::*aSetting,
                            const bool &aSettingGUI);
void SetUnitCombo(QComboBox *aCombo, const QString &aUnit);

// The "<FileLink>" ... tags a custom link may hold, ten rows when dropped down.
QComboBox *CustomLinkCombo(QWidget *aParent, QString TKelnoSettings::*aSetting, const bool &aSettingGUI);
// "_blank", "_parent", "_self", "_top".
QComboBox *LinkTargetCombo(QWidget *aParent, QString TKelnoSettings::*aSetting, const bool &aSettingGUI);

// ---- layout pieces of the option windows

// A group whose grid puts captions in the first column, controls after them.
struct TGroupGrid {
  // The column that takes the space left, and the one after it for the
  // button of a field.
  static constexpr int kLastColumn = 5;
  static constexpr int kButtonColumn = kLastColumn + 1;
  QGroupBox *Group;
  QGridLayout *Grid;
  int Row = 0;

  TGroupGrid(QWidget *aParent, const QString &aTitle);
  // A caption (none when empty) and controls on the next row; the caption.
  QLabel *Add(const QString &aCaption, std::initializer_list<QWidget *> aControls);
  // Controls from the first column on.
  void AddWidgets(std::initializer_list<QWidget *> aControls);
  // A caption and an edit taking the rest of the row, with its button (may
  // be nullptr) at the end.
  QLabel *AddField(const QString &aCaption, QWidget *aEdit, QWidget *aButton = nullptr);
  // A control over the whole row.
  void AddWide(QWidget *aControl);
};

// A tab page with its own help context; its column layout.
QVBoxLayout *NewHelpTab(QWidget *aParent, int32_t aHelpContext);
// An "Options..." button that runs aOpen.
QPushButton *OptionsButton(QWidget *aParent, void (*aOpen)());
// The small RSS picture beside an "Add RSS feed" box.
QLabel *RSSPicture(QWidget *aParent);
// An edit about aColumns characters wide at most.
void SetEditColumns(QLineEdit *aEdit, int aColumns);
