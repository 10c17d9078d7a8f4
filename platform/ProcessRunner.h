#pragma once
// Starting other programs: always a program and its argument list, never a
// shell, so no argument can change what runs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Runs aProgram with aArguments in the program's current folder and
// environment and waits for it to end. Its output goes to ours; it reads no
// input. On the thread of a running event loop the windows keep painting
// meanwhile, but no user input is handled. The exit code; -1 when the program
// cannot start or does not end normally. aEnvironment ("NAME=value" each)
// is added to ours for the program.
int RunProgramAndWait(const QString &aProgram, const QStringList &aArguments, const QStringList &aEnvironment = {});

// Starts aProgram with aArguments and does not wait for it: it lives on after
// we end. False when it could not be started.
bool StartProgramDetached(const QString &aProgram, const QStringList &aArguments);

// Starts one of the desktop's hand-off tools (xdg-open, xdg-email), which
// end once a program has taken the work, and does not wait for it. When it
// ends with a failure (nothing answered), aFailed runs later on this thread,
// unless the application has begun to quit by then. One still running when
// we quit is left running: it may be the user's browser or mail by then.
// False when it could not be started.
bool StartProgramWatched(const QString &aProgram, const QStringList &aArguments, const std::function<void()> &aFailed);
// The same, telling aEnded how it ended either way (where its end cannot be
// heard of, at once as no failure).
bool StartProgramWatchedToEnd(const QString &aProgram, const QStringList &aArguments,
                              const std::function<void(bool aFailed)> &aEnded);
// An aEnded that runs aFailed after a failure only; none for none.
std::function<void(bool aFailed)> WhenFailed(const std::function<void()> &aFailed);

// Runs aProgram with aArguments, waits for it and gives what it wrote to
// standard output; -1 when it cannot start or does not end normally, else
// its exit code. For short queries of system tools.
int RunProgramForOutput(const QString &aProgram, const QStringList &aArguments, QByteArray &aOutput);
