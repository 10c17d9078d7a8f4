/*
 * Holds the current publish location and the publishing options as globals, and moves them to and
 * from storage through two tables that pair a key with a pointer to a global. Locations go to an
 * ini section and options to the settings store; in both, the pointer's type decides whether a
 * value travels as text, boolean or integer. Loading a location first resets PublishFTPSettings,
 * which copies three connection options, so the options have to be loaded before it for the user's
 * values to count.
 */
#include "core/PublishLocation.h"

#include "core/IniFiles64.h"

#include "platform/SettingsStore.h"

#include <QVariant>
#include <algorithm>
#include <span>
#include <type_traits>
#include <variant>

TFTPSettings PublishFTPSettings;
QString PublishLocationTitle;
bool PublishAnonymous = false;
QString PublishRemoteFolder;
QString PublishURL = QStringLiteral("http://");
TPublishFilesType PublishFilesType = ptUserDefined;
QString PublishLocalFolder;
bool PublishIncludeSubfolders = false;

TPublishViewType PublishViewType = pvtAll;
bool PublishAutoCheckDeleteFiles = true;
int32_t PublishConnectionsCount = 5;
int32_t PublishTimeout = 30;
int32_t PublishRetriesOnError = 5;
bool PublishKeepAlive = false;
bool WarnBeforePublish = true;
bool WarnPublishDeleteFromServer = true;
bool WarnPublishRemoteFolderDoesNotExist = true;
int32_t FormPublishTop = 0;
int32_t FormPublishLeft = 0;
int32_t FormPublishWidth = 0;
int32_t FormPublishHeight = 0;

namespace {

using TValueRef = std::variant<QString *, bool *, int32_t *, TPublishFilesType *, TProxyType *, TPublishViewType *>;

// Value points at the live global, so one row serves both loading and saving. A new value type
// needs an alternative in TValueRef and, unless it casts to and from int32_t, a branch of its own
// in each visitor.
struct TStoredValue {
  const char *Key;
  TValueRef Value;
};

const char kPublishSection[] = "Publish";

// Section "Publish" in writing order; the first three are not in presets.
const TStoredValue kLocationKeys[] = {
    {"PublishType", &PublishFilesType},
    {"LocalFolder", &PublishLocalFolder},
    {"IncludeSubfolders", &PublishIncludeSubfolders},
    {"LocationTitle", &PublishLocationTitle},
    {"Anonymous", &PublishAnonymous},
    {"RemoteFolder", &PublishRemoteFolder},
    {"URL", &PublishURL},
    {"FTPServer", &PublishFTPSettings.Host},
    {"Port", &PublishFTPSettings.Port},
    {"User", &PublishFTPSettings.User},
    {"Password", &PublishFTPSettings.Password},
    {"Passive", &PublishFTPSettings.Passive},
    {"PublishUseProxy", &PublishFTPSettings.UseProxy},
    {"PublishProxyHost", &PublishFTPSettings.ProxyHost},
    {"PublishProxyUser", &PublishFTPSettings.ProxyUser},
    {"PublishProxyPassword", &PublishFTPSettings.ProxyPassword},
    {"PublishProxyPort", &PublishFTPSettings.ProxyPort},
    {"ProxyType", &PublishFTPSettings.ProxyType},
};
// Counts the leading rows of kLocationKeys that presets leave out: of 18 rows a preset gets the 15
// from LocationTitle on. Adding or moving a row among the first ones means changing this number
// with it.
constexpr int kPresetSkips = 3;

// The options in writing order.
const TStoredValue kEnvironmentKeys[] = {
    {"FormPublishTop", &FormPublishTop},
    {"FormPublishLeft", &FormPublishLeft},
    {"FormPublishWidth", &FormPublishWidth},
    {"FormPublishHeight", &FormPublishHeight},
    {"PublishViewType", &PublishViewType},
    {"PublishAutoCheckDeleteFiles", &PublishAutoCheckDeleteFiles},
    {"PublishKeepAlive", &PublishKeepAlive},
    {"PublishConnectionsCount", &PublishConnectionsCount},
    {"PublishTimeout", &PublishTimeout},
    {"PublishRetriesOnError", &PublishRetriesOnError},
    {"WarnBeforePublish", &WarnBeforePublish},
    {"WarnPublishDeleteFromServer", &WarnPublishDeleteFromServer},
    {"WarnPublishRemoteFolderDoesNotExist", &WarnPublishRemoteFolderDoesNotExist},
};

std::span<const TStoredValue> LocationKeys(bool aIsPreset)
{
  return std::span<const TStoredValue>(kLocationKeys).subspan(aIsPreset ? kPresetSkips : 0);
}

void WriteIni(TMemIniFile64 &aIni, const TStoredValue &v)
{
  const QString lKey = QLatin1String(v.Key);
  std::visit(
      [&](auto *p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, QString>)
          aIni.WriteString(QLatin1String(kPublishSection), lKey, *p);
        else if constexpr (std::is_same_v<T, bool>)
          aIni.WriteBool(QLatin1String(kPublishSection), lKey, *p);
        else
          aIni.WriteInteger(QLatin1String(kPublishSection), lKey, static_cast<int32_t>(*p));
      },
      v.Value);
}

