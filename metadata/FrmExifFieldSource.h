#pragma once
// The choices both EXIF field pickers share: which names to offer (the
// general ones or those a chosen picture holds) and in what order.

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TExifFieldSource : public QWidget {
  Q_OBJECT
public:
  // aUseExplorerFolder: the browse dialog starts in the explorer's folder.
  explicit TExifFieldSource(bool aUseExplorerFolder, QWidget *aParent = nullptr);

  QRadioButton *RadioDefaultFields = nullptr;
  QRadioButton *RadioFileFields = nullptr;
  QLabel *LabelFileName = nullptr;
  QLineEdit *EditFileName = nullptr;
  QToolButton *ButtonBrowse = nullptr;
  QRadioButton *RadioDefaultOrder = nullptr;
  QRadioButton *RadioAlphabetically = nullptr;

  // The general names or the chosen picture's names, sorted when asked.
  QStringList FieldNames() const;
  bool SortByName() const;
  // Neither setter reports a change.
  void SetSortByName(bool aSortByName);
  void SetFileName(const QString &aFileName);
  QString FileName() const;
  // Where the browse dialog starts; empty when nowhere in particular.
  QString BrowseStartFolder() const;
  // A chosen picture: its names are offered from now on.
  void UseFile(const QString &aFileName);

signals:
  // A choice or the file name changed.
  void Changed();

private:
  bool fUseExplorerFolder;
  bool fSilent = false;

  void Browse();
  void UpdateEnabled();
  void Report();
};
