#pragma once
// Picks or types a date, time or date-time format, with a live example.

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

enum TDateFormatType : int32_t { dftDate = 0, dftTime = 1, dftDateTime = 2 };

class TFormDateFormat : public QDialog {
  Q_OBJECT
public:
  explicit TFormDateFormat(QWidget *aParent = nullptr);

  TDateFormatType DateFormatType = dftDate;
  // In: the format shown; out after OK: the box's text.
  QString DateFormat;

  QLabel *LabelFormat = nullptr;
  QComboBox *ComboBoxFormat = nullptr;
  QLabel *LabelExample = nullptr;
  QLineEdit *EditExample = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;
  QPushButton *ButtonHelp = nullptr;

  // The preset formats of a kind.
  static QStringList PresetFormats(TDateFormatType aType);

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  bool fSettingGUI = false;

  void FormatChanged(const QString &aFormat);
  void ShowExample();
  void ButtonHelpClick();
};
