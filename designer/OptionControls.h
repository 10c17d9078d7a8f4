#pragma once
// Controls the option windows share: a colour setting edited as an HTML
// text with a colour button beside it, a picture field with its browse
// button, and drop-down lists whose rows map to enumeration values through
// a table (the row order is the list's, the stored value the enumeration's).

#include <QObject>
#include <QScrollArea>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TTWColorSpeedButton;
struct TKelnoSettings;

// A tab page that scrolls when the screen is too small for it, and asks
// for its whole size otherwise.
class TTabScroll : public QScrollArea {
public:
  explicit TTabScroll(QWidget *aPage);
  QSize sizeHint() const override;
};

// An edit holding an HTML colour and its colour button. The edit turns its
// input to upper case, stores the text in its setting unchanged and shows
// the colour on the button; a pick in the button writes its text into the
// edit. A guard of their own keeps the two from echoing each other.
class TColorEditPair : public QObject {
  Q_OBJECT
public:
  // aSettingGUI: the window's filling guard. aChanged runs after each stored
  // change (an example to redraw), may be empty.
  TColorEditPair(QWidget *aParent, QString TKelnoSettings::*aSetting, const bool &aSettingGUI,
                 std::function<void()> aChanged = {});
  // A colour kept elsewhere than in a setting of its own: aLoad gives the
  // text SetGUI shows, aStore (may be empty) takes each change.
  TColorEditPair(QWidget *aParent, std::function<QString()> aLoad, std::function<void(const QString &)> aStore,
                 const bool &aSettingGUI, std::function<void()> aChanged = {});

  QLineEdit *Edit = nullptr;
  TTWColorSpeedButton *Button = nullptr;
  // The colour item whose default an empty text shows on the button.
  QString HTMLItem = QStringLiteral("none");

  // Shows the setting; call under the window's guard.
  void SetGUI();

private:
  void EditChange();
  void ButtonChange();
  void ShowColorOnButton();

  std::function<QString()> fLoad;
  std::function<void(const QString &)> fStore;
  const bool &fSettingGUI;
  std::function<void()> fChanged;
  bool fSettingEditColor = false;
};

// An edit naming a picture and a "..." button that picks one in an open
// dialog for web pictures, starting at the current file's folder or else
// at the default folder.
struct TPictureField {
  QLineEdit *Edit = nullptr;
  QPushButton *Button = nullptr;
};
TPictureField CreatePictureField(QWidget *aParent, const QString &aDialogTitle,
                                 std::function<QString()> aDefaultFolder);
// A filter of the "text|patterns|text|patterns" form as an open dialog's.
QString DialogFilterToQt(const QString &aFilter);

// One row of a drop-down list and the value it stands for.
struct TComboRow {
  int32_t Value;
  const char *Caption;
};
using TComboRows = std::vector<TComboRow>;

void FillComboRows(QComboBox *aCombo, const TComboRows &aRows);
// Selects the row of aValue; a value no row has selects none.
void SetComboRowValue(QComboBox *aCombo, const TComboRows &aRows, int32_t aValue);
// The value of the selected row; aDefault when none is selected.
int32_t ComboRowValue(const QComboBox *aCombo, const TComboRows &aRows, int32_t aDefault);
