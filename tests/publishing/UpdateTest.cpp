// The update check: the release and beta rules over real version files, the
// check against a real HTTPS server, and the package checks before install.

#include "MailTestServers.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/TwFileVersion.h"
#include "platform/Digest.h"
#include "publishing/KelnoUpdater.h"
#include "publishing/UpdateRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds version files, packages and version numbers as input, then compares offers, URLs, flags
// and exact error texts. The rule tests hand version XML straight to DecideUpdate, with no
// network; the UpdaterTest cases serve such files from a local script server and run the whole
// check through Available. ErrorOf turns an exception into its text, so a test can compare
// failures as strings. Both kinds meet in the global Settings, from which the check takes its host
// and running version and into which it writes whether that version is a beta.
QByteArray VersionXml(const char *aRelease, const char *aBeta, const char *aExtra = "")
{
  const auto lVersion = [](const char *aText) {
    const QStringList p = QString::fromLatin1(aText).split('.');
    return QStringLiteral("<version><major>%1</major><minor>%2</minor><release>%3</release><build>%4</build>"
                          "</version>")
        .arg(p.value(0), p.value(1), p.value(2), p.value(3, QStringLiteral("0")));
  };
  // The spaces around "Release news" are deliberate: the offer is expected to carry the text
  // without them. aExtra lands inside release9, where the tests put sha256 and size.
  QString x = QStringLiteral("<?xml version=\"1.0\"?>\n<latest><release9>") + lVersion(aRelease)
              + QStringLiteral("<description> Release news </description>") + QString::fromLatin1(aExtra)
              + QStringLiteral("</release9>");
  // A null aBeta leaves the whole element out, which is how the tests get a file that has no beta
  // at all.
  if (aBeta)
    x += QStringLiteral("<beta>") + lVersion(aBeta) + QStringLiteral("<description>Beta news</description></beta>");
  return (x + QStringLiteral("</latest>")).toUtf8();
}

// The check run to its end: whether a newer version is offered; its failure raised.
bool Available(TKelnoUpdater &aUpdater, bool aSilent)
{
  // Empty until the callback has run, so that "not yet answered" stays distinct from the answer
  // false.
  std::optional<bool> lNew;
  std::exception_ptr lError;
  // The callback writes to locals by reference, so this function must not return before it has
  // been called.
  aUpdater.NewKelnoVersionsAvailable(aSilent, [&](bool aNew, std::exception_ptr aError) {
    lNew = aNew;
    lError = aError;
  });
  // The condition is tested before the first wait, so a callback that runs inside the call above
  // does not leave the loop blocked. Without a callback the loop would not end.
  while (!lNew)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // Raised here, outside the event loop, so that it reaches the caller's ErrorOf.
  if (lError)
    std::rethrow_exception(lError);
  return *lNew;
}

TFileVersionInfo V(const char *aText)
{
  // Missing parts read as 0, because value() gives an empty string and toInt() turns that into 0:
  // "9.1.3" becomes 9, 1, 3, 0.
  const QStringList p = QString::fromLatin1(aText).split('.');
  return {p.value(0).toInt(), p.value(1).toInt(), p.value(2).toInt(), p.value(3).toInt()};
}

// The trailing slash matters: the expected URLs are this text with the package name put directly
// after it.
const QString kFolder = QStringLiteral("https://updates.test/kelno/download/");

// A real Debian package of the given version.
QString MakePackage(const TTempFolder &aFolder, const QString &aVersion)
{
  // The names below aFolder are fixed, so a second package made in the same folder replaces the
  // first.
  const QString lRoot = aFolder.File(QStringLiteral("pkg"));
  QDir().mkpath(lRoot + QStringLiteral("/DEBIAN"));
  aFolder.Write(QStringLiteral("pkg/DEBIAN/control"),
                QStringLiteral("Package: kelno\nVersion: %1\nArchitecture: all\nMaintainer: Test <t@example.org>\n"
                               "Description: test package\n")
                    .arg(aVersion)
                    .toUtf8());
  const QString lDeb = aFolder.File(QStringLiteral("kelno.deb"));
  // Needs dpkg-deb on the machine. A tool that cannot be started gives a negative result and is
  // reported here, but the path is returned all the same, so later checks then fail too.
  EXPECT_EQ(
      QProcess::execute(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), QStringLiteral("-Znone"), lRoot, lDeb}),
      0);
  return lDeb;
}

