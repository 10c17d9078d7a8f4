#pragma once
// IPTC templates: XML files of IPTC fields in the user's layouts folder,
// with the load options each was saved with.

#include "metadata/IPTCData.h"
#include "metadata/TwIPTC.h"

#include <QString>
#include <QStringList>

// The user's templates folder, ending in "/".
QString IPTCTemplatesPath();
// The names (without ".xml") of the templates in aFolder; none when the
// folder is missing.
QStringList IPTCTemplateNames(const QString &aFolder);
QString IPTCTemplateFileName(const QString &aFolder, const QString &aName);

// The three load options as the window keeps them: "cleartags=True" or
// "=False", then "addkeywords", then "addsupcategories".
struct TIPTCTemplateOptions {
  bool ClearCurrent = true;
  bool AddKeywords = true;
  bool AddSupCategories = true;
};
QStringList IPTCOptionsToList(const TIPTCTemplateOptions &aOptions);
// A value counts as ticked unless it reads "False" (any case).
TIPTCTemplateOptions IPTCOptionsFromList(const QStringList &aList);
TIPTCLoadOptions IPTCLoadOptionsOf(const TIPTCTemplateOptions &aOptions);

// The template's text: its byte-order mark decides the encoding; without
// one UTF-8 when valid, else Windows-1252. Empty when it cannot be read.
QString ReadIPTCTemplateText(const QString &aFileName);
// The options stored in a template replacing aList's values (missing ones:
// cleartags False, the other two True); aList unchanged when the template
// has no "options" element. False when the text has no root element.
bool ReadIPTCTemplateOptions(const QString &aXML, QStringList &aList);
// Merges the template into aData; throws EKelnoException, with aData
// unchanged, when the text is no well-formed template. A value the IPTC
// window cannot show is left out, a text longer than a picture holds is cut:
// one line for each, to tell the user.
QStringList ApplyIPTCTemplate(TIPTCData &aData, const QString &aXML, TIPTCLoadOptions aOptions);
// UTF-8 with a byte-order mark, written to a temporary file and renamed;
// throws EKelnoException.
void SaveIPTCTemplate(const QString &aFileName, const TIPTCData &aData, TIPTCLoadOptions aOptions);

// The position of aName in aNames, appended when missing.
int AddIPTCTemplateName(QStringList &aNames, const QString &aName);
