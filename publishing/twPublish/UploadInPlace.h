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
//
// A server that will not rename over a name has the live file moved aside
// (renamed to its aside name) just before the new one takes its name; the
// aside copy goes only once the new one is in place, with the next file's
// commands, and comes back if the new one cannot go in. No live file is
// removed before its replacement stands in its place.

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
// aName + ".kelno-aside-" + the same digest: where the live copy waits while
// its replacement takes its name on a server that will not rename over it.
// Not hidden, so that the listings of servers that leave hidden names out
// (vsftpd, ProFTPD, Pure-FTPd) show one that a publish cut short left.
QString UploadAsideName(const QString &aName);
// The real name behind an aside name; empty for any other name.
QString AsideRealName(const QString &aName);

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
  // What stays to be told, the file being in place: once a publish, by
  // whichever upload learns it first, that the server gives no sizes and
  // files go in place unchecked; and each replaced copy moved aside that
  // the server would not delete.
  std::function<void(const QString &aWarning)> OnWarning;

  // Sends a file and, in one write, puts the one before it in place (when
  // one waited: what became of it is returned) and asks for this one's size
  // and, with aPrepareNext, the next data connection.
  std::optional<TPlacing> Send(const QString &aName, const TSend &aSend, bool aPrepareNext);
  // Puts the file that waits in place, and deletes the copies it replaced;
  // a round trip (two after a copy was moved aside). Before the connection
  // leaves its folder, and when it has nothing more to send.
  std::optional<TPlacing> Settle(bool aPrepareNext = false);
  bool Waiting() const { return fWaiting.has_value(); }
  // Forgets what waits: the connection is gone. A copy moved aside stays
  // for the next publish to remove.
  void Forget()
  {
    fWaiting.reset();
    fAsides.clear();
  }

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
  // The replies to PlaceCommands of a server that renames over nothing.
  // A step of putting a file in place that the server refused, with its reply.
  struct TRefusal {
    QString What;
    TFtpReply Reply;
  };
  void FinishAside(const TWaiting &aWaiting, const std::vector<TFtpReply> &aReplies, bool aPrepareNext,
                   std::vector<TRefusal> aRefusals);
  // Removes the temporary copy and raises EFtpNotInPlace with every refusal
  // and, in aLive, what became of the live file.
  [[noreturn]] void RaiseRefusals(const TWaiting &aWaiting, std::vector<TRefusal> aRefusals, const QString &aLive);
  // The deletions of the copies moved aside, to go in front of the next
  // commands; TellAsides reads their replies from the front of aReplies
  // and takes them off.
  QStringList AsideCommands() const;
  void TellAsides(std::vector<TFtpReply> &aReplies);
  // Sends aCommands in one write; a server out of step is remembered.
  std::vector<TFtpReply> Batch(const QStringList &aCommands, bool aPrepareNext);

  TFtpClient &fFTP;
  TServerHabits &fHabits;
  std::optional<TWaiting> fWaiting;
  QStringList fAsides; // replaced copies moved aside, their new ones in place
};

// One file at once: sent, checked and put in place, or raised as above.
// Returns the MD5 of what went up. aOnWarning as TUploadsInPlace::OnWarning.
QString UploadInPlace(TFtpClient &aFTP, const QString &aName, const TUploadsInPlace::TSend &aSend,
                      TServerHabits &aHabits, const std::function<void(const QString &aWarning)> &aOnWarning = {});

// What a publish cut short left in a folder, and what became of it.
struct TStrayUploads {
  QStringList Removed; // temporary names, and aside copies whose real name stands
  QStringList PutBack; // aside copies whose real name was gone: named as they were again
};

// Deletes every temporary name in the client's current folder: none can be
// on its way up while no worker runs. A copy moved aside goes too when its
// real name stands; else it is the live file, and it takes its name back.
// aRefused is given each name the server would not delete or (aPuttingBack)
// rename, with its reply.
using TStrayRefused = std::function<void(const QString &aName, const QString &aReply, bool aPuttingBack)>;
TStrayUploads RemoveStrayUploads(TFtpClient &aFTP, const TStrayRefused &aRefused);
