#include "core/twshared/FrmProgress.h"

#include "core/twshared/TwServedLoopUI.h"
#include "core/twshared/twProgressBar.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Without an owner it stays above the modal window the work was started from,
// which would otherwise block its Cancel.
TFormProgress::TFormProgress(QWidget *aOwner, bool aCancelAllowed)
    : QDialog(aOwner ? aOwner->window() : QApplication::activeModalWidget()), fCancelAllowed(aCancelAllowed)
{
  setWindowTitle(QStringLiteral("Progress"));
  auto *lOuter = new QVBoxLayout(this);
  lOuter->setContentsMargins(0, 0, 0, 0);
  PanelBackground = new QFrame(this);
  lOuter->addWidget(PanelBackground);
  auto *lLayout = new QVBoxLayout(PanelBackground);
  LabelTitle = new QLabel(PanelBackground);
  ProgressBar = new TtwProgressBar(PanelBackground);
  ProgressBar->setMinimumSize(300, ProgressBar->sizeHint().height());
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), PanelBackground);
  ButtonCancel->setVisible(aCancelAllowed);
  lLayout->addWidget(LabelTitle);
  lLayout->addWidget(ProgressBar);
  auto *lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(ButtonCancel);
  lLayout->addLayout(lButtons);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormProgress::ButtonCancelClick);
}

QString TFormProgress::LabelCaption() const
{
  return LabelTitle->text();
}

void TFormProgress::SetLabelCaption(const QString &aValue)
{
  if (aValue == LabelTitle->text())
    return;
  LabelTitle->setText(aValue);
  UpdateNow();
}

int TFormProgress::Position() const
{
  return ProgressBar->Position();
}

void TFormProgress::SetPosition(int aValue)
{
  if (aValue == ProgressBar->Position())
    return;
  ProgressBar->SetPosition(aValue);
  UpdateNow();
}

void TFormProgress::UpdateNow()
{
  // The work runs on this thread between the updates: only this window's
  // Cancel (a click, Escape) is served meanwhile, and any other window the
  // user closes closes once the work is over.
  if (fCancelAllowed)
    ProcessEventsServing(this);
  else if (isVisible())
    repaint();
}

void TFormProgress::SetState(const QString &aLabel, int aPosition)
{
  if (!aLabel.isEmpty())
    LabelTitle->setText(aLabel);
  ProgressBar->SetPosition(aPosition);
}

void TFormProgress::ButtonCancelClick()
{
  fCanceled = true;
  emit CancelRequested();
}

// Escape and the window's close button: the window stays while the work
// goes on, and with a Cancel they do what it does.
void TFormProgress::reject()
{
  if (fCancelAllowed)
    ButtonCancelClick();
}
