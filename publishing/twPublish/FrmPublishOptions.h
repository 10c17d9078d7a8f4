#pragma once
// "Publish Options": Find & Compare, connection and confirmation options of
// publishing. Modal; OK writes them back.

#include <QDialog>

class QCheckBox;
class QSpinBox;

class TFormPublishOptions : public QDialog {
  Q_OBJECT
public:
  explicit TFormPublishOptions(QWidget *aOwner = nullptr);
  void VariablesToControls();
  void ControlsToVariables();

  QCheckBox *CBAutoCheckDeleteFiles = nullptr;
  QSpinBox *SETimeout = nullptr;
  QSpinBox *SEConnections = nullptr;
  QSpinBox *SERetries = nullptr;
  QCheckBox *CBKeepAlive = nullptr;
  QCheckBox *CBWarnBeforePublish = nullptr;
  QCheckBox *CBWarnDelete = nullptr;
  QCheckBox *CBWarnRemoteFolder = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
};
