#pragma once
// The tag and section language of page templates: sections framed by
// "<!--BeginName-->" and "<!--EndName-->" comments, angle tags with
// arguments, head code placement, and the small markup helpers that follow
// the HTML or XHTML flavour of the pages.

#include <QChar>
#include <QString>

// The delimiters of angle tags; every search for a tag's end uses EndTagCharacter.
inline constexpr QChar BeginTagCharacter = u'<';
inline constexpr QChar EndTagCharacter = u'>';
// Pages, style sheets and feeds are written with Windows line ends.
inline const QString kCRLF = QStringLiteral("\r\n");

struct TMIMETypeExtension {
  const char *Extension; // lower case, without the dot
  const char *MimeType;
};
extern const TMIMETypeExtension MIMEExtensionsTable[16];

// Cuts out every section aSectionLabel (label in any letter case; blanks and
// line breaks allowed inside the comments, none between Begin/End and the
// label). Each Begin pairs with the nearest following End.
QString RemoveTemplateSection(const QString &aText, const QString &aSectionLabel);
// Cuts out the sections aSectionName that do not hold aMustExistString (any case).
QString RemoveSectionWithoutTag(const QString &aTemplate, const QString &aSectionName, const QString &aMustExistString);
// When the template holds aTag (any case): cuts out the sections aSectionName
// that hold it. Otherwise the template unchanged.
QString RemoveTagSection(const QString &aTemplate, const QString &aSectionName, const QString &aTag);
// The "NavigationElement" sections holding aNavTag go, then the tag itself.
QString RemoveNavigationItem(const QString &aTemplate, const QString &aNavTag);

// Replaces every match of the pattern (no regard to case, shortest match,
// "." matches line breaks). With aUseSubstitution "$n" in aTo stands for
// sub-expression n; otherwise aTo is taken as it stands.
QString REReplace(const QString &aText, const QString &aREFrom, const QString &aTo, bool aUseSubstitution);

// The first "<" followed by the name (any case) up to the next ">"; empty
// when none. The name may be the start of a longer word.
QString GetSimpleTag(const QString &aText, const QString &aTagName);
// The value of one argument of an angle tag; empty when absent. Throws
// std::runtime_error("No argument found.") for an unquoted value followed by
// neither a blank nor the tag's end.
QString GetTagArgumentValue(const QString &Tag, const QString &Argument);
// From the first aTagBegin (any case) up to and including the next
// EndTagCharacter; empty when either is missing.
QString GetTagOld(const QString &Code, const QString &TagBegin);

// Puts aHeadCode into a page: in place of the head tag, else before
// "</head>", else into a new head before "<body"; else it is lost.
QString AddToHeadSection(const QString &aTemplate, const QString &aHeadCode, const QString &aDefaultHeadTag);

// "application/octet-stream" for an extension missing from the table; empty
// for a name without extension.
QString GetMIMETypeFromExtension(const QString &aFileName);

void GetJavaScriptTags(QString &aBegin, QString &aEnd, bool aXHTMLCompliant);
QString HTMLTagEnd(bool aXHTMLCompliant);
QString NewLineHTMLTag(bool aXHTMLCompliant);
// Double quotation marks made "&quot;", the whole enclosed in double quotation marks.
QString QuotedTooltip(const QString &aText);
QString HTMLDecode(const QString &aData);
