/*
 * Asks which kinds of database data to wipe and hands the answer to DataModule1 in one EmptyTables
 * call. The constructor builds the check boxes and buttons; ButtonOKClick then lists the ticked
 * items in a warning, and the tables are emptied once that warning returns mrOk. The check boxes
 * hold the whole choice and are read once for the warning and again for the call.
 */
#include "database/FEmptyDatabase.h"

#include "core/KelnoErrors.h"
#include "database/DataModule1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormEmptyDatabase::TFormEmptyDatabase(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Empty database"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lOptions = new QGroupBox(QStringLiteral("Options"), this);
  auto *lBoxes = new QVBoxLayout(lOptions);
  CheckBoxImages = new QCheckBox(QStringLiteral("Remove image info from database"), lOptions);
  CheckBoxFolders = new QCheckBox(QStringLiteral("Remove folder info from database"), lOptions);
  CheckBoxBookmarks = new QCheckBox(QStringLiteral("Remove all bookmarks"), lOptions);
  for (QCheckBox *b : {CheckBoxImages, CheckBoxFolders, CheckBoxBookmarks})
    lBoxes->addWidget(b);
  lLayout->addWidget(lOptions);
  auto *lButtons = new QHBoxLayout;
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);
  lButtons->addStretch();
  lButtons->addWidget(ButtonOK);
  lButtons->addWidget(ButtonCancel);
  lLayout->addLayout(lButtons);
  // Must come after the widgets are in the layout, since the hint is worked out from them. The
  // width is at least 320: a hint of 250 by 160 gives 320 by 160.
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
  connect(ButtonOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonOKClick(); }); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEmptyDatabase::ButtonOKClick()
{
  const struct {
    QCheckBox *Box;
    const char *Line;
  } kItems[] = {{CheckBoxImages, "- Image sorting and selected info."},
                {CheckBoxFolders, "- Folder sorting and selected info."},
                {CheckBoxBookmarks, "- All folder bookmarks."}};
  QString lLines;
  for (const auto &i : kItems)
    if (i.Box->isChecked())
      lLines += QString::fromLatin1(i.Line) + QStringLiteral("\r\n");
  // No text means that no box is ticked; returning here keeps the dialog open for another try.
  if (lLines.isEmpty()) {
    KelnoDialog(QStringLiteral("No options selected."), mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  if (KelnoDialog(QStringLiteral("Remove the following items from Kelno database?\r\n") + lLines, mtWarning,
                  MsgDlgButtons({mbOK, mbCancel}))
          == mrOk
      && DataModule1)
    DataModule1->EmptyTables(CheckBoxImages->isChecked(), CheckBoxFolders->isChecked(), CheckBoxBookmarks->isChecked());
  accept();
}
