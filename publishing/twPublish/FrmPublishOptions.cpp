/*
 * Edits the publishing options kept in global variables: each show fills the controls from them
 * and only OK writes back, so Cancel has nothing to undo. The four connection options are held
 * twice, in globals of their own and as fields of PublishFTPSettings. Loading reads the first set,
 * and saving writes both to keep them in step.
 */
#include "publishing/twPublish/FrmPublishOptions.h"

#include "core/PublishLocation.h"
#include "publishing/twPublish/PublishModule.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range also limits what gets stored: setValue() moves a value outside it to the nearest
// limit, and OK then saves that limit.
QSpinBox *NewSpin(QWidget *aParent, int aMin, int aMax)
{
  auto *s = new QSpinBox(aParent);
  s->setRange(aMin, aMax);
  return s;
}

} // namespace

TFormPublishOptions::TFormPublishOptions(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Publish Options"));
  // The doubled ampersand shows as one; a single one would mark a shortcut key.
  auto *lFind = new QGroupBox(QStringLiteral("Find && Compare options"), this);
  CBAutoCheckDeleteFiles = new QCheckBox(QStringLiteral("Mark files that should be deleted from server"), lFind);
  (new QVBoxLayout(lFind))->addWidget(CBAutoCheckDeleteFiles);

  auto *lPublish = new QGroupBox(QStringLiteral("Publish options"), this);
  auto *f = new QFormLayout(lPublish);
  SETimeout = NewSpin(lPublish, kPublishTimeoutMin, kPublishTimeoutMax);
  auto *lTimeout = new QHBoxLayout;
  lTimeout->addWidget(SETimeout);
  lTimeout->addWidget(new QLabel(QStringLiteral("seconds"), lPublish));
  lTimeout->addStretch(1);
  SEConnections = NewSpin(lPublish, kPublishConnectionsMin, kPublishConnectionsMax);
  SERetries = NewSpin(lPublish, kPublishRetriesMin, kPublishRetriesMax);
  CBKeepAlive = new QCheckBox(QStringLiteral("Send 'keep alive' signal during transfers"), lPublish);
  f->addRow(QStringLiteral("Timeout after no server response for:"), lTimeout);
  f->addRow(QStringLiteral("Number of simultaneous connections:"), SEConnections);
  f->addRow(QStringLiteral("Retries if connection is broken:"), SERetries);
  f->addRow(CBKeepAlive);

  auto *lConfirm = new QGroupBox(QStringLiteral("Confirmations"), this);
  auto *c = new QVBoxLayout(lConfirm);
  CBWarnBeforePublish = new QCheckBox(QStringLiteral("Confirm before publishing files"), lConfirm);
  CBWarnDelete = new QCheckBox(QStringLiteral("Warn before deleting files from server"), lConfirm);
  CBWarnRemoteFolder = new QCheckBox(QStringLiteral("Warn if remote folder does not exist"), lConfirm);
  c->addWidget(CBWarnBeforePublish);
  c->addWidget(CBWarnDelete);
  c->addWidget(CBWarnRemoteFolder);

  auto *lButtons = new QDialogButtonBox(this);
  lButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  lButtons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  SetHelpContext(this, kPublishOptionsHelpContext);
  connect(lButtons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole), &QPushButton::clicked, this,
          [] { PublishShowHelp(kPublishOptionsHelpContext); });
  // The values are written before accept() closes the dialog, so the caller sees them as soon as
  // it returns.
  connect(lButtons, &QDialogButtonBox::accepted, this, [this] {
    ControlsToVariables();
    accept();
  });
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *l = new QVBoxLayout(this);
  l->addWidget(lFind);
  l->addWidget(lPublish);
  l->addWidget(lConfirm);
  l->addWidget(lButtons);
}

void TFormPublishOptions::showEvent(QShowEvent *aEvent)
{
  // Reading again at each show drops what a cancelled edit left in the controls.
  VariablesToControls();
  QDialog::showEvent(aEvent);
}

// Every option written by ControlsToVariables() needs its counterpart here, or OK would overwrite
// it with the control's initial state.
void TFormPublishOptions::VariablesToControls()
{
  CBAutoCheckDeleteFiles->setChecked(PublishAutoCheckDeleteFiles);
  SETimeout->setValue(PublishTimeout);
  SEConnections->setValue(PublishConnectionsCount);
  SERetries->setValue(PublishRetriesOnError);
  CBKeepAlive->setChecked(PublishKeepAlive);
  CBWarnBeforePublish->setChecked(WarnBeforePublish);
  CBWarnDelete->setChecked(WarnPublishDeleteFromServer);
  CBWarnRemoteFolder->setChecked(WarnPublishRemoteFolderDoesNotExist);
}

void TFormPublishOptions::ControlsToVariables()
{
  PublishAutoCheckDeleteFiles = CBAutoCheckDeleteFiles->isChecked();
  PublishTimeout = SETimeout->value();
  PublishConnectionsCount = SEConnections->value();
  PublishRetriesOnError = SERetries->value();
  PublishKeepAlive = CBKeepAlive->isChecked();
  WarnBeforePublish = CBWarnBeforePublish->isChecked();
  WarnPublishDeleteFromServer = CBWarnDelete->isChecked();
  WarnPublishRemoteFolderDoesNotExist = CBWarnRemoteFolder->isChecked();
  // The connection test copies this struct and TPublishActions::Execute() takes its numbers from
  // one of the same type, so the globals alone would not reach them. Execute() keeps its own copy:
  // a run under way goes on with the old values.
  PublishFTPSettings.ConnectionsCount = PublishConnectionsCount;
  PublishFTPSettings.Timeout = PublishTimeout;
  PublishFTPSettings.RetriesOnError = PublishRetriesOnError;
  PublishFTPSettings.KeepAlive = PublishKeepAlive;
}
