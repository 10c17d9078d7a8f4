/*
 * Parses INI text into an ordered list of sections with ordered entries, finds names without
 * regard to case, and writes the whole text back. A load runs from file bytes through DecodeText
 * to SetText; a save runs from GetText through EncodeText into a temporary file that is then
 * committed. The typed readers and writers sit on FindEntry and WriteString, so values are held as
 * text and converted at each read. fSectionIndex and each section's Index hold positions in the
 * vectors, so code that removes elements must rebuild them.
 */
#include "core/IniFiles64.h"
#include "core/twshared/TWStrings.h"
#include "platform/SaveFileCommit.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

QString Fold(const QString &aName)
{
  return aName.toCaseFolded();
}

bool SameName(const QString &a, const QString &b)
{
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A section of fewer entries is searched entry by entry.
constexpr size_t kIndexedFrom = 16;

// Digits of aText from aStart as a number of aBase; false when any other
// character or none at all. Hexadecimal values wrap to their bit width the
// way the original reader did ("0xFFFFFFFF" reads as -1 for 32 bits).
bool ParseUnsigned(QStringView aText, int aBase, uint64_t &aValue, bool &aOverflow)
{
  aValue = 0;
  aOverflow = false;
  if (aText.isEmpty())
    return false;
  for (QChar ch : aText) {
    int d;
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (aBase == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (aBase == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // Tested before multiplying, since the product would wrap unnoticed: in base 10 with d = 5 the
    // largest aValue that still fits is 1844674407370955161. The scan goes on after an overflow,
    // so a later stray character still makes the text invalid.
    if (aValue > (std::numeric_limits<uint64_t>::max() - d) / aBase)
      aOverflow = true;
    aValue = aValue * aBase + d;
  }
  return true;
}

// Hex and Decimal are kept apart because the callers check them differently: hexadecimal digits
// are a bit pattern, decimal ones a signed value.
enum class TNumberKind { Invalid, Hex, Decimal };

// Splits a stored number into kind, sign and magnitude.
TNumberKind ParseNumber(const QString &aText, uint64_t &aMagnitude, bool &aNegative, bool &aOverflow)
{
  QStringView lText(aText);
  lText = lText.trimmed();
  aNegative = false;
  if (lText.startsWith(QLatin1Char('$')))
    return ParseUnsigned(lText.sliced(1), 16, aMagnitude, aOverflow) ? TNumberKind::Hex : TNumberKind::Invalid;
  if (lText.size() >= 3 && lText[0] == QLatin1Char('0')
      && (lText[1] == QLatin1Char('x') || lText[1] == QLatin1Char('X')))
    return ParseUnsigned(lText.sliced(2), 16, aMagnitude, aOverflow) ? TNumberKind::Hex : TNumberKind::Invalid;
  // A sign goes with decimal digits only: in "-$10" and "-0x10" the rest is parsed in base 10 and
  // fails at the $ or x.
  if (!lText.isEmpty() && (lText[0] == QLatin1Char('-') || lText[0] == QLatin1Char('+'))) {
    aNegative = lText[0] == QLatin1Char('-');
    lText = lText.sliced(1);
  }
  return ParseUnsigned(lText, 10, aMagnitude, aOverflow) ? TNumberKind::Decimal : TNumberKind::Invalid;
}

} // namespace

bool IniStrToInt64(const QString &aText, int64_t &aValue)
{
  uint64_t lMag;
  bool lNeg, lOverflow;
  switch (ParseNumber(aText, lMag, lNeg, lOverflow)) {
  case TNumberKind::Hex:
    if (lOverflow)
      return false;
    // All 64 bits are taken as they stand: "$FFFFFFFFFFFFFFFF" gives -1.
    aValue = int64_t(lMag);
    return true;
  case TNumberKind::Decimal:
    // The negative range reaches one further: 9223372036854775808 passes with a minus sign and
    // fails without. The negation below stays unsigned because that magnitude has no positive
    // int64_t.
    if (lOverflow || lMag > uint64_t(std::numeric_limits<int64_t>::max()) + (lNeg ? 1 : 0))
      return false;
    aValue = lNeg ? int64_t(0 - lMag) : int64_t(lMag);
    return true;
  default: return false;
  }
}

bool IniStrToInt32(const QString &aText, int32_t &aValue)
{
  uint64_t lMag;
  bool lNeg, lOverflow;
  switch (ParseNumber(aText, lMag, lNeg, lOverflow)) {
  case TNumberKind::Hex:
    // "0xFFFFFFFF" fits and gives -1, "0x100000000" fails here, and the decimal "4294967295" is
    // refused below as beyond the signed range.
    if (lOverflow || lMag > 0xFFFFFFFFull)
      return false;
    aValue = int32_t(uint32_t(lMag));
    return true;
  case TNumberKind::Decimal:
    if (lOverflow || lMag > uint64_t(std::numeric_limits<int32_t>::max()) + (lNeg ? 1 : 0))
      return false;
    aValue = int32_t(lNeg ? -int64_t(lMag) : int64_t(lMag));
    return true;
  default: return false;
  }
}

bool IniStrToFloat(const QString &aText, double &aValue)
{
  // Files travel between machines: "." and "," both mean the decimal point.
  QString lText = aText.trimmed();
  // "1,5" reads as 1.5, but a text with a thousands separator such as "1.234,5" becomes "1.234.5"
  // and fails.
  lText.replace(QLatin1Char(','), QLatin1Char('.'));
  bool lOk = false;
  const double lValue = lText.toDouble(&lOk);
  if (!lOk || !std::isfinite(lValue))
    return false;
  aValue = lValue;
  return true;
}

// Writes a point whatever the locale and at most 15 significant digits, so the sum 0.1 + 0.2 is
// stored as "0.3".
QString IniFloatToStr(double aValue)
{
  return QString::number(aValue, 'g', 15);
}

TMemIniFile64::TMemIniFile64(const QString &aFileName, TTextEncoding aEncoding)
    : fFileName(aFileName), fEncoding(aEncoding)
{
  LoadFromFile();
}

// Without aReload the sections stay, and the next UpdateFile writes them under the new name; with
// it they are replaced and unsaved changes are lost.
void TMemIniFile64::Rename(const QString &aFileName, bool aReload)
{
  fFileName = aFileName;
  if (aReload)
    LoadFromFile();
}

// Clears first, so a missing or unreadable file leaves an empty object, not the former content; no
// error is raised.
void TMemIniFile64::LoadFromFile()
{
  Clear();
  if (fFileName.isEmpty())
    return;
  QFile lFile(fFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return;
  LoadFromContent(lFile.readAll());
}

void TMemIniFile64::LoadFromContent(const QByteArray &aContent)
{
  TTextEncoding lDetected = teUTF8;
  const QString lText = DecodeText(aContent, fEncoding, &lDetected);
  // Keeps the detected encoding, so FileContent encodes the text back the way it came. Later loads
  // into this object then pass that encoding instead of teNone.
  if (fEncoding == teNone)
    fEncoding = lDetected;
  SetText(lText);
}

void TMemIniFile64::Clear()
{
  fSections.clear();
  fSectionIndex.clear();
}

// Comment lines, blank lines and lines ahead of the first section are dropped, so the next
// UpdateFile writes the file without them. A section name that comes up twice continues the first
// one. Repeated keys are all kept: with a=1 and a=2 a read gives 1, and both lines are written
// back.
void TMemIniFile64::SetText(const QString &aText)
{
  Clear();
  TSection *lCurrent = nullptr;
  QStringView lRest(aText);
  while (!lRest.isEmpty()) {
    qsizetype lEnd = 0;
    while (lEnd < lRest.size() && lRest[lEnd] != QLatin1Char('\r') && lRest[lEnd] != QLatin1Char('\n'))
      ++lEnd;
    const QStringView lLine = lRest.first(lEnd).trimmed();
    lRest = lRest.sliced(lEnd);
    if (lRest.startsWith(QLatin1String("\r\n")))
      lRest = lRest.sliced(2);
    else if (!lRest.isEmpty())
      lRest = lRest.sliced(1);
    if (lLine.isEmpty() || lLine.startsWith(QLatin1Char(';')))
      continue;
    if (lLine.startsWith(QLatin1Char('[')) && lLine.endsWith(QLatin1Char(']'))) {
      // AddSection may move the vector's elements, so the former pointer must not be used after
      // this call; it is replaced at once.
      lCurrent = &AddSection(lLine.sliced(1, lLine.size() - 2).trimmed().toString());
      continue;
    }
    if (!lCurrent)
      continue;
    const qsizetype lEq = lLine.indexOf(QLatin1Char('='));
    if (lEq < 0)
      lCurrent->Entries.push_back(TEntry{lLine.toString(), QString(), false});
    else
      lCurrent->Entries.push_back(
          TEntry{lLine.first(lEq).trimmed().toString(), lLine.sliced(lEq + 1).trimmed().toString(), true});
  }
  // The loop appended entries without WriteString's upkeep of Index, so the tables are built once
  // here.
  for (TSection &s : fSections)
    IndexSection(s);
}

// Rebuilds the table from scratch; needed after any change that moves entries. Walking backwards
// lets an earlier duplicate overwrite a later one, so the lowest position remains. Below the
// threshold the table stays empty and EntryIndex scans the entries.
void TMemIniFile64::IndexSection(TSection &aSection)
{
  aSection.Index.clear();
  aSection.Indexed = aSection.Entries.size() >= kIndexedFrom;
  if (!aSection.Indexed)
    return;
  // The first entry of a key is the one read and written.
  for (int i = int(aSection.Entries.size()) - 1; i >= 0; --i)
    if (aSection.Entries[i].HasEquals)
      aSection.Index[Fold(aSection.Entries[i].Key)] = i;
}

int TMemIniFile64::EntryIndex(const TSection &aSection, const QString &aIdent)
{
  if (aSection.Indexed) {
    const auto it = aSection.Index.constFind(Fold(aIdent));
    return it == aSection.Index.cend() ? -1 : *it;
  }
  for (size_t i = 0; i < aSection.Entries.size(); ++i)
    if (aSection.Entries[i].HasEquals && SameName(aSection.Entries[i].Key, aIdent))
      return int(i);
  return -1;
}

QString TMemIniFile64::GetText() const
{
  QString lText;
  // A line break inside a name or value would start a line of its own: a
  // section or key that the text only held. It is written as the blank a
  // one-line box shows in its place.
  for (const TSection &s : fSections) {
    lText += QLatin1Char('[') + LineBreaksAsBlanks(s.Name) + QStringLiteral("]\r\n");
    for (const TEntry &e : s.Entries) {
      if (e.HasEquals)
        lText += LineBreaksAsBlanks(e.Key) + QLatin1Char('=') + LineBreaksAsBlanks(e.Value) + QStringLiteral("\r\n");
      else
        lText += LineBreaksAsBlanks(e.Key) + QStringLiteral("\r\n");
    }
    lText += QStringLiteral("\r\n");
  }
  return lText;
}

QByteArray TMemIniFile64::FileContent() const
{
  return EncodeText(GetText(), fEncoding == teNone ? teUTF8 : fEncoding, true);
}

void TMemIniFile64::UpdateFile(bool aOwnerOnly) const
{
  TSaveFile lFile(fFileName);
  if (!lFile.open(QIODevice::WriteOnly))
    throw std::runtime_error(
        QStringLiteral("Cannot write the file \"%1\": %2").arg(fFileName, lFile.errorString()).toStdString());
  // Before the rename, so the file is never readable by others under its name.
  if (aOwnerOnly && !lFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw std::runtime_error(
        QStringLiteral("Cannot protect the file \"%1\": %2").arg(fFileName, lFile.errorString()).toStdString());
  lFile.write(FileContent());
  if (!CommitSaveFile(lFile))
    throw std::runtime_error(
        QStringLiteral("Cannot write the file \"%1\": %2").arg(fFileName, lFile.errorString()).toStdString());
}

const TMemIniFile64::TSection *TMemIniFile64::FindSection(const QString &aSection) const
{
  const auto it = fSectionIndex.constFind(Fold(aSection));
  return it == fSectionIndex.cend() ? nullptr : &fSections[*it];
}

// Finds or creates; an existing section keeps its first spelling. The reference holds until the
// next section is added or erased.
TMemIniFile64::TSection &TMemIniFile64::AddSection(const QString &aSection)
{
  const QString lKey = Fold(aSection);
  const auto it = fSectionIndex.constFind(lKey);
  if (it != fSectionIndex.cend())
    return fSections[*it];
  fSectionIndex.insert(lKey, int(fSections.size()));
  fSections.push_back(TSection{aSection, {}, {}, false});
  return fSections.back();
}

const TMemIniFile64::TEntry *TMemIniFile64::FindEntry(const QString &aSection, const QString &aIdent) const
{
  const TSection *s = FindSection(aSection);
  const int i = s ? EntryIndex(*s, aIdent) : -1;
  return i < 0 ? nullptr : &s->Entries[i];
}

// The default stands in for a missing key, not for an empty value: "a=" gives an empty text.
QString TMemIniFile64::ReadString(const QString &aSection, const QString &aIdent, const QString &aDefault) const
{
  const TEntry *e = FindEntry(aSection, aIdent);
  return e ? e->Value : aDefault;
}

// Changes the first entry of the key in place and leaves later duplicates alone; a new key goes to
// the end of its section, which is created when needed. The value is stored as given, but its
// outer blanks go when the saved text is parsed again.
void TMemIniFile64::WriteString(const QString &aSection, const QString &aIdent, const QString &aValue)
{
  TSection &s = AddSection(aSection);
  const int i = EntryIndex(s, aIdent);
  if (i >= 0) {
    s.Entries[i].Value = aValue;
    return;
  }
  s.Entries.push_back(TEntry{aIdent, aValue, true});
  // The key was not found above, so one insert will do: it cannot hide an earlier position. A
  // section without a table gets one at its 16th entry.
  if (s.Indexed)
    s.Index.insert(Fold(aIdent), int(s.Entries.size()) - 1);
  else if (s.Entries.size() >= kIndexedFrom)
    IndexSection(s);
}

int32_t TMemIniFile64::ReadInteger(const QString &aSection, const QString &aIdent, int32_t aDefault) const
{
  const TEntry *e = FindEntry(aSection, aIdent);
  int32_t lValue;
  // lValue is set only by a successful parse and read only then; "abc" and "99999999999" both give
  // the default.
  return e && IniStrToInt32(e->Value, lValue) ? lValue : aDefault;
}

void TMemIniFile64::WriteInteger(const QString &aSection, const QString &aIdent, int32_t aValue)
{
  WriteString(aSection, aIdent, QString::number(aValue));
}

bool TMemIniFile64::ReadBool(const QString &aSection, const QString &aIdent, bool aDefault) const
{
  // Any number but 0 counts as true; a word such as "true" does not parse and gives the default.
  return ReadInteger(aSection, aIdent, aDefault ? 1 : 0) != 0;
}

void TMemIniFile64::WriteBool(const QString &aSection, const QString &aIdent, bool aValue)
{
  WriteString(aSection, aIdent, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile64::ReadFloat(const QString &aSection, const QString &aIdent, double aDefault) const
{
  const TEntry *e = FindEntry(aSection, aIdent);
  double lValue;
  return e && IniStrToFloat(e->Value, lValue) ? lValue : aDefault;
}

void TMemIniFile64::WriteFloat(const QString &aSection, const QString &aIdent, double aValue)
{
  WriteString(aSection, aIdent, IniFloatToStr(aValue));
}

int64_t TMemIniFile64::ReadInt64(const QString &aSection, const QString &aIdent, int64_t aDefault) const
{
  const TEntry *e = FindEntry(aSection, aIdent);
  int64_t lValue;
  return e && IniStrToInt64(e->Value, lValue) ? lValue : aDefault;
}

void TMemIniFile64::WriteInt64(const QString &aSection, const QString &aIdent, int64_t aValue)
{
  WriteString(aSection, aIdent, QString::number(aValue));
}

uint32_t TMemIniFile64::ReadCardinal(const QString &aSection, const QString &aIdent, uint32_t aDefault) const
{
  const int64_t lValue = ReadInt64(aSection, aIdent, int64_t(aDefault));
  // Read through 64 bits because 3000000000 would not fit ReadInteger. A negative value has its
  // upper bits set and so gives the default, as does 4294967296.
  if ((uint64_t(lValue) >> 32) != 0)
    return aDefault;
  return uint32_t(lValue);
}

void TMemIniFile64::WriteCardinal(const QString &aSection, const QString &aIdent, uint32_t aValue)
{
  WriteString(aSection, aIdent, QString::number(aValue));
}

bool TMemIniFile64::ValueExists(const QString &aSection, const QString &aIdent) const
{
  return FindEntry(aSection, aIdent) != nullptr;
}

bool TMemIniFile64::SectionExists(const QString &aSection) const
{
  return FindSection(aSection) != nullptr;
}

QStringList TMemIniFile64::ReadSections() const
{
  QStringList lNames;
  for (const TSection &s : fSections)
    lNames << s.Name;
  return lNames;
}

QStringList TMemIniFile64::ReadSection(const QString &aSection) const
{
  QStringList lKeys;
  if (const TSection *s = FindSection(aSection))
    for (const TEntry &e : s->Entries)
      if (e.HasEquals)
        lKeys << e.Key;
  return lKeys;
}

QStringList TMemIniFile64::ReadSectionValues(const QString &aSection) const
{
  QStringList lLines;
  if (const TSection *s = FindSection(aSection))
    for (const TEntry &e : s->Entries)
      lLines << (e.HasEquals ? e.Key + QLatin1Char('=') + e.Value : e.Key);
  return lLines;
}

QStringList TMemIniFile64::ReadSectionTexts(const QString &aSection) const
{
  QStringList lTexts;
  if (const TSection *s = FindSection(aSection)) {
    lTexts.reserve(qsizetype(s->Entries.size()));
    for (const TEntry &e : s->Entries)
      lTexts << (e.HasEquals ? e.Value : e.Key);
  }
  return lTexts;
}

void TMemIniFile64::EraseSection(const QString &aSection)
{
  const auto it = fSectionIndex.constFind(Fold(aSection));
  if (it == fSectionIndex.cend())
    return;
  // Sections behind the erased one move down, so every stored position is computed anew: erasing
  // the first of three turns positions 1 and 2 into 0 and 1.
  fSections.erase(fSections.begin() + *it);
  fSectionIndex.clear();
  for (int i = 0; i < int(fSections.size()); ++i)
    fSectionIndex.insert(Fold(fSections[i].Name), i);
}

void TMemIniFile64::DeleteKey(const QString &aSection, const QString &aIdent)
{
  const auto sit = fSectionIndex.constFind(Fold(aSection));
  if (sit == fSectionIndex.cend())
    return;
  TSection &s = fSections[*sit];
  // Removes all entries of the key, since a remaining duplicate would become the value read next.
  // The section stays even when empty; its table is rebuilt because positions shifted, or dropped
  // when fewer than 16 entries are left.
  std::erase_if(s.Entries, [&](const TEntry &e) { return e.HasEquals && SameName(e.Key, aIdent); });
  IndexSection(s);
}
