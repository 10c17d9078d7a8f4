/*
 * Builds a window of two tabs, each filled by its own THTMLPageOptionsPart, one working on the
 * index page's settings and the other on the image pages'. Both parts share this window's filling
 * guard and its title tag menu. Edits go straight into Settings through signal handlers, while
 * FillControls copies Settings back into the controls. When the image pages share the index page's
 * design, their own controls are hidden.
 */
#include "designer/FrmHTMLPageOptions.h"

#include "core/Globals.h"
#include "designer/FrmHTMLPageOptionsPart.h"
#include "designer/OptionWindows.h"
#include "designer/TitlePopupMenu.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFormHTMLPageOptions *FormHTMLPageOptions = nullptr;

namespace {

constexpr int32_t kHTMLPageOptionsHelp = 6200;

} // namespace

TFormHTMLPageOptions::TFormHTMLPageOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("HTML Design"), kHTMLPageOptionsHelp)
{
  setObjectName(QStringLiteral("FormHTMLPageOptions"));
  // Made before the two parts, because their constructors already attach memos to it.
  fTitleTagPopupMenu = new TTitlePopupMenu(this, nullptr, true, false);
  auto *lLayout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  auto *lIndexTab = new QWidget(PageControl);
  auto *lIndexLayout = new QVBoxLayout(lIndexTab);
  IndexPage = new THTMLPageOptionsPart(lIndexTab, HTMLPageSettings(true), fSettingGUI, fTitleTagPopupMenu);
  lIndexLayout->addWidget(IndexPage->Tabs);
  auto *lImageTab = new QWidget(PageControl);
  auto *lImageLayout = new QVBoxLayout(lImageTab);
  ImagePages = new THTMLPageOptionsPart(lImageTab, HTMLPageSettings(false), fSettingGUI, fTitleTagPopupMenu);
  lImageLayout->addWidget(ImagePages->Tabs, 1);
  CBSameLayout = new QCheckBox(QStringLiteral("Image pages have same design as index page"), lImageTab);
  lImageLayout->addWidget(CBSameLayout);
  // While the tabs show, their stretch factor of 1 takes the spare height; once they are hidden,
  // this spacer takes it and keeps the check box at the top.
  lImageLayout->addStretch(0);
  PageControl->addTab(lIndexTab, QStringLiteral("Index Page"));
  PageControl->addTab(lImageTab, QStringLiteral("Image Pages"));
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
  connect(CBSameLayout, &QCheckBox::toggled, this, [this](bool v) {
    if (fSettingGUI)
      return;
    Settings.AllPagesSameLayout = v;
    SetSameLayoutGUI();
  });
  SetShowIndexPage(true);
}

void TFormHTMLPageOptions::SetShowIndexPage(bool aShowIndexPage)
{
  PageControl->setCurrentIndex(aShowIndexPage ? 0 : 1);
}

void TFormHTMLPageOptions::SetSameLayoutGUI()
{
  ImagePages->Tabs->setVisible(!CBSameLayout->isChecked());
}

void TFormHTMLPageOptions::FillControls()
{
  CBSameLayout->setChecked(Settings.AllPagesSameLayout);
  // Needed after setChecked, which emits nothing if the box already has that state, and whose
  // handler returns early during a fill.
  SetSameLayoutGUI();
  IndexPage->SetGUI();
  ImagePages->SetGUI();
}

TFormHTMLPageOptions *ShowFormHTMLPageOptions(QWidget *aDesigner, bool aShowIndexPage)
{
  TFormHTMLPageOptions *w = OpenOptionWindow<TFormHTMLPageOptions, FormHTMLPageOptions>(aDesigner);
  w->SetShowIndexPage(aShowIndexPage);
  return w;
}
