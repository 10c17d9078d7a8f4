/*
 * Works out the new names for a batch rename and renames nothing itself. One object serves the
 * whole list, because the number of rows sets the width of the counters. A name is either a prefix
 * with a counter, or a pattern whose tags are filled in a fixed order and which then goes through
 * the optional text, web and case edits. Leading dots and excess length come off at the end, and
 * an empty result means that the file keeps its name.
 */
#include "explorer/RenameNames.h"

#include "core/Globals.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/HTMLUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kDefaultMaxLength = 200;

QString LeftTrimmed(const QString &aText)
{
  qsizetype i = 0;
  while (i < aText.size() && aText[i].isSpace())
    ++i;
  return aText.mid(i);
}

int DigitCount(int aNumber)
{
  // 9 files need 1 digit and 120 need 3. qMax keeps a minus sign from being counted as a digit.
  return int(QString::number(qMax(aNumber, 1)).size());
}

QString Padded(int aNumber, int aDigits)
{
  // The width is a minimum: 7 in 3 digits is 007, while 1234 stays whole.
  return QStringLiteral("%1").arg(aNumber, aDigits, 10, QLatin1Char('0'));
}

QString Argument(const QString &aTag, const char *aName)
{
  return GetTagArgumentValue(aTag, QLatin1String(aName)).trimmed();
}

// The argument as a number; aAbsent when it is not given, aNotANumber when
// it is given but is not one.
int NumberArgument(const QString &aTag, const char *aName, int aAbsent, int aNotANumber)
{
  const QString lValue = Argument(aTag, aName);
  if (lValue.isEmpty())
    return aAbsent;
  bool lOK = false;
  const int n = lValue.toInt(&lOK);
  return lOK ? n : aNotANumber;
}

QString Cut(const QString &aValue, const QString &aTag)
{
  // A negative maxlength gives an empty text; without qMax, left() would return the whole string
  // for it.
  return aValue.left(qMax(0, NumberArgument(aTag, "maxlength", kDefaultMaxLength, kDefaultMaxLength)));
}

QString Formatted(const QString &aTag, double aDateTime)
{
  return FormatDateTime(Argument(aTag, "format"), aDateTime);
}

QString ExifTag(const TExifInfo &aExif, const QString &aTag)
{
  const QString lField = Argument(aTag, "field");
  // Dates go through the tag's format and are not cut to maxlength; a value of 0 or less counts as
  // no date and leaves nothing.
  if (aExif.GetDataType(lField) == estDateTime) {
    const double lValue = aExif.GetDateTimeValue(lField);
    return lValue > 0 ? Formatted(aTag, lValue) : QString();
  }
  return Cut(aExif.GetStringValue(lField), aTag);
}

QString IPTCTag(const TIPTC &aIPTC, const QString &aTag)
{
  const QString lField = Argument(aTag, "field");
  struct TDated {
    const char *Field;
    double (TIPTC::*Value)() const;
  };
  // Pairs each dated field with its getter, so one loop serves all four; any other field is
  // inserted as text.
  static const TDated kDated[] = {{"DateCreated", &TIPTC::GetDateCreated},
                                  {"ReleaseDate", &TIPTC::GetReleaseDate},
                                  {"TimeCreated", &TIPTC::GetTimeCreated},
                                  {"ReleaseTime", &TIPTC::GetReleaseTime}};
  for (const TDated &d : kDated)
    if (lField.compare(QLatin1String(d.Field), Qt::CaseInsensitive) == 0) {
      // Whether the field is there is judged by its stored text, not by the number its getter
      // returns.
      if (aIPTC.TagDataByName(QLatin1String(d.Field)).isEmpty())
        return QString();
      // The time fields find "format" inside "timeformat".
      return Formatted(aTag, (aIPTC.*d.Value)());
    }
  return Cut(aIPTC.TagDataByName(lField), aTag);
}

QString ReplaceMetadataTags(const QString &aName, const QString &aFullFileName)
{
  TExifInfo lExif;
  // Read once here for all the tags of the name, not once for each tag.
  lExif.LoadFromFile(aFullFileName, hptEXIF);
  lExif.ParseIPTC();
  QString lName = ReplaceTagKind(aName, QStringLiteral("jpegcomment"),
                                 [&](const QString &aTag) { return Cut(lExif.GetJpegComment(), aTag); });
  lName = ReplaceTagKind(lName, QStringLiteral("exif"), [&](const QString &aTag) { return ExifTag(lExif, aTag); });
  lName =
      ReplaceTagKind(lName, QStringLiteral("iptc"), [&](const QString &aTag) { return IPTCTag(*lExif.IPTC, aTag); });
  // A comment or caption can hold characters that no file name may have, so the finished name is
  // made legal as a whole.
  return CreateLegalFileName(lName, false, false);
}

} // namespace