// Passes the current value as the default, so what the global holds before the call decides what a
// missing key gives.
void ReadIni(const TMemIniFile64 &aIni, const TStoredValue &v)
{
  const QString lKey = QLatin1String(v.Key);
  std::visit(
      [&](auto *p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, QString>)
          *p = aIni.ReadString(QLatin1String(kPublishSection), lKey, *p);
        else if constexpr (std::is_same_v<T, bool>)
          *p = aIni.ReadBool(QLatin1String(kPublishSection), lKey, *p);
        else
          *p = static_cast<T>(aIni.ReadInteger(QLatin1String(kPublishSection), lKey, static_cast<int32_t>(*p)));
      },
      v.Value);
}

} // namespace

void ClearFTPSettings(TFTPSettings &aFTPSettings)
{
  // Assigns into the same object, so the pointers that kLocationKeys holds into PublishFTPSettings
  // stay good; fields not set below take the defaults of TFTPSettings.
  aFTPSettings = TFTPSettings();
  aFTPSettings.ConnectionsCount = PublishConnectionsCount;
  aFTPSettings.Timeout = PublishTimeout;
  aFTPSettings.RetriesOnError = PublishRetriesOnError;
}

void ClearPublishLocation()
{
  ClearFTPSettings(PublishFTPSettings);
  PublishLocationTitle.clear();
  PublishAnonymous = false;
  PublishRemoteFolder.clear();
  PublishURL = QStringLiteral("http://");
  PublishFilesType = ptUserDefined;
  PublishLocalFolder.clear();
  PublishIncludeSubfolders = false;
}

void SavePublishLocationDataToIniFile(TMemIniFile64 &aIniFile, bool aIsPreset)
{
  for (const TStoredValue &v : LocationKeys(aIsPreset))
    WriteIni(aIniFile, v);
}

void LoadPublishLocationDataFromIniFile(const TMemIniFile64 &aIniFile, bool aIsPreset)
{
  // Without this, a file that lacks a server or password key would keep the login of the location
  // before, because ReadIni falls back on the current value. The title, address and folders are
  // not reset here.
  ClearFTPSettings(PublishFTPSettings);
  for (const TStoredValue &v : LocationKeys(aIsPreset))
    ReadIni(aIniFile, v);
  // Has to follow the loop, which fills in both; with no host either, the title stays empty.
  if (PublishLocationTitle.isEmpty())
    PublishLocationTitle = PublishFTPSettings.Host;
}

bool PublishLocationHoldsPassword()
{
  // A proxy password counts even while UseProxy is off, since it is written to the file all the
  // same.
  return !PublishFTPSettings.Password.isEmpty() || !PublishFTPSettings.ProxyPassword.isEmpty();
}

void LoadPublishEnvironmentData(const TSettingsStore &aStore, const QString &aKey)
{
  for (const TStoredValue &v : kEnvironmentKeys) {
    const QString lName = QLatin1String(v.Key);
    std::visit(
        [&](auto *p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>) {
            aStore.ReadString(aKey, lName, *p);
            aStore.TakeAsStored(aKey, lName, *p);
          } else if constexpr (std::is_same_v<T, bool>) {
            aStore.ReadBool(aKey, lName, *p);
            aStore.TakeAsStored(aKey, lName, *p);
          } else {
            // Goes through an int32_t because the target may be an enum. It is copied only on
            // rrOk, so a failed read keeps the old value and lValue is not used unset.
            int32_t lValue;
            if (aStore.ReadInteger(aKey, lName, lValue) == TSettingsStore::rrOk)
              *p = static_cast<T>(lValue);
            // Runs before the clamping below, so the store is given the value as read, not the one
            // held to its range.
            aStore.TakeAsStored(aKey, lName, static_cast<int32_t>(*p));
          }
        },
        v.Value);
  }
  // Values out of the options window's ranges are held to them, as it shows
  // them: a hand-edited count must not start a hundred workers.
  const struct {
    int32_t *Value;
    int32_t Min, Max;
  } kRanges[] = {
      {&PublishConnectionsCount, kPublishConnectionsMin, kPublishConnectionsMax},
      {&PublishTimeout, kPublishTimeoutMin, kPublishTimeoutMax},
      {&PublishRetriesOnError, kPublishRetriesMin, kPublishRetriesMax},
  };
  // A stored connection count of 100 becomes 10, a time-out of 0 becomes 5 and -1 retries become
  // 0.
  for (const auto &r : kRanges)
    *r.Value = std::clamp(*r.Value, r.Min, r.Max);
}

void SavePublishEnvironmentData(TSettingsStore &aStore, const QString &aKey)
{
  // Hands over every row, changed or not, and does not call Flush itself.
  for (const TStoredValue &v : kEnvironmentKeys) {
    const QString lName = QLatin1String(v.Key);
    std::visit(
        [&](auto *p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>)
            aStore.WriteString(aKey, lName, *p);
          else if constexpr (std::is_same_v<T, bool>)
            aStore.WriteBool(aKey, lName, *p);
          else
            aStore.WriteInteger(aKey, lName, static_cast<int32_t>(*p));
        },
        v.Value);
  }
}
