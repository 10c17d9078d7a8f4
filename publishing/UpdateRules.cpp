/*
 * Decides from the version file whether the running program gets an offer, and checks the package
 * fetched for it. TUpdateInfoXml flattens the file into texts by path, and DecideUpdate compares
 * the running version with the release and, if it is newer than that, with the beta. The resulting
 * offer carries the size and checksum that UpdatePackageMaxBytes needs before the download and
 * CheckUpdatePackage after it. Missing optional texts become empty here and are refused only by
 * those two.
 */
#include "publishing/UpdateRules.h"

#include "core/KelnoErrors.h"
#include "core/TwFileVersion.h"
#include "platform/Digest.h"
#include "platform/ProcessRunner.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString kRelease = QStringLiteral("/latest/release9");
const QString kBeta = QStringLiteral("/latest/beta");
// The version file gives no address: the package name is fixed here and appended to the update
// folder.
const char kReleasePackage[] = "kelno.deb";
const char kBetaPackage[] = "kelnobeta.deb";

QString OptionalText(const TUpdateInfoXml &aXml, const QString &aPath)
{
  return aXml.Exists(aPath) ? aXml.Text(aPath) : QString();
}

} // namespace

// Keeps two stacks in step, the names of the open elements and the text gathered for each, so a
// parent's text does not include that of its children. An element is stored at its end tag, and a
// path that occurs twice keeps the last text.
TUpdateInfoXml::TUpdateInfoXml(const QByteArray &aXml)
{
  QXmlStreamReader r(aXml);
  QStringList lPath;
  QList<QString> lTexts;
  while (!r.atEnd()) {
    switch (r.readNext()) {
    case QXmlStreamReader::StartElement:
      lPath << r.name().toString();
      lTexts << QString();
      break;
    case QXmlStreamReader::Characters:
      if (!lTexts.isEmpty())
        lTexts.last() += r.text();
      break;
    case QXmlStreamReader::EndElement:
      // With latest, beta, version and major open and the text " 9 ", this stores "9" under
      // "/latest/beta/version/major".
      fText.insert(QLatin1Char('/') + lPath.join(QLatin1Char('/')), lTexts.takeLast().trimmed());
      lPath.removeLast();
      break;
    default: break;
    }
  }
  if (fText.isEmpty())
    InternalError(QStringLiteral("Invalid update XML. XML contains no root node."));
}

void TUpdateInfoXml::Require(const QString &aPath) const
{
  if (!Exists(aPath))
    InternalError(QStringLiteral("Invalid update XML. Node \"%1\" not found.").arg(aPath));
}

QString TUpdateInfoXml::Text(const QString &aPath) const
{
  Require(aPath);
  return fText.value(aPath);
}

// Only the version element itself must exist. With major 9, minor 1 and no other parts the result
// is 9.1.0.0.
TFileVersionInfo TUpdateInfoXml::Version(const QString &aPath) const
{
  Require(aPath);
  const auto lPart = [&](const char *aName) {
    const QString lPath = aPath + QLatin1Char('/') + QLatin1String(aName);
    const QString lText = OptionalText(*this, lPath);
    bool lOk = true;
    const int lValue = lText.isEmpty() ? 0 : lText.toInt(&lOk);
    // Read as 0 it would make any running program look newer: a beta.
    if (!lOk || lValue < 0)
      InternalError(QStringLiteral("Invalid update XML. Node \"%1\" is not a number.").arg(lPath));
    return lValue;
  };
  return {lPart("major"), lPart("minor"), lPart("release"), lPart("build")};
}

QString UpdateFolderURL(const QString &aHost)
{
  // Ends in a slash because the callers append file names directly.
  return QStringLiteral("https://%1/kelno/download/").arg(aHost.trimmed());
}

