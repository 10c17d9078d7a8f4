/*
 * Text tools for templates and tags. The section functions all go through CutSections and differ
 * only in the test that decides which sections go. Every pattern here, REReplace's included, is
 * compiled by SectionRegExp with the same switches: case is ignored, a dot matches line breaks
 * too, and quantifiers are lazy by default. The functions return new text and leave their input
 * alone, apart from GetJavaScriptTags, which fills its two parameters.
 */
#include "generator/HTMLUtils.h"

#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <stdexcept>

// Keys are lower case and without the dot, because GetMIMETypeFromExtension lowers the extension
// before comparing; an entry in capitals would never match.
const TMIMETypeExtension MIMEExtensionsTable[16] = {
    {"3gp", "video/3gpp"},     {"avi", "video/x-msvideo"}, {"bmp", "image/bmp"},  {"flv", "video/x-flv"},
    {"gif", "image/gif"},      {"jpeg", "image/jpeg"},     {"jpg", "image/jpeg"}, {"mov", "video/quicktime"},
    {"mp4", "video/mp4"},      {"mpeg", "video/mpeg"},     {"mpg", "video/mpeg"}, {"png", "image/png"},
    {"qt", "video/quicktime"}, {"svg", "image/svg+xml"},   {"tif", "image/tiff"}, {"tiff", "image/tiff"},
};

namespace {

// The switches every section pattern and REReplace run with. A pattern is
// compiled once a thread: every page uses the same few over and over.
QRegularExpression SectionRegExp(const QString &aPattern)
{
  // One cache for each thread needs no lock.
  thread_local QHash<QString, QRegularExpression> lCompiled;
  auto it = lCompiled.constFind(aPattern);
  if (it != lCompiled.constEnd())
    return *it;
  // Callers of REReplace can bring any number of patterns, so the cache is emptied at 256 entries
  // and fills again. Results are returned by value and outlive the clearing.
  if (lCompiled.size() >= 256)
    lCompiled.clear();
  return *lCompiled.insert(aPattern, QRegularExpression(aPattern, QRegularExpression::CaseInsensitiveOption
                                                                      | QRegularExpression::DotMatchesEverythingOption
                                                                      | QRegularExpression::InvertedGreedinessOption));
}

QRegularExpression SectionPattern(const QString &aName)
{
  // Escaped, so that a dot or bracket in a section name stands for itself.
  const QString lName = QRegularExpression::escape(aName);
  return SectionRegExp(QStringLiteral("<!--\\s*Begin") + lName + QStringLiteral("\\s*-->.*<!--\\s*End") + lName
                       + QStringLiteral("\\s*-->"));
}

// Every section aName for which aCut says so is cut out; the text between
// and after the sections stays.
QString CutSections(const QString &aText, const QString &aName, const std::function<bool(const QString &)> &aCut)
{
  // lFrom marks the end of the last section cut. A section that is kept does not move it and is
  // copied along with the text around it: in A s1 B s2 C with only s2 cut, "A s1 B" is copied in
  // one go, then C.
  QString lResult;
  qsizetype lFrom = 0;
  auto it = SectionPattern(aName).globalMatch(aText);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (!aCut(m.captured()))
      continue;
    lResult += QStringView(aText).mid(lFrom, m.capturedStart() - lFrom);
    lFrom = m.capturedEnd();
  }
  lResult += QStringView(aText).mid(lFrom);
  return lResult;
}

// An empty aPart is found in every text.
bool ContainsText(const QString &aText, const QString &aPart)
{
  return aText.contains(aPart, Qt::CaseInsensitive);
}

// aTo with "$n" made sub-expression n of the match.
QString Substitute(const QString &aTo, const QRegularExpressionMatch &aMatch)
{
  QString lResult;
  for (qsizetype i = 0; i < aTo.size(); ++i) {
    // Only one digit is read: "$12" is sub-expression 1 followed by "2", and "$0" is the whole
    // match. A number the pattern does not have gives nothing, and a dollar sign without a digit
    // stays.
    if (aTo[i] == QLatin1Char('$') && i + 1 < aTo.size() && aTo[i + 1].isDigit()) {
      lResult += aMatch.captured(aTo[i + 1].digitValue());
      ++i;
    } else {
      lResult += aTo[i];
    }
  }
  return lResult;
}

