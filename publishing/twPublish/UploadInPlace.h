#pragma once
// Every file of a publish, the remote log among them, goes up under a
// temporary name in its own folder and is renamed over its real name only
// once it is whole: a publish cut short (killed, its connection broken,
// stopped) leaves each real name whole or as it was. What it leaves under a
// temporary name, the next publish removes.
//
// A file goes in place only once the server shows it whole: FTP gives an
// upload no length, so a data connection cut short can still end with
// "226". The size of the temporary copy (SIZE) is asked for in the write
// that puts the file before it in place and asks for the next file's data
// connection, so neither the check nor the renaming costs a round trip of
// its own: each file is put in place one file later. A server that answers
// out of turn is spoken to one command at a time from then on.

#include "platform/FtpClient.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

// What one publish learnt of its server, for all its connections.
struct TServerHabits {
  std::atomic<bool> NoRenameOver{false}; // refused to rename over a file
  std::atomic<bool> LockStep{false};     // cannot take commands ahead of their turn
  std::atomic<bool> NoSize{false};       // does not tell a file's size
  void Reset()
  {
    NoRenameOver = false;
    LockStep = false;
    NoSize = false;
  }
};

// A file the server will not put in place, whatever is tried: the message
// names it and gives every reply. Its temporary copy is removed where the
// server allows. Trying again would meet the same refusal.
class EFtpNotInPlace : public EFtpError {
public:
  using EFtpError::EFtpError;
};

// A copy on the server that does not hold the bytes sent: the upload was cut
// short. It is removed, not put in place; sending it again may pass.
class EFtpCutShort : public EFtpNotInPlace {
public:
  using EFtpNotInPlace::EFtpNotInPlace;
};

// aName + ".kelno-upload-" + the first 8 hex digits of the MD5 of aName. The
// digest makes it a name nobody gives by chance, so only what Kelno left is
// ever taken for a temporary name.
QString UploadTemporaryName(const QString &aName);
// The real name behind a temporary name; empty for any other name.
QString UploadRealName(const QString &aName);

// What became of a file sent under its temporary name.
struct TPlacing {
  QString Name;               // its real name
  QString MD5;                // of the bytes sent
  std::exception_ptr Failure; // none: it is in place
};

// The uploads of one connection into its current folder. aSend stores the
// bytes under the name it is given and returns their MD5. A refusal for good
// is an EFtpNotInPlace (an EFtpCutShort for a copy short of its bytes; the
// copy is removed where the server allows); a reply of 4xx an EFtpError, the
// whole worth another try. A broken connection, or a server out of step
// (EFtpOutOfStep; it is then spoken to one command at a time), raises, and
// what waited is unknown: the caller sends it again.
class TUploadsInPlace {
public:
  using TSend = std::function<QString(const QString &aTemporary)>;
  TUploadsInPlace(TFtpClient &aFTP, TServerHabits &aHabits) : fFTP(aFTP), fHabits(aHabits) {}
  // Told once a publish, by whichever upload learns it first: the server
  // gives no sizes, and files go in place unchecked.
  std::function<void(const QString &aWarning)> OnWarning;

  // Sends a file and, in one write, puts the one before it in place (when
  // one waited: what became of it is returned) and asks for this one's size
  // and, with aPrepareNext, the next data connection.
  std::optional<TPlacing> Send(const QString &aName, const TSend &aSend, bool aPrepareNext);
  // Puts the file that waits in place; a round trip. Before the connection
  // leaves its folder, and when it has nothing more to send.
  std::optional<TPlacing> Settle(bool aPrepareNext = false);
  bool Waiting() const { return fWaiting.has_value(); }
  // Forgets what waits: the connection is gone.
  void Forget() { fWaiting.reset(); }

private:
  enum TVerdict { vWhole, vUnchecked, vShort, vPassing, vNotShown };
  struct TWaiting {
    QString Name, Temporary, MD5;
    int64_t Sent = 0;
    TVerdict Verdict = vWhole;
    TFtpReply Size;
    bool TriedOver = true; // renamed over the real name (at the time it was sent)
  };
  QStringList PlaceCommands(TWaiting &aWaiting) const;
  void Judge(TWaiting &aWaiting, const TFtpReply &aSize);
  // Reads the replies to PlaceCommands; may speak further after a refusal.
  void Finish(const TWaiting &aWaiting, const std::vector<TFtpReply> &aReplies, bool aPrepareNext);
  // Sends aCommands in one write; a server out of step is remembered.
  std::vector<TFtpReply> Batch(const QStringList &aCommands, bool aPrepareNext);

  TFtpClient &fFTP;
  TServerHabits &fHabits;
  std::optional<TWaiting> fWaiting;
};

// One file at once: sent, checked and put in place, or raised as above.
// Returns the MD5 of what went up. aOnWarning as TUploadsInPlace::OnWarning.
QString UploadInPlace(TFtpClient &aFTP, const QString &aName, const TUploadsInPlace::TSend &aSend,
                      TServerHabits &aHabits, const std::function<void(const QString &aWarning)> &aOnWarning = {});

// Deletes every temporary name in the client's current folder: none can be
// on its way up while no worker runs. Returns the names deleted; aRefused is
// given each name the server would not delete, with its reply.
QStringList RemoveStrayUploads(TFtpClient &aFTP,
                               const std::function<void(const QString &aName, const QString &aReply)> &aRefused);
