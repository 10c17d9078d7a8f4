/*
 * Lists, reads, applies and saves IPTC templates, which are XML files in one folder. Three yes/no
 * options go with a template and take several forms: a struct, "name=True" lines, an element in
 * the XML and a set of load flags, with converters between them. Applying a template first checks
 * the whole XML, then loads it over the current data, and finally undoes or cuts what could not be
 * shown or stored, returning a note for each such change.
 */
#include "explorer/IPTCTemplates.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/twTextCodec.h"
#include "explorer/IPTCFields.h"
#include "metadata/twCCR.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// This array and the two after it belong together by index, and the loops count to a literal 3; a
// new option needs a place in each of them. Names are lower case because element names are lowered
// before the comparison.
const char *const kOptionNames[] = {"cleartags", "addkeywords", "addsupcategories"};
constexpr bool kOptionDefaults[] = {false, true, true};

bool TIPTCTemplateOptions::*const kOptionFields[] = {
    &TIPTCTemplateOptions::ClearCurrent, &TIPTCTemplateOptions::AddKeywords, &TIPTCTemplateOptions::AddSupCategories};

QString TrueFalse(bool aValue)
{
  return aValue ? QStringLiteral("True") : QStringLiteral("False");
}

// "true"/"false" as stored; anything else takes the default.
bool ReadBoolean(const QString &aText, bool aDefault)
{
  // " TRUE " reads as true, while "yes" takes the default.
  const QString t = aText.trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("1"))
    return true;
  if (t == QLatin1String("false") || t == QLatin1String("0"))
    return false;
  return aDefault;
}

// The values of the "options" element under the root; false without one.
bool ReadOptionsElement(QXmlStreamReader &aReader, bool (&aValues)[3])
{
  // Filled in first, so an option the element does not mention keeps its default.
  for (int i = 0; i < 3; ++i)
    aValues[i] = kOptionDefaults[i];
  // The reader must already stand on the root's start tag, as this loop goes through the children
  // of the current element.
  while (aReader.readNextStartElement()) {
    if (aReader.name().compare(QLatin1String("options"), Qt::CaseInsensitive) != 0) {
      // Skips the whole subtree; otherwise the next step would descend into it and could take a
      // nested "options" for the real one.
      aReader.skipCurrentElement();
      continue;
    }
    while (aReader.readNextStartElement()) {
      const QString lName = aReader.name().toString().toLower();
      // This also moves the reader to the end tag, ready for the next sibling. Nested elements add
      // their text instead of raising an error.
      const QString lText = aReader.readElementText(QXmlStreamReader::IncludeChildElements);
      for (int i = 0; i < 3; ++i)
        if (lName == QLatin1String(kOptionNames[i]))
          aValues[i] = ReadBoolean(lText, kOptionDefaults[i]);
    }
    return true;
  }
  return false;
}

// A field's name as the IPTC window labels it, else as IPTC names it.
QString FieldName(int aDataSet)
{
  for (const TIPTCField &f : IPTCFields())
    if (f.DataSet == aDataSet) {
      QString lLabel = QLatin1String(f.Label);
      return lLabel.endsWith(QLatin1Char(':')) ? lLabel.chopped(1) : lLabel;
    }
  return FindIPTCTagName(aDataSet);
}

// What the template brought into aData that the IPTC window cannot show (a
// choice it does not offer, a date it cannot read) goes back to what aData
// held before, and a text longer than a picture can hold is cut as it would
// be written: the window then shows what a save writes. One line each.
QStringList KeepWhatTheWindowWrites(TIPTCData &aData, const TIPTCData &aBefore)
{
  QStringList lNotes;
  for (const TIPTCField &f : IPTCFields()) {
    // Text and repeatable fields show whatever is stored, so they cannot be refused.
    if (f.Kind != ifkChoice && f.Kind != ifkDate && f.Kind != ifkDateTimeCreated)
      continue;
    const QString lValue = aData.GetString(f.DataSet);
    // Blank values, values that were there before the template and values the window can read are
    // left alone. An urgency of "9" from the template passes all three tests and is put back to
    // the earlier value.
    if (lValue.trimmed().isEmpty() || lValue == aBefore.GetString(f.DataSet) || !ReadIPTCField(aData, f).isEmpty())
      continue;
    aData.SetString(f.DataSet, aBefore.GetString(f.DataSet));
    // Both texts go into one arg call, so a "%1" inside the stored value is not taken for a
    // placeholder.
    lNotes << QStringLiteral("%1: \"%2\" is not a value the IPTC window offers; left out.")
                  .arg(FieldName(f.DataSet), lValue);
  }
  // The character set is changed on a copy, so aData keeps its own flag.
  TIPTCData lAsSaved = aData;
  lAsSaved.UTF8Encoded = Settings.IPTCSaveAsUTF8; // the character set SaveIPTCData writes
  for (TIPTCDataSet &d : aData.Section2) {
    const QString lStorable = lAsSaved.StorableText(d.Text);
    // A shorter result means the text would be cut on saving. Texts the picture already held in
    // that dataset are not touched or reported.
    if (lStorable.size() == d.Text.size() || aBefore.GetRepeatable(d.Number).contains(d.Text))
      continue;
    lNotes << QStringLiteral("%1: %2 characters, more than an IPTC field holds; cut to the first %3.")
                  .arg(FieldName(d.Number))
                  .arg(d.Text.size())
                  .arg(lStorable.size());
    // Replaced after the note is made, because the note reports the old length.
    d.Text = lStorable;
  }
  return lNotes;
}

} // namespace

