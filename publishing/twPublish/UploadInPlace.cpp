/*
 * Puts uploaded files in place over FTP by renaming, with a size check in between. Send stores a
 * file under a temporary name and keeps it as the one waiting; the next Send, or Settle, sends the
 * renames for it, and Finish turns their replies into success or an exception. Replies are matched
 * to commands by position alone, so the order in which a batch is built and taken apart must stay
 * the same. A reply code of 0 in an EFtpError is treated as a lost connection and ends the work;
 * other codes concern a single file.
 */
#include "publishing/twPublish/UploadInPlace.h"

#include "core/KelnoDigestZip.h"
#include "platform/FtpClient.h"

#include <QLocale>
#include <QSet>
#include <utility>
#include <vector>

namespace {

const QString kMark = QStringLiteral(".kelno-upload-");
const QString kAsideMark = QStringLiteral(".kelno-aside-");
constexpr int kDigits = 8;

// MarkedName and RealNameBehind both rely on this digest: changing it or kDigits makes names
// already left on a server unrecognizable.
QString NameDigest(const QString &aName)
{
  return MD5SumFromString(aName).left(kDigits);
}

QString MarkedName(const QString &aName, const QString &aMark)
{
  return aName + aMark + NameDigest(aName);
}

// Works backwards from the fixed length of mark and digest. For "a.jpg" with the upload mark the
// whole is 5 + 14 + 8 = 27 characters, so lMark is 27 - 14 - 8 = 5 and the first five characters
// are the candidate name.
QString RealNameBehind(const QString &aName, const QString &aMark)
{
  const qsizetype lMark = aName.size() - aMark.size() - kDigits;
  // Zero or less means the name is too short, or is a mark with no real name in front of it.
  if (lMark <= 0 || !QStringView(aName).mid(lMark).startsWith(aMark))
    return QString();
  const QString lReal = aName.left(lMark);
  // The mark alone proves nothing: the digest has to be that of the very name in front of it.
  return aName.endsWith(NameDigest(lReal)) ? lReal : QString();
}

bool Done(const TFtpReply &aReply)
{
  return aReply.Code / 100 == 2;
}

// A 3xx reply is what an accepted RNFR gives: the server waits for the RNTO.
bool GoesOn(const TFtpReply &aReply)
{
  return aReply.Code / 100 == 3;
}

// A reply of 4xx may pass: the whole is tried again.
void RaiseIfPassing(const TFtpReply &aReply)
{
  if (aReply.Code / 100 == 4)
    throw EFtpError(aReply.Text, aReply.Code);
}

// The live file goes aside, the new one takes its name. Sent in one write:
// a name that is not there yet fails the first two and takes the new one all
// the same.
QStringList MoveAsideAndPlace(const QString &aName, const QString &aTemporary)
{
  // FinishAside reads the four replies by index: 0 and 1 for moving the live file aside, 2 and 3
  // for the new one.
  return {QStringLiteral("RNFR ") + aName, QStringLiteral("RNTO ") + UploadAsideName(aName),
          QStringLiteral("RNFR ") + aTemporary, QStringLiteral("RNTO ") + aName};
}

} // namespace

QString UploadTemporaryName(const QString &aName)
{
  return MarkedName(aName, kMark);
}

QString UploadRealName(const QString &aName)
{
  return RealNameBehind(aName, kMark);
}

QString UploadAsideName(const QString &aName)
{
  return MarkedName(aName, kAsideMark);
}

QString AsideRealName(const QString &aName)
{
  return RealNameBehind(aName, kAsideMark);
}

// Turns the reply to SIZE into the verdict by which PlaceCommands later chooses its commands and
// Finish its outcome.
void TUploadsInPlace::Judge(TWaiting &aWaiting, const TFtpReply &aSize)
{
  aWaiting.Size = aSize;
  if (aSize.Code == 213) {
    bool lNumber = false;
    // The second word of the reply is the size: "213 5120" gives 5120. Text that is no number
    // leaves lNumber false, and the verdict becomes vNotShown.
    const int64_t lHeld = aSize.Text.section(QLatin1Char(' '), 1, 1).toLongLong(&lNumber);
    // A size below nothing is no size.
    lNumber = lNumber && lHeld >= 0;
    aWaiting.Verdict = lNumber && lHeld == aWaiting.Sent ? vWhole : lNumber ? vShort : vNotShown;
  } else if (aSize.Code == 500 || aSize.Code == 502 || aSize.Code == 504) {
    // A server that knows no SIZE: nothing tells what it holds.
    aWaiting.Verdict = vUnchecked;
    // The exchange lets one connection alone see the change from false to true, so the warning
    // comes once even when several learn it together.
    if (!fHabits.NoSize.exchange(true) && OnWarning)
      OnWarning(QStringLiteral("The server %1 does not tell the size of a file (\"%2\"), so files are put in place "
                               "without a check that they came whole.")
                    .arg(fFTP.Settings.Host, aSize.Text));
  } else {
    aWaiting.Verdict = aSize.Code / 100 == 4 ? vPassing : vNotShown;
  }
}

