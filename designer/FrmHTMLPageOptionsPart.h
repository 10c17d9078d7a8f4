#pragma once
// One half of the HTML design window: the tabs of the index page or of the
// image pages. Both halves are the same controls over different settings
// (THTMLPageSettings), so this one class builds and fills either.

#include "designer/HTMLDesignRules.h"
#include "designer/OptionControls.h"

#include <QImage>
#include <QObject>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPaintEvent;
class QTabWidget;
class TTitlePopupMenu;

// The 128 x 120 box that shows a page's colours and background picture.
class THTMLPageExample : public QWidget {
public:
  THTMLPageExample(QWidget *aParent, const THTMLPageSettings &aPage, const QImage &aBackground);

protected:
  void paintEvent(QPaintEvent *aEvent) override;

private:
  const THTMLPageSettings &fPage;
  const QImage &fBackground;
};

class THTMLPageOptionsPart : public QObject {
  Q_OBJECT
public:
  struct TBannerControls {
    QCheckBox *Enabled = nullptr;
    QGroupBox *Group = nullptr;
    TPictureField Image;
    QLineEdit *Link = nullptr;
    QComboBox *Target = nullptr;
    QLineEdit *Alt = nullptr;
  };

  // aSettingGUI: the window's filling guard; aTitleTags: the menu for the
  // memos that take title tags.
  THTMLPageOptionsPart(QWidget *aParent, const THTMLPageSettings &aPage, const bool &aSettingGUI,
                       TTitlePopupMenu *aTitleTags);

  // Fills the controls from the settings; call under the window's guard.
  void SetGUI();
  // Loads the background picture named in its edit and repaints the example.
  void RefreshExample();
  void SetBannersEnabled();

  const THTMLPageSettings &Page;
  QTabWidget *Tabs = nullptr;
  std::array<TColorEditPair *, 5> Colors{};
  TPictureField Background;
  QCheckBox *CBBackgroundFixed = nullptr;
  std::array<TBannerControls, 2> Banners;
  QCheckBox *CBBannersOnIndexPageOnly = nullptr; // index page only
  std::array<QPlainTextEdit *, 6> Memos{};
  THTMLPageExample *Example = nullptr;
  QImage BackgroundImage;

private:
  QWidget *CreateLayoutTab();
  QWidget *CreateBannersTab();
  QWidget *CreateBannerGroup(QWidget *aParent, int aIndex);
  QWidget *CreateMemoTab(int aFirst);
  QCheckBox *SettingBox(QWidget *aParent, const QString &aCaption, bool TKelnoSettings::*aSetting,
                        std::function<void()> aAfter = {});
  QLineEdit *SettingEdit(QWidget *aParent, QString TKelnoSettings::*aSetting, std::function<void()> aAfter = {});

  const bool &fSettingGUI;
  TTitlePopupMenu *fTitleTags;
};
