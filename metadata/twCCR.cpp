/*
 * Works on the Section2 datasets of a TIPTCData, using IPTCTagTable to translate between field
 * names and dataset numbers. A template is read as a stream: the options first clear what is to
 * go, single fields are set as they are met, and keywords and categories are collected and merged
 * at the end. Writing a template puts out name, data and number for each dataset, then the
 * options; reading goes by the name and takes its options from the caller. The fingerprint and the
 * intersection work on the datasets directly.
 */
#include "metadata/twCCR.h"

#include "core/Globals.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdlib>

namespace {

constexpr int kSupplementalCategory = 20;
constexpr int kKeywords = 25;

// Appends to aList unless an exactly equal entry is there.
void AddUnique(QStringList &aList, const QString &aEntry)
{
  if (!aList.contains(aEntry))
    aList.append(aEntry);
}

// The template's entries first, then (when asked) the picture's own.
void MergeRepeatable(TIPTCData &aIPTCData, int aNumber, QStringList aFromTemplate, bool aAddExisting)
{
  // A template without entries for the field leaves the data as it is, even when aAddExisting is
  // false. Otherwise the template's "a", "b" and the picture's "b", "c" become "a", "b", "c", or
  // just "a", "b" when the existing ones are not asked for.
  if (aFromTemplate.isEmpty())
    return;
  if (aAddExisting)
    for (const QString &e : aIPTCData.GetRepeatable(aNumber))
      AddUnique(aFromTemplate, e);
  aIPTCData.SetRepeatable(aNumber, aFromTemplate);
}

// The text of the element the reader is at; its children are skipped.
QString ElementText(QXmlStreamReader &aReader)
{
  return aReader.readElementText(QXmlStreamReader::IncludeChildElements);
}

} // namespace

void SaveIPTCData(TIPTCData &aIPTCData, const QString &aFileName)
{
  // Must precede SaveToGraphic; it overrides whatever encoding flag the data carried before.
  aIPTCData.UTF8Encoded = Settings.IPTCSaveAsUTF8;
  aIPTCData.SaveToGraphic(aFileName, Settings.IPTCUpdateFileModifiedTime);
}

void SaveIPTCDateTimeCreate(TIPTCData &aIPTCData, double aValue)
{
  // The offset comes in seconds and leaves daylight saving out. For -12600 it is -210 minutes,
  // passed on as false, 3 and 30; the sign travels separately, hence the absolute values.
  const int offset = QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
  // UTC itself is written "+0000": "-0000" says the offset is unknown.
  aIPTCData.SetDateTimeCreated(aValue, offset >= 0, std::abs(offset) / 60, std::abs(offset) % 60);
}

int FindIPTCTagID(const QString &aTagName)
{
  // The first match in the table wins and its RecordNr is not looked at, here and in
  // FindIPTCTagName.
  for (int i = 0; i < IPTCTagTableCount; ++i)
    if (aTagName.compare(QLatin1String(IPTCTagTable[i].FieldName), Qt::CaseInsensitive) == 0)
      return IPTCTagTable[i].TagNo;
  return -1;
}

QString FindIPTCTagName(int aTagID)
{
  for (int i = 0; i < IPTCTagTableCount; ++i)
    if (IPTCTagTable[i].TagNo == aTagID)
      return QString::fromLatin1(IPTCTagTable[i].FieldName);
  return QString();
}

QString GetUniqueCCR_IPTC_ID(const TIPTCData &aIPTCData)
{
  // Position, number and length around each text, so no two different data
  // run together into the same string.
  QString id;
  // A dataset 25 with the text "sea" at position 0 adds "0:25:3:sea". A blank dataset adds nothing
  // but still takes up a position, so it changes the numbers of those after it.
  for (int i = 0; i < aIPTCData.Section2.size(); ++i) {
    const TIPTCDataSet &d = aIPTCData.Section2[i];
    const QString text = d.Text.trimmed();
    if (!text.isEmpty())
      id += QString("%1:%2:%3:").arg(i).arg(d.Number).arg(text.size()) + text;
  }
  return id;
}

