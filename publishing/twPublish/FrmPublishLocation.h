#pragma once
// "Publish Location": where and how to publish (FTP server, login, remote
// folder, web address, proxy), location presets and a connection test.
// Modal; OK writes the controls into the current location.

#include "core/PublishLocation.h"
#include "core/twshared/FrmProgress.h"
#include "publishing/twPublish/PublishConnection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The connection test's steps in a progress window with Cancel. While it
// pauses between steps only that window takes input: the location window,
// whose handler waits below, closes only after the test.
class TConnectionTestWindow : public TConnectionTestProgress {
public:
  explicit TConnectionTestWindow(QWidget *aOwner);
  void SetLabelCaption(const QString &aText) override;
  bool SetPosition(int aPercent) override;
  void Pause(int aMilliseconds) override;

private:
  TFormProgress fWindow;
};

class TFormPublishLocation : public QDialog {
  Q_OBJECT
public:
  explicit TFormPublishLocation(QWidget *aOwner = nullptr);

  // A port text: its number, 21 when it is none.
  static int32_t PortFromText(const QString &aText);
  // The proxy type of a row of the type list, and back (-1: no row).
  static TProxyType ProxyTypeOfRow(int aRow);
  static int RowOfProxyType(TProxyType aType);

  // The steps by name (the buttons' and the tests' way in).
  void ControlsToVariables();
  void VariablesToControls();
  void ChoosePreset(const QString &aName);
  // False when the name is not valid or the file could not be written.
  bool SavePresetAs(const QString &aName);
  void DeletePreset();
  void TestConnection();
  void OKClick();

  QTabWidget *PageControl = nullptr;
  QLineEdit *EditTitle = nullptr;
  QLineEdit *EditHost = nullptr;
  QLineEdit *EditPort = nullptr;
  QLineEdit *EditUser = nullptr;
  QLineEdit *EditPassword = nullptr;
  QLineEdit *EditRemoteFolder = nullptr;
  QLineEdit *EditURL = nullptr;
  QCheckBox *CBPassive = nullptr;
  QCheckBox *CBAnonymous = nullptr;
  QCheckBox *CBUseProxy = nullptr;
  QGroupBox *GroupProxy = nullptr;
  QLineEdit *EditProxyHost = nullptr;
  QLineEdit *EditProxyPort = nullptr;
  QLineEdit *EditProxyUser = nullptr;
  QLineEdit *EditProxyPassword = nullptr;
  QComboBox *CBProxyType = nullptr;
  QLabel *LabelPresets = nullptr;
  QComboBox *CBPresets = nullptr;
  QPushButton *ButtonSavePreset = nullptr;
  QPushButton *ButtonDeletePreset = nullptr;
  QPushButton *ButtonTest = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateServerPage();
  QWidget *CreateProxyPage();
  void FillPresets(const QString &aSelect = QString());
  void AnonymousClick();
  void EnableProxyControls();

  bool fSettingGUI = false;
};
