#pragma once
// "Edit Thumbnail Info Text": adds, renames, deletes and edits the
// explorer's info texts, and inserts tags. Works on ImageExplorerInfoTexts
// directly: every change counts at once.

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class TInfoText;

class TFormSetThumbnailInfo : public QDialog {
  Q_OBJECT
public:
  explicit TFormSetThumbnailInfo(QWidget *aOwner);

  QTreeWidget *VTList = nullptr;
  QLabel *LabelEditInfo = nullptr;
  QPlainTextEdit *cxMemoInfoText = nullptr;
  QAction *ActionAddInfoText = nullptr;
  QAction *ActionDeleteInfoText = nullptr;
  QAction *ActionRenameInfoText = nullptr;
  // By their captions, in the "Add Tag" menu's order.
  QList<QAction *> TagActions;
  // Ask for one EXIF or IPTC field (the field pickers unless a test
  // replaces them); true after OK.
  std::function<bool(QString &aField)> AskEXIFField, AskIPTCField;

  void SetGUI();
  void FillList();
  void DeleteSelectedInfoText();
  void ShowSelectedInfoTextOptions();
  void InsertTag(const QString &aTag);
  void InsertEXIFField();
  void InsertIPTCField();

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateListPanel();
  QWidget *CreateEditPanel();
  void CreateActions();
  void VTListChange();
  void VTListNewText(int aRow, const QString &aText);
  void cxMemoInfoTextPropertiesChange();
  TInfoText *InfoTextOfRow(int aRow) const;
  void FocusRow(int aRow);

  bool fSettingGUI = false;
};
