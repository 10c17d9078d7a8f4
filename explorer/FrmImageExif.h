#pragma once
// "Image Exif Information": every EXIF tag of the explorer's focused
// picture (general tags, then the camera maker's) or a summary of chosen
// fields; read only.

#include "explorer/ExifRows.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QTabBar;
class QTreeWidget;
class TExifInfo;
class TFormImageExplorer;

class TFormImageExif : public QWidget {
public:
  explicit TFormImageExif(TFormImageExplorer *aExplorer);
  ~TFormImageExif() override;

  void ShowEXIFInfo(const QString &aFullFileName);
  void ClearForm();
  void SaveFormPositionData();
  // The selected rows' texts to the clipboard.
  void CopyToClipboard();
  QString FullFileName() const { return fFullFileName; }

  QTabBar *TabControl1 = nullptr;
  QTreeWidget *ListView = nullptr;
  QWidget *PanelSummary = nullptr;
  QLabel *StatusBar = nullptr;
  QAction *ActionCopy = nullptr;
  QAction *ActionHideUnknown = nullptr;
  QAction *ActionStayOnTop = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void resizeEvent(QResizeEvent *aEvent) override;

private:
  void FillList();
  void SetRows(const QList<TExifRow> &aRows);
  void ShowSingleRow(const QString &aText);
  void TabChanged();
  void SelectFields();
  void FocusChanged();
  void SetStayOnTop(bool aOn);
  void FitColumns();

  QString fOriginalCaption;
  std::unique_ptr<TExifInfo> fEXIFInfo;
  QString fFullFileName;
  bool fFormShown = false;
};

extern QPointer<TFormImageExif> FormImageExif;
