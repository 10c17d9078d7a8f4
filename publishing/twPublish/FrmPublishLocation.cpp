/*
 * Edits the current publish location, which lives in global variables: each show copies them into
 * the controls, and OK or saving a preset copies the controls back. Choosing a preset loads it
 * into the globals first and then refills the controls. The connection test works on a local copy
 * of the settings, so it can try input that has not been stored. Passwords are plain text in the
 * controls and in the test's copy but encoded in the globals, so each crossing between controls
 * and globals has to convert them.
 */
#include "publishing/twPublish/FrmPublishLocation.h"

#include "core/KelnoDigestZip.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwServedLoop.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/PublishPresets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace {

// Ties a proxy type to its text. The position in kProxyRows is also the index in CBProxyType, so
// the list must be filled from this table and in its order.
struct TProxyRow {
  TProxyType Type;
  const char *Text;
};
// The list's rows in their order.
const TProxyRow kProxyRows[] = {
    {ptSite, "SITE"},
    {ptOpen, "OPEN"},
    {ptUser_Host, "USER RemoteID@RemoteHost"},
    {ptUser_FireID_Host, "USER RemoteID@FireID@RemoteHost"},
    {ptUser_Host_FireID, "USER RemoteID@RemoteHost FireID"},
    {ptTransparent, "Transparent"},
};

// Ticking "Anonymous" writes this pair into the login fields, from where it is stored like a typed
// login.
const char kAnonymousUser[] = "anonymous";
const char kAnonymousPassword[] = "plume";

} // namespace

// ---- the connection test's window

TConnectionTestWindow::TConnectionTestWindow(QWidget *aOwner) : fWindow(aOwner, true)
{
  fWindow.setWindowTitle(QStringLiteral("Test"));
  // Shown at once, since the test runs inside the caller's click handler and the window must be up
  // before the first step.
  fWindow.show();
}

void TConnectionTestWindow::SetLabelCaption(const QString &aText)
{
  fWindow.SetLabelCaption(aText);
}

// The result carries the Cancel button's state to the test: false once it was pressed.
bool TConnectionTestWindow::SetPosition(int aPercent)
{
  fWindow.SetPosition(aPercent);
  return !fWindow.Canceled();
}

// Waits in an event loop instead of sleeping, so the window can repaint and take a click on
// Cancel. Cancel does not cut the pause short; the test learns of it from the next SetPosition().
void TConnectionTestWindow::Pause(int aMilliseconds)
{
  const TServedLoop lServed(&fWindow);
  QEventLoop lLoop;
  QTimer::singleShot(aMilliseconds, &lLoop, &QEventLoop::quit);
  lLoop.exec();
}

// ---- the location window

TFormPublishLocation::TFormPublishLocation(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Publish Location"));
  PageControl = new QTabWidget(this);
  PageControl->addTab(CreateServerPage(), QStringLiteral("FTP server"));
  PageControl->addTab(CreateProxyPage(), QStringLiteral("Proxy"));
  PageControl->setCurrentIndex(0);

  LabelPresets = new QLabel(QStringLiteral("Presets:"), this);
  CBPresets = new QComboBox(this);
  CBPresets->setMinimumWidth(180);
  ButtonSavePreset = new QPushButton(QStringLiteral("Save preset as..."), this);
  ButtonDeletePreset = new QPushButton(QStringLiteral("Delete preset"), this);
  auto *lPresets = new QHBoxLayout;
  lPresets->addWidget(LabelPresets);
  lPresets->addWidget(CBPresets, 1);
  lPresets->addWidget(ButtonSavePreset);
  lPresets->addWidget(ButtonDeletePreset);

  auto *lButtons = new QDialogButtonBox(this);
  QPushButton *lOK = lButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  lButtons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  ButtonTest = lButtons->addButton(QStringLiteral("&Test"), QDialogButtonBox::ActionRole);
  SetHelpContext(this, kPublishLocationHelpContext);
  connect(lButtons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole), &QPushButton::clicked, this,
          [] { PublishShowHelp(kPublishLocationHelpContext); });
  lOK->setDefault(true);
  // Not tied to accept() directly, because OKClick() may ask a question and keep the dialog open.
  connect(lOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { OKClick(); }); });
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ButtonTest, &QPushButton::clicked, this, [this] { RunGuarded([this] { TestConnection(); }); });
  connect(ButtonSavePreset, &QPushButton::clicked, this, [this] {
    bool lOK = false;
    const QString lName = QInputDialog::getText(this, QStringLiteral("Save Preset"), QStringLiteral("Name:"),
                                                QLineEdit::Normal, QStringLiteral("Untitled"), &lOK);
    // The name goes on unchecked, even when empty: SavePresetAs() judges it and reports a bad one.
    if (lOK)
      RunGuarded([this, lName] { SavePresetAs(lName); });
  });
  connect(ButtonDeletePreset, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeletePreset(); }); });
  // This signal comes only from the user's choice, so refilling the list or setting its index in
  // code loads no preset.
  connect(CBPresets, &QComboBox::textActivated, this,
          [this](const QString &aName) { RunGuarded([this, aName] { ChoosePreset(aName); }); });

  auto *l = new QVBoxLayout(this);
  l->addWidget(PageControl);
  l->addLayout(lPresets);
  l->addWidget(lButtons);
  FillPresets();
  CBPresets->setCurrentIndex(-1);
}

