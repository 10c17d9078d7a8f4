#pragma once
// "Image Explorer Options": the explorer's preferences on six pages. The
// controls edit a copy of the settings; "&OK" checks it, stores it, sets off
// what the changes need and saves the options, "&Cancel" keeps nothing.

#include "explorer/IEOptionsRules.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

class TFormIEOptions : public QDialog {
  Q_OBJECT
public:
  explicit TFormIEOptions(QWidget *aOwner, TIEOptionsPage aPage = opImageExplorer);

  // Set by "&OK" when the explorer must show its folder again.
  bool RefreshImageExplorer = false;

  // The editor of the control captioned aCaption (a row of IEOptionsControls()).
  QWidget *Editor(const QString &aCaption) const;

  QTabWidget *PageControl = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;
  QToolButton *ButtonImagesSort = nullptr;
  QToolButton *ButtonImagesSortReversed = nullptr;
  QToolButton *ButtonFoldersSort = nullptr;
  QToolButton *ButtonFoldersSortReversed = nullptr;
  QMenu *MenuImagesSort = nullptr;
  QMenu *MenuFoldersSort = nullptr;
  // Picks the field of an EXIF or IPTC sort: the field pickers unless a test replaces it.
  TIEOptionsFieldPicker FieldPicker;
  // Asks for the image editor program, starting at the file or folder given:
  // the file dialog unless a test replaces it.
  std::function<QString(const QString &aStart)> AskImageEditor;

private:
  struct TRow {
    const TIEOptionsControl *Control;
    QWidget *Editor;
    QLabel *Label;  // none for check boxes
    QWidget *Group; // none for a control on the page itself
    std::function<void(const QVariant &)> Show;
  };
  QWidget *CreatePage(TIEOptionsPage aPage);
  TRow CreateEditor(const TIEOptionsControl &aControl, QWidget *aParent);
  QWidget *CreateSortButtons(const TIEOptionsControl &aControl, QWidget *aParent);
  void FillSortMenus();
  void SetGUI();
  void ControlChanged(const TIEOptionsControl &aControl, QWidget *aEditor, const QVariant &aValue);
  void UpdateEnabling();
  void ImageSortChosen(TImagesSortType aSortType);
  void ShowImageSort();
  void ShowFolderSort();
  void ChooseImageEditor();
  void OKClick();

  TKelnoSettings fEdited;
  TImageSortInfo fImageSortInfo;
  bool fSettingGUI = false;
  std::vector<TRow> fRows;
  QList<QAction *> fImageSortActions, fFolderSortActions;
};

// Runs the dialog modally on aPage; true when the explorer must refresh.
bool RunIEOptions(QWidget *aOwner, TIEOptionsPage aPage);
// The explorer's options command: the dialog on its "IPTC/EXIF" page when
// aShowToolsTab is set, else on the first; the explorer refreshes when the
// dialog asks for it.
void ShowOptionsWindow(QWidget *aSender, bool aShowToolsTab);
