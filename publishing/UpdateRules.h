#pragma once
// What the version-information file offers the running program: a newer
// release, or for users of a beta a newer beta; and the checks a downloaded
// package passes before it is handed to the desktop's installer.

#include "core/UserDefs.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>

// The file's elements by path ("/latest/release9/version/major") with their
// trimmed text.
class TUpdateInfoXml {
public:
  // Raises the internal error "Invalid update XML. ..." for a document
  // without a root element.
  explicit TUpdateInfoXml(const QByteArray &aXml);
  bool Exists(const QString &aPath) const { return fText.contains(aPath); }
  // Raise the internal error naming the path when it is missing.
  QString Text(const QString &aPath) const;
  // Each part 0 when missing; a part that is not a number is refused.
  TFileVersionInfo Version(const QString &aPath) const;

private:
  void Require(const QString &aPath) const;
  QHash<QString, QString> fText;
};

struct TUpdateOffer {
  bool Available = false;     // a newer version can be installed
  bool VersionIsBeta = false; // the running program is newer than the release
  bool LatestVersionIsBeta = false;
  TFileVersionInfo LatestVersionInfo;
  QString LatestVersionURL; // empty when nothing is offered
  QString VersionDescription;
  QString LatestSha256;   // of the offered package; empty when the file gives none
  int64_t LatestSize = 0; // bytes of the offered package; 0 when the file gives none
};

// The most bytes a version file may have.
inline constexpr int64_t kMaxUpdateInfoSize = 64 * 1024;

// The folder on the update server that holds the version file and packages.
QString UpdateFolderURL(const QString &aHost);
TUpdateOffer DecideUpdate(const TFileVersionInfo &aCurrent, const TUpdateInfoXml &aXml, const QString &aFolderURL);

// "Major.Minor.Release"; for a beta with " (build N)" when N > 0 and " (beta)".
QString UpdateVersionText(const TFileVersionInfo &aVersion, bool aVersionIsBeta);

// The version a Debian package declares; zeros when it cannot be read.
TFileVersionInfo PackageVersion(const QString &aFileName);
// The bound of the package download: its size from the version file.
// Raises when the file gives none, so nothing unbounded is fetched.
int64_t UpdatePackageMaxBytes(const TUpdateOffer &aOffer);
// Raises the reason when the package's SHA-256 differs from aSha256 (or
// none is known) or its version from aVersion (build ignored).
void CheckUpdatePackage(const QString &aFileName, const QString &aSha256, const TFileVersionInfo &aVersion);
