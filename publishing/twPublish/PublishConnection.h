#pragma once
// Setting an FTP client up from a publish location, the connection test and
// the selection (and creation) of remote folders.

#include "core/PublishLocation.h"
#include "platform/FtpClient.h"

#include <functional>
#include <mutex>

// Host, port, user, password, passive mode, time-outs and the proxy login.
// aFTPSettings carries plain passwords.
void SetFTPConnectionProperties(TFtpClient &aFTP, const TFTPSettings &aFTPSettings);

// Raises "No host specified.", "No user specified." or "No password specified.".
void CheckFTPConnectionErrors(const QString &aHost, const QString &aUser, const QString &aPassword);

// The progress of a connection test; the publish location dialog shows it.
class TConnectionTestProgress {
public:
  virtual ~TConnectionTestProgress() = default;
  virtual void SetLabelCaption(const QString &aText) = 0;
  // False when the user pressed Cancel.
  virtual bool SetPosition(int aPercent) = 0;
  // The pauses between the steps, so the user can read them.
  virtual void Pause(int aMilliseconds) = 0;
};

// Why connecting failed, as one line: where no server answered at all, the
// user is asked to check the connection to the Internet first.
QString ConnectFailureText(const std::exception &aError);

// Connects, shows the steps and disconnects. False when cancelled; raises
// when the connection fails.
bool TestFTPConnection(const TFTPSettings &aFTPSettings, TConnectionTestProgress *aProgress = nullptr);

// Changes to aNewFolder, making the missing levels. aFolderLock keeps two
// connections from making the same folder; it is held only while folders
// are made. aTerminated stops quietly between levels.
void ForceSelectServerFolder(TFtpClient &aFTP, const QString &aNewFolder, QString &aCurrentFolder,
                             std::mutex *aFolderLock = nullptr, const std::function<bool()> &aTerminated = {});