QWidget *TFormPublishLocation::CreateServerPage()
{
  auto *lPage = new QWidget(this);
  auto *f = new QFormLayout(lPage);
  EditTitle = new QLineEdit(lPage);
  EditHost = new QLineEdit(lPage);
  EditPort = new QLineEdit(lPage);
  EditUser = new QLineEdit(lPage);
  EditPassword = new QLineEdit(lPage);
  EditPassword->setEchoMode(QLineEdit::Password);
  EditRemoteFolder = new QLineEdit(lPage);
  EditURL = new QLineEdit(lPage);
  CBPassive = new QCheckBox(QStringLiteral("Use passive FTP (May help inside firewalls)"), lPage);
  CBAnonymous = new QCheckBox(QStringLiteral("&Anonymous"), lPage);
  f->addRow(QStringLiteral("Name:"), EditTitle);
  f->addRow(QStringLiteral("FTP server:"), EditHost);
  f->addRow(QStringLiteral("Port:"), EditPort);
  f->addRow(QStringLiteral("User name:"), EditUser);
  f->addRow(QStringLiteral("Password:"), EditPassword);
  f->addRow(QString(), CBAnonymous);
  f->addRow(QStringLiteral("Remote folder:"), EditRemoteFolder);
  f->addRow(QStringLiteral("URL:"), EditURL);
  f->addRow(QString(), CBPassive);
  // Uses clicked, which setChecked() does not emit: showing a stored location must not overwrite
  // its login.
  connect(CBAnonymous, &QCheckBox::clicked, this, &TFormPublishLocation::AnonymousClick);
  return lPage;
}

QWidget *TFormPublishLocation::CreateProxyPage()
{
  auto *lPage = new QWidget(this);
  auto *l = new QVBoxLayout(lPage);
  CBUseProxy = new QCheckBox(QStringLiteral("Use proxy (or firewall)"), lPage);
  GroupProxy = new QGroupBox(QStringLiteral("Proxy settings"), lPage);
  auto *f = new QFormLayout(GroupProxy);
  EditProxyHost = new QLineEdit(GroupProxy);
  EditProxyPort = new QLineEdit(GroupProxy);
  EditProxyUser = new QLineEdit(GroupProxy);
  EditProxyPassword = new QLineEdit(GroupProxy);
  EditProxyPassword->setEchoMode(QLineEdit::Password);
  CBProxyType = new QComboBox(GroupProxy);
  for (const TProxyRow &r : kProxyRows)
    CBProxyType->addItem(QLatin1String(r.Text));
  // The first added item became the current one; without this reset an untouched list would be
  // stored as "SITE" instead of ptNone.
  CBProxyType->setCurrentIndex(-1);
  f->addRow(QStringLiteral("Host:"), EditProxyHost);
  f->addRow(QStringLiteral("Port:"), EditProxyPort);
  f->addRow(QStringLiteral("User name:"), EditProxyUser);
  f->addRow(QStringLiteral("Password:"), EditProxyPassword);
  f->addRow(QStringLiteral("Proxy type:"), CBProxyType);
  l->addWidget(CBUseProxy);
  l->addWidget(GroupProxy);
  l->addStretch(1);
  // Uses toggled, which also follows setChecked(), but only when the state really changes.
  connect(CBUseProxy, &QCheckBox::toggled, this, &TFormPublishLocation::EnableProxyControls);
  return lPage;
}

// The whole text must be a number once outer spaces are gone: " 2121 " gives 2121, while "21a" and
// an empty text give 21, the standard FTP port.
int32_t TFormPublishLocation::PortFromText(const QString &aText)
{
  bool lOK = false;
  const int lPort = aText.trimmed().toInt(&lOK);
  return lOK ? lPort : 21;
}