TRenameRecipe TRenameRecipe::FromSettings()
{
  const TKelnoSettings &s = Settings;
  TRenameRecipe r;
  r.DoRenameFiles = s.RenameDoRenameFiles;
  r.FileName = s.RenameFileName;
  r.DoStringEdit = s.RenameDoStringEdit;
  r.StringDelete = s.RenameStringDelete;
  r.StringReplace = s.RenameStringReplace;
  r.StringReplaceWith = s.RenameStringReplaceWith;
  r.MakeWebSafe = s.RenameMakeWebSafe;
  r.DoSetCase = s.RenameDoSetCase;
  r.CaseOption = s.RenameCaseOption;
  return r;
}

QString ReplaceTagKind(const QString &aText, const QString &aName,
                       const std::function<QString(const QString &aTag)> &aValue)
{
  // Whatever stands between the name and the next ">" belongs to the tag, so <counter digits=3>
  // matches as well as <counter>. An argument therefore cannot contain ">".
  const QRegularExpression lTag(QStringLiteral("<\\s*") + QRegularExpression::escape(aName) + QStringLiteral("[^>]*>"),
                                QRegularExpression::CaseInsensitiveOption);
  QString lText = aText;
  qsizetype lFrom = 0;
  for (QRegularExpressionMatch m = lTag.match(lText, lFrom); m.hasMatch(); m = lTag.match(lText, lFrom)) {
    const QString lValue = aValue(m.captured());
    lText.replace(m.capturedStart(), m.capturedLength(), lValue);
    // Goes on behind the inserted value, so a value that itself contains such a tag is not filled
    // again and the loop comes to an end. A tag at 5 replaced by 3 characters continues at 8.
    lFrom = m.capturedStart() + lValue.size();
  }
  return lText;
}

QString LimitNameLength(const QString &aName, int aCounterPos, int aMaxLength)
{
  const int c = int(aName.size()) - aMaxLength;
  if (c <= 0)
    return aName;
  QString lName = aName;
  // aCounterPos counts from 1, and the excess is taken from just before the counter so that the
  // numbers survive. With 5 characters too many and the counter at 21, the characters at indexes
  // 15 to 19 go and the counter at index 20 moves up.
  if (c < aCounterPos)
    return lName.remove(aCounterPos - 1 - c, c);
  const qsizetype lDot = lName.lastIndexOf(QLatin1Char('.'));
  if (lDot < 0)
    return lName;
  // Here the excess goes from the end of the stem, which keeps the extension: 3 too many turn
  // "holiday.jpg" into "holi.jpg". At most the whole stem is removed, so the result can still be
  // longer than aMaxLength.
  const qsizetype lCut = qMin<qsizetype>(c, lDot);
  return lName.remove(lDot - lCut, lCut);
}

QString AddCounterToPattern(const QString &aPattern)
{
  // The counter goes before the extension: "img.<extension>" becomes "img<counter>.<extension>".
  const QString lExt = ExtractFileExt(aPattern);
  return aPattern.left(aPattern.size() - lExt.size()) + QStringLiteral("<counter>") + lExt;
}

TRenameNames::TRenameNames(const TRenameInput &aInput, int aRowCount) : fInput(aInput), fNoDigits(DigitCount(aRowCount))
{
  if (fInput.Simple) {
    fFilePrefix = LeftTrimmed(fInput.SimplePrefix);
    fCounterPos = int(fFilePrefix.size()) + 1;
  } else {
    fFilePrefix = LeftTrimmed(fInput.Recipe.FileName);
    // indexOf gives -1 when the pattern has no plain "<counter>", which becomes 0; LimitNameLength
    // then shortens the name before its extension instead.
    fCounterPos = int(fFilePrefix.indexOf(QLatin1String("<counter>"))) + 1;
  }
}

QString TRenameNames::NewName(int aIndex, const QString &aFullFileName, QString *aError) const
{
  const QString lName =
      fInput.Simple ? SimpleName(aIndex, ExtractFileExt(aFullFileName).mid(1)) : PatternName(aIndex, aFullFileName);
  // Empty here means that no step produced a name, so the file is left alone and no error is
  // reported.
  if (lName.isEmpty())
    return lName;
  // A tag value such as "../x" would make a hidden file the view no longer
  // shows; the extension keeps its dot.
  const QString lExt = ExtractFileExt(lName);
  QString lStem = lName.left(lName.size() - lExt.size());
  // Every leading dot goes, so "..x.jpg" becomes "x.jpg".
  while (lStem.startsWith(QLatin1Char('.')))
    lStem.remove(0, 1);
  if (lStem.isEmpty()) {
    if (aError)
      *aError = QStringLiteral("Left as it is: \"%1\" has no name before the extension").arg(lName);
    return QString();
  }
  return LimitNameLength(lStem + lExt, fCounterPos);
}

QString TRenameNames::SimpleName(int aIndex, const QString &aExtension) const
{
  // The first of 120 files with the prefix "trip" and the extension "jpg" becomes "trip001.jpg".
  return fFilePrefix + Padded(aIndex + 1, fNoDigits) + QLatin1Char('.') + aExtension;
}