bool CCR_IntersectionWith(TIPTCData &aSource, const TIPTCData &aIntersect)
{
  // Blankness is judged on the trimmed text, but the comparison uses the text as it stands, so
  // case and outer spaces matter. Datasets 25 "sea" and "sky" against 25 "sky" and "sun" leave
  // "sky".
  aSource.Section2.removeIf([&](const TIPTCDataSet &d) {
    return d.Text.trimmed().isEmpty() || !aIntersect.GetRepeatable(d.Number).contains(d.Text);
  });
  return !aSource.Section2.isEmpty();
}

void LoadIPTCDataFromXML(TIPTCData &aIPTCData, const QString &aXML, TIPTCLoadOptions aOptions)
{
  if (HasLoadOption(aOptions, IloClearCurrent))
    aIPTCData.Section2.clear();
  // Removed up front because MergeRepeatable does nothing when the template brings no categories;
  // without this the old ones would stay.
  if (!HasLoadOption(aOptions, IloAddSupCategories))
    aIPTCData.Remove(kSupplementalCategory);
  QStringList keywords, categories;
  QXmlStreamReader reader(aXML);
  QStringList path;
  // A syntax error ends the loop as well; the tags read before it still take effect.
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) {
      path.removeLast();
      continue;
    }
    if (token != QXmlStreamReader::StartElement)
      continue;
    path.append(reader.name().toString().toLower());
    // The path is in lower case, so element names match in any case. A "tag" element at another
    // depth or under another root is passed over.
    if (path != QStringList{"iptc_data", "tag"})
      continue;
    QString name, data;
    // Each branch must consume its child up to the end element, or the next call would step into
    // that child instead of on to its sibling.
    while (reader.readNextStartElement()) {
      const QString child = reader.name().toString().toLower();
      if (child == "name")
        name = ElementText(reader);
      else if (child == "data")
        data = ElementText(reader);
      else
        reader.skipCurrentElement();
    }
    path.removeLast(); // readNextStartElement consumed the tag's end
    // A name that is not in the table gives -1, and the tag is then ignored.
    const int number = FindIPTCTagID(name.trimmed());
    if (number == kKeywords)
      AddUnique(keywords, data);
    else if (number == kSupplementalCategory)
      AddUnique(categories, data);
    else if (number >= 0)
      aIPTCData.SetString(number, data);
  }
  // Merged after the loop, when the template's lists are complete, so that its entries come before
  // the picture's own.
  MergeRepeatable(aIPTCData, kKeywords, keywords, HasLoadOption(aOptions, IloAddKeywords));
  MergeRepeatable(aIPTCData, kSupplementalCategory, categories, HasLoadOption(aOptions, IloAddSupCategories));
}

QString SaveIPTCDataToXML(const TIPTCData &aIPTCData, TIPTCLoadOptions aOptions)
{
  QString xml;
  QXmlStreamWriter writer(&xml);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(-1); // one tab per level
  writer.writeStartDocument("1.0");
  writer.writeStartElement("IPTC_data");
  for (const TIPTCDataSet &d : aIPTCData.Section2) {
    writer.writeStartElement("tag");
    // A number the table lacks gets an empty name; the id element still records it.
    writer.writeTextElement("name", FindIPTCTagName(d.Number));
    writer.writeTextElement("data", d.Text.trimmed());
    writer.writeTextElement("id", QString::number(d.Number));
    writer.writeEndElement();
  }
  writer.writeStartElement("options");
  const auto flag = [&](TIPTCLoadOption o) { return HasLoadOption(aOptions, o) ? "true" : "false"; };
  writer.writeTextElement("cleartags", flag(IloClearCurrent));
  writer.writeTextElement("addkeywords", flag(IloAddKeywords));
  writer.writeTextElement("addsupcategories", flag(IloAddSupCategories));
  writer.writeEndElement();
  writer.writeEndElement();
  writer.writeEndDocument();
  // The declaration names the encoding the caller writes the text in.
  xml.replace(R"(<?xml version="1.0"?>)", R"(<?xml version="1.0" encoding="UTF-8"?>)");
  // Comes last, when the writer has finished with the string. Line breaks within the texts are
  // changed too, but an XML reader turns CR LF back into a single line feed.
  return xml.replace("\n", "\r\n");
}
