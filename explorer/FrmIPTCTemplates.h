#pragma once
// "IPTC Templates": lists the IPTC templates, merges one into the IPTC
// window's fields, saves those fields as a template, deletes templates.

#include "explorer/IPTCTemplates.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class TFormIPTC;

class TFormIPTCTemplates : public QWidget {
public:
  explicit TFormIPTCTemplates(TFormIPTC *aIPTCWindow);
  ~TFormIPTCTemplates() override;

  void LoadPresetsList();
  // The selected entry's file; empty when none is selected.
  QString GetPresetFileName() const;
  void LoadCurrentTemplateOptions();
  void LoadCurrentTemplate();
  void SaveTemplate();
  void DeleteTemplate();
  TIPTCLoadOptions GetOptionsFromGUI() const;
  void SetOptionsGUI();
  void OptionsGUIToList();
  void EnableGUI();

  // The file name asked for by "Save"; empty when cancelled. Tests replace it.
  std::function<QString(const QString &aFolder)> AskSaveFileName;

  QListWidget *ListBoxTemplates = nullptr;
  QCheckBox *CBClearCurrentIPTCInfo = nullptr;
  QCheckBox *CBAddKeywords = nullptr;
  QCheckBox *CBAddCategories = nullptr;
  QPushButton *ButtonLoad = nullptr;
  QPushButton *ButtonSave = nullptr;
  QPushButton *ButtonDelete = nullptr;
  QPushButton *ButtonClose = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  void ClearClicked();
  void SelectionClicked();
  void SetClearBox(bool aChecked);

  TFormIPTC *fIPTCWindow;
  QString fIPTCTemplatesPath;
  QStringList fOptions;
  int fSelectedIndex = -1;
  bool fFormShown = false;
};

extern QPointer<TFormIPTCTemplates> FormIPTCTemplates;