// An empty result means that nothing was thrown. An exception not derived from std::exception
// passes through.
QString ErrorOf(const std::function<void()> &aBody)
{
  try {
    aBody();
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

} // namespace

TEST(UpdateRules, ReleaseAndBetaOffers)
{
  struct TCase {
    const char *Running, *Release, *Beta;
    bool Available, VersionIsBeta, LatestIsBeta;
    const char *Package; // offered, or "" for none
    const char *Latest;
  };
  const TCase lCases[] = {
      {"9.1.2.0", "9.1.3.0", "9.2.1.0", true, false, false, "kelno.deb", "9.1.3.0"},
      {"9.1.2.800", "9.1.2.900", "9.2.1.0", false, false, false, "", "9.1.2.900"},
      {"9.2.0.0", "9.1.3.0", "9.2.1.0", true, true, true, "kelnobeta.deb", "9.2.1.0"},
      {"9.2.0.0", "9.1.3.0", "9.2.0.0", false, true, true, "", "9.2.0.0"},
      {"9.3.0.0", "9.1.3.0", "9.2.0.0", false, true, true, "", "9.2.0.0"},
  };
  for (const TCase &c : lCases) {
    const TUpdateOffer o = DecideUpdate(V(c.Running), TUpdateInfoXml(VersionXml(c.Release, c.Beta)), kFolder);
    SCOPED_TRACE(c.Running);
    EXPECT_EQ(o.Available, c.Available);
    EXPECT_EQ(o.VersionIsBeta, c.VersionIsBeta);
    EXPECT_EQ(o.LatestVersionIsBeta, c.LatestIsBeta);
    // Without an offer the URL has to be empty, even though a latest version is known.
    EXPECT_EQ(o.LatestVersionURL, *c.Package ? kFolder + QString::fromLatin1(c.Package) : QString());
    EXPECT_EQ(FileVersionToString(o.LatestVersionInfo, true), FileVersionToString(V(c.Latest), true));
    // The description follows the kind of version that runs and is filled in without an offer too.
    EXPECT_EQ(o.VersionDescription, c.VersionIsBeta ? QStringLiteral("Beta news") : QStringLiteral("Release news"));
  }
  EXPECT_EQ(UpdateVersionText(V("9.2.0.0"), true), QStringLiteral("9.2.0 (beta)"));
  EXPECT_EQ(UpdateVersionText(V("9.2.0.812"), true), QStringLiteral("9.2.0 (build 812) (beta)"));
  EXPECT_EQ(UpdateVersionText(V("9.1.3.812"), false), QStringLiteral("9.1.3"));
}

TEST(UpdateRules, BrokenVersionFiles)
{
  EXPECT_EQ(ErrorOf([] { TUpdateInfoXml(QByteArray("no xml at all")); }),
            QStringLiteral("Internal error: Invalid update XML. XML contains no root node."));
  // 9.3.0 lies above release 9.1.3 and therefore needs the beta's version, which this file lacks.
  EXPECT_EQ(ErrorOf([] { DecideUpdate(V("9.3.0"), TUpdateInfoXml(VersionXml("9.1.3", nullptr)), kFolder); }),
            QStringLiteral("Internal error: Invalid update XML. Node \"/latest/beta/version\" not found."));
  // Neither version is present here; the error names the release because it is needed first, to
  // tell whether the running version is a beta.
  EXPECT_EQ(ErrorOf([] { DecideUpdate(V("9.3.0"), TUpdateInfoXml("<latest><beta/></latest>"), kFolder); }),
            QStringLiteral("Internal error: Invalid update XML. Node \"/latest/release9/version\" not found."));
  // Without a beta element a user of the release is still served.
  EXPECT_TRUE(DecideUpdate(V("9.1.0"), TUpdateInfoXml(VersionXml("9.1.3", nullptr)), kFolder).Available);
}

TEST(UpdateRules, PackageMustMatchItsChecksumAndVersion)
{
  TTempFolder t;
  const QString lDeb = MakePackage(t, QStringLiteral("9.1.3-1"));
  const QString lSha = Sha256HexOfFile(lDeb);
  // The Debian revision "-1" must not disturb the reading of the third number.
  EXPECT_EQ(PackageVersion(lDeb).Release, 3);
  // Passes with the checksum in capitals and with build 77, which the package's own version does
  // not have: neither difference counts.
  EXPECT_EQ(ErrorOf([&] { CheckUpdatePackage(lDeb, lSha.toUpper(), V("9.1.3.77")); }), QString());
  // A missing checksum is refused, not taken as nothing to check.
  EXPECT_TRUE(ErrorOf([&] { CheckUpdatePackage(lDeb, QString(), V("9.1.3")); }).contains(QLatin1String("checksum")));
  QString lOther = lSha;
  // Swaps the first digit for another hex digit, so the checksum keeps its length and form and
  // differs in value alone.
  lOther[0] = lOther[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  EXPECT_TRUE(ErrorOf([&] { CheckUpdatePackage(lDeb, lOther, V("9.1.3")); }).contains(QLatin1String("checksum")));
  EXPECT_EQ(ErrorOf([&] { CheckUpdatePackage(lDeb, lSha, V("9.1.4")); }),
            QStringLiteral("Internal error: Version of installer is different than indicated in the update info "
                           "file.\r\nVersion in update info file: 9.1.4\r\nVersion of installer: 9.1.3"));
}

class UpdaterTest : public ::testing::Test {
protected:
  // Settings is global and the check itself writes to it, so the whole of it is kept and put back;
  // otherwise one test's host and version would leak into the next.
  void SetUp() override { fSaved = Settings; }
  void TearDown() override { Settings = fSaved; }
  TKelnoSettings fSaved;
};

TEST_F(UpdaterTest, ChecksOverHttpsAndStaysQuietWhenAsked)
{
  // Has to outlive the checks below, which connect over HTTPS to a server using a test
  // certificate.
  TTrustTestAuthority lTrust;
  TTempFolder lRoot, lLog;
  QDir().mkpath(lRoot.File(QStringLiteral("kelno/download")));
  lRoot.Write(QStringLiteral("kelno/download/versioninfo.xml"), VersionXml("9.1.3", "9.2.1", "<sha256>abc</sha256>"));
  TScriptServer lServer(QStringLiteral("http"),
                        {QStringLiteral("--root"), lRoot.Path(), QStringLiteral("--log"), lLog.File("log"),
                         QStringLiteral("--cert"), TestCertificate(QStringLiteral("server.pem")),
                         QStringLiteral("--key"), TestCertificate(QStringLiteral("server.key"))});
  Settings.UpdateHost = QStringLiteral("127.0.0.1:%1").arg(lServer.Port());
  Settings.KelnoVersion = V("9.1.2.5");
  // Set to the wrong value on purpose: 9.1.2 is below release 9.1.3, so the check has to turn it
  // to false.
  Settings.VersionIsBeta = true;
  TKelnoUpdater lUpdater;
  EXPECT_TRUE(Available(lUpdater, false));
  // The package URL is built from UpdateHost, port included, and not from anything in the version
  // file.
  EXPECT_EQ(lUpdater.Offer.LatestVersionURL,
            QStringLiteral("https://127.0.0.1:%1/kelno/download/kelno.deb").arg(lServer.Port()));
  EXPECT_EQ(lUpdater.Offer.LatestSha256, QStringLiteral("abc"));
  EXPECT_FALSE(Settings.VersionIsBeta);
  // The version file was downloaded to a temporary name and is gone again.
  EXPECT_TRUE(QDir(QFileInfo(lUpdater.NewInstallerFile).path())
                  .entryList({QStringLiteral("KelnoUpdateCheck*")}, QDir::Files)
                  .isEmpty());

  // Now above release 9.1.3, so beta 9.2.1 is offered and the flag turns back. Silent mode hides
  // failures, not updates.
  Settings.KelnoVersion = V("9.2.0");
  EXPECT_TRUE(Available(lUpdater, true));
  EXPECT_TRUE(Settings.VersionIsBeta);

  // No server there: silent gives false, loud names the download failure.
  Settings.UpdateHost = QStringLiteral("127.0.0.1:1");
  EXPECT_FALSE(Available(lUpdater, true));
  // Compares the beginning alone, since the text after the line break describes the particular
  // network failure.
  EXPECT_TRUE(ErrorOf([&] {
                Available(lUpdater, false);
              }).startsWith(QLatin1String("Internal error: Unable to download update info file.\r\n")));
}

// An endless or oversized version file stops at its bound and leaves nothing
// in the cache; a version that is not numbers is refused, not read as 0.
TEST_F(UpdaterTest, VersionFileIsBoundedAndItsNumbersChecked)
{
  TTrustTestAuthority lTrust;
  TTempFolder lRoot, lLog, lCache;
  QDir().mkpath(lRoot.File(QStringLiteral("kelno/download")));
  QDir().mkpath(lRoot.File(QStringLiteral("big/kelno/download")));
  QDir().mkpath(lRoot.File(QStringLiteral("bad/kelno/download")));
  // Spaces after the root element are valid XML, so these 102,400 extra bytes make the file fail
  // by size and not by form.
  lRoot.Write(QStringLiteral("big/kelno/download/versioninfo.xml"),
              VersionXml("9.1.3", "9.2.1", "<sha256>abc</sha256>") + QByteArray(100 * 1024, ' '));
  lRoot.Write(QStringLiteral("bad/kelno/download/versioninfo.xml"),
              QByteArray("<latest><release9><version><major>9abc</major></version></release9></latest>"));
  TScriptServer lServer(QStringLiteral("http"),
                        {QStringLiteral("--root"), lRoot.Path(), QStringLiteral("--log"), lLog.File("log"),
                         QStringLiteral("--cert"), TestCertificate(QStringLiteral("server.pem")),
                         QStringLiteral("--key"), TestCertificate(QStringLiteral("server.key")),
                         QStringLiteral("--endless"), QStringLiteral("/kelno/download/versioninfo.xml")});
  // An empty folder of the test's own, so that anything a check leaves behind shows up in
  // lCacheEntries.
  Settings.KelnoLocalAppDataPath = lCache.Path();
  Settings.KelnoVersion = V("9.1.2");
  Settings.VersionIsBeta = false;
  TKelnoUpdater lUpdater;
  const auto lCacheEntries = [&] {
    return QDir(lCache.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  // The empty folder leads to the path served without end, "/big" to the finite file that is too
  // long. Both must end in the same error.
  for (const char *lFolder : {"", "/big"}) {
    SCOPED_TRACE(lFolder);
    Settings.UpdateHost = QStringLiteral("127.0.0.1:%1%2").arg(lServer.Port()).arg(QLatin1String(lFolder));
    EXPECT_EQ(ErrorOf([&] { Available(lUpdater, false); }), QStringLiteral("The update information is too large"));
    EXPECT_EQ(lCacheEntries(), QStringList());
    // Removed first, so that the message found below can come from the silent run alone and not
    // from the loud one before it.
    QFile::remove(LogFileName());
    EXPECT_FALSE(Available(lUpdater, true));
    EXPECT_TRUE(QString::fromUtf8(TTempFolder::Read(LogFileName()))
                    .contains(QLatin1String("The update information is too large")));
    EXPECT_EQ(lCacheEntries(), QStringList());
  }

  Settings.UpdateHost = QStringLiteral("127.0.0.1:%1/bad").arg(lServer.Port());
  EXPECT_EQ(ErrorOf([&] { Available(lUpdater, false); }),
            QStringLiteral("Internal error: Invalid update XML. Node \"/latest/release9/version/major\" is not a "
                           "number."));
  // The same broken file in silent mode: the error becomes false, and neither the beta flag nor
  // the offer may change on the strength of a file that could not be read.
  EXPECT_FALSE(Available(lUpdater, true));
  EXPECT_FALSE(Settings.VersionIsBeta);
  EXPECT_FALSE(lUpdater.Offer.Available);
}

TEST(UpdateRules, PackageDownloadIsBoundedByItsAnnouncedSize)
{
  const TUpdateOffer lOffer =
      DecideUpdate(V("9.1.2"), TUpdateInfoXml(VersionXml("9.1.3", nullptr, "<size>123456</size>")), kFolder);
  EXPECT_EQ(UpdatePackageMaxBytes(lOffer), 123456);
  // Absent, not a number, and negative. DecideUpdate accepts all three, and the error comes when
  // the bound is asked for, so a bad size stops the download and not the offer.
  for (const char *lSize : {"", "<size>lots</size>", "<size>-5</size>"}) {
    const TUpdateOffer o = DecideUpdate(V("9.1.2"), TUpdateInfoXml(VersionXml("9.1.3", nullptr, lSize)), kFolder);
    EXPECT_TRUE(ErrorOf([&] { UpdatePackageMaxBytes(o); }).contains(QLatin1String("no size"))) << lSize;
  }
}
