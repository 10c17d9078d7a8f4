#pragma once
// Steps that must run on the user-interface thread (windows, message boxes,
// the web-page renderer), called from any thread.

#include <functional>

// True on the application's thread, and when there is no application yet.
bool OnUserInterfaceThread();
// Runs aBody there and waits for it; an exception it raises is raised again
// on the calling thread. The caller must hold no lock the user-interface
// thread may wait for.
void RunOnUserInterfaceThread(const std::function<void()> &aBody);
