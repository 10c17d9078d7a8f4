/*
 * Reads a movie's stored poster-frame time by opening the database, running one SELECT and closing
 * the connection again, all under MovieDB_Lock. GetMoviePosterFrameTimeFromDB turns a failure on
 * the way into a message or into silence, so the load that asked goes on with the time it passed
 * in.
 */
#include "database/movie_image_db.h"

#include "core/Globals.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "core/twshared/twdialogs.h"
#include "database/SQLiteQt.h"

#include <QFileInfo>
#include <optional>

std::mutex MovieDB_Lock;
std::unique_ptr<TSQLiteDatabase> MovieDB_Database;

void Open_Movie_Images_DB()
{
  if (MovieDB_Database)
    return;
  auto lDb = std::make_unique<TSQLiteDatabase>();
  // Read-only: a lookup never creates or changes the database.
  lDb->Open(U8(Settings.DatabaseFile), true);
  // Set only after Open succeeded, so a failed open leaves MovieDB_Database null and the next
  // lookup starts afresh.
  MovieDB_Database = std::move(lDb);
}

void Close_Movie_Images_DB()
{
  MovieDB_Database.reset();
}

namespace {

std::optional<double> StoredPosterTime(const QString &aFullFileName)
{
  std::lock_guard lLock(MovieDB_Lock);
  // No database yet means nothing was stored.
  if (!QFileInfo::exists(Settings.DatabaseFile))
    return std::nullopt;
  // Locals go in reverse order, on an exception too: q finalizes its statement, lClose closes the
  // connection, and only then does lLock free the mutex.
  struct TClose {
    ~TClose() { Close_Movie_Images_DB(); }
  } lClose;
  Open_Movie_Images_DB();
  AddParam(*MovieDB_Database, "FullFilename", aFullFileName);
  TSQLiteQuery q = MovieDB_Database->Query("SELECT MoviePosterFrameTime FROM Files WHERE FullFilename=:FullFilename;");
  if (q.Eof() || q.FieldIsNull(0))
    return std::nullopt;
  return q.FieldAsDouble(0);
}

} // namespace

void GetMoviePosterFrameTimeFromDB(const QString &aFullFileName, double &aPosterFrameTime)
{
  QString lError;
  try {
    if (const std::optional<double> lTime = StoredPosterTime(aFullFileName))
      aPosterFrameTime = *lTime;
    return;
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  } catch (...) {
    lError = QStringLiteral("Unknown error");
  }
  if (!Settings.ShowExtensiveErrorMessages)
    return;
  // Showing the message can raise as well; swallowing that keeps the function from throwing.
  try {
    // Shown with no lock held.
    RunOnUserInterfaceThread([&] {
      MessageDlg(QStringLiteral("Unable to load movie poster frame from database.\r\n") + lError, mtError,
                 MsgDlgButtons({mbOK}));
    });
  } catch (...) {
  }
}