// TriedOver is stored with the file because NoRenameOver may be changed by another connection
// before the replies are read: Finish must know which commands were really sent, two or four.
QStringList TUploadsInPlace::PlaceCommands(TWaiting &aWaiting) const
{
  switch (aWaiting.Verdict) {
  case vWhole:
  case vUnchecked:
    aWaiting.TriedOver = !fHabits.NoRenameOver;
    if (aWaiting.TriedOver)
      return {QStringLiteral("RNFR ") + aWaiting.Temporary, QStringLiteral("RNTO ") + aWaiting.Name};
    return MoveAsideAndPlace(aWaiting.Name, aWaiting.Temporary);
  case vShort:
  case vNotShown:
  // Unchecked, it goes again whole; the copy is of no use meanwhile.
  case vPassing: return {QStringLiteral("DELE ") + aWaiting.Temporary};
  default: return {};
  }
}

QStringList TUploadsInPlace::AsideCommands() const
{
  QStringList lCommands;
  for (const QString &lAside : fAsides)
    lCommands << QStringLiteral("DELE ") + lAside;
  return lCommands;
}

// Expects one reply at the front for each entry of fAsides, in the same order, so fAsides must not
// change between AsideCommands and this call.
void TUploadsInPlace::TellAsides(std::vector<TFtpReply> &aReplies)
{
  const QStringList lAsides = std::exchange(fAsides, QStringList());
  for (qsizetype i = 0; i < lAsides.size(); ++i) {
    const TFtpReply &lReply = aReplies[size_t(i)];
    // Its replacement stands: an old copy left over is a leftover, no failure.
    if (!Done(lReply) && OnWarning)
      OnWarning(QStringLiteral("Unable to remove \"%1\", the copy of \"%2\" that a new one replaced, from the "
                               "server: \"%3\". The next publish tries again.")
                    .arg(lAsides[i], AsideRealName(lAsides[i]), lReply.Text));
  }
  // What is left starts with the replies to PlaceCommands, which Finish reads from index 0.
  aReplies.erase(aReplies.begin(), aReplies.begin() + lAsides.size());
}

// aRefusals must hold at least one entry: the last one gives the exception its code. That is the
// deletion's own refusal when the temporary copy could not be removed either.
void TUploadsInPlace::RaiseRefusals(const TWaiting &aWaiting, std::vector<TRefusal> aRefusals, const QString &aLive)
{
  // What cannot go in place is of no use under its temporary name either.
  try {
    fFTP.Delete(aWaiting.Temporary);
  } catch (const EFtpError &e) {
    // Without a reply the connection is gone, and that must reach the caller as it is, not as a
    // refusal.
    if (e.ReplyCode() == 0)
      throw;
    aRefusals.push_back(
        {QStringLiteral("removing \"%1\"").arg(aWaiting.Temporary), {e.ReplyCode(), fFTP.LastReplyText()}});
  }
  QStringList lParts;
  // Only the first part says "gave", so two refusals read: renaming over it gave "553 ...",
  // renaming again "550 ...".
  for (size_t i = 0; i < aRefusals.size(); ++i)
    lParts
        << QString::fromLatin1(i == 0 ? "%1 gave \"%2\"" : "%1 \"%2\"").arg(aRefusals[i].What, aRefusals[i].Reply.Text);
  QString lMessage = QStringLiteral("The server refuses to put \"%1\" in place: %2.")
                         .arg(aWaiting.Name, lParts.join(QStringLiteral(", ")));
  if (!aLive.isEmpty())
    lMessage += QLatin1Char(' ') + aLive + QLatin1Char('.');
  throw EFtpNotInPlace(lMessage, aRefusals.back().Reply.Code);
}