QString IPTCTemplatesPath()
{
  // UserLayoutsPath must end with a separator; the result ends with one too, which
  // IPTCTemplateFileName relies on when it joins folder and name.
  return Settings.UserLayoutsPath + QStringLiteral("IPTC/");
}

QStringList IPTCTemplateNames(const QString &aFolder)
{
  QStringList lNames;
  const QDir lDir(aFolder);
  if (!lDir.exists())
    return lNames;
  const QFileInfoList lFiles = lDir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System,
                                                  QDir::Name | QDir::IgnoreCase);
  // The complete base name drops just the last suffix: "press.2.xml" gives "press.2", from which
  // the file name can be built again.
  for (const QFileInfo &f : lFiles)
    lNames.append(f.completeBaseName());
  return lNames;
}

QString IPTCTemplateFileName(const QString &aFolder, const QString &aName)
{
  return aFolder + aName + QStringLiteral(".xml");
}

QStringList IPTCOptionsToList(const TIPTCTemplateOptions &aOptions)
{
  QStringList lList;
  for (int i = 0; i < 3; ++i)
    lList.append(QLatin1String(kOptionNames[i]) + QLatin1Char('=') + TrueFalse(aOptions.*kOptionFields[i]));
  return lList;
}

TIPTCTemplateOptions IPTCOptionsFromList(const QStringList &aList)
{
  TIPTCTemplateOptions lOptions;
  for (int i = 0; i < 3; ++i) {
    const QString lPrefix = QLatin1String(kOptionNames[i]) + QLatin1Char('=');
    for (const QString &l : aList)
      if (l.startsWith(lPrefix, Qt::CaseInsensitive))
        lOptions.*kOptionFields[i] = l.mid(lPrefix.size()).compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
  }
  return lOptions;
}

TIPTCLoadOptions IPTCLoadOptionsOf(const TIPTCTemplateOptions &aOptions)
{
  TIPTCLoadOptions lSet = 0;
  if (aOptions.ClearCurrent)
    lSet |= IPTCLoadOptions({IloClearCurrent});
  if (aOptions.AddKeywords)
    lSet |= IPTCLoadOptions({IloAddKeywords});
  if (aOptions.AddSupCategories)
    lSet |= IPTCLoadOptions({IloAddSupCategories});
  return lSet;
}

QString ReadIPTCTemplateText(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    return QString();
  return DecodeText(lFile.readAll());
}

bool ReadIPTCTemplateOptions(const QString &aXML, QStringList &aList)
{
  QXmlStreamReader lReader(aXML);
  // False means there is no root element to read. A template without options returns true and
  // leaves aList as it was.
  if (!lReader.readNextStartElement())
    return false;
  bool lValues[3];
  if (!ReadOptionsElement(lReader, lValues))
    return true;
  TIPTCTemplateOptions lOptions;
  for (int i = 0; i < 3; ++i)
    lOptions.*kOptionFields[i] = lValues[i];
  aList = IPTCOptionsToList(lOptions);
  return true;
}

QStringList ApplyIPTCTemplate(TIPTCData &aData, const QString &aXML, TIPTCLoadOptions aOptions)
{
  QXmlStreamReader lCheck(aXML);
  // Reading to the end finds malformed XML before aData is changed, so this exception leaves the
  // caller's data as it was.
  while (!lCheck.atEnd())
    lCheck.readNext();
  if (lCheck.hasError())
    throw EKelnoException(QStringLiteral("The IPTC template cannot be read: %1 (line %2).")
                              .arg(lCheck.errorString())
                              .arg(lCheck.lineNumber()));
  const TIPTCData lBefore = aData;
  LoadIPTCDataFromXML(aData, aXML, aOptions);
  return KeepWhatTheWindowWrites(aData, lBefore);
}

void SaveIPTCTemplate(const QString &aFileName, const TIPTCData &aData, TIPTCLoadOptions aOptions)
{
  TSaveFile lFile(aFileName);
  // The steps stop at the first failure, so a file whose write failed is not committed.
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(EncodeText(SaveIPTCDataToXML(aData, aOptions), teUTF8, true)) < 0
      || !CommitSaveFile(lFile))
    throw EKelnoException(
        QStringLiteral("Unable to save the IPTC template \"%1\": %2").arg(aFileName, lFile.errorString()));
}

int AddIPTCTemplateName(QStringList &aNames, const QString &aName)
{
  // A name already present is not added twice. A new one goes to the end, not into sorted place,
  // so the returned index stays valid for this list.
  for (int i = 0; i < aNames.size(); ++i)
    if (aNames[i] == aName) // file names differ by letter case here
      return i;
  aNames.append(aName);
  return int(aNames.size() - 1);
}
