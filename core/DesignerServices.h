#pragma once
// What core needs of the gallery designer window. The designer installs
// itself in FormKelnoMain once created; nullptr before. Every member does
// nothing unless the designer overrides it.

#include <QString>

class TFormKelnoMainIntf {
public:
  virtual ~TFormKelnoMainIntf() = default;
  virtual bool IsVisible() const { return false; }
  // Caption + " - " + aText (a gallery file name without folder, or "Unnamed").
  virtual void AddToFormCaption(const QString &aText) {}
  // Copies every gallery setting into the designer and its open option windows.
  virtual void SetGUI() {}
  virtual void UpdateStatusBar() {}
  // Puts a gallery file at the top of the recent-files list.
  virtual void MRUAdd(const QString &aFileName) {}
  virtual void SaveMRUSettings() {}
  // Opens a file in the user's configured browser number aBrowserIndex (0-3).
  virtual void ShowResults(const QString &aIndexFileName, int aBrowserIndex) {}
  // A gallery run ended successfully.
  virtual void OnActionsCompleted() {}
  // The designer repeats its last run while the repeat mode is on; cancelling
  // a run switches it off.
  virtual bool RepeatMode() const { return false; }
  virtual void SetRepeatMode(bool aOn) {}
  // Refills the advanced index page window when it is visible.
  virtual void SetIndexPageAdvGUI() {}
};

extern TFormKelnoMainIntf *FormKelnoMain;
