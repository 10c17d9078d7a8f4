// The publish location in gallery files and presets, and the publishing
// options in the options store.

#include "KelnoFilesFixture.h"

#include "platform/SettingsStore.h"

namespace {

// Gives the seven location variables and eleven FTP fields values that a lost or swapped entry
// would show up in, such as port 2121 where a load without the key yields 21. ConnectionsCount,
// Timeout, RetriesOnError and KeepAlive are left alone.
void SetLocation()
{
  PublishFilesType = ptFolder;
  PublishLocalFolder = QStringLiteral("/srv/out");
  PublishIncludeSubfolders = true;
  PublishLocationTitle = QStringLiteral("My site");
  PublishAnonymous = true;
  PublishRemoteFolder = QStringLiteral("/www");
  PublishURL = QStringLiteral("https://example.org/");
  PublishFTPSettings.Host = QStringLiteral("ftp.example.org");
  PublishFTPSettings.Port = 2121;
  PublishFTPSettings.User = QStringLiteral("ann");
  PublishFTPSettings.Password = QStringLiteral("0A1B2C");
  PublishFTPSettings.Passive = false;
  PublishFTPSettings.UseProxy = true;
  PublishFTPSettings.ProxyHost = QStringLiteral("proxy");
  PublishFTPSettings.ProxyUser = QStringLiteral("bob");
  PublishFTPSettings.ProxyPassword = QStringLiteral("3D4E");
  PublishFTPSettings.ProxyPort = 8021;
  PublishFTPSettings.ProxyType = ptUser_Host_FireID;
}

// Flattens the whole location into one string, so a single comparison covers every field and a
// failure prints both sides in full. It also takes in the four FTP fields SetLocation() does not
// touch. A new location field must be added here, or its loss goes unnoticed.
QString Location()
{
  const TFTPSettings &f = PublishFTPSettings;
  return QStringList{QString::number(PublishFilesType),
                     PublishLocalFolder,
                     QString::number(PublishIncludeSubfolders),
                     PublishLocationTitle,
                     QString::number(PublishAnonymous),
                     PublishRemoteFolder,
                     PublishURL,
                     f.Host,
                     QString::number(f.Port),
                     f.User,
                     f.Password,
                     QString::number(f.Passive),
                     QString::number(f.UseProxy),
                     f.ProxyHost,
                     f.ProxyUser,
                     f.ProxyPassword,
                     QString::number(f.ProxyPort),
                     QString::number(f.ProxyType),
                     QString::number(f.ConnectionsCount),
                     QString::number(f.Timeout),
                     QString::number(f.RetriesOnError),
                     QString::number(f.KeepAlive)}
      .join(QLatin1Char('|'));
}

} // namespace

// Saves one location as a gallery and as a preset, then loads each back over changed variables.
TEST_F(KelnoFilesTest, PublishLocationInGalleryAndPreset)
{
  SetLocation();
  PublishFTPSettings.KeepAlive = true; // not stored: the clear sets it
  PublishConnectionsCount = 3;
  TMemIniFile64 lGallery;
  SavePublishLocationDataToIniFile(lGallery, false);
  EXPECT_EQ(lGallery.ReadSection(QStringLiteral("Publish")).first(), QStringLiteral("PublishType"));
  // The 18 entries match the 7 plus 11 variables SetLocation() fills; the connection count and
  // KeepAlive are not among them.
  EXPECT_EQ(lGallery.ReadSection(QStringLiteral("Publish")).size(), 18);
  TMemIniFile64 lPreset;
  SavePublishLocationDataToIniFile(lPreset, true);
  // The preset's section begins with the title, because the entries that a gallery puts before it
  // are left out.
  EXPECT_EQ(lPreset.ReadSection(QStringLiteral("Publish")).first(), QStringLiteral("LocationTitle"));

  PublishFTPSettings.KeepAlive = false;
  // The connection count in the FTP settings is expected to follow PublishConnectionsCount, which
  // is why that option is set to 3 again before the load.
  PublishFTPSettings.ConnectionsCount = 3;
  // Must be taken before Fresh(), while the variables still hold what was saved.
  const QString lExpected = Location();
  Fresh();
  PublishConnectionsCount = 3;
  LoadPublishLocationDataFromIniFile(lGallery, false);
  EXPECT_EQ(Location(), lExpected);

  // A preset leaves the file kind, local folder and subfolder switch alone.
  PublishLocalFolder = QStringLiteral("/mine");
  // The saved location had /srv/out as its local folder, so a preset that carried the folder would
  // overwrite /mine here.
  LoadPublishLocationDataFromIniFile(lPreset, true);
  EXPECT_EQ(PublishLocalFolder, QStringLiteral("/mine"));
}

