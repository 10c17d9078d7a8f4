#pragma once
// A nested event loop that has to stay (a long step on the user-interface
// thread that polls its Cancel, a blocking transfer, the wait of an
// unattended run) serves only what it is there for. While a TServedLoop
// lives, user input reaches only the window it serves, the dialogs that
// window opens (its own question, an error box) and popup menus: everything
// typed or clicked elsewhere is dropped, as a modal window drops it. A window
// asked to close meanwhile (by the window manager, by a key, by a timer)
// stays until the outermost loop is over, and is then asked again from the
// main loop. So nothing the waiting frame uses can close or go away under it;
// the code after the loop still checks its own window (ServedGone, or a
// QPointer), as that window may be the one that was asked to close.
//
// Logic code names the object it serves as a QObject; the windows library
// installs what filters the input (TwWindowHooks: ServedLoopEnter and
// ServedLoopLeave). A program without windows has no input to filter.

#include <QObject>
#include <QPointer>

#include <functional>

// How a served loop serves. AllInput: a wait that keeps the whole program
// answering (a web page drawn under a thumbnail): input reaches every window
// as in the main loop, and only the windows open as the wait begins cannot
// close under it; CloseHeld runs when one of them is asked to, so that the
// wait can give up early. Inside a loop that serves one window, such a wait
// serves what that loop serves.
struct TServedLoopMode {
  QObject *Served = nullptr;
  bool AllInput = false;
  std::function<void()> CloseHeld;
};

class TServedLoop {
public:
  // aServed: the window (or a widget of it) whose input passes (its Cancel
  // button, Escape); null: none but the dialogs and menus that open meanwhile.
  // A QEventLoop run while one lives is served the same way.
  explicit TServedLoop(QObject *aServed);
  explicit TServedLoop(const TServedLoopMode &aMode);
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
  QPointer<QObject> fServed;
  bool fWasServing = false;
  bool fEntered = false;
};

// Runs the pending events once under a TServedLoop serving aServed.
void ProcessEventsServing(QObject *aServed, int aMaxTime = 0);
