#pragma once
// The hourglass cursor for the life of the object, when called on the
// user-interface thread of a program with windows; otherwise nothing.

class TWaitCursor {
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
  // True on the user-interface thread of a program with windows.
  static bool OnUserInterfaceThread();

private:
  bool fActive;
};
