#include "designer/OptionWindow.h"

#include "core/Globals.h"
#include "core/twshared/twdialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Compositors that place windows themselves ignore where we put them.
bool WindowSystemPlacesWindows()
{
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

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

TOptionWindow::~TOptionWindow()
{
  // Freed with its opener while still open: the place counts all the same.
  if (isVisible() && fPlace.Left && fPlace.Top) {
    FormSettings.*fPlace.Left = x();
    FormSettings.*fPlace.Top = y();
  }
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
  if (fPlace.Left && fPlace.Top && !WindowSystemPlacesWindows()) {
    move(FormSettings.*fPlace.Left, FormSettings.*fPlace.Top);
    SetValidFormPosition(this);
  }
  SetGUI();
  QDialog::showEvent(aEvent);
}

void TOptionWindow::hideEvent(QHideEvent *aEvent)
{
  if (fPlace.Left && fPlace.Top) {
    FormSettings.*fPlace.Left = x();
    FormSettings.*fPlace.Top = y();
  }
  QDialog::hideEvent(aEvent);
}
