/*
 * Shows the size of the database and of the thumbnail cache, cleans or clears them on request, and
 * edits the related settings. The first showEvent fills the controls from Settings; from then on a
 * change goes into Settings at once, and the cache limit also to the thumbnail cache, while
 * SaveImageDBOptions runs when the Close button is clicked. fSettingGui and fFormShown tell the
 * handlers to ignore values that the dialog sets itself.
 */
#include "database/FrmDBOptions.h"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModule1.h"
#include "database/ThumbnailCache.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int32_t kDBOptionsHelp = 12000;
constexpr int kMaxCacheSizeMB = 5000;

// Steps of 10 MB, page steps of 50 MB.
class TCacheSizeSpinEdit : public QSpinBox {
public:
  using QSpinBox::QSpinBox;
  // With the single step of 10 MB, a page key's 10 steps would move 100 MB. They become 5 steps,
  // so 50 MB; -10 becomes -5 in the same way, and a single step passes unchanged.
  void stepBy(int aSteps) override
  {
    constexpr int kPageSteps = 10; // what a page key asks for
    QSpinBox::stepBy(aSteps % kPageSteps == 0 ? aSteps / kPageSteps * 5 : aSteps);
  }
};

// "1 file", "2 files".
QString Counted(int64_t aCount, const char *aNoun)
{
  return QString::number(aCount) + QLatin1Char(' ') + QLatin1String(aNoun) + QLatin1String(aCount == 1 ? "" : "s");
}

} // namespace

// aThumbnailCache may be null: the cache then shows as empty, clearing it does nothing, and a new
// limit goes to Settings alone. The dialog keeps the pointer without deleting it.
TFormDBOptions::TFormDBOptions(QWidget *aOwner, TThumbnailCache *aThumbnailCache)
    : QDialog(aOwner), fThumbnailCache(aThumbnailCache)
{
  setWindowTitle(QStringLiteral("Database Clean"));
  auto *lLayout = new QVBoxLayout(this);

  auto *lDBGroup = new QGroupBox(QStringLiteral("Kelno Database"), this);
  auto *lDB = new QGridLayout(lDBGroup);
  LabelDBSize = new QLabel(lDBGroup);
  ButtonClean = new QPushButton(QStringLiteral("&Clean"), lDBGroup);
  ButtonClean->setToolTip(QStringLiteral("Clean database"));
  CheckBoxRemoveNonExisting = new QCheckBox(QStringLiteral("Remove entries pointing to non existing images"), lDBGroup);
  lDB->addWidget(LabelDBSize, 0, 0);
  lDB->addWidget(ButtonClean, 0, 1);
  lDB->addWidget(CheckBoxRemoveNonExisting, 1, 0, 1, 2);
  lLayout->addWidget(lDBGroup);

  auto *lCacheGroup = new QGroupBox(QStringLiteral("Thumbnail cache"), this);
  auto *lCache = new QGridLayout(lCacheGroup);
  CheckBoxCacheThumbnails = new QCheckBox(QStringLiteral("Cache Image Explorer thumbnail images"), lCacheGroup);
  SpinEditMaxCacheSize = new TCacheSizeSpinEdit(lCacheGroup);
  // The range lets a typed value beyond the limit through, so it can be refused with a message.
  SpinEditMaxCacheSize->setRange(10, 999990);
  SpinEditMaxCacheSize->setSingleStep(10);
  SpinEditMaxCacheSize->setSuffix(QStringLiteral(" MB"));
  // The value is reported when typing is finished, not after each digit. Otherwise typing 2000
  // would set the cache limit to 20 and then 200 on the way.
  SpinEditMaxCacheSize->setKeyboardTracking(false);
  LabelCacheSize = new QLabel(lCacheGroup);
  ButtonClearCache = new QPushButton(QStringLiteral("Clear Cache"), lCacheGroup);
  ButtonClearCache->setToolTip(QStringLiteral("Remove all cached images from the database"));
  lCache->addWidget(CheckBoxCacheThumbnails, 0, 0, 1, 3);
  lCache->addWidget(new QLabel(QStringLiteral("Maximum cache size:"), lCacheGroup), 1, 0);
  lCache->addWidget(SpinEditMaxCacheSize, 1, 1);
  lCache->addWidget(LabelCacheSize, 2, 0, 1, 2);
  lCache->addWidget(ButtonClearCache, 2, 2);
  lLayout->addWidget(lCacheGroup);

  auto *lButtons = new QHBoxLayout;
  auto *lHelp = new QPushButton(QStringLiteral("&Help"), this);
  ButtonClose = new QPushButton(QStringLiteral("&Close"), this);
  ButtonClose->setDefault(true);
  lButtons->addWidget(lHelp);
  lButtons->addStretch();
  lButtons->addWidget(ButtonClose);
  lLayout->addLayout(lButtons);
  setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

  connect(ButtonClean, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonCleanClick(); }); });
  connect(ButtonClearCache, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonClearCacheClick(); }); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonCloseClick(); }); });
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kDBOptionsHelp); });
  SetHelpContext(this, kDBOptionsHelp);
  connect(CheckBoxRemoveNonExisting, &QCheckBox::toggled, this, [this](bool aOn) {
    if (!fSettingGui)
      Settings.DBCleanRemoveNonExistImg = aOn;
  });
  connect(CheckBoxCacheThumbnails, &QCheckBox::toggled, this, [this](bool aOn) {
    if (!fSettingGui)
      Settings.CacheThumbnails = aOn;
  });
  connect(SpinEditMaxCacheSize, &QSpinBox::valueChanged, this,
          [this](int aValue) { RunGuarded([this, aValue] { SpinEditMaxCacheSizeChange(aValue); }); });
}