// Returns when the file stands under its real name and throws otherwise. For a copy judged short,
// passing or not shown, the replies are those to DELE and are not looked at.
void TUploadsInPlace::Finish(const TWaiting &aWaiting, const std::vector<TFtpReply> &aReplies, bool aPrepareNext)
{
  const QString &lName = aWaiting.Name;
  const QString lNotPlaced = QStringLiteral("The server did not tell the size of \"%1\" as received (\"%2\"), so the "
                                            "file was not put in place.")
                                 .arg(lName, aWaiting.Size.Text);
  switch (aWaiting.Verdict) {
  case vShort: {
    const QLocale lNumbers(QLocale::English, QLocale::UnitedStates);
    // Judge gives vShort only after this same text parsed as a number, so no check is needed here.
    // With 5000 sent and 4096 held the message says 4,096 of the 5,000 bytes; a size above what
    // was sent takes the other wording.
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
  // Nothing was refused: the server told no size that shows the copy whole.
  case vNotShown: throw EFtpNotInPlace(lNotPlaced, aWaiting.Size.Code);
  // The upload itself went through: only its check was put off.
  case vPassing: throw EFtpError(lNotPlaced, aWaiting.Size.Code);
  default: break;
  }
  if (!aWaiting.TriedOver)
    return FinishAside(aWaiting, aReplies, aPrepareNext, {});
  const std::vector<TFtpReply> &r = aReplies;
  // The reply to RNTO decides; the one to RNFR matters only when this failed.
  if (Done(r[1]))
    return;
  RaiseIfPassing(r[0]);
  // The temporary name kept: moving the real one aside would not help.
  if (!GoesOn(r[0]))
    RaiseRefusals(aWaiting, {{QStringLiteral("renaming \"%1\"").arg(aWaiting.Temporary), r[0]}}, QString());
  RaiseIfPassing(r[1]);
  // Set before the second attempt, so the other connections move files aside from their next
  // PlaceCommands on.
  fHabits.NoRenameOver = true;
  FinishAside(aWaiting, Batch(MoveAsideAndPlace(lName, aWaiting.Temporary), aPrepareNext), aPrepareNext,
              {{QStringLiteral("renaming over it"), r[1]}});
}

// r: the replies to MoveAsideAndPlace. The live file comes back where the
// new one cannot take its name.
void TUploadsInPlace::FinishAside(const TWaiting &aWaiting, const std::vector<TFtpReply> &r, bool aPrepareNext,
                                  std::vector<TRefusal> aRefusals)
{
  const QString &lName = aWaiting.Name;
  const QString lAside = UploadAsideName(lName);
  // A refused RNFR is taken to mean there is no live file to save; only a completed pair has moved
  // one.
  const bool lLive = GoesOn(r[0]), lMoved = lLive && Done(r[1]);
  if (Done(r[3])) {
    // Only now may the aside copy be listed for deletion: its replacement has the name.
    if (lMoved)
      fAsides << lAside;
    return;
  }
  QString lLiveFate;
  if (lMoved) {
    // The new file did not get the name, so the live one takes it back at once, before anything is
    // raised.
    const std::vector<TFtpReply> b =
        Batch({QStringLiteral("RNFR ") + lAside, QStringLiteral("RNTO ") + lName}, aPrepareNext);
    if (!Done(b[1]))
      lLiveFate = QStringLiteral("\"%1\" on the server is kept as \"%2\" (putting it back gave \"%3\"): the next "
                                 "publish puts it back")
                      .arg(lName, lAside, (GoesOn(b[0]) ? b[1] : b[0]).Text);
  }
  // A passing reply is raised only while no live file is stuck under its aside name; otherwise the
  // message telling where it is kept would be lost.
  if (lLiveFate.isEmpty()) {
    for (const TFtpReply &lReply : r)
      RaiseIfPassing(lReply);
    if (lLive)
      lLiveFate = QStringLiteral("\"%1\" on the server is as it was").arg(lName);
  }
  if (lLive && !lMoved)
    aRefusals.push_back({QStringLiteral("moving it aside"), r[1]});
  else if (!lLive && !aRefusals.empty())
    aRefusals.front().What = QStringLiteral("renaming it"); // there was nothing to rename over
  if (!GoesOn(r[2]))
    aRefusals.push_back({QStringLiteral("renaming \"%1\"").arg(aWaiting.Temporary), r[2]});
  else
    aRefusals.push_back({aWaiting.TriedOver ? QStringLiteral("renaming again") : QStringLiteral("renaming it"), r[3]});
  RaiseRefusals(aWaiting, aRefusals, lLiveFate);
}

// Pipelining is set anew for each batch, since another connection may have found the server out of
// step meanwhile.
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
  // Taken out first, so that an exception on the way leaves nothing waiting unless it is put back
  // on purpose.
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
  // Deletions first, then the earlier file's renames, then SIZE. The replies are taken off the
  // same way: the last for Judge, the front for TellAsides, the rest for Finish.
  QStringList lCommands = AsideCommands();
  if (lBefore)
    lCommands << PlaceCommands(*lBefore);
  lCommands << QStringLiteral("SIZE ") + lNew.Temporary;
  std::vector<TFtpReply> lReplies = Batch(lCommands, aPrepareNext);
  Judge(lNew, lReplies.back());
  lReplies.pop_back();
  TellAsides(lReplies);
  // Stored before Finish, so a refusal of the earlier file does not lose the new one.
  fWaiting = lNew;
  if (!lBefore)
    return std::nullopt;
  TPlacing lPlacing{lBefore->Name, lBefore->MD5, nullptr};
  try {
    Finish(*lBefore, lReplies, aPrepareNext);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0) {
      fWaiting.reset();
      throw;
    }
    // This failure belongs to the earlier file, so it is handed back with its name instead of
    // thrown as if the new one had failed.
    lPlacing.Failure = std::current_exception();
  }
  return lPlacing;
}

