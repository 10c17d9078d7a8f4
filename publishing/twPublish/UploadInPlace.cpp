#include "publishing/twPublish/UploadInPlace.h"

#include "core/KelnoDigestZip.h"
#include "platform/FtpClient.h"

#include <QLocale>
#include <utility>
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

void TUploadsInPlace::Judge(TWaiting &aWaiting, const TFtpReply &aSize)
{
  aWaiting.Size = aSize;
  if (aSize.Code == 213) {
    bool lNumber = false;
    const int64_t lHeld = aSize.Text.section(QLatin1Char(' '), 1, 1).toLongLong(&lNumber);
    aWaiting.Verdict = lNumber && lHeld == aWaiting.Sent ? vWhole : lNumber ? vShort : vNotShown;
  } else if (aSize.Code == 500 || aSize.Code == 502 || aSize.Code == 504) {
    // A server that knows no SIZE: nothing tells what it holds.
    aWaiting.Verdict = vUnchecked;
    if (!fHabits.NoSize.exchange(true) && OnWarning)
      OnWarning(QStringLiteral("The server %1 does not tell the size of a file (\"%2\"), so files are put in place "
                               "without a check that they came whole.")
                    .arg(fFTP.Settings.Host, aSize.Text));
  } else {
    aWaiting.Verdict = aSize.Code / 100 == 4 ? vPassing : vNotShown;
  }
}

QStringList TUploadsInPlace::PlaceCommands(TWaiting &aWaiting) const
{
  const QString lFrom = QStringLiteral("RNFR ") + aWaiting.Temporary, lTo = QStringLiteral("RNTO ") + aWaiting.Name;
  switch (aWaiting.Verdict) {
  case vWhole:
  case vUnchecked:
    aWaiting.TriedOver = !fHabits.NoRenameOver;
    if (aWaiting.TriedOver)
      return {lFrom, lTo};
    // Servers that never replace a file on rename. A "no such file" is no
    // reason to stop: the name may be new.
    return {QStringLiteral("DELE ") + aWaiting.Name, lFrom, lTo};
  case vShort:
  case vNotShown:
  // Unchecked, it goes again whole; the copy is of no use meanwhile.
  case vPassing: return {QStringLiteral("DELE ") + aWaiting.Temporary};
  default: return {};
  }
}

void TUploadsInPlace::Finish(const TWaiting &aWaiting, const std::vector<TFtpReply> &aReplies, bool aPrepareNext)
{
  const QString &lName = aWaiting.Name, &lTemporary = aWaiting.Temporary;
  const auto lNotInPlace = [&](const QString &aWhy) {
    return QStringLiteral("The server refuses to put \"%1\" in place: %2.").arg(lName, aWhy);
  };
  switch (aWaiting.Verdict) {
  case vShort: {
    const QLocale lNumbers(QLocale::English, QLocale::UnitedStates);
    const int64_t lHeld = aWaiting.Size.Text.section(QLatin1Char(' '), 1, 1).toLongLong();
    const QString lHeldText = lNumbers.toString(qlonglong(lHeld)),
                  lSentText = lNumbers.toString(qlonglong(aWaiting.Sent));
    throw EFtpCutShort(
        lHeld < aWaiting.Sent
            ? QStringLiteral("The server holds %1 of the %2 bytes sent of \"%3\": the upload was cut short, "
                             "so the file was not put in place.")
                  .arg(lHeldText, lSentText, lName)
            : QStringLiteral("The server holds %1 bytes of \"%3\", %4 more than the %2 bytes sent, so the file was "
                             "not put in place.")
                  .arg(lHeldText, lSentText, lName, lNumbers.toString(qlonglong(lHeld - aWaiting.Sent))),
        aWaiting.Size.Code);
  }
  case vNotShown:
    throw EFtpNotInPlace(
        lNotInPlace(QStringLiteral("asking the size of \"%1\" gave \"%2\"").arg(lTemporary, aWaiting.Size.Text)),
        aWaiting.Size.Code);
  case vPassing:
    // The upload itself went through: only its check was put off.
    throw EFtpError(QStringLiteral("The server did not tell the size of \"%1\" as received (\"%2\"), so the file "
                                   "was not put in place.")
                        .arg(lName, aWaiting.Size.Text),
                    aWaiting.Size.Code);
  default: break;
  }
  const QString lFrom = QStringLiteral("RNFR ") + lTemporary, lTo = QStringLiteral("RNTO ") + lName;
  const QString lRenamingTemporary = QStringLiteral("renaming \"%1\"").arg(lTemporary);
  std::vector<TRefusal> lRefusals;
  std::vector<TFtpReply> r = aReplies;
  if (aWaiting.TriedOver) {
    if (r[1].Code / 100 == 2)
      return;
    RaiseIfPassing(r[0]);
    // The temporary name kept: deleting the real one would not help.
    if (r[0].Code / 100 != 3)
      RaiseRefusals(fFTP, lName, lTemporary, {{lRenamingTemporary, r[0]}});
    RaiseIfPassing(r[1]);
    lRefusals.push_back({QStringLiteral("renaming over it"), r[1]});
    fHabits.NoRenameOver = true;
    r = Batch({QStringLiteral("DELE ") + lName, lFrom, lTo}, aPrepareNext);
  }
  if (r[2].Code / 100 == 2)
    return;
  for (const TFtpReply &lReply : r)
    RaiseIfPassing(lReply);
  if (r[0].Code / 100 != 2)
    lRefusals.push_back({QStringLiteral("deleting it"), r[0]});
  if (r[1].Code / 100 != 3)
    lRefusals.push_back({lRenamingTemporary, r[1]});
  else
    lRefusals.push_back({aWaiting.TriedOver ? QStringLiteral("renaming again") : QStringLiteral("renaming it"), r[2]});
  RaiseRefusals(fFTP, lName, lTemporary, lRefusals);
}

