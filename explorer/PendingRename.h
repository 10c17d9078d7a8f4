#pragma once
// A name edited in place is renamed once the editor's commit is over:
// renaming may ask (another extension) or report, which must not happen
// inside a focus change or a shortcut. It never waits past the view's next
// change, though: Apply() renames at once what still waits, so the rename
// meets the folder and the records it was typed for.

#include <QObject>
#include <functional>

class TPendingRename {
public:
  // aRename runs when aContext's queued calls are next handled, unless
  // Apply() ran it before.
  void Post(QObject *aContext, std::function<void()> aRename);
  void Apply();
  bool Waiting() const { return bool(fRename); }

private:
  std::function<void()> fRename;
};