TProxyType TFormPublishLocation::ProxyTypeOfRow(int aRow)
{
  // Row 2 gives ptUser_Host; -1, the index of a list without a selection, gives ptNone.
  return aRow >= 0 && aRow < int(std::size(kProxyRows)) ? kProxyRows[aRow].Type : ptNone;
}

// The reverse search: ptTransparent gives 5, and ptNone, which has no row, gives -1.
int TFormPublishLocation::RowOfProxyType(TProxyType aType)
{
  for (int i = 0; i < int(std::size(kProxyRows)); ++i)
    if (kProxyRows[i].Type == aType)
      return i;
  return -1;
}

void TFormPublishLocation::FillPresets(const QString &aSelect)
{
  CBPresets->clear();
  CBPresets->addItems(PublishPresetNames());
  // Filling an empty list selects its first item; this puts aSelect in its place, or no selection
  // when the name is not found.
  CBPresets->setCurrentIndex(CBPresets->findText(aSelect));
}

void TFormPublishLocation::showEvent(QShowEvent *aEvent)
{
  for (QWidget *w : std::initializer_list<QWidget *>{LabelPresets, CBPresets, ButtonSavePreset, ButtonDeletePreset})
    w->setVisible(PublishAllowSaveLoadSettings);
  // Loaded on show rather than in the constructor, so a dialog opened again starts from the stored
  // values and not from a cancelled edit.
  VariablesToControls();
  QDialog::showEvent(aEvent);
}

void TFormPublishLocation::VariablesToControls()
{
  // Keeps AnonymousClick() from replacing the login while the controls are being filled.
  fSettingGUI = true;
  const TFTPSettings &s = PublishFTPSettings;
  EditTitle->setText(PublishLocationTitle);
  EditHost->setText(s.Host);
  EditPort->setText(QString::number(s.Port));
  CBPassive->setChecked(s.Passive);
  CBAnonymous->setChecked(PublishAnonymous);
  EditUser->setText(s.User);
  EditPassword->setText(K8DecodeString(s.Password));
  // Set here because AnonymousClick(), which otherwise does it, does not run for a box set by
  // code.
  EditUser->setEnabled(!PublishAnonymous);
  EditPassword->setEnabled(!PublishAnonymous);
  EditRemoteFolder->setText(PublishRemoteFolder);
  EditURL->setText(PublishURL);
  CBUseProxy->setChecked(s.UseProxy);
  EditProxyHost->setText(s.ProxyHost);
  EditProxyUser->setText(s.ProxyUser);
  EditProxyPassword->setText(K8DecodeString(s.ProxyPassword));
  EditProxyPort->setText(QString::number(s.ProxyPort));
  // "None" has no row: the list keeps what it shows.
  if (s.ProxyType != ptNone)
    CBProxyType->setCurrentIndex(RowOfProxyType(s.ProxyType));
  // Called by hand since toggled stays silent when the box already has the stored state: at the
  // first show without a proxy the group would otherwise remain enabled.
  EnableProxyControls();
  fSettingGUI = false;
}

void TFormPublishLocation::ControlsToVariables()
{
  TFTPSettings &s = PublishFTPSettings;
  s.Host = EditHost->text();
  // Must follow the line that stores the host, which serves as the title when none was typed.
  PublishLocationTitle = EditTitle->text().isEmpty() ? s.Host : EditTitle->text();
  s.Port = PortFromText(EditPort->text());
  s.Passive = CBPassive->isChecked();
  PublishAnonymous = CBAnonymous->isChecked();
  s.User = EditUser->text();
  s.Password = K8EncodeString(EditPassword->text());
  PublishRemoteFolder = EditRemoteFolder->text();
  PublishURL = EditURL->text();
  s.UseProxy = CBUseProxy->isChecked();
  s.ProxyHost = EditProxyHost->text();
  s.ProxyUser = EditProxyUser->text();
  s.ProxyPassword = K8EncodeString(EditProxyPassword->text());
  s.ProxyPort = PortFromText(EditProxyPort->text());
  // A list without a selection is stored as ptNone.
  s.ProxyType = ProxyTypeOfRow(CBProxyType->currentIndex());
}

void TFormPublishLocation::AnonymousClick()
{
  if (fSettingGUI)
    return;
  const bool lOn = CBAnonymous->isChecked();
  // Unticking empties both fields; the login that stood there before the tick is not brought back.
  EditUser->setText(lOn ? QLatin1String(kAnonymousUser) : QString());
  EditPassword->setText(lOn ? QLatin1String(kAnonymousPassword) : QString());
  EditUser->setEnabled(!lOn);
  EditPassword->setEnabled(!lOn);
}

