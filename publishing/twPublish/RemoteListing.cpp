/*
 * Tells which of the given relative names the server shows, by listing their folders from the root
 * down. Each folder is listed at most once per call. Where a listing fails, the names below it
 * count as shown, so only a listing that worked, or a folder reported absent, can rule a name out.
 * The client's current folder changes along the way and is not restored.
 */
#include "publishing/twPublish/RemoteListing.h"

#include "platform/FtpClient.h"

#include <map>

namespace {

struct TListing {
  bool Known = false; // false: the listing failed, its names are kept
  QSet<QString> Names;
};

QString FolderName(const QString &aName)
{
  const qsizetype lSlash = aName.lastIndexOf(QLatin1Char('/'));
  return lSlash < 0 ? QString() : aName.left(lSlash);
}

TListing ListFolder(TFtpClient &aFTP, const QString &aRoot, const QString &aFolder)
{
  TListing l;
  try {
    QString lPath = aRoot;
    if (!aFolder.isEmpty())
      lPath += (lPath.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + aFolder;
    aFTP.ChangeDir(lPath);
    const QStringList lNames = aFTP.List();
    l.Names = QSet<QString>(lNames.begin(), lNames.end());
    l.Known = true;
  } catch (const EFtpTooLarge &) {
  } catch (const EFtpError &e) {
    // An error without a reply code ends the whole check. Reply 550 makes a known but empty
    // listing, so names in that folder are not shown; other replies leave it unknown.
    if (e.ReplyCode() == 0)
      throw;
    l.Known = e.ReplyCode() == 550; // the folder is not there
  }
  return l;
}

} // namespace

QSet<QString> ShownOnServer(TFtpClient &aFTP, const QString &aRoot, const QStringList &aNames)
{
  static const TListing kAbsent{true, {}};
  // A std::map keeps its elements in place as it grows, so the pointers held in lFolders stay
  // valid.
  std::map<QString, TListing> lListings;
  const auto lListed = [&](const QString &aFolder) -> const TListing * {
    auto it = lListings.find(aFolder);
    if (it == lListings.end())
      it = lListings.emplace(aFolder, ListFolder(aFTP, aRoot, aFolder)).first;
    return &it->second;
  };
  // Down from the root a level at a time, up to the first the server does
  // not show: a log cannot make it list what is not there.
  const auto lWalk = [&](const QString &aFolder) -> const TListing * {
    const TListing *lAt = lListed(QString());
    QString lPath;
    for (const QString &lPart : aFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      // An unknown level is returned at once and stands for everything beneath it.
      if (!lAt->Known)
        return lAt;
      if (!lAt->Names.contains(lPart))
        return &kAbsent;
      lPath += (lPath.isEmpty() ? QString() : QStringLiteral("/")) + lPart;
      lAt = lListed(lPath);
    }
    return lAt;
  };
  std::map<QString, const TListing *> lFolders;
  QSet<QString> lShown;
  for (const QString &lName : aNames) {
    const QString lFolder = FolderName(lName);
    auto it = lFolders.find(lFolder);
    if (it == lFolders.end())
      it = lFolders.emplace(lFolder, lWalk(lFolder)).first;
    // For "a/b/x.jpg" the folder "a/b" has 3 characters, so the file name starts at 4; without a
    // folder it starts at 0.
    if (!it->second->Known || it->second->Names.contains(lName.mid(lFolder.isEmpty() ? 0 : lFolder.size() + 1)))
      lShown.insert(lName);
  }
  return lShown;
}
