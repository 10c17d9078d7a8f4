#pragma once
// "HTML Design": the colours, background picture, banners and free HTML of
// the index pages and of the image pages, each with an example box; the
// image pages may take the index page's design instead of their own.

#include "designer/OptionWindow.h"

class QCheckBox;
class QTabWidget;
class THTMLPageOptionsPart;
class TTitlePopupMenu;

class TFormHTMLPageOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormHTMLPageOptions(QWidget *aOpener);

  // True shows the index page's tab, false the image pages' one.
  void SetShowIndexPage(bool aShowIndexPage);

  QTabWidget *PageControl = nullptr;
  QCheckBox *CBSameLayout = nullptr;
  THTMLPageOptionsPart *IndexPage = nullptr;
  THTMLPageOptionsPart *ImagePages = nullptr;

protected:
  void FillControls() override;

private:
  void SetSameLayoutGUI();

  TTitlePopupMenu *fTitleTagPopupMenu = nullptr;
};

// Nil while the window is closed.
extern TFormHTMLPageOptions *FormHTMLPageOptions;
// Opens the window beside the designer on the index page's or the image
// pages' tab.
TFormHTMLPageOptions *ShowFormHTMLPageOptions(QWidget *aDesigner, bool aShowIndexPage);