std::optional<TPlacing> TUploadsInPlace::Settle(bool aPrepareNext)
{
  std::optional<TWaiting> lWaiting = std::exchange(fWaiting, std::nullopt);
  QStringList lCommands = AsideCommands();
  if (lWaiting)
    lCommands << PlaceCommands(*lWaiting);
  std::vector<TFtpReply> lReplies = lCommands.isEmpty() ? std::vector<TFtpReply>() : Batch(lCommands, aPrepareNext);
  TellAsides(lReplies);
  if (!lWaiting)
    return std::nullopt;
  TPlacing lPlacing{lWaiting->Name, lWaiting->MD5, nullptr};
  try {
    Finish(*lWaiting, lReplies, aPrepareNext);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 0)
      throw;
    lPlacing.Failure = std::current_exception();
  }
  // The copy it replaced goes before the connection leaves the folder.
  if (!fAsides.isEmpty()) {
    // Finish may have just added an aside copy, too late for the first batch.
    std::vector<TFtpReply> lDeleted = Batch(AsideCommands(), aPrepareNext);
    TellAsides(lDeleted);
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
  // Send left a file waiting, so Settle has a placing to return here.
  if (lPlacing->Failure)
    std::rethrow_exception(lPlacing->Failure);
  return lPlacing->MD5;
}

TStrayUploads RemoveStrayUploads(TFtpClient &aFTP, const TStrayRefused &aRefused)
{
  TStrayUploads lStrays;
  const QStringList lNames = aFTP.List();
  // A set, as each aside name needs a lookup among all the names.
  const QSet<QString> lListed(lNames.begin(), lNames.end());
  // Listed a moment ago, with nobody else at work: any reply is a refusal.
  const auto lTry = [&](const QString &aName, const std::function<void()> &aStep) {
    try {
      aStep();
      return true;
    } catch (const EFtpError &e) {
      if (e.ReplyCode() == 0)
        throw;
      aRefused(aName, QString::fromUtf8(e.what()).trimmed(), false);
      return false;
    }
  };
  for (const QString &lName : lNames) {
    const QString lAsideOf = AsideRealName(lName);
    if (!lAsideOf.isEmpty() && !lListed.contains(lAsideOf)) {
      // The live file, moved aside by a publish cut short before its
      // replacement took its name.
      const std::vector<TFtpReply> r =
          aFTP.Batch({QStringLiteral("RNFR ") + lName, QStringLiteral("RNTO ") + lAsideOf});
      // The pair succeeded only if RNTO did; if RNFR was already refused, its text tells the
      // cause.
      if (Done(r[1]))
        lStrays.PutBack << lName;
      else
        aRefused(lName, (GoesOn(r[0]) ? r[1] : r[0]).Text, true);
    } else if (!lAsideOf.isEmpty() || !UploadRealName(lName).isEmpty()) {
      if (lTry(lName, [&] { aFTP.Delete(lName); }))
        lStrays.Removed << lName;
    }
  }
  return lStrays;
}
