#pragma once
// One item tab of the navigation window: the check list of the bar's items,
// the options page of the selected item and the example box. The index page
// and the image pages each get one, built from their own tables; the window
// couples the two (shared languages, the Twitter account) through the
// callbacks.

#include "designer/NavigationRules.h"
#include "designer/OptionControls.h"

#include <QObject>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The 367 x 63 box that shows how the selected item will look.
class TNavigationExampleBox : public QWidget {
  Q_OBJECT
public:
  explicit TNavigationExampleBox(QWidget *aParent);
  void SetExample(TNavigationExample aExample);
  const TNavigationExample &Example() const { return fExample; }

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;

private:
  TNavigationExample fExample;
};

class TNavigationPart : public QObject {
  Q_OBJECT
public:
  TNavigationPart(QWidget *aParent, bool aIndexPage, const bool &aSettingGUI);

  // The tab's content.
  QWidget *Tab = nullptr;
  QListWidget *ListItems = nullptr;
  QStackedWidget *OptionsPages = nullptr;
  QComboBox *CBNavBarTitle = nullptr;
  QLineEdit *EditLabel = nullptr;
  TPictureField ButtonImage;
  QLabel *LabelLink = nullptr;
  QLineEdit *EditLink = nullptr;
  QPushButton *ButtonReset = nullptr;
  QLabel *LabelTarget = nullptr;
  QComboBox *CBTarget = nullptr;
  QCheckBox *CBFacebookAddSend = nullptr;
  QCheckBox *CBFacebookShowFaces = nullptr;
  QComboBox *CBFacebookLayout = nullptr;
  QComboBox *CBTwitterLayout = nullptr;
  QLineEdit *EditTwitterAccount = nullptr;
  QComboBox *CBGooglePlusLayout = nullptr;
  QCheckBox *CBGooglePlusIncludeCount = nullptr;
  QComboBox *Languages[3] = {nullptr, nullptr, nullptr}; // by TSocialService
  QComboBox *CBQuickListExample = nullptr;
  TNavigationExampleBox *Example = nullptr;

  // The window refills itself (a row was selected).
  std::function<void()> OnRefill;
  // A row's box was ticked or unticked by the user.
  std::function<void(const TNavigationItem &aItem, bool aChecked)> OnItemChecked;
  // A language was chosen in this tab's list of a service.
  std::function<void(TSocialService aService, int aRow)> OnLanguageChosen;
  std::function<void(const QString &aAccount)> OnTwitterAccountChanged;

  const TNavigationPageSettings &Page;
  // The item of the selected row; nullptr for none.
  const TNavigationItem *SelectedItem() const;
  // Selects a row quietly (under the window's guard).
  void SelectRow(int aRow);
  // Call under the window's guard.
  void SetGUI();
  // The box of a row shows its switch again (a question said no).
  void SetItemChecked(const TNavigationItem &aItem, bool aChecked);

private:
  QWidget *CreateNavbarPage();
  QWidget *CreateLinksPage();
  QWidget *CreateFacebookPage();
  QWidget *CreateTwitterPage();
  QWidget *CreateGooglePlusPage();
  QComboBox *LanguageCombo(QWidget *aParent, TSocialService aService);
  void ShowItem();
  void UpdateExample();
  void SetFacebookEnabling();
  // Stores a text of the selected item's setting (nothing when it has none).
  void StoreItemText(QString TKelnoSettings::*TNavigationItem::*aField, const QString &aText);

  const bool &fSettingGUI;
};
