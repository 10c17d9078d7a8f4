/*
 * Previews and then carries out a copy of one title value into another over a set of files. A
 * change of the file set, the two types or the option runs FillList, which rereads the types,
 * collects the file names in fFullFileNames and shows the current and new value per file. MoveData
 * works on that same stored list instead of collecting files again, so FillList has to come first.
 * Showing the window fills the list too, so it is ready before the user presses "&OK".
 */
#include "database/FrmDataMover.h"

#include "core/FormPlace.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/sqlcall/SQLiteCall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t kDataMoverHelp = 17500;
// Indexed by TDataMoveFileSet: the constructor and FileSet turn position i straight into that
// enum, so the captions must keep its order.
const char *const kFileSetCaptions[] = {"Selected files", "All files", "Checked files", "All files in Kelno database"};

QComboBox *TypeCombo(QWidget *aParent)
{
  auto *c = new QComboBox(aParent);
  // The item index is the only link to the type: ReadTypes maps it back with the same
  // DataMoveTypeOfItem. The items therefore have to be added from 0 up, without gaps or sorting.
  for (int i = 0; DataMoveTypeOfItem(i) != amtNone; ++i)
    c->addItem(DataMoveTypeCaption(DataMoveTypeOfItem(i)));
  // Adding the first item to an empty combo box selects it; -1 takes that back, so the user starts
  // with no type chosen.
  c->setCurrentIndex(-1);
  return c;
}

} // namespace

TFormDataMover::TFormDataMover(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Data Mover"));
  setSizeGripEnabled(true);
  auto *lLayout = new QVBoxLayout(this);
  auto *lTop = new QHBoxLayout;

  auto *lFiles = new QGroupBox(QStringLiteral("Move data in which files?"), this);
  auto *lFilesLayout = new QVBoxLayout(lFiles);
  for (int i = 0; i < 4; ++i) {
    RadioFiles[i] = new QRadioButton(QString::fromLatin1(kFileSetCaptions[i]), lFiles);
    lFilesLayout->addWidget(RadioFiles[i]);
  }
  RadioFiles[dmfAll]->setChecked(true);
  lTop->addWidget(lFiles);

  auto *lMove = new QGroupBox(QStringLiteral("Move data"), this);
  auto *lMoveLayout = new QFormLayout(lMove);
  ComboFrom = TypeCombo(lMove);
  ComboTo = TypeCombo(lMove);
  lMoveLayout->addRow(QStringLiteral("From:"), ComboFrom);
  lMoveLayout->addRow(QStringLiteral("To:"), ComboTo);
  lTop->addWidget(lMove);

  auto *lOptions = new QGroupBox(QStringLiteral("Options"), this);
  auto *lOptionsLayout = new QVBoxLayout(lOptions);
  CheckBoxOnlyNotEmpty = new QCheckBox(QStringLiteral("Move only not-empty data"), lOptions);
  CheckBoxOnlyNotEmpty->setChecked(true);
  lOptionsLayout->addWidget(CheckBoxOnlyNotEmpty);
  lOptionsLayout->addStretch();
  lTop->addWidget(lOptions);
  lLayout->addLayout(lTop);

  ListReport = new QTreeWidget(this);
  ListReport->setRootIsDecorated(false);
  ListReport->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Current"), QStringLiteral("New")});
  for (int i = 0; i < 3; ++i)
    ListReport->setColumnWidth(i, 200);
  lLayout->addWidget(ListReport, 1);

  auto *lButtons = new QHBoxLayout;
  auto *lHelp = new QPushButton(QStringLiteral("Help..."), this);
  auto *lOK = new QPushButton(QStringLiteral("&OK"), this);
  auto *lCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  lOK->setDefault(true);
  lButtons->addWidget(lHelp);
  lButtons->addStretch();
  lButtons->addWidget(lOK);
  lButtons->addWidget(lCancel);
  lLayout->addLayout(lButtons);
  resize(680, 440);

  // Connected only after the defaults above are set, so building the window does not fill the
  // list.
  const auto lRefill = [this] {
    if (!fSettingGUI)
      RunGuarded([this] { FillList(); });
  };
  for (QRadioButton *r : RadioFiles)
    connect(r, &QRadioButton::toggled, this, [lRefill](bool aOn) {
      // Switching the set toggles two buttons, one off and one on; only the one going on refills,
      // so the list loads once.
      if (aOn)
        lRefill();
    });
  connect(ComboFrom, &QComboBox::currentIndexChanged, this, lRefill);
  connect(ComboTo, &QComboBox::currentIndexChanged, this, lRefill);
  connect(CheckBoxOnlyNotEmpty, &QCheckBox::toggled, this, lRefill);
  connect(lOK, &QPushButton::clicked, this, [this] {
    // Stays false if MoveData raises, which keeps the window open.
    bool lClose = false;
    RunGuarded([this, &lClose] { lClose = MoveData(); });
    if (lClose)
      accept();
  });
  connect(lCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kDataMoverHelp); });
  SetHelpContext(this, kDataMoverHelp);
}