// Loads a nearly empty section over a fully set location, which tells entries that fall back to a
// default from those that keep their variable.
TEST_F(KelnoFilesTest, PublishLocationDefaultsAndTitle)
{
  SetLocation();
  TMemIniFile64 lIni;
  lIni.SetText(QStringLiteral("[Publish]\nFTPServer=ftp.host\nLocationTitle=\n"));
  LoadPublishLocationDataFromIniFile(lIni, false);
  // An empty title is replaced by the server's name.
  EXPECT_EQ(PublishLocationTitle, QStringLiteral("ftp.host"));
  // SetLocation() had put 2121 here, so 21 can only come from the load: the missing key resets the
  // port, unlike the remote folder below.
  EXPECT_EQ(PublishFTPSettings.Port, 21);
  EXPECT_TRUE(PublishFTPSettings.Passive);
  EXPECT_TRUE(PublishFTPSettings.Password.isEmpty());
  EXPECT_EQ(PublishFTPSettings.ProxyType, ptNone);
  EXPECT_EQ(PublishRemoteFolder, QStringLiteral("/www")) << "a missing key keeps the variable";
}

TEST_F(KelnoFilesTest, PublishOptionsInTheStore)
{
  const QString lFile = fFolder.File(QStringLiteral("options.ini"));
  const QString lKey = QStringLiteral("Publish");
  {
    // This store holds nothing but the timeout, so the load has one value to take and must pass
    // over the others.
    TSettingsStore lStore(lFile);
    lStore.WriteInteger(lKey, QStringLiteral("PublishTimeout"), 99);
    LoadPublishEnvironmentData(lStore, lKey);
  }
  EXPECT_EQ(PublishTimeout, 99);
  EXPECT_EQ(PublishConnectionsCount, 5) << "a missing value is left";

  PublishViewType = pvtModified;
  WarnBeforePublish = false;
  FormPublishWidth = 640;
  {
    TSettingsStore lStore(lFile);
    SavePublishEnvironmentData(lStore, lKey);
    // Saving writes the full set of options, with the timeout among them, not just the three
    // changed above.
    EXPECT_EQ(lStore.ValueNames(lKey).size(), 13);
    // The values have to reach the file before another store opens it below.
    lStore.Flush();
  }
  // Overwrites the variables, so that the checks after the load cannot pass on leftovers: the
  // timeout is 30 in memory and 99 in the file.
  PublishViewType = pvtAll;
  WarnBeforePublish = true;
  FormPublishWidth = 0;
  PublishTimeout = 30;
  TSettingsStore lStore(lFile);
  LoadPublishEnvironmentData(lStore, lKey);
  EXPECT_EQ(PublishViewType, pvtModified);
  EXPECT_FALSE(WarnBeforePublish);
  EXPECT_EQ(FormPublishWidth, 640);
  EXPECT_EQ(PublishTimeout, 99);
  // These variables are global and outlive the test, so they do not keep the loaded values.
  PublishTimeout = 30;
  PublishViewType = pvtAll;
  WarnBeforePublish = true;
  FormPublishWidth = 0;
}

// A hand-edited value outside the options window's range is held to it, as
// the window shows it: a hundred thousand connections start ten workers.
TEST_F(KelnoFilesTest, PublishOptionsAreHeldToTheWindowsRanges)
{
  // The rows go just or far beyond each end: connections are held to 1 to 10, the timeout to 5 to
  // 300 and retries to 0 to 1000000. The row with 7 shows that a value within the range passes
  // unchanged.
  const struct {
    const char *Name;
    int32_t *Value;
    int32_t Stored, Read;
  } kCases[] = {
      {"PublishConnectionsCount", &PublishConnectionsCount, 100000, 10},
      {"PublishConnectionsCount", &PublishConnectionsCount, 0, 1},
      {"PublishConnectionsCount", &PublishConnectionsCount, 7, 7},
      {"PublishTimeout", &PublishTimeout, -3, 5},
      {"PublishTimeout", &PublishTimeout, 99999, 300},
      {"PublishRetriesOnError", &PublishRetriesOnError, -1, 0},
      {"PublishRetriesOnError", &PublishRetriesOnError, 2000000, 1000000},
  };
  for (const auto &k : kCases) {
    // The load writes through to the global variable, so its value is kept to be put back after
    // the check.
    const int32_t lBefore = *k.Value;
    {
      TSettingsStore lStore(fFolder.File(QStringLiteral("ranges.ini")));
      lStore.WriteInteger(QStringLiteral("Publish"), QLatin1String(k.Name), k.Stored);
      LoadPublishEnvironmentData(lStore, QStringLiteral("Publish"));
    }
    EXPECT_EQ(*k.Value, k.Read) << k.Name << " " << k.Stored;
    *k.Value = lBefore;
  }
}
