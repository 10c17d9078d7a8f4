#include "core/twshared/FrmProgress.h"

#include "core/twshared/twProgressBar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormProgress::TFormProgress(QWidget *aOwner, bool aCancelAllowed)
    : QDialog(aOwner ? aOwner->window() : nullptr), fCancelAllowed(aCancelAllowed)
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
  if (fCancelAllowed)
    QCoreApplication::processEvents();
  else if (isVisible())
    repaint();
}

void TFormProgress::ButtonCancelClick()
{
  fCanceled = true;
  QCoreApplication::processEvents();
}
