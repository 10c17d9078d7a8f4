/*
 * Runs a dialog through a stack of pages that a derived class adds in order and whose work it
 * supplies in LeaveStep and Finish. The page index in the stack is the only record of the current
 * step; ShowStep sets it and matches the buttons to it. Going forward passes through NextClick,
 * which moves on only when the step's work raised nothing, while going back runs no check.
 */
#include "database/FrmDBWizard.h"

#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "database/FrmDBDelimiters.h"
#include "database/FrmDBWindows.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TFormDBWizard::TFormDBWizard(QWidget *aOwner, const QString &aCaption, int32_t aHelpContext) : QDialog(aOwner)
{
  setWindowTitle(aCaption);
  auto *lLayout = new QVBoxLayout(this);
  PageControl = new QStackedWidget(this);
  lLayout->addWidget(PageControl, 1);
  auto *lButtons = new QHBoxLayout;
  auto *lHelp = new QPushButton(QStringLiteral("&Help"), this);
  ButtonBack = new QPushButton(QStringLiteral("< Back"), this);
  ButtonNext = new QPushButton(QStringLiteral("Next >"), this);
  auto *lCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  ButtonNext->setDefault(true);
  lButtons->addWidget(lHelp);
  lButtons->addStretch();
  lButtons->addWidget(ButtonBack);
  lButtons->addWidget(ButtonNext);
  lButtons->addWidget(lCancel);
  lLayout->addLayout(lButtons);
  connect(ButtonBack, &QPushButton::clicked, this, [this] { ShowStep(Step() - 1); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { NextClick(); });
  connect(lCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lHelp, &QPushButton::clicked, this, [aHelpContext] { ShowKelnoHelp(aHelpContext); });
  SetHelpContext(this, aHelpContext);
}

QVBoxLayout *TFormDBWizard::AddPage(const QString &aTitle)
{
  auto *lPage = new QWidget(PageControl);
  auto *lLayout = new QVBoxLayout(lPage);
  auto *lTitle = new QLabel(aTitle, lPage);
  QFont f = lTitle->font();
  f.setBold(true);
  lTitle->setFont(f);
  lLayout->addWidget(lTitle);
  PageControl->addWidget(lPage);
  // Run after each page because the "Finish" caption depends on the page count: with one page step
  // 0 is the last and reads "Finish", with a second it reads "Next >" again. It also leaves the
  // wizard on its first page.
  ShowStep(0);
  return lLayout;
}

void TFormDBWizard::AddTableChoice(QVBoxLayout *aPage)
{
  auto *lGroup = new QGroupBox(aPage->parentWidget());
  auto *lLayout = new QVBoxLayout(lGroup);
  RadioImagesData = new QRadioButton(QStringLiteral("Images data"), lGroup);
  RadioFoldersData = new QRadioButton(QStringLiteral("Folders data"), lGroup);
  RadioImagesData->setChecked(true);
  lLayout->addWidget(RadioImagesData);
  lLayout->addWidget(RadioFoldersData);
  aPage->addWidget(lGroup);
}

QPushButton *TFormDBWizard::AddFilePage(const QString &aTitle, const QString &aEscapeCaption)
{
  QVBoxLayout *lPage = AddPage(aTitle);
  // The layout was set on its page, so its parent widget is that page, and the controls become the
  // page's children.
  QWidget *lParent = lPage->parentWidget();
  auto *lFileRow = new QHBoxLayout;
  EditFileName = new QLineEdit(lParent);
  auto *lBrowse = new QPushButton(QStringLiteral("Browse..."), lParent);
  lFileRow->addWidget(new QLabel(QStringLiteral("File name:"), lParent));
  lFileRow->addWidget(EditFileName, 1);
  lFileRow->addWidget(lBrowse);
  lPage->addLayout(lFileRow);
  Delimiters = new TDBDelimiterControls(lParent, aEscapeCaption);
  lPage->addWidget(Delimiters);
  lPage->addStretch();
  return lBrowse;
}

int TFormDBWizard::Step() const
{
  return PageControl->currentIndex();
}

TDBDataTable TFormDBWizard::Table() const
{
  // The radio buttons stay null until AddTableChoice has run; until then, and unless folders are
  // chosen, the answer is images.
  return RadioFoldersData && RadioFoldersData->isChecked() ? ddtFolders : ddtImages;
}

void TFormDBWizard::ShowStep(int aStep)
{
  // Steps out of range are ignored: "< Back" on step 0 would ask for -1 and change nothing.
  if (aStep < 0 || aStep >= PageControl->count())
    return;
  PageControl->setCurrentIndex(aStep);
  ButtonBack->setEnabled(aStep > 0);
  ButtonNext->setText(aStep == PageControl->count() - 1 ? QStringLiteral("Finish") : QStringLiteral("Next >"));
}

void TFormDBWizard::NextClick()
{
  const int lStep = Step();
  const bool lLast = lStep == PageControl->count() - 1;
  // Set by the last statement of the guarded work: when Finish or LeaveStep raises, it stays false
  // and the wizard keeps its step.
  bool lDone = false;
  RunGuarded([&] {
    if (lLast)
      Finish();
    else
      LeaveStep(lStep);
    lDone = true;
  });
  if (!lDone)
    return;
  if (lLast)
    accept();
  else
    ShowStep(lStep + 1);
}
