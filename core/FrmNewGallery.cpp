/*
 * Lets the user pick a style by name and hands its file name back to the gallery file code through
 * a callback. Showing the dialog fills the list, OK or a double click turns the selected name into
 * a file name, and the callback reads that from the dialog once exec() returns. Cancel leaves the
 * caller's string untouched.
 */
#include "core/FrmNewGallery.h"

#include "core/Globals.h"
#include "core/KelnoFiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormNewGallery::TFormNewGallery(QWidget *aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("FormNewGallery"));
  setWindowTitle(QStringLiteral("New Gallery"));
  LabelSelectStyle = new QLabel(QStringLiteral("Select style:"), this);
  ListBoxGalleryStyles = new QListWidget(this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);

  auto *lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(ButtonOK);
  lButtons->addWidget(ButtonCancel);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(LabelSelectStyle);
  lLayout->addWidget(ListBoxGalleryStyles);
  lLayout->addLayout(lButtons);

  connect(ButtonOK, &QPushButton::clicked, this, &TFormNewGallery::ButtonOKClick);
  // The signal's item is dropped: the slot reads the list's selection, as it does for OK.
  connect(ListBoxGalleryStyles, &QListWidget::itemDoubleClicked, this, &TFormNewGallery::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNewGallery::showEvent(QShowEvent *aEvent)
{
  LoadNewGalleryLayouts();
  QDialog::showEvent(aEvent);
}

void TFormNewGallery::LoadNewGalleryLayouts()
{
  QStringList lStyles;
  GetGalleryStyleList(lStyles);
  ListBoxGalleryStyles->clear();
  ListBoxGalleryStyles->addItems(lStyles);
  // With no rows there is nothing to select, and OK then gives an empty file name.
  if (lStyles.isEmpty())
    return;
  // An exact match: a default missing from the list gives -1 and so row 0.
  const qsizetype lDefault = lStyles.indexOf(Settings.DefaultGalleryStyle);
  ListBoxGalleryStyles->setCurrentRow(lDefault >= 0 ? int(lDefault) : 0);
}

QString TFormNewGallery::GetSelectedStyle() const
{
  const QList<QListWidgetItem *> lSelected = ListBoxGalleryStyles->selectedItems();
  return lSelected.isEmpty() ? QString() : lSelected.first()->text();
}

void TFormNewGallery::ButtonOKClick()
{
  const QString lStyle = GetSelectedStyle();
  // The :: reaches the free function, which the member of the same name hides here.
  GalleryStyleFileName = lStyle.isEmpty() ? QString() : ::GalleryStyleFileName(lStyle);
  accept();
}

void InstallNewGalleryDialog()
{
  KelnoFileDialogs().AskNewGallery = [](QString &aStyleFile) {
    TFormNewGallery lForm;
    if (lForm.exec() != QDialog::Accepted)
      return false;
    aStyleFile = lForm.GalleryStyleFileName;
    return true;
  };
}