void TFormPublishLocation::EnableProxyControls()
{
  GroupProxy->setEnabled(CBUseProxy->isChecked());
}

// A successful load replaces what was typed and not yet stored; after a failed one the controls
// stay as they are.
void TFormPublishLocation::ChoosePreset(const QString &aName)
{
  // Cancel keeps what a chosen preset loaded.
  if (LoadPublishPreset(aName))
    VariablesToControls();
}

bool TFormPublishLocation::SavePresetAs(const QString &aName)
{
  if (!IsValidPublishPresetName(aName)) {
    PublishDialog(
        QStringLiteral("\"%1\" is not a valid preset name. A preset name is one file name without \"/\".").arg(aName),
        mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  // SavePublishPreset() gets only a name, so the input has to be in the globals first. It stays
  // there even if the write fails.
  ControlsToVariables();
  try {
    SavePublishPreset(aName);
  } catch (const std::runtime_error &e) {
    PublishDialog(QString::fromUtf8(e.what()), mtError, MsgDlgButtons({mbOK}));
    return false;
  }
  FillPresets(aName);
  return true;
}

void TFormPublishLocation::DeletePreset()
{
  const QString lName = CBPresets->currentText();
  // With no preset selected there is nothing to ask about.
  if (CBPresets->currentIndex() < 0 || lName.isEmpty())
    return;
  if (PublishDialog(QStringLiteral("Are you sure you want to delete the \"%1\" preset?").arg(lName), mtConfirmation,
                    MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  DeletePublishPreset(lName);
  // Leaves no preset selected; the controls keep the values they show.
  FillPresets();
}

void TFormPublishLocation::TestConnection()
{
  // Starting from the stored settings keeps options that have no control here, such as the
  // timeout. Being a copy, it can be filled without touching the stored location.
  TFTPSettings s = PublishFTPSettings;
  // Plain text, unlike the encoded password just copied from the globals.
  s.Password = EditPassword->text();
  if (s.Password.isEmpty()) {
    bool lOK = false;
    s.Password = QInputDialog::getText(this, QStringLiteral("Password"), QStringLiteral("Enter password:"),
                                       QLineEdit::Password, QString(), &lOK);
    // Only Cancel ends the test here; an empty password that was confirmed is tried.
    if (!lOK)
      return;
  }
  s.Host = EditHost->text();
  s.Passive = CBPassive->isChecked();
  s.Port = PortFromText(EditPort->text());
  s.ProxyHost = EditProxyHost->text();
  s.ProxyPassword = EditProxyPassword->text();
  s.ProxyPort = PortFromText(EditProxyPort->text());
  s.ProxyType = ProxyTypeOfRow(CBProxyType->currentIndex());
  s.ProxyUser = EditProxyUser->text();
  s.RemoteFolder = EditRemoteFolder->text();
  s.UseProxy = CBUseProxy->isChecked();
  s.User = EditUser->text();
  const QString lFailed = QStringLiteral("FTP server test failed: \r\n%1");
  bool lPassed = false;
  try {
    // Lives inside the try block so that the progress window is gone before any message box opens,
    // also when the test throws.
    TConnectionTestWindow lProgress(this);
    lPassed = TestFTPConnection(s, &lProgress);
  } catch (const std::exception &e) {
    PublishDialog(lFailed.arg(QString::fromUtf8(e.what())), mtError, MsgDlgButtons({mbOK}));
    return;
  }
  // A test can also return false without throwing; there is no reason to show then, so the message
  // ends after its colon.
  if (lPassed)
    PublishDialog(QStringLiteral("Server connection tested successfully."), mtInformation, MsgDlgButtons({mbOK}));
  else
    PublishDialog(lFailed.arg(QString()), mtError, MsgDlgButtons({mbOK}));
}

void TFormPublishLocation::OKClick()
{
  // A folder of spaces counts as none. Any answer but Yes returns to the dialog with nothing
  // stored.
  if (EditRemoteFolder->text().trimmed().isEmpty()
      && PublishDialog(QStringLiteral("No remote folder specified. The gallery files will be uploaded to the default "
                                      "folder on your web server. Are you sure you don't want to specify a remote "
                                      "folder?"),
                       mtWarning, MsgDlgButtons({mbYes, mbNo}))
             != mrYes)
    return;
  // Stored before accept(), so the caller finds the new location when the modal dialog returns.
  ControlsToVariables();
  accept();
}