// The text without its enclosing double quotation marks, doubled marks
// inside made single.
QString Dequoted(const QString &aText)
{
  // A single quotation mark is both start and end, so the length test keeps it from being treated
  // as a pair.
  if (aText.size() < 2 || !aText.startsWith(QLatin1Char('"')) || !aText.endsWith(QLatin1Char('"')))
    return aText;
  QString lInner = aText.mid(1, aText.size() - 2);
  return lInner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

QString RemoveTemplateSection(const QString &aText, const QString &aSectionLabel)
{
  return CutSections(aText, aSectionLabel, [](const QString &) { return true; });
}

// The counterpart of RemoveTagSection: here a section is kept when it contains the string, there
// it is cut.
QString RemoveSectionWithoutTag(const QString &aTemplate, const QString &aSectionName, const QString &aMustExistString)
{
  return CutSections(aTemplate, aSectionName,
                     [&](const QString &aSection) { return !ContainsText(aSection, aMustExistString); });
}

QString RemoveTagSection(const QString &aTemplate, const QString &aSectionName, const QString &aTag)
{
  if (!ContainsText(aTemplate, aTag))
    return aTemplate;
  return CutSections(aTemplate, aSectionName, [&](const QString &aSection) { return ContainsText(aSection, aTag); });
}

// Cuts the navigation elements that hold the tag, then removes the tag itself wherever it stands
// outside such an element.
QString RemoveNavigationItem(const QString &aTemplate, const QString &aNavTag)
{
  if (!ContainsText(aTemplate, aNavTag))
    return aTemplate;
  return ReplaceStrings(RemoveTagSection(aTemplate, QStringLiteral("NavigationElement"), aNavTag), aNavTag, QString());
}

QString REReplace(const QString &aText, const QString &aREFrom, const QString &aTo, bool aUseSubstitution)
{
  const QRegularExpression lRE = SectionRegExp(aREFrom);
  // A pattern that does not compile leaves the text unchanged instead of raising an error.
  if (!lRE.isValid())
    return aText;
  QString lResult;
  qsizetype lFrom = 0;
  auto it = lRE.globalMatch(aText);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    lResult += QStringView(aText).mid(lFrom, m.capturedStart() - lFrom);
    // Without substitution aTo is inserted literally, dollar signs included.
    lResult += aUseSubstitution ? Substitute(aTo, m) : aTo;
    lFrom = m.capturedEnd();
  }
  lResult += QStringView(aText).mid(lFrom);
  return lResult;
}

QString GetSimpleTag(const QString &aText, const QString &aTagName)
{
  // The lazy ".*" ends the match at the first closing bracket; without a match the result is
  // empty.
  const QRegularExpression lRE =
      SectionRegExp(QStringLiteral("<\\s*") + QRegularExpression::escape(aTagName) + QStringLiteral("\\s*.*\\s*>"));
  return lRE.match(aText).captured();
}

// Finds Argument, then the equals sign after it, then the value, quoted or bare. In "img width=100
// height=50" the name "width" is at 4, the equals sign at 9 and the next blank at 13, so
// characters 10 to 12 give "100". A missing argument or an unclosed quotation mark gives an empty
// string.
QString GetTagArgumentValue(const QString &Tag, const QString &Argument)
{
  if (Argument.isEmpty())
    return QString();
  const qsizetype lArg = Tag.indexOf(Argument, 0, Qt::CaseInsensitive);
  if (lArg < 0)
    return QString();
  // Searching from the last character of the name, not behind it, lets callers pass "width=" as
  // well as "width".
  const qsizetype lLast = lArg + Argument.size() - 1;
  const qsizetype lEquals = Tag.indexOf(QLatin1Char('='), lLast);
  const qsizetype lClose = Tag.indexOf(EndTagCharacter, lLast);
  // An equals sign beyond the end of the tag belongs to later text, so the argument has no value.
  if (lEquals < 0 || (lClose >= 0 && lClose < lEquals))
    return QString();

  const qsizetype lStart = lEquals + 1;
  QString lValue;
  if (lStart < Tag.size() && Tag[lStart] == QLatin1Char('"')) {
    const qsizetype lQuote = Tag.indexOf(QLatin1Char('"'), lStart + 1);
    if (lQuote < 0)
      return QString();
    // Both quotation marks are kept here, for Dequoted to take off.
    lValue = Tag.mid(lStart, lQuote - lStart + 1);
  } else {
    const qsizetype lBlank = Tag.indexOf(QLatin1Char(' '), lStart);
    const qsizetype lEnd = Tag.indexOf(EndTagCharacter, lStart);
    const qsizetype lOpen = Tag.indexOf(BeginTagCharacter, lStart);
    // A bare value ends at a blank or at the tag's end, whichever comes first. With neither, or
    // with a new tag opening before the end, an exception is thrown, so callers must be ready for
    // it.
    if (lBlank >= 0 && (lEnd < 0 || lBlank < lEnd))
      lValue = Tag.mid(lStart, lBlank - lStart);
    else if (lEnd >= 0 && (lOpen < 0 || lOpen > lEnd))
      lValue = Tag.mid(lStart, lEnd - lStart);
    else
      throw std::runtime_error("No argument found.");
  }
  return Dequoted(lValue.trimmed());
}

