#pragma once
// The small non-modal windows beside the designer in which the user edits
// gallery settings live: every control writes its setting the moment it
// changes, there is no OK and no copy of the settings. This base holds what
// they all share: the guard that keeps change handlers quiet while SetGUI
// fills the controls, the remembered place, snapping, the Close and Help
// buttons, freeing on close and clearing the window's global.

#include "core/FormPlace.h"
#include "core/KelnoHelp.h"
#include "core/StickForm.h"
#include "core/UserDefs.h"
#include "core/twshared/TwFlagGuard.h"

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QPushButton;

// Where an option window keeps its place: its two FormSettings values (none
// for windows that keep no place) and its snapping slot (none: no snapping).
struct TOptionWindowPlace {
  int32_t TFormSettings::*Left = nullptr;
  int32_t TFormSettings::*Top = nullptr;
  int32_t StickSlot = -1;
};

class TOptionWindow : public QDialog {
  Q_OBJECT
public:
  ~TOptionWindow() override;

  // Copies every setting the window shows into its controls, under the guard.
  void SetGUI();
  bool SettingGUI() const { return fSettingGUI; }
  int32_t HelpContext() const { return fHelpContext; }

  // Where it keeps its place; set by its opener before the first show.
  void SetPlace(const TOptionWindowPlace &aPlace);
  // Run once when the window is destroyed (its opener clears the global).
  void SetOnDestroyed(std::function<void()> aOnDestroyed) { fOnDestroyed = std::move(aOnDestroyed); }

protected:
  TOptionWindow(QWidget *aOpener, const QString &aCaption, int32_t aHelpContext);

  // The window's part of SetGUI: the guard is already set.
  virtual void FillControls() = 0;
  // A row with "Help" at the left and "Close" (default and Escape) at the right.
  QHBoxLayout *CreateButtonRow();

  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

  bool fSettingGUI = false;
  QPushButton *ButtonClose = nullptr;
  QPushButton *ButtonHelp = nullptr;

private:
  int32_t fHelpContext;
  TOptionWindowPlace fPlace;
  TFormPlace FormPlace() const;
  std::function<void()> fOnDestroyed;
};
