#include "designer/OptionWindow.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/twshared/twdialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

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
  auto *lRow = new QHBoxLayout;
  ButtonHelp = new QPushButton(QStringLiteral("Help"), this);
  ButtonHelp->setAutoDefault(false);
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);
  ButtonClose->setDefault(true);
  lRow->addWidget(ButtonHelp);
  lRow->addStretch(1);
  lRow->addWidget(ButtonClose);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowKelnoHelp(fHelpContext); });
  return lRow;
}

void TOptionWindow::showEvent(QShowEvent *aEvent)
{
  if (layout() && layout()->sizeConstraint() == QLayout::SetDefaultConstraint)
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  RestoreFormPlace(this, FormPlace());
  SetGUI();
  QDialog::showEvent(aEvent);
}

void TOptionWindow::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, FormPlace());
  QDialog::hideEvent(aEvent);
}
