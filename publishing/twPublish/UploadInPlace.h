#pragma once
// Every file of a publish, the remote log among them, goes up under a
// temporary name in its own folder and is renamed over its real name only
// once it is whole: a publish cut short (killed, its connection broken,
// stopped) leaves each real name whole or as it was. What it leaves under a
// temporary name, the next publish removes.
//
// The renaming costs no round trip of its own: RNFR and RNTO go in one write
// with the request for the next file's data connection, and their replies
// are read in order. A server that answers out of turn is spoken to one
// command at a time from then on.

#include "platform/FtpClient.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// What one publish learnt of its server, for all its connections.
struct TServerHabits {
  std::atomic<bool> NoRenameOver{false}; // refused to rename over a file
  std::atomic<bool> LockStep{false};     // cannot take commands ahead of their turn
  void Reset()
  {
    NoRenameOver = false;
    LockStep = false;
  }
};

// A file the server will not put in place, whatever is tried: the message
// names it and gives every reply. Its temporary copy is removed where the
// server allows. Trying again would meet the same refusal.
class EFtpNotInPlace : public EFtpError {
public:
  using EFtpError::EFtpError;
};

// aName + ".kelno-upload-" + the first 8 hex digits of the MD5 of aName. The
// digest makes it a name nobody gives by chance, so only what Kelno left is
// ever taken for a temporary name.
QString UploadTemporaryName(const QString &aName);
// The real name behind a temporary name; empty for any other name.
QString UploadRealName(const QString &aName);

// aSend stores the bytes under the name it is given, in the client's current
// folder, and returns their MD5; this is returned. The temporary name is then
// renamed over aName; with aPrepareNext the next transfer's data connection
// is asked for in the same write. Where the server refuses to rename over a
// file, aName is deleted first, for this file and the rest of the publish.
// A refusal for good raises EFtpNotInPlace; a reply of 4xx raises EFtpError,
// the whole worth another try; a server out of step raises EFtpOutOfStep and
// is then spoken to one command at a time.
QString UploadInPlace(TFtpClient &aFTP, const QString &aName,
                      const std::function<QString(const QString &aTemporary)> &aSend, TServerHabits &aHabits,
                      bool aPrepareNext = false);

// Deletes every temporary name in the client's current folder: none can be
// on its way up while no worker runs. Returns the names deleted; aRefused is
// given each name the server would not delete, with its reply.
QStringList RemoveStrayUploads(TFtpClient &aFTP,
                               const std::function<void(const QString &aName, const QString &aReply)> &aRefused);
