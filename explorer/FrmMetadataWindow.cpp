/*
 * Base of the explorer's metadata tool windows; what is saved, and how, is left to SaveChanges in
 * the subclass. Stepping and closing both ask SaveChanges(true) first, and a false answer stops
 * them. Buttons and shortcuts meet in two QActions, so one handler serves both. A subclass must
 * call CreateButtonRow before the window is first shown, because showEvent gives the focus to
 * ButtonClose. The place on screen is restored at the first show and stored at each hide after it.
 */
#include "explorer/FrmMetadataWindow.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwCloseOnEscapeUI.h"
#include "core/twshared/TwSizeGripPanel.h"
#include "explorer/FrmIEOptions.h"
#include "explorer/FrmImageExplorer.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <utility>

TMetadataWindow::TMetadataWindow(TFormImageExplorer *aExplorer, const char *aObjectName, TStickFormWindow aSlot,
                                 TFormPlace aPlace)
    : QWidget(aExplorer, Qt::Tool), fExplorer(aExplorer), fPlace(aPlace)
{
  // Closing deletes the window, so code that keeps a pointer to it needs one that notices, such as
  // QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QLatin1String(aObjectName));
  // Alt alone with these keys steps, wherever the focus is in the window.
  ActionPrevious = new QAction(QStringLiteral("Select Previous"), this);
  ActionPrevious->setShortcuts({Qt::ALT | Qt::Key_Left, Qt::ALT | Qt::Key_PageUp, Qt::ALT | Qt::Key_Up});
  ActionNext = new QAction(QStringLiteral("Select Next"), this);
  ActionNext->setShortcuts({Qt::ALT | Qt::Key_Right, Qt::ALT | Qt::Key_PageDown, Qt::ALT | Qt::Key_Down});
  for (QAction *a : {ActionPrevious, ActionNext}) {
    const bool lForward = a == ActionNext;
    connect(a, &QAction::triggered, this, [this, lForward] { RunGuarded([&] { StepImage(lForward); }); });
    addAction(a);
  }
  SetStickFormWindow(aSlot, this);
  InstallStickForm(this);
}

QWidget *TMetadataWindow::CreateButtonRow(bool aSizeGrip)
{
  QWidget *lRow = aSizeGrip ? new TSizeGripPanel(this) : new QWidget(this);
  auto *lLayout = new QHBoxLayout(lRow);
  // Clear of the grip in the corner.
  const int lGrip = aSizeGrip ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  lLayout->setContentsMargins(0, 0, lGrip, lGrip / 2);
  const struct {
    const char *Caption, *Hint;
    QPushButton **Button;
  } kButtons[] = {{"< Previous", "Select previous image (Alt + Left)", &ButtonPrevious},
                  {"Next >", "Select next image (Alt + Right)", &ButtonNext},
                  {"Options...", "Set IPTC Options", &ButtonOptions}};
  for (const auto &b : kButtons) {
    *b.Button = new QPushButton(QLatin1String(b.Caption), lRow);
    (*b.Button)->setToolTip(QLatin1String(b.Hint));
    (*b.Button)->setAutoDefault(false);
    lLayout->addWidget(*b.Button);
  }
  lLayout->addStretch(1);
  ButtonClose = new QPushButton(QStringLiteral("&Close"), lRow);
  ButtonClose->setDefault(true);
  lLayout->addWidget(ButtonClose);
  connect(ButtonPrevious, &QPushButton::clicked, ActionPrevious, &QAction::trigger);
  connect(ButtonNext, &QPushButton::clicked, ActionNext, &QAction::trigger);
  connect(ButtonOptions, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { ShowOptionsWindow(this, true); }); });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  CloseOnEscape(this);
  return lRow;
}

void TMetadataWindow::StepImage(bool aForward)
{
  if (!SaveChanges(true))
    return;
  if (aForward)
    fExplorer->SelectNext();
  else
    fExplorer->SelectPrevious();
}

void TMetadataWindow::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  if (fFormShown)
    return;
  RestoreFormPlace(this, fPlace);
  ButtonClose->setFocus();
  fFormShown = true;
}

void TMetadataWindow::StorePlace()
{
  // Before the first show the geometry is not the user's, and storing it would overwrite the place
  // kept from last time.
  if (fFormShown)
    StoreFormPlace(this, fPlace);
}

void TMetadataWindow::hideEvent(QHideEvent *aEvent)
{
  StorePlace();
  QWidget::hideEvent(aEvent);
}

void TMetadataWindow::closeEvent(QCloseEvent *aEvent)
{
  // Starts as false so that a save that breaks off with an error counts as a refusal, and the
  // window stays open with its edit.
  bool lMayClose = false;
  RunGuarded([&] { lMayClose = SaveChanges(true); });
  if (!lMayClose) {
    aEvent->ignore();
    return;
  }
  QWidget::closeEvent(aEvent);
}

bool TMetadataWindow::FollowNames(const QHash<QString, QString> &aNewNames, QString &aName, QStringList &aNames)
{
  QStringList lNames;
  // A name missing from aNewNames stands for itself, and an empty new name drops the entry: with
  // a.jpg to b.jpg and c.jpg to nothing, the list a, c, d becomes b, d.
  for (const QString &n : std::as_const(aNames))
    if (const QString lNew = aNewNames.value(n, n); !lNew.isEmpty())
      lNames << lNew;
  aNames = lNames;
  const QString lNew = aNewNames.value(aName, aName);
  // exchange stores the new name and hands back the old one for the comparison.
  return std::exchange(aName, lNew) != lNew;
}
