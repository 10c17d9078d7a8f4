/*
 * Offers the choice between general EXIF field names and those of one image file, and between
 * default and alphabetical order. Radio clicks and edits of the file name run Report, which
 * refreshes the enabled state and then emits Changed unless fSilent is set. The hosting picker
 * answers by calling FieldNames, which reads the controls afresh; no list is cached here, so the
 * widgets themselves are the state.
 */
#include "metadata/FrmExifFieldSource.h"

#include "core/ExplorerServices.h"
#include "core/KelnoUtils.h"
#include "metadata/FrmSelectFieldBase.h"
#include "metadata/KelnoExif.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TExifFieldSource::TExifFieldSource(bool aUseExplorerFolder, QWidget *aParent)
    : QWidget(aParent), fUseExplorerFolder(aUseExplorerFolder)
{
  auto *lShow = new QGroupBox(QStringLiteral("Show what fields?"), this);
  RadioDefaultFields = new QRadioButton(QStringLiteral("Default EXIF fields"), lShow);
  RadioFileFields = new QRadioButton(QStringLiteral("EXIF fields in image file"), lShow);
  LabelFileName = new QLabel(QStringLiteral("File name:"), lShow);
  EditFileName = new QLineEdit(lShow);
  ButtonBrowse = new QToolButton(lShow);
  ButtonBrowse->setText(QStringLiteral("..."));
  ButtonBrowse->setToolTip(QStringLiteral("Browse for EXIF image"));
  RadioDefaultFields->setChecked(true);
  auto *lShowLayout = new QGridLayout(lShow);
  lShowLayout->addWidget(RadioDefaultFields, 0, 0, 1, 3);
  lShowLayout->addWidget(RadioFileFields, 1, 0, 1, 3);
  lShowLayout->addWidget(LabelFileName, 2, 0);
  lShowLayout->addWidget(EditFileName, 2, 1);
  lShowLayout->addWidget(ButtonBrowse, 2, 2);

  // Radio buttons exclude each other within one parent, so the separate group boxes keep source
  // and order independent.
  auto *lArrange = new QGroupBox(QStringLiteral("Arrange by"), this);
  RadioDefaultOrder = new QRadioButton(QStringLiteral("Default order"), lArrange);
  RadioAlphabetically = new QRadioButton(QStringLiteral("Alphabetically"), lArrange);
  RadioDefaultOrder->setChecked(true);
  auto *lArrangeLayout = new QVBoxLayout(lArrange);
  lArrangeLayout->addWidget(RadioDefaultOrder);
  lArrangeLayout->addWidget(RadioAlphabetically);
  lArrangeLayout->addStretch();

  auto *lLayout = new QHBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(lShow, 3);
  lLayout->addWidget(lArrange, 1);

  // clicked comes from the user and not from setChecked, so SetSortByName stays quiet without
  // touching fSilent.
  for (QRadioButton *lRadio : {RadioDefaultFields, RadioFileFields, RadioDefaultOrder, RadioAlphabetically})
    connect(lRadio, &QRadioButton::clicked, this, &TExifFieldSource::Report);
  connect(EditFileName, &QLineEdit::textChanged, this, &TExifFieldSource::Report);
  connect(ButtonBrowse, &QToolButton::clicked, this, &TExifFieldSource::Browse);
  // The setChecked calls above emit no clicked, so the file controls are first disabled here.
  UpdateEnabled();
}

QStringList TExifFieldSource::FieldNames() const
{
  QStringList lNames;
  if (RadioFileFields->isChecked())
    GetEXIFFieldNamesFromFile(FileName(), lNames);
  else
    GetEXIFGeneralFieldNames(lNames);
  if (SortByName())
    SortFieldNames(lNames);
  return lNames;
}

bool TExifFieldSource::SortByName() const
{
  return RadioAlphabetically->isChecked();
}

void TExifFieldSource::SetSortByName(bool aSortByName)
{
  (aSortByName ? RadioAlphabetically : RadioDefaultOrder)->setChecked(true);
}

void TExifFieldSource::SetFileName(const QString &aFileName)
{
  // setText emits textChanged at once, which runs Report. The flag holds back Changed, while the
  // enabled state is still refreshed.
  fSilent = true;
  EditFileName->setText(aFileName);
  fSilent = false;
}

QString TExifFieldSource::FileName() const
{
  return EditFileName->text().trimmed();
}

QString TExifFieldSource::BrowseStartFolder() const
{
  // The explorer's folder wins when it is wanted and exists on disk. Otherwise the folder of the
  // current file is used: an existing "/pics/a.jpg" gives "/pics", a name that is no file gives an
  // empty string.
  if (fUseExplorerFolder && FormImageExplorer) {
    const QString lFolder = FormImageExplorer->CurrentFolder().FullName;
    if (!lFolder.isEmpty() && QFileInfo(lFolder).isDir())
      return lFolder;
  }
  const QFileInfo lFile(FileName());
  return !FileName().isEmpty() && lFile.isFile() ? lFile.absolutePath() : QString();
}

void TExifFieldSource::UseFile(const QString &aFileName)
{
  // Name and source change silently and are reported together, so the host refills its list once
  // and never sees the new name with the old source. The explicit Report is also needed because
  // setChecked does not trigger it.
  fSilent = true;
  EditFileName->setText(aFileName);
  RadioFileFields->setChecked(true);
  fSilent = false;
  Report();
}

void TExifFieldSource::Browse()
{
  const QString lFile = QFileDialog::getOpenFileName(this, QStringLiteral("Select Image File with EXIF fields"),
                                                     DialogStartFolder({BrowseStartFolder()}),
                                                     QStringLiteral("Graphic files (*.jpeg *.jpg *.tiff *.tif)"));
  if (!lFile.isEmpty())
    UseFile(lFile);
}

void TExifFieldSource::UpdateEnabled()
{
  const bool lFromFile = RadioFileFields->isChecked();
  // The list type is spelled out because the three pointers have different types and none could be
  // deduced.
  for (QWidget *lControl : std::initializer_list<QWidget *>{LabelFileName, EditFileName, ButtonBrowse})
    lControl->setEnabled(lFromFile);
}

void TExifFieldSource::Report()
{
  UpdateEnabled();
  if (!fSilent)
    emit Changed();
}
