#pragma once
// A nested event loop that has to stay (a long step on the user-interface
// thread that polls its Cancel, a blocking transfer) serves only what it is
// there for. While a TServedLoop lives, user input reaches only the window it
// serves, the dialogs that window opens (its own question, an error box),
// modal questions that open meanwhile and popup menus: everything typed or
// clicked elsewhere is dropped, as a modal window drops it; so is input to a
// modal window that was open before the loop began (the wizard whose handler
// waits below it). A window asked to close meanwhile (by the window manager,
// by a key, by a timer) stays until the outermost loop is over, and is then
// asked again from the main loop. So nothing the waiting frame uses can close
// or go away under it; the code after the loop still checks its own window
// with a QPointer, as that window may be the one that was asked to close.

#include <QPointer>
#include <QWidget>

class TServedLoop {
public:
  // aServed: the window whose input passes (its Cancel button, Escape);
  // null: none but the dialogs and menus that open meanwhile.
  explicit TServedLoop(QWidget *aServed);
  ~TServedLoop();
  TServedLoop(const TServedLoop &) = delete;
  TServedLoop &operator=(const TServedLoop &) = delete;

  // Runs the pending events once, as QCoreApplication::processEvents does;
  // aMaxTime > 0 goes on for up to that many milliseconds.
  void ProcessEvents(int aMaxTime = 0);
  // The served window is gone (closed with WA_DeleteOnClose and deleted, or
  // destroyed): the waiting frame must not touch it any more.
  bool ServedGone() const { return fWasServing && !fServed; }

  // A loop of this kind runs somewhere below.
  static bool Active();

private:
  QPointer<QWidget> fServed;
  bool fWasServing = false;
};

// Runs the pending events once under a TServedLoop serving aServed.
void ProcessEventsServing(QWidget *aServed, int aMaxTime = 0);
