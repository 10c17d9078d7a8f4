/*
 * Holds a list of named text templates, one of them selected, and works out which EXIF and IPTC
 * fields the selected one asks for. Changes to a text, the list or the selection only set
 * EXIFFieldsNeedUpdate; the next call of a field getter scans the selected template again and
 * clears the flag. A text reaches the flag through its pointer to the owning list, so the list
 * must stay at its address while it has texts.
 */
#include "core/ListInfoText.h"

#include <QRegularExpression>

namespace {

const char kGeneralTemplate[] = "<FileIndex>: <filename>\r\n"
                                "<FileTitle1>\r\n"
                                "\r\n"
                                "<ImageWidth>x<ImageHeight> (<ImagePixels>)\r\n"
                                "<filesize>\r\n"
                                "\r\n"
                                "= EXIF =\r\n"
                                "Date: <exif field=DateTime>\r\n"
                                "Exposure: <exif field=ExposureTime>\r\n"
                                "Aperture: <exif field=ApertureValue>\r\n"
                                "ISO: <exif field=ISOSpeedRatings>\r\n"
                                "Camera: <exif field=Model>";

// The value of the "field" argument of one tag: quoted, or up to the next
// blank or the tag's end; empty when there is none.
QString FieldArgument(const QString &aTag)
{
  const qsizetype lName = aTag.indexOf(QLatin1String("field"), 0, Qt::CaseInsensitive);
  if (lName < 0)
    return QString();
  const qsizetype lEnd = aTag.lastIndexOf(QLatin1Char('>'));
  // Starts behind the five letters of "field". In "<exif field=DateTime>" the name is at 6, "=" at
  // 11 and ">" at 20, so the value is the 8 characters from 12.
  const qsizetype lEquals = aTag.indexOf(QLatin1Char('='), lName + 5);
  if (lEquals < 0 || lEquals > lEnd)
    return QString();
  qsizetype lFrom = lEquals + 1;
  qsizetype lTo;
  if (lFrom < aTag.size() && aTag[lFrom] == QLatin1Char('"')) {
    ++lFrom;
    lTo = aTag.indexOf(QLatin1Char('"'), lFrom);
    // A quote that is never closed counts as no value.
    if (lTo < 0)
      return QString();
  } else {
    lTo = aTag.indexOf(QLatin1Char(' '), lFrom);
    if (lTo < 0 || lTo > lEnd)
      lTo = lEnd;
  }
  return aTag.mid(lFrom, lTo - lFrom).trimmed();
}

QStringList FieldsOfTags(const QString &aTemplate, const char *aTagName)
{
  // The lazy ".*?" ends a match at the first ">", so two tags on one line stay two matches; a tag
  // may also run over a line break.
  const QRegularExpression lTag(QStringLiteral("<\\s*%1\\s*.*?\\s*>").arg(QLatin1String(aTagName)),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
  QStringList lFields;
  for (auto it = lTag.globalMatch(aTemplate); it.hasNext();)
    lFields << FieldArgument(it.next().captured(0));
  return lFields;
}

} // namespace

void TInfoText::SetText(const QString &aValue)
{
  if (aValue == fText)
    return;
  fText = aValue;
  if (fOwner)
    fOwner->EXIFFieldsNeedUpdate = true;
}

// The list owns the text. The pointer stays good while others are added, as the vector moves only
// the unique_ptrs, and ends with Delete, Clear or Reset.
TInfoText *TListInfoText::AddInfoText(const QString &aName)
{
  fItems.push_back(std::make_unique<TInfoText>(this));
  fItems.back()->Name = aName;
  EXIFFieldsNeedUpdate = true;
  return fItems.back().get();
}

void TListInfoText::Delete(int aIndex)
{
  if (aIndex < 0 || aIndex >= Count())
    return;
  fItems.erase(fItems.begin() + aIndex);
  // With 2 selected, deleting 1 or 2 selects 1; deleting a selected 0 leaves -1, no selection.
  if (aIndex <= fSelectedIndex)
    --fSelectedIndex;
  EXIFFieldsNeedUpdate = true;
}

void TListInfoText::Clear()
{
  fItems.clear();
  EXIFFieldsNeedUpdate = true;
}

void TListInfoText::Reset()
{
  Clear();
  AddInfoText(QStringLiteral("General"))->SetText(QString::fromLatin1(kGeneralTemplate));
  AddInfoText(QStringLiteral("Title 1 only"))->SetText(QStringLiteral("<FileTitle1>"));
  fSelectedIndex = 0;
  EXIFFieldsNeedUpdate = true;
}

// Any number is taken, even one outside the list; GetSelected then answers nullptr.
void TListInfoText::SetSelectedIndex(int aValue)
{
  if (aValue == fSelectedIndex)
    return;
  fSelectedIndex = aValue;
  EXIFFieldsNeedUpdate = true;
}

TInfoText *TListInfoText::GetSelected() const
{
  // The range test comes first because GetItem uses at(), which throws, and the index may point
  // past the end after Clear.
  return fSelectedIndex >= 0 && fSelectedIndex < Count() ? GetItem(fSelectedIndex) : nullptr;
}

QString TListInfoText::GetSelectedText() const
{
  const TInfoText *lSelected = GetSelected();
  return lSelected ? lSelected->Text() : QString();
}

void TListInfoText::UpdateEXIFIPTCFields()
{
  // Emptied first, so that without a selection both lists are empty rather than those of the
  // template before.
  fEXIFFields.clear();
  fIPTCFields.clear();
  if (const TInfoText *lSelected = GetSelected()) {
    fEXIFFields = FieldsOfTags(lSelected->Text(), "exif");
    fIPTCFields = FieldsOfTags(lSelected->Text(), "iptc");
    if (lSelected->Text().contains(QLatin1String("<ImageAge>"), Qt::CaseInsensitive))
      fEXIFFields << QStringLiteral("DateTime");
  }
  EXIFFieldsNeedUpdate = false;
}

// The reference is to the member itself: its content changes at the next rebuild, so a caller who
// keeps the list needs a copy.
const QStringList &TListInfoText::GetEXIFFields()
{
  if (EXIFFieldsNeedUpdate)
    UpdateEXIFIPTCFields();
  return fEXIFFields;
}

const QStringList &TListInfoText::GetIPTCFields()
{
  if (EXIFFieldsNeedUpdate)
    UpdateEXIFIPTCFields();
  return fIPTCFields;
}