void TFormDBOptions::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  // A later show keeps the controls as they are. fFormShown is set last, so the spin box handler
  // stays quiet while the controls are being filled.
  if (fFormShown)
    return;
  SetGUI();
  UpdateDBSize();
  UpdateCacheSize();
  fFormShown = true;
}

void TFormDBOptions::keyPressEvent(QKeyEvent *aEvent)
{
  // QDialog would answer Escape with reject(), which skips SaveImageDBOptions; clicking Close
  // takes the saving route.
  if (aEvent->key() == Qt::Key_Escape && aEvent->modifiers() == Qt::NoModifier) {
    ButtonClose->click();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}

void TFormDBOptions::SetGUI()
{
  fSettingGui = true;
  CheckBoxRemoveNonExisting->setChecked(Settings.DBCleanRemoveNonExistImg);
  CheckBoxCacheThumbnails->setChecked(Settings.CacheThumbnails);
  // setValue keeps to the range of the spin box: a stored 4 shows as 10, and because of
  // fSettingGui Settings still holds 4.
  SpinEditMaxCacheSize->setValue(Settings.MaxCacheSizeMB);
  fSettingGui = false;
}

void TFormDBOptions::UpdateDBSize()
{
  // Made anew at each call, as a QFileInfo object remembers the size it has read and would show
  // the old one after a clean.
  const QFileInfo lFile(Settings.DatabaseFile);
  if (!lFile.exists() || !DataModule1) {
    LabelDBSize->setText(QStringLiteral("Database does not exist."));
    return;
  }
  LabelDBSize->setText(QStringLiteral("Database size: %1 | %2")
                           .arg(FormatFileSize(lFile.size()), Counted(DataModule1->FileTableRecordCount(), "file")));
}

void TFormDBOptions::UpdateCacheSize()
{
  const int64_t lSize = fThumbnailCache ? fThumbnailCache->CacheSize() : 0;
  const int64_t lCount = fThumbnailCache ? fThumbnailCache->RecordCount() : 0;
  LabelCacheSize->setText(QStringLiteral("Cache size: %1 | %2").arg(FormatFileSize(lSize), Counted(lCount, "image")));
}

void TFormDBOptions::ButtonCleanClick()
{
  TWaitCursor lWait;
  if (FormImageExplorer)
    FormImageExplorer->KillAllProcesses();
  // Runs after KillAllProcesses and before UpdateDBSize, so the label shows the size after
  // cleaning. If it raises, neither the label nor DoRefreshView changes.
  if (DataModule1)
    DataModule1->CleanTables();
  UpdateDBSize();
  DoRefreshView = true;
}

void TFormDBOptions::ButtonClearCacheClick()
{
  TWaitCursor lWait;
  if (FormImageExplorer)
    FormImageExplorer->KillAllProcesses();
  // The same order as in ButtonCleanClick: stop the explorer's processes, clear, then measure
  // again.
  if (fThumbnailCache)
    fThumbnailCache->ClearAllAndRecreateDB();
  UpdateCacheSize();
  DoRefreshView = true;
}

void TFormDBOptions::ButtonCloseClick()
{
  // Saving comes first, so the dialog stays open if it raises.
  SaveImageDBOptions();
  accept();
}

void TFormDBOptions::SpinEditMaxCacheSizeChange(int aValue)
{
  if (!fFormShown || fSettingGui)
    return;
  // 5000 itself is accepted. For 6000 the message appears, setValue(5000) calls this method again,
  // and that inner call stores 5000 and passes it to the cache; the outer one must then return, or
  // it would store 6000 over it.
  if (aValue > kMaxCacheSizeMB) {
    KelnoDialog(QStringLiteral("The database size must be smaller than 5000 MB."), mtError, MsgDlgButtons({mbOK}));
    SpinEditMaxCacheSize->setValue(kMaxCacheSizeMB); // comes back here with the limit
    return;
  }
  Settings.MaxCacheSizeMB = aValue;
  if (fThumbnailCache)
    fThumbnailCache->SetMaxSizeMB(aValue);
}
