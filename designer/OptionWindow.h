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
class QTabWidget;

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
  // The help context of what is shown: the current page's of the tabs set
  // by SetHelpTabs when it has one, else the window's.
  int32_t CurrentHelpContext() const;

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
  // The same without "Help" (ButtonHelp stays nullptr).
  QHBoxLayout *CreateCloseButtonRow();
  // Help follows the page shown in aTabs (SetHelpContext on the pages).
  void SetHelpTabs(QTabWidget *aTabs) { fHelpTabs = aTabs; }
  // A window of its own beside the program's others, not above its opener.
  void SetApplicationOwned();
  // Widens aWidest so the window is wide enough for its whole title (with
  // the program's name the system adds) in a bold title bar.
  void KeepCaptionWhole(QWidget *aWidest);

  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

  bool fSettingGUI = false;
  QPushButton *ButtonClose = nullptr;
  QPushButton *ButtonHelp = nullptr;

private:
  int32_t fHelpContext;
  QTabWidget *fHelpTabs = nullptr;
  TOptionWindowPlace fPlace;
  TFormPlace FormPlace() const;
  std::function<void()> fOnDestroyed;
};