TUpdateOffer DecideUpdate(const TFileVersionInfo &aCurrent, const TUpdateInfoXml &aXml, const QString &aFolderURL)
{
  TUpdateOffer o;
  o.LatestVersionInfo = aXml.Version(kRelease + QStringLiteral("/version"));
  // Negative when the running version is older. The last argument leaves the build number out, so
  // two builds of the same version count as equal.
  const int lToRelease = CompareFileVersionInfo(aCurrent, o.LatestVersionInfo, true);
  // Running 9.1.2 against release 9.1.3 is offered the release; running 9.1.3 gets the description
  // alone, and the beta is not looked at in either case.
  if (lToRelease <= 0) {
    o.VersionDescription = OptionalText(aXml, kRelease + QStringLiteral("/description"));
    if (lToRelease < 0) {
      o.Available = true;
      o.LatestVersionURL = aFolderURL + QLatin1String(kReleasePackage);
      o.LatestSha256 = OptionalText(aXml, kRelease + QStringLiteral("/sha256"));
      // Text that is no number becomes 0, which UpdatePackageMaxBytes refuses.
      o.LatestSize = OptionalText(aXml, kRelease + QStringLiteral("/size")).toLongLong();
    }
    return o;
  }
  o.VersionIsBeta = true;
  // From here on the beta's version element is required; for users of a release it may be missing.
  const TFileVersionInfo lBeta = aXml.Version(kBeta + QStringLiteral("/version"));
  o.VersionDescription = OptionalText(aXml, kBeta + QStringLiteral("/description"));
  // Running 9.2.0 with release 9.1.3 and beta 9.2.1 makes the beta both the latest version and the
  // offer. With beta 9.2.0 it is still the latest, but nothing is offered.
  if (CompareFileVersionInfo(o.LatestVersionInfo, lBeta, true) < 0) {
    o.LatestVersionIsBeta = true;
    o.LatestVersionInfo = lBeta;
  }
  // The running version is above the release here, so a beta above it is above the release too.
  // LatestVersionInfo therefore names the beta whenever it is offered, as the later version check
  // of the package needs.
  if (CompareFileVersionInfo(aCurrent, lBeta, true) < 0) {
    o.Available = true;
    o.LatestVersionURL = aFolderURL + QLatin1String(kBetaPackage);
    o.LatestSha256 = OptionalText(aXml, kBeta + QStringLiteral("/sha256"));
    o.LatestSize = OptionalText(aXml, kBeta + QStringLiteral("/size")).toLongLong();
  }
  return o;
}

QString UpdateVersionText(const TFileVersionInfo &aVersion, bool aVersionIsBeta)
{
  return aVersionIsBeta ? FileVersionToString(aVersion, true) + QStringLiteral(" (beta)")
                        : FileVersionToString(aVersion, false);
}

TFileVersionInfo PackageVersion(const QString &aFileName)
{
  QByteArray lOutput;
  if (RunProgramForOutput(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), aFileName, QStringLiteral("Version")},
                          lOutput)
      != 0)
    return {};
  // "9.1.3", "9.1.3.800" or with a Debian revision "9.1.3-1"; an epoch "1:" goes first.
  QString lText = QString::fromUtf8(lOutput).trimmed();
  // Without a colon indexOf gives -1, so mid starts at 0 and keeps the whole text. "1:9.1.3-1"
  // becomes "9.1.3-1", and the next line cuts it to "9.1.3".
  lText = lText.mid(lText.indexOf(QLatin1Char(':')) + 1);
  return ParseFileVersion(lText.section(QRegularExpression(QStringLiteral("[-~+]")), 0, 0));
}

int64_t UpdatePackageMaxBytes(const TUpdateOffer &aOffer)
{
  if (aOffer.LatestSize <= 0)
    KelnoException(QStringLiteral("The update information gives no size for the package, so it is not downloaded."));
  return aOffer.LatestSize;
}

void CheckUpdatePackage(const QString &aFileName, const QString &aSha256, const TFileVersionInfo &aVersion)
{
  // A missing checksum gets its own message rather than being reported as a damaged package.
  if (aSha256.trimmed().isEmpty())
    KelnoException(QStringLiteral("The update information gives no checksum for the package, so it is not installed."));
  // The checksum comes before the version, so dpkg-deb only gets to read a file that matches the
  // announcement. Hex digits may be in either case.
  if (Sha256HexOfFile(aFileName).compare(aSha256.trimmed(), Qt::CaseInsensitive) != 0)
    KelnoException(
        QStringLiteral("The downloaded package is damaged or not the one announced (its checksum differs)."));
  const TFileVersionInfo lPackage = PackageVersion(aFileName);
  // An unreadable package gives zeros from PackageVersion and so fails here against any real
  // version.
  if (CompareFileVersionInfo(lPackage, aVersion, true) != 0)
    InternalError(QStringLiteral("Version of installer is different than indicated in the update info file.\r\n"
                                 "Version in update info file: %1\r\nVersion of installer: %2")
                      .arg(FileVersionToString(aVersion, true), FileVersionToString(lPackage, true)));
}
