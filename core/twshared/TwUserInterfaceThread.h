#pragma once
// Steps that must run on the user-interface thread (windows, message boxes,
// the web-page renderer), called from any thread.

#include <functional>
#include <thread>
#include <vector>

// True on the application's thread, and when there is no application yet.
bool OnUserInterfaceThread();
// Runs aBody there and waits for it; an exception it raises is raised again
// on the calling thread, and so is a refusal (RefuseUserInterfaceCalls). The
// caller must hold no lock the user-interface thread may wait for.
void RunOnUserInterfaceThread(const std::function<void()> &aBody);
// The calls of these threads still waiting are refused: their bodies never
// run and their callers get an error. For a thread that joins workers where
// it may serve no events (a window being destroyed).
void RefuseUserInterfaceCalls(const std::vector<std::thread::id> &aCallers);
// Waits until aRunning() names no thread, refusing meanwhile the calls of
// those it names: a stopped worker may wait for this thread (a web page, a
// file icon), and serving it would run events in windows that may be half
// destroyed.
void WaitRefusingUserInterfaceCalls(const std::function<std::vector<std::thread::id>()> &aRunning);
