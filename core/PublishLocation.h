#pragma once
// The publish location of a gallery and the publishing options: the data and
// its storage in gallery files, location presets and the options store. The
// publishing windows build on it.

#include <QString>
#include <cstdint>

class TSettingsStore;
class TMemIniFile64;

enum TProxyType : int32_t {
  ptNone = 0,
  ptUser_Host = 1,
  ptSite = 2,
  ptOpen = 3,
  ptUser_FireID_Host = 4,
  ptUser_Host_FireID = 5,
  ptTransparent = 6
};
enum TPublishViewType : int32_t { pvtAll = 0, pvtModified = 1 };
enum TPublishFilesType : int32_t { ptUserDefined = 0, ptFolder = 1 };

struct TFTPSettings {
  int32_t ConnectionsCount = 5;
  QString Host;
  bool Passive = true;
  QString Password; // scrambled; plain only in the copies made for a connection
  int32_t Port = 21;
  QString ProxyHost;
  QString ProxyPassword; // scrambled, like Password
  int32_t ProxyPort = 21;
  TProxyType ProxyType = ptNone;
  QString ProxyUser;
  bool KeepAlive = false;
  QString RemoteFolder; // only for the connection test
  int32_t RetriesOnError = 5;
  int32_t Timeout = 30;
  bool UseProxy = false;
  QString User;
};

// The current publish location (gallery file).
extern TFTPSettings PublishFTPSettings;
extern QString PublishLocationTitle;
extern bool PublishAnonymous;
extern QString PublishRemoteFolder;
extern QString PublishURL;
extern TPublishFilesType PublishFilesType;
extern QString PublishLocalFolder;
extern bool PublishIncludeSubfolders;

// The publishing options (options store).
extern TPublishViewType PublishViewType;
extern bool PublishAutoCheckDeleteFiles;
extern int32_t PublishConnectionsCount;
extern int32_t PublishTimeout;
extern int32_t PublishRetriesOnError;
// The ranges of the options window, which the stored values are held to.
inline constexpr int32_t kPublishConnectionsMin = 1, kPublishConnectionsMax = 10;
inline constexpr int32_t kPublishTimeoutMin = 5, kPublishTimeoutMax = 300;
inline constexpr int32_t kPublishRetriesMin = 0, kPublishRetriesMax = 1000000;
extern bool PublishKeepAlive;
extern bool WarnBeforePublish;
extern bool WarnPublishDeleteFromServer;
extern bool WarnPublishRemoteFolderDoesNotExist;
extern int32_t FormPublishTop;
extern int32_t FormPublishLeft;
extern int32_t FormPublishWidth;
extern int32_t FormPublishHeight;

// Connections, time-out and retries from the options; port 21, passive, no
// proxy, every text empty.
void ClearFTPSettings(TFTPSettings &aFTPSettings);

// The publish location of a new gallery: nothing of the one before (its
// server, login, folders, address), the connection options from the options.
void ClearPublishLocation();

// Section "Publish". Presets leave out the kind of files, the local folder and
// the subfolder switch.
void SavePublishLocationDataToIniFile(TMemIniFile64 &aIniFile, bool aIsPreset);
// Clears PublishFTPSettings first; a missing key keeps the value it has then.
void LoadPublishLocationDataFromIniFile(const TMemIniFile64 &aIniFile, bool aIsPreset);
// True when the current location holds a password (the file must stay private).
bool PublishLocationHoldsPassword();

// The options, in the group the caller has opened; missing values are left.
void LoadPublishEnvironmentData(const TSettingsStore &aStore, const QString &aKey);
void SavePublishEnvironmentData(TSettingsStore &aStore, const QString &aKey);
