#include "publishing/twPublish/UploadInPlace.h"

#include "core/KelnoDigestZip.h"
#include "platform/FtpClient.h"

#include <vector>

namespace {

const QString kMark = QStringLiteral(".kelno-upload-");
constexpr int kDigits = 8;

QString NameDigest(const QString &aName)
{
  return MD5SumFromString(aName).left(kDigits);
}

// A step of putting a file in place that the server refused, with its reply.
struct TRefusal {
  QString What;
  TFtpReply Reply;
};

[[noreturn]] void RaiseRefusals(TFtpClient &aFTP, const QString &aName, const QString &aTemporary,
                                std::vector<TRefusal> aRefusals)
{
  // What cannot go in place is of no use under its temporary name either.
  try {
    aFTP.Delete(aTemporary);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0)
      throw;
    aRefusals.push_back({QStringLiteral("removing \"%1\"").arg(aTemporary), {e.ReplyCode(), aFTP.LastReplyText()}});
  }
  QStringList lParts;
  for (size_t i = 0; i < aRefusals.size(); ++i)
    lParts
        << QString::fromLatin1(i == 0 ? "%1 gave \"%2\"" : "%1 \"%2\"").arg(aRefusals[i].What, aRefusals[i].Reply.Text);
  throw EFtpNotInPlace(
      QStringLiteral("The server refuses to put \"%1\" in place: %2.").arg(aName, lParts.join(QStringLiteral(", "))),
      aRefusals.back().Reply.Code);
}

// A reply of 4xx may pass: the whole is tried again.
void RaiseIfPassing(const TFtpReply &aReply)
{
  if (aReply.Code / 100 == 4)
    throw EFtpError(aReply.Text, aReply.Code);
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
                      const std::function<QString(const QString &aTemporary)> &aSend, TServerHabits &aHabits,
                      bool aPrepareNext)
{
  const QString lTemporary = UploadTemporaryName(aName);
  aFTP.SetPipelining(!aHabits.LockStep);
  const QString lMD5 = aSend(lTemporary);
  const QString lFrom = QStringLiteral("RNFR ") + lTemporary, lTo = QStringLiteral("RNTO ") + aName;
  const QString lRenamingTemporary = QStringLiteral("renaming \"%1\"").arg(lTemporary);
  std::vector<TRefusal> lRefusals;
  const bool lTryOver = !aHabits.NoRenameOver;
  try {
    if (lTryOver) {
      const std::vector<TFtpReply> r = aFTP.Batch({lFrom, lTo}, aPrepareNext);
      if (r[1].Code / 100 == 2)
        return lMD5;
      RaiseIfPassing(r[0]);
      // The temporary name kept: deleting the real one would not help.
      if (r[0].Code / 100 != 3)
        RaiseRefusals(aFTP, aName, lTemporary, {{lRenamingTemporary, r[0]}});
      RaiseIfPassing(r[1]);
      lRefusals.push_back({QStringLiteral("renaming over it"), r[1]});
      aHabits.NoRenameOver = true;
    }
    // Servers that never replace a file on rename. A "no such file" is no
    // reason to stop: the name may be new.
    const std::vector<TFtpReply> r = aFTP.Batch({QStringLiteral("DELE ") + aName, lFrom, lTo}, aPrepareNext);
    if (r[2].Code / 100 == 2)
      return lMD5;
    for (const TFtpReply &lReply : r)
      RaiseIfPassing(lReply);
    if (r[0].Code / 100 != 2)
      lRefusals.push_back({QStringLiteral("deleting it"), r[0]});
    if (r[1].Code / 100 != 3)
      lRefusals.push_back({lRenamingTemporary, r[1]});
    else
      lRefusals.push_back({lTryOver ? QStringLiteral("renaming again") : QStringLiteral("renaming it"), r[2]});
  } catch (const EFtpOutOfStep &) {
    aHabits.LockStep = true;
    throw;
  }
  RaiseRefusals(aFTP, aName, lTemporary, lRefusals);
}

QStringList RemoveStrayUploads(TFtpClient &aFTP,
                               const std::function<void(const QString &aName, const QString &aReply)> &aRefused)
{
  QStringList lRemoved;
  for (const QString &lName : aFTP.List()) {
    if (UploadRealName(lName).isEmpty())
      continue;
    try {
      aFTP.Delete(lName);
      lRemoved << lName;
    } catch (const EFtpError &e) {
      // Listed a moment ago, with nobody else at work: any reply is a refusal.
      if (e.ReplyCode() == 0)
        throw;
      aRefused(lName, QString::fromUtf8(e.what()).trimmed());
    }
  }
  return lRemoved;
}