std::vector<TFtpReply> TUploadsInPlace::Batch(const QStringList &aCommands, bool aPrepareNext)
{
  fFTP.SetPipelining(!fHabits.LockStep);
  try {
    return fFTP.Batch(aCommands, aPrepareNext);
  } catch (const EFtpOutOfStep &) {
    fHabits.LockStep = true;
    throw;
  }
}

std::optional<TPlacing> TUploadsInPlace::Send(const QString &aName, const TSend &aSend, bool aPrepareNext)
{
  std::optional<TWaiting> lBefore = std::exchange(fWaiting, std::nullopt);
  TWaiting lNew;
  lNew.Name = aName;
  lNew.Temporary = UploadTemporaryName(aName);
  fFTP.SetPipelining(!fHabits.LockStep);
  try {
    lNew.MD5 = aSend(lNew.Temporary);
  } catch (const EFtpError &e) {
    // Refused with the connection whole: the file before still waits.
    if (e.ReplyCode() != 0)
      fWaiting = std::move(lBefore);
    throw;
  }
  lNew.Sent = fFTP.StoredSize();
  QStringList lCommands = lBefore ? PlaceCommands(*lBefore) : QStringList();
  const qsizetype lPlaceCount = lCommands.size();
  lCommands << QStringLiteral("SIZE ") + lNew.Temporary;
  std::vector<TFtpReply> lReplies = Batch(lCommands, aPrepareNext);
  Judge(lNew, lReplies.back());
  fWaiting = lNew;
  if (!lBefore)
    return std::nullopt;
  TPlacing lPlacing{lBefore->Name, lBefore->MD5, nullptr};
  lReplies.resize(size_t(lPlaceCount));
  try {
    Finish(*lBefore, lReplies, aPrepareNext);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0) {
      fWaiting.reset();
      throw;
    }
    lPlacing.Failure = std::current_exception();
  }
  return lPlacing;
}

std::optional<TPlacing> TUploadsInPlace::Settle(bool aPrepareNext)
{
  std::optional<TWaiting> lWaiting = std::exchange(fWaiting, std::nullopt);
  if (!lWaiting)
    return std::nullopt;
  const QStringList lCommands = PlaceCommands(*lWaiting);
  TPlacing lPlacing{lWaiting->Name, lWaiting->MD5, nullptr};
  try {
    Finish(*lWaiting, lCommands.isEmpty() ? std::vector<TFtpReply>() : Batch(lCommands, aPrepareNext), aPrepareNext);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0)
      throw;
    lPlacing.Failure = std::current_exception();
  }
  return lPlacing;
}

QString UploadInPlace(TFtpClient &aFTP, const QString &aName, const TUploadsInPlace::TSend &aSend,
                      TServerHabits &aHabits, const std::function<void(const QString &aWarning)> &aOnWarning)
{
  TUploadsInPlace lUploads(aFTP, aHabits);
  lUploads.OnWarning = aOnWarning;
  lUploads.Send(aName, aSend, false);
  const std::optional<TPlacing> lPlacing = lUploads.Settle();
  if (lPlacing->Failure)
    std::rethrow_exception(lPlacing->Failure);
  return lPlacing->MD5;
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