void TFormDataMover::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  RestoreFormPlace(this, TFormPlace{&FormSettings.DataMoverFormLeft, &FormSettings.DataMoverFormTop});
  RunGuarded([this] { FillList(); });
}

void TFormDataMover::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, TFormPlace{&FormSettings.DataMoverFormLeft, &FormSettings.DataMoverFormTop});
  QDialog::hideEvent(aEvent);
}

TDataMoveFileSet TFormDataMover::FileSet() const
{
  for (int i = 0; i < 4; ++i)
    if (RadioFiles[i]->isChecked())
      return TDataMoveFileSet(i);
  return dmfAll;
}

void TFormDataMover::ReadTypes()
{
  fFromType = DataMoveTypeOfItem(ComboFrom->currentIndex());
  fToType = DataMoveTypeOfItem(ComboTo->currentIndex());
}

void TFormDataMover::FillList()
{
  ReadTypes();
  const QString lTo = DataMoveTypeCaption(fToType);
  ListReport->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Current ") + lTo, QStringLiteral("New ") + lTo});
  ListReport->clear();
  if (!DataModule1)
    return;
  TSQLiteDatabase &db = *DataModule1->SQLiteDatabase;
  std::unique_ptr<TDBProgress> lProgress = ShowDBProgress(QString(), QStringLiteral("Loading preview data"), true, 0);
  const TDataMoveFileSet lSet = FileSet();
  fFullFileNames = DataMoveFiles(lSet, db);
  const int n = int(fFullFileNames.size());
  QList<QTreeWidgetItem *> lItems;
  for (int i = 0; i < n; ++i) {
    lProgress->SetLabel(QStringLiteral("Loading preview data (%1 of %2)").arg(i + 1).arg(n));
    // Percent done, rounded down: 3 files give 33, 66 and 100. With no files the loop body does
    // not run, so n is not 0 here.
    lProgress->SetPosition((i + 1) * 100 / n);
    if (lProgress->Cancelled()) {
      // A cancelled preview drops the names too; otherwise MoveData would work on files that are
      // missing from the list.
      fFullFileNames.clear();
      // The items have no owner until addTopLevelItems hands them to the tree, so they must be
      // deleted here.
      qDeleteAll(lItems);
      return;
    }
    const QString &f = fFullFileNames[i];
    const TDataMovePreview p = DataMovePreview(db, f, fFromType, fToType, CheckBoxOnlyNotEmpty->isChecked());
    // Files of the whole database are shown with their full names, since a bare name would not
    // tell the folder.
    lItems << new QTreeWidgetItem({lSet == dmfDatabase ? f : QFileInfo(f).fileName(), p.Current, p.New});
  }
  ListReport->addTopLevelItems(lItems);
}

bool TFormDataMover::MoveData()
{
  ReadTypes();
  const TDataMoveFileSet lSet = FileSet();
  const QString lRefusal = DataMoveRefusal(fFromType, fToType, lSet, int(fFullFileNames.size()));
  if (!lRefusal.isEmpty()) {
    KelnoDialog(lRefusal, mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  const int n = int(fFullFileNames.size());
  if (KelnoDialog(QStringLiteral("Are you sure you want to copy data for %1 files?").arg(n), mtConfirmation,
                  MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return false;
  // Set before the first file: a move that is cancelled or raises halfway may already have changed
  // some.
  DataMoved = true;
  TSQLiteDatabase &db = *DataModule1->SQLiteDatabase;
  std::unique_ptr<TDBProgress> lProgress = ShowDBProgress(QString(), QStringLiteral("Copying data"), true, 0);
  for (int i = 0; i < n; ++i) {
    lProgress->SetLabel(QStringLiteral("Copying data (%1 of %2)").arg(i + 1).arg(n));
    lProgress->SetPosition((i + 1) * 100 / n);
    // Nothing here takes back the files already handled; false keeps the window open.
    if (lProgress->Cancelled())
      return false;
    MoveFileData(db, fFullFileNames[i], fFromType, fToType, CheckBoxOnlyNotEmpty->isChecked());
  }
  return true;
}