QString GetTagOld(const QString &Code, const QString &TagBegin)
{
  const qsizetype lBegin = Code.indexOf(TagBegin, 0, Qt::CaseInsensitive);
  if (lBegin < 0 || TagBegin.isEmpty())
    return QString();
  // The search starts behind TagBegin, and the closing bracket is part of the result.
  const qsizetype lEnd = Code.indexOf(EndTagCharacter, lBegin + TagBegin.size());
  if (lEnd < 0)
    return QString();
  return Code.mid(lBegin, lEnd - lBegin + 1);
}

// Tries three places in turn: the placeholder tag, the end of an existing head, and a new head in
// front of the body. A template with none of them comes back without the code. With empty head
// code nothing is touched, so a placeholder stays in.
QString AddToHeadSection(const QString &aTemplate, const QString &aHeadCode, const QString &aDefaultHeadTag)
{
  if (aHeadCode.isEmpty())
    return aTemplate;
  if (ContainsText(aTemplate, aDefaultHeadTag))
    return ReplaceStrings(aTemplate, aDefaultHeadTag, aHeadCode);
  const QString lHeadEnd = QStringLiteral("</head>");
  if (ContainsText(aTemplate, lHeadEnd))
    return ReplaceStrings(aTemplate, lHeadEnd, kCRLF + aHeadCode + kCRLF + lHeadEnd);
  // Without its closing bracket, so that a body tag with attributes is found and keeps them.
  const QString lBody = QStringLiteral("<body");
  if (ContainsText(aTemplate, lBody))
    return ReplaceStrings(aTemplate, lBody,
                          QStringLiteral("<head>") + kCRLF + aHeadCode + kCRLF + QStringLiteral("</head>") + kCRLF
                              + lBody);
  return aTemplate;
}

QString GetMIMETypeFromExtension(const QString &aFileName)
{
  const QString lExt = ExtractFileExt(aFileName);
  if (lExt.isEmpty())
    return QString();
  // "photo.JPG" gives "jpg" and so image/jpeg. An unlisted extension gives the general binary
  // type, while a name without one gives an empty string.
  const QString lKey = lExt.mid(1).toLower();
  for (const TMIMETypeExtension &m : MIMEExtensionsTable)
    if (lKey == QLatin1String(m.Extension))
      return QLatin1String(m.MimeType);
  return QStringLiteral("application/octet-stream");
}

void GetJavaScriptTags(QString &aBegin, QString &aEnd, bool aXHTMLCompliant)
{
  aBegin = QStringLiteral("<script type=\"text/javascript\">") + kCRLF;
  aEnd = QStringLiteral("</script>");
  // The CDATA marks stand behind script comment signs, so an XML parser sees them and the script
  // engine does not. They must lie inside the script element, hence the end mark goes before aEnd.
  if (aXHTMLCompliant) {
    aBegin += QStringLiteral("// <![CDATA[") + kCRLF;
    aEnd = QStringLiteral("// ]]>") + kCRLF + aEnd;
  }
}

QString HTMLTagEnd(bool aXHTMLCompliant)
{
  return aXHTMLCompliant ? QStringLiteral(" />") : QStringLiteral(">");
}

QString NewLineHTMLTag(bool aXHTMLCompliant)
{
  return aXHTMLCompliant ? QStringLiteral("<br />") : QStringLiteral("<br>");
}

// Only quotation marks are replaced; entities already in the text keep their meaning.
QString QuotedTooltip(const QString &aText)
{
  QString lText = aText;
  return QLatin1Char('"') + lText.replace(QLatin1Char('"'), QStringLiteral("&quot;")) + QLatin1Char('"');
}

QString HTMLDecode(const QString &aData)
{
  QString lText = aData;
  lText.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  lText.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  lText.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  // The ampersand must come last: an escaped "&amp;lt;" has to end as "&lt;", and decoding
  // ampersands first would turn it into a bracket.
  lText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return lText;
}
