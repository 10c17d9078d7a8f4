#include "platform/MailAddress.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Where a character of an address text stands. The quote marks belong to
// their quoted string, the parentheses to their comment.
enum TPlace { plTop, plQuoteMark, plQuoted, plEscape, plComment };

// The place of each character of aText; empty when a quoted string or a
// comment is left open.
std::optional<QList<TPlace>> Places(const QString &aText)
{
  QList<TPlace> lPlaces;
  lPlaces.reserve(aText.size());
  bool lQuoted = false, lEscaped = false;
  int lComments = 0; // comments nest
  for (const QChar c : aText) {
    if (lEscaped) {
      lPlaces << (lComments ? plComment : plQuoted);
      lEscaped = false;
    } else if ((lQuoted || lComments) && c == QLatin1Char('\\')) {
      lPlaces << (lComments ? plComment : plEscape);
      lEscaped = true;
    } else if (lComments) {
      lComments += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
      lPlaces << plComment;
    } else if (lQuoted) {
      lQuoted = c != QLatin1Char('"');
      lPlaces << (lQuoted ? plQuoted : plQuoteMark);
    } else if (c == QLatin1Char('"')) {
      lQuoted = true;
      lPlaces << plQuoteMark;
    } else if (c == QLatin1Char('(')) {
      lComments = 1;
      lPlaces << plComment;
    } else {
      lPlaces << plTop;
    }
  }
  if (lQuoted || lEscaped || lComments)
    return std::nullopt;
  return lPlaces;
}

// A piece of the text with the places of its characters.
struct TSpan {
  QString Text;
  QList<TPlace> Places;
  TSpan Mid(qsizetype aFrom, qsizetype aTo) const
  {
    return {Text.mid(aFrom, aTo - aFrom), Places.mid(aFrom, aTo - aFrom)};
  }
  // The first character c at the top level from aFrom on, -1 for none.
  qsizetype Find(QChar c, qsizetype aFrom = 0) const
  {
    for (qsizetype i = aFrom; i < Text.size(); ++i)
      if (Places[i] == plTop && Text[i] == c)
        return i;
    return -1;
  }
  // The characters whose place is one of aKept.
  QString Kept(std::initializer_list<TPlace> aKept) const
  {
    QString r;
    for (qsizetype i = 0; i < Text.size(); ++i)
      if (std::find(aKept.begin(), aKept.end(), Places[i]) != aKept.end())
        r += Text[i];
    return r;
  }
};

bool HasControl(const QString &aText)
{
  return std::any_of(aText.cbegin(), aText.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

[[noreturn]] void InvalidAddress(const QString &aEntry)
{
  throw std::invalid_argument(QStringLiteral("Invalid email address \"%1\".").arg(aEntry.simplified()).toStdString());
}

// A group's name ends at a ":" that follows a phrase: no address, no angle.
bool IsGroupName(const QString &aText)
{
  return !aText.contains(QLatin1Char('@')) && !aText.contains(QLatin1Char('<')) && !HasControl(aText);
}

// The entries of the list: apart by "," or ";" outside quotes, comments and
// angle brackets; a group's name dropped, its members taken as entries.
QList<TSpan> Entries(const TSpan &aList)
{
  QList<TSpan> lEntries;
  qsizetype lStart = 0;
  bool lAngle = false;
  for (qsizetype i = 0; i < aList.Text.size(); ++i) {
    if (aList.Places[i] != plTop)
      continue;
    const QChar c = aList.Text[i];
    if (c == QLatin1Char('<') || c == QLatin1Char('>'))
      lAngle = c == QLatin1Char('<');
    else if (lAngle)
      continue;
    else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
      lEntries << aList.Mid(lStart, i);
      lStart = i + 1;
    } else if (c == QLatin1Char(':') && IsGroupName(aList.Text.mid(lStart, i - lStart)))
      lStart = i + 1;
  }
  lEntries << aList.Mid(lStart, aList.Text.size());
  return lEntries;
}

bool IsPlainAddress(const QString &aAddress)
{
  static const QRegularExpression lAddress(QStringLiteral("^[^\\s<>()\\[\\],;:\"@\\\\]+@[^\\s<>()\\[\\],;:\"@\\\\]+$"));
  return lAddress.match(aAddress).hasMatch();
}

// One entry: "address" or "name <address>", comments anywhere; empty for
// an entry of blanks and comments only.
std::optional<TMailAddress> Mailbox(const TSpan &aEntry)
{
  if (HasControl(aEntry.Text))
    InvalidAddress(aEntry.Text);
  const qsizetype lOpen = aEntry.Find(QLatin1Char('<'));
  const qsizetype lClose = aEntry.Find(QLatin1Char('>'));
  TMailAddress r;
  if (lOpen < 0 && lClose < 0) {
    r.Address = aEntry.Kept({plTop, plQuoteMark, plQuoted, plEscape}).trimmed();
    if (r.Address.isEmpty())
      return std::nullopt;
  } else {
    const TSpan lAfter = aEntry.Mid(lClose + 1, aEntry.Text.size());
    if (lOpen < 0 || lClose < lOpen || aEntry.Find(QLatin1Char('<'), lOpen + 1) >= 0
        || !lAfter.Kept({plTop, plQuoteMark, plQuoted, plEscape}).trimmed().isEmpty())
      InvalidAddress(aEntry.Text);
    r.Name = aEntry.Mid(0, lOpen).Kept({plTop, plQuoted}).simplified();
    r.Address = aEntry.Mid(lOpen + 1, lClose).Kept({plTop, plQuoteMark, plQuoted, plEscape}).trimmed();
  }
  if (!IsPlainAddress(r.Address))
    InvalidAddress(aEntry.Text);
  return r;
}

} // namespace

QList<TMailAddress> ParseMailboxList(const QString &aText)
{
  const std::optional<QList<TPlace>> lPlaces = Places(aText);
  if (!lPlaces)
    InvalidAddress(aText.trimmed());
  QList<TMailAddress> r;
  for (const TSpan &lEntry : Entries({aText, *lPlaces}))
    if (const std::optional<TMailAddress> lMailbox = Mailbox(lEntry))
      r << *lMailbox;
  return r;
}

QStringList ParseAddressList(const QString &aText)
{
  QStringList r;
  for (const TMailAddress &a : ParseMailboxList(aText))
    r << a.Address;
  return r;
}
