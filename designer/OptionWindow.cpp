#include "designer/OptionWindow.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/twshared/twdialogs.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <algorithm>

TOptionWindow::TOptionWindow(QWidget *aOpener, const QString &aCaption, int32_t aHelpContext)
    : QDialog(aOpener, Qt::Tool), fHelpContext(aHelpContext)
{
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(aCaption);
  SetHelpContext(this, aHelpContext);
}

void TOptionWindow::SetPlace(const TOptionWindowPlace &aPlace)
{
  fPlace = aPlace;
  if (fPlace.StickSlot >= 0 && fPlace.StickSlot < kStickFormWindowCount) {
    SetStickFormWindow(TStickFormWindow(fPlace.StickSlot), this);
    InstallStickForm(this);
  }
}

TFormPlace TOptionWindow::FormPlace() const
{
  if (!fPlace.Left || !fPlace.Top)
    return TFormPlace();
  return TFormPlace{&(FormSettings.*fPlace.Left), &(FormSettings.*fPlace.Top)};
}

TOptionWindow::~TOptionWindow()
{
  // Freed with its opener while still open: the place counts all the same.
  if (isVisible())
    StoreFormPlace(this, FormPlace());
  if (fOnDestroyed)
    fOnDestroyed();
}

void TOptionWindow::SetGUI()
{
  TFlagGuard lGuard(fSettingGUI);
  FillControls();
}

QHBoxLayout *TOptionWindow::CreateButtonRow()
{
  QHBoxLayout *lRow = CreateCloseButtonRow();
  ButtonHelp = new QPushButton(QStringLiteral("Help"), this);
  ButtonHelp->setAutoDefault(false);
  lRow->insertWidget(0, ButtonHelp);
  setTabOrder(ButtonHelp, ButtonClose);
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowKelnoHelp(CurrentHelpContext()); });
  return lRow;
}

QHBoxLayout *TOptionWindow::CreateCloseButtonRow()
{
  auto *lRow = new QHBoxLayout;
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);
  ButtonClose->setDefault(true);
  lRow->addStretch(1);
  lRow->addWidget(ButtonClose);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  return lRow;
}

int32_t TOptionWindow::CurrentHelpContext() const
{
  const QWidget *lPage = fHelpTabs ? fHelpTabs->currentWidget() : nullptr;
  const int32_t lContext = lPage ? HelpContextOf(lPage) : 0;
  return lContext ? lContext : fHelpContext;
}

void TOptionWindow::KeepCaptionWhole(QWidget *aWidest)
{
  QFont lBold = font();
  lBold.setBold(true);
  const QString lTitle = windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
  // The title bar's icon and buttons, and the window's own margins.
  constexpr int kTitleBarExtras = 140;
  const int lWidth = QFontMetrics(lBold).horizontalAdvance(lTitle) + kTitleBarExtras;
  aWidest->setMinimumWidth(std::max(aWidest->minimumWidth(), lWidth));
}

void TOptionWindow::SetApplicationOwned()
{
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
}

void TOptionWindow::showEvent(QShowEvent *aEvent)
{
  if (layout() && layout()->sizeConstraint() == QLayout::SetDefaultConstraint)
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The controls are filled first: what they show and hide sets the size,
  // and the place is worked out for that size, not the default size of a
  // new window, which a small screen (or one at twice the scale) cannot
  // hold. A window that changed its size while the window system was still
  // showing it could land in the screen's corner.
  SetGUI();
  RestoreFormPlace(this, FormPlace());
  QDialog::showEvent(aEvent);
}

void TOptionWindow::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, FormPlace());
  QDialog::hideEvent(aEvent);
}
