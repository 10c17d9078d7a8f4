#include "publishing/twPublish/UploadInPlace.h"

#include "core/KelnoDigestZip.h"
#include "platform/FtpClient.h"

namespace {

const QString kMark = QStringLiteral(".kelno-upload-");
constexpr int kDigits = 8;

QString NameDigest(const QString &aName)
{
  return MD5SumFromString(aName).left(kDigits);
}

QString ReplyOf(const EFtpError &aError)
{
  return QString::fromUtf8(aError.what()).trimmed();
}

} // namespace

QString UploadTemporaryName(const QString &aName)
{
  return aName + kMark + NameDigest(aName);
}

QString UploadRealName(const QString &aName)
{
  const qsizetype lMark = aName.size() - kMark.size() - kDigits;
  if (lMark <= 0 || !QStringView(aName).mid(lMark).startsWith(kMark))
    return QString();
  const QString lReal = aName.left(lMark);
  return aName.endsWith(NameDigest(lReal)) ? lReal : QString();
}

QString UploadInPlace(TFtpClient &aFTP, const QString &aName,
                      const std::function<QString(const QString &aTemporary)> &aSend)
{
  const QString lTemporary = UploadTemporaryName(aName);
  const QString lMD5 = aSend(lTemporary);
  aFTP.RenameFrom(lTemporary);
  QStringList lReplies;
  try {
    aFTP.RenameTo(aName);
    return lMD5;
  } catch (const EFtpError &e) {
    // A reply of 4xx may pass: the action is tried again as a whole.
    if (e.ReplyCode() / 100 != 5)
      throw;
    lReplies << QStringLiteral("renaming over it gave \"%1\"").arg(ReplyOf(e));
  }
  // Servers that never replace a file on rename. A "no such file" is no
  // reason to stop: the rename may have failed for another reason.
  try {
    aFTP.Delete(aName);
  } catch (const EFtpError &e) {
    lReplies << QStringLiteral("deleting it \"%1\"").arg(ReplyOf(e));
    if (e.ReplyCode() != 550)
      throw EFtpError(QStringLiteral("The server refuses to put \"%1\" in place: %2.")
                          .arg(aName, lReplies.join(QStringLiteral(", "))),
                      e.ReplyCode());
  }
  try {
    aFTP.Rename(lTemporary, aName);
  } catch (const EFtpError &e) {
    lReplies << QStringLiteral("renaming again \"%1\"").arg(ReplyOf(e));
    throw EFtpError(QStringLiteral("The server refuses to put \"%1\" in place: %2.")
                        .arg(aName, lReplies.join(QStringLiteral(", "))),
                    e.ReplyCode());
  }
  return lMD5;
}

QStringList RemoveStrayUploads(TFtpClient &aFTP)
{
  QStringList lRemoved;
  for (const QString &lName : aFTP.List()) {
    if (UploadRealName(lName).isEmpty())
      continue;
    try {
      aFTP.Delete(lName);
      lRemoved << lName;
    } catch (const EFtpError &e) {
      if (e.ReplyCode() != 550) // gone already
        throw;
    }
  }
  return lRemoved;
}
