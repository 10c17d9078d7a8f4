#pragma once
// The poster-frame time stored for a movie, read on a connection of the
// lookup's own (movies load on worker threads, the module's connection
// belongs to the user-interface thread). One lookup at a time.

#include <QString>
#include <memory>
#include <mutex>

class TSQLiteDatabase;

extern std::mutex MovieDB_Lock;
// Present only during one lookup.
extern std::unique_ptr<TSQLiteDatabase> MovieDB_Database;

// Sets aPosterFrameTime (seconds) to the stored time; leaves it unchanged
// when none is stored or the lookup fails. Never raises; a failure is shown
// (on the user-interface thread) only with "Show extensive error messages".
void GetMoviePosterFrameTimeFromDB(const QString &aFullFileName, double &aPosterFrameTime);
// Opens Settings.DatabaseFile read-only unless a connection is open; raises.
void Open_Movie_Images_DB();
void Close_Movie_Images_DB();