QString TRenameNames::PatternName(int aIndex, const QString &aFullFileName) const
{
  const TRenameRecipe &r = fInput.Recipe;
  const QString lOldName = QFileInfo(aFullFileName).fileName();
  QString lName;
  if (r.DoRenameFiles)
    lName = ReplaceFileTags(r.FileName, aIndex, aFullFileName);
  // Lets each edit work on the old file name when no earlier step has made one, as with pattern
  // renaming switched off. It runs inside the edits only, so with all of them off the name stays
  // empty and the file keeps its own.
  const auto lOldWhenEmpty = [&] {
    if (lName.isEmpty())
      lName = lOldName;
  };
  if (r.DoStringEdit) {
    lOldWhenEmpty();
    // Deleting comes first, so the replacement searches the text that is left: with "_" deleted
    // from "IMG_01", it can find "IMG0".
    lName = ReplaceStrings(lName, r.StringDelete, QString());
    lName = ReplaceStrings(lName, r.StringReplace, r.StringReplaceWith);
  }
  if (r.MakeWebSafe) {
    lOldWhenEmpty();
    lName = CreateWebSafeFileName(lName, false, kRenameMaxNameLength);
  }
  if (r.DoSetCase) {
    lOldWhenEmpty();
    lName = lName.toLower();
    // The extension has been lowered along with the rest. With coTitle "IMG 01.JPG" becomes "Img
    // 01.jpg"; a first character outside a to z stays as it is.
    if (r.CaseOption == coTitle && !lName.isEmpty() && lName[0] >= u'a' && lName[0] <= u'z')
      lName[0] = lName[0].toUpper();
  }
  return lName;
}

QString TRenameNames::ReplaceFileTags(QString aName, int aIndex, const QString &aFullFileName) const
{
  const QFileInfo lFile(aFullFileName);
  const QString lExt = ExtractFileExt(aFullFileName);
  aName = ReplaceStrings(aName, QStringLiteral("<filename>"), RemoveFileExt(lFile.fileName()));
  aName = ReplaceStrings(aName, QStringLiteral("<foldername>"), fInput.FolderName);
  const double lNow = DateTimeToDouble(QDateTime::currentDateTime());
  aName = ReplaceTagKind(aName, QStringLiteral("today"), [&](const QString &aTag) { return Formatted(aTag, lNow); });
  aName = ReplaceTagKind(aName, QStringLiteral("filedate"), [&](const QString &aTag) {
    const QDateTime lModified = lFile.lastModified();
    return lModified.isValid() ? Formatted(aTag, DateTimeToDouble(lModified)) : QString();
  });
  aName = ReplaceTagKind(aName, QStringLiteral("counter"), [&](const QString &aTag) {
    // The fifth file, aIndex 4, with start=10 and digits=3 gets 014. A missing digits takes the
    // width that fits the number of rows, while one that is not a number counts as 1.
    return Padded(aIndex + NumberArgument(aTag, "start", 1, 1), NumberArgument(aTag, "digits", fNoDigits, 1));
  });
  // The pattern supplies the dot itself, so only the part after it is inserted.
  aName = ReplaceStrings(aName, QStringLiteral("<extension>"), lExt.mid(1));
  if (aName.contains(QLatin1String("<kelno"), Qt::CaseInsensitive)) {
    QString lTitle1, lTitle2, lLink;
    // Asked for only when the name has such a tag, and once for all of them. Without a Titles
    // function the tags become empty.
    if (fInput.Titles)
      fInput.Titles(aFullFileName, lTitle1, lTitle2, lLink);
    aName = ReplaceTagKind(aName, QStringLiteral("kelno"), [&](const QString &aTag) {
      const QString lField = Argument(aTag, "field").toLower();
      const QString lValue = lField == QLatin1String("title1")   ? lTitle1
                             : lField == QLatin1String("title2") ? lTitle2
                             : lField == QLatin1String("link")   ? lLink
                                                                 : QString();
      return Cut(lValue, aTag);
    });
  }
  static const QRegularExpression kMetadata(QStringLiteral("<(exif|iptc|jpegcomment)"),
                                            QRegularExpression::CaseInsensitiveOption);
  // The picture's metadata is loaded only when a tag needs it, which spares opening every file for
  // a plain pattern.
  if (aName.contains(kMetadata)) {
    // Unreadable metadata leaves the name as it was before this step.
    try {
      aName = ReplaceMetadataTags(aName, aFullFileName);
    } catch (const std::exception &) {
    }
  }
  return aName;
}

void BuildNewNames(const TRenameInput &aInput, const QStringList &aFullFileNames, QStringList &aNewNames,
                   QStringList *aErrors)
{
  // Both lists get one entry for each file before the loop, so old entries are gone, the indexes
  // match and the pointer into aErrors stays valid. An entry left empty in aErrors means there is
  // nothing to report.
  aNewNames = QStringList(aFullFileNames.size(), QString());
  if (aErrors)
    *aErrors = aNewNames;
  const TRenameNames lNames(aInput, int(aFullFileNames.size()));
  for (qsizetype i = 0; i < aFullFileNames.size(); ++i)
    aNewNames[i] = lNames.NewName(int(i), aFullFileNames[i], aErrors ? &(*aErrors)[i] : nullptr);
}
