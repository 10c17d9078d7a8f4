#pragma once
// The table of the designer's option windows: each row names the window's
// global, where it keeps its place, the flag that remembers it open between
// sessions, and how to open it. The designer's refresh and its remembered
// windows run off this table; a new option window is one row here plus its
// window class.

#include "core/Globals.h"
#include "designer/OptionWindow.h"

#include <vector>

class QWidget;

struct TOptionWindowRow {
  const char *Name;
  TOptionWindowPlace Place;
  bool TKelnoSettings::*Visible;            // nullptr: never reopened
  QWidget *(*Window)();                     // the global; nil while closed
  TOptionWindow *(*Open)(QWidget *aOpener); // create when missing, show
  // Refills a window that is no option window; nullptr for option windows.
  void (*Refill)() = nullptr;
};

// In the order the designer refreshes them.
const std::vector<TOptionWindowRow> &OptionWindowRows();
// The row of a window's global accessor; nullptr when it has none.
const TOptionWindowRow *FindOptionWindowRow(QWidget *(*aWindow)());

template <class TForm, TForm *&Global> QWidget *OptionWindowGlobal()
{
  return Global;
}

// Creates the window when its global is nil (owned by aOpener, which it stays
// above, placed as its row says) and shows it; a second request only brings
// the existing window up.
template <class TForm, TForm *&Global> TForm *OpenOptionWindow(QWidget *aOpener)
{
  if (!Global) {
    auto *lForm = new TForm(aOpener);
    if (const TOptionWindowRow *lRow = FindOptionWindowRow(&OptionWindowGlobal<TForm, Global>))
      lForm->SetPlace(lRow->Place);
    Global = lForm;
    lForm->SetOnDestroyed([lForm] {
      if (Global == lForm)
        Global = nullptr;
    });
  }
  Global->show();
  Global->raise();
  Global->activateWindow();
  return Global;
}

template <class TForm, TForm *&Global> TOptionWindow *OpenOptionWindowRow(QWidget *aOpener)
{
  return OpenOptionWindow<TForm, Global>(aOpener);
}

// SetGUI of every open option window and the multi-folder window, in the
// table's order (the publish window is refreshed by the designer itself).
void SetGUIOptionWindows();
// The windows open at the last close, in the order the designer reopens
// them (only those whose flag is set and that have a row).
void ReopenRememberedOptionWindows(QWidget *aDesigner);
// Each remembered-window flag: its window exists and is visible.
void StoreVisibleOptionWindows();
// The flags of the remembered windows, in their reopening order.
const std::vector<bool TKelnoSettings::*> &RememberedWindowFlags();
