#pragma once
// "IPTC Image Information": edits the IPTC data of the explorer's selected
// JPEG pictures, of one, or of several at once (then only what they share is
// shown and only the ticked fields are written into every picture).

#include "explorer/FrmMetadataWindow.h"
#include "explorer/IPTCFields.h"
#include "metadata/IPTCData.h"
#include "metadata/TwIPTC.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;
class QTabWidget;

class TFormIPTC : public TMetadataWindow {
public:
  explicit TFormIPTC(TFormImageExplorer *aExplorer);
  ~TFormIPTC() override;

  void EditFileIPTC(const QString &aFileName);
  // One name: as EditFileIPTC.
  void EditMultiFileIPTC(const QStringList &aImageFileNames);
  // False only when the user chose Cancel.
  bool SaveIPTC(bool aAllowCancel);
  bool SaveChanges(bool aAllowCancel) override { return SaveIPTC(aAllowCancel); }
  void FilesRenamed(const QHash<QString, QString> &aNewNames) override;
  bool EditPending() const override;
  // Saves without Cancel, empties the window, forgets the file or files.
  void Clear();
  void DisableIPTC(const QString &aCaption, const QString &aDescription);
  void EnableIPTC();
  void LoadIPTCToGUI(TIPTCLoadOptions aOptions, bool aSetCheckboxes);
  // The controls changed since they were filled or last written, into
  // IPTCData: what the user did not touch stays as stored.
  void WriteGUIToIPTC();
  void ReloadCurrentIPTCData();
  bool MultiFileEdit() const { return fMultiFileEdit; }

  // The field controls and their multi-file boxes, by the position in IPTCFields().
  QList<QWidget *> FieldControls;
  QList<QCheckBox *> FieldBoxes;
  QString FieldValue(int aField) const;
  void SetFieldValue(int aField, const QString &aValue);

  TIPTCData IPTCData;
  QTabWidget *PageControl = nullptr;
  QLabel *LabelFormCaption = nullptr;
  QLabel *LabelDescription = nullptr;
  QPushButton *ButtonTemplates = nullptr;

protected:
  void changeEvent(QEvent *aEvent) override;

private:
  QWidget *CreatePage(TIPTCFieldPage aPage);
  QWidget *CreateFieldControl(int aField, QWidget *aParent);
  void FieldChanged(int aField);
  void ClearForm();
  void ShowCheckBoxes(bool aShow);
  TIPTCFieldValues GUIValues() const;
  QList<bool> TickedFields() const;
  bool AnyTicked() const;
  void LoadFile();
  void LoadIntersection();
  bool SaveSingleFile(bool aAllowCancel);
  bool SaveMultiFile(bool aAllowCancel);
  void AfterSave();
  void ShowTemplates();
  // The fields show a file that this account may not write: no edit.
  void SetReadOnly(bool aReadOnly);

  QString fFullFileName;
  QStringList fImageFileNames;
  bool fMultiFileEdit = false;
  QString fOriginalCaption;
  QString fUniqueIPTCID;
  TIPTCFieldValues fShownValues; // the controls as last filled or written
  bool fSettingGUI = false;
};

extern QPointer<TFormIPTC> FormIPTC;
