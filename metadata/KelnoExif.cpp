/*
 * Renders EXIF and IPTC tags as HTML tables or plain text lines, lists EXIF field names, reads and
 * writes JPEG comments, and asks whether a rotation should be saved in the EXIF data. The tables
 * are built from AddRow, whose HTML cells take their style from a shared variable that GetEXIFHTML
 * sets first. The rotation question keeps its answer in gRotate, so one answer serves the
 * following files until ResetConfirmRotateEXIF.
 */
#include "metadata/KelnoExif.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "metadata/ExifUtils.h"
#include "metadata/Exifrotation.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QFileInfo>

namespace {

// Set by GetEXIFHTML and read by Cell. A table function called directly uses the style left by the
// last GetEXIFHTML call, or none before the first.
QString uTitleStyle;

// uRotateAnswerWasYes means something only while uRotateDialogShown is true.
struct TRotateQuestion {
  bool uRotateDialogShown = false;
  bool uRotateAnswerWasYes = false;
  bool uDoNotAskRotateAgain = false;
};
TRotateQuestion gRotate;

// The order here is the order GetEXIFGeneralFieldNames hands out. The names are converted as
// Latin-1, so keep them within that set.
const char *const kEXIFGeneralFieldNames[] = {"ImageDescription",
                                              "Make",
                                              "Model",
                                              "Orientation",
                                              "DateTime",
                                              "YCbCrPositioning",
                                              "ExposureTime",
                                              "FNumber",
                                              "ExposureProgram",
                                              "ISOSpeedRatings",
                                              "DateTimeOriginal",
                                              "DateTimeDigitized",
                                              "ShutterspeedValue",
                                              "ApertureValue",
                                              "BrightnessValue",
                                              "ExposureBiasValue",
                                              "MaxApertureValue",
                                              "SubjectDistance",
                                              "MeteringMode",
                                              "LightSource",
                                              "Flash",
                                              "FocalLength",
                                              "UserComment",
                                              "ColorSpace",
                                              "ExifImageWidth",
                                              "ExifImageLength",
                                              "SensingMethod",
                                              "FileSource",
                                              "SceneType",
                                              "CustomRendered",
                                              "ExposureMode",
                                              "WhiteBalance",
                                              "FocalLength(35mm)",
                                              "SceneCaptureType",
                                              "GainControl",
                                              "Contrast",
                                              "Saturation",
                                              "Sharpness"};

// aText goes in as it is, so it must already be HTML; AddRow escapes it first. Escaping it here
// would turn &nbsp; into visible text.
QString Cell(const QString &aText)
{
  if (uTitleStyle.isEmpty())
    return aText;
  return "<span class=\"" + uTitleStyle.toHtmlEscaped() + "\">" + aText + "</span>";
}

// The table around rows: HTML style only.
QString Table(const QString &aRows, bool aHTMLStyle)
{
  return (aHTMLStyle ? "<table>" + aRows + "</table>" : aRows).trimmed();
}

} // namespace

// Plain text gets a line only when both columns hold more than blanks: "Make" with an empty value
// gives nothing. HTML always gets a row, with &nbsp; for a blank column, which is what makes
// heading and spacer rows possible.
QString AddRow(const QString &Col1, const QString &Col2, bool aHTMLStyle)
{
  const bool has1 = !Col1.trimmed().isEmpty(), has2 = !Col2.trimmed().isEmpty();
  if (!aHTMLStyle)
    return has1 && has2 ? Col1 + ": " + Col2 + "\r\n" : QString();
  const QString first = has1 ? (Col1 + ":").toHtmlEscaped() : "&nbsp;";
  const QString second = has2 ? Col2.toHtmlEscaped() : "&nbsp;";
  return "<tr valign=\"top\"><td>" + Cell(first) + "</td><td>" + Cell(second) + "</td></tr>\r\n";
}

// Missing info is an internal error here, whereas the summary and IPTC tables answer it with an
// empty text. GetEXIFHTML calls this function first, so it needs a valid pointer too.
QString CreateHTMLEXIFTable(const TExifInfo *aExifImageInfo, bool aHTMLStyle)
{
  if (!aExifImageInfo)
    InternalError("aExifImageInfo not assigned in CreateHTMLEXIFTable()");
  if (aExifImageInfo->Tags.isEmpty())
    return QString();
  QString general, maker;
  // One pass sorts the tags into two texts, each keeping the order of Tags, so maker tags come
  // after the general ones even where they are mixed.
  for (const TEXIFTag &tag : aExifImageInfo->Tags)
    (tag.IsMakerTag ? maker : general) += AddRow(tag.Name.trimmed(), tag.ValueString.trimmed(), aHTMLStyle);
  QString rows;
  if (!general.isEmpty())
    rows += AddRow("General Information", QString(), aHTMLStyle) + general;
  if (!maker.isEmpty()) {
    if (aHTMLStyle || !rows.isEmpty())
      rows += AddRow(QString(), QString(), aHTMLStyle);
    rows += AddRow("Vendor Information", QString(), aHTMLStyle) + maker;
  }
  return Table(rows, aHTMLStyle);
}

// The rows follow EXIFSummaryFieldNames, not the order of the file's tags. A field with a blank
// value still takes a row in HTML but is left out of plain text.
QString CreateSummaryHTMLEXIFTable(const TExifInfo *aExifImageInfo, bool aHTMLStyle)
{
  if (!aExifImageInfo || aExifImageInfo->Tags.isEmpty())
    return QString();
  QString rows;
  for (const QString &name : EXIFSummaryFieldNames)
    rows += AddRow(name, aExifImageInfo->GetStringValue(name), aHTMLStyle);
  return Table(rows, aHTMLStyle);
}

QString CreateHTML_IPTC_Table(const TExifInfo *aExifImageInfo, bool aHTMLStyle)
{
  if (!aExifImageInfo || aExifImageInfo->IPTC->Tags.isEmpty())
    return QString();
  TIPTC iptc;
  // Sorting works on a copy, so the tag order in the caller's info stays as it was.
  iptc.Assign(*aExifImageInfo->IPTC);
  iptc.SortTags();
  QString rows;
  bool keywords = false, categories = false;
  for (const TIPTCTag &tag : iptc.Tags) {
    const QString &name = tag.FieldName;
    if (name.isEmpty() || name == "ModelVersion")
      continue;
    // Repeated fields give one row with all their entries.
    bool *once = name == "Keywords" ? &keywords : name == "SupplementalCategory" ? &categories : nullptr;
    // once is null for other fields, which therefore get a row per tag. With keywords a and b, the
    // first tag writes the row "a, b" and sets the flag, and the second is skipped here.
    if (once && *once)
      continue;
    if (once)
      *once = true;
    rows += AddRow(name, once ? iptc.GetMultiEntryString(name, ", ") : tag.ValueString, aHTMLStyle);
  }
  return Table(rows, aHTMLStyle);
}

void GetEXIFHTML(const TExifInfo *aExifInfo, QString &aHTMLEXIF, QString &aSummaryHTMLEXIF, QString &aHTMLIPTC,
                 bool aHTMLStyle, const QString &aTitleStyle)
{
  // Must come before the three calls, since their cells read it.
  uTitleStyle = aTitleStyle;
  aHTMLEXIF = CreateHTMLEXIFTable(aExifInfo, aHTMLStyle);
  aSummaryHTMLEXIF = CreateSummaryHTMLEXIFTable(aExifInfo, aHTMLStyle);
  aHTMLIPTC = CreateHTML_IPTC_Table(aExifInfo, aHTMLStyle);
}

void GetEXIFGeneralFieldNames(QStringList &aList)
{
  aList.clear();
  for (const char *name : kEXIFGeneralFieldNames)
    aList.append(QString::fromLatin1(name));
}

// General tags come first, then maker tags, each group in the order read. A name that occurs twice
// is listed twice, and a missing file gives an empty list.
void GetEXIFFieldNamesFromFile(const QString &aFilename, QStringList &aList)
{
  aList.clear();
  if (!QFileInfo::exists(aFilename))
    return;
  TExifInfo info;
  try {
    info.LoadFromFile(aFilename, hptEXIF);
  } catch (const EExifError &) {
    // The tags read before the fault are still offered.
  }
  for (bool maker : {false, true})
    for (const TEXIFTag &tag : info.Tags)
      if (tag.IsMakerTag == maker)
        aList.append(tag.Name);
}

// A missing file gives an empty text, but a read error is thrown; LoadJpegCommentSafe is the
// variant that catches it.
QString LoadJpegComment(const QString &aFullFileName)
{
  return QFileInfo::exists(aFullFileName) ? TExifInfo::LoadJpegComment(aFullFileName) : QString();
}

QString LoadJpegCommentSafe(const QString &aFullFileName, TJPEGCommentSafeOnError aReturnType)
{
  try {
    return LoadJpegComment(aFullFileName);
  } catch (const std::exception &e) {
    // The error text is returned in place of the comment, so only callers that show the result
    // should ask for it.
    if (aReturnType == jcsReturnError)
      return "Error: Unable to read JPEG comment. " + QString::fromUtf8(e.what());
    return QString();
  }
}

QString StoredJpegComment(const QString &aJpegComment)
{
  // UTF-8 keeps characters up to 32 as single bytes: trimming bytes trims them.
  return QString::fromUtf8(TrimBytes(aJpegComment.toUtf8()));
}

// A missing file is passed over silently. Other failures are shown in a dialog and not passed on,
// so the caller does not learn of them.
void SaveJpegComment(const QString &aFullFileName, const QString &aJpegComment)
{
  if (!QFileInfo::exists(aFullFileName))
    return;
  try {
    TExifInfo info;
    // The setting has to be in place before the save that follows.
    info.SetEditUpdateFileModifiedTime(Settings.JpegCommentUpdateFileModifiedTime);
    info.SaveJpegComment(aFullFileName, aJpegComment);
  } catch (const std::exception &e) {
    KelnoDialog("Unable to save JPEG comment to \"" + aFullFileName + "\".\r\n\r\n" + QString::fromUtf8(e.what()),
                mtError, MsgDlgButtons({mbOK}));
  }
}

// True means the rotation may be saved. A remembered answer comes first; after that, a
// switched-off question or a file without an orientation tag gives true without asking. That true
// is not remembered, so the next file is checked afresh.
bool ConfirmRotateEXIF(const QString &aFullFileName, bool &aCancelled)
{
  aCancelled = false;
  if (gRotate.uRotateDialogShown)
    return gRotate.uRotateAnswerWasYes;
  // Only an answer the user really gave is remembered.
  if (!Settings.EXIFRotationConfirmSave || !ContainsEXIFOrientationTag(aFullFileName))
    return true;
  // Clears a tick left from a dialog that was cancelled, so it does not carry over into this one.
  gRotate.uDoNotAskRotateAgain = false;
  const int answer =
      CondMessageDlg("Save image rotation info in the image's EXIF segment? This allows other applications that\r\n"
                     "support EXIF rotation to show the image in the correct orientation. The image quality\r\n"
                     "will be fully maintained.",
                     mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbCancel}), gRotate.uDoNotAskRotateAgain);
  switch (answer) {
  // Nothing is remembered on cancel, so the next call asks again. aCancelled tells this false
  // apart from a No.
  case mrCancel: aCancelled = true; return false;
  case mrYes:
    gRotate.uRotateDialogShown = gRotate.uRotateAnswerWasYes = true;
    // A tick switches the question off in the settings, and later calls then answer yes without
    // asking.
    Settings.EXIFRotationConfirmSave = !gRotate.uDoNotAskRotateAgain;
    return true;
  case mrNo:
    gRotate.uRotateDialogShown = true;
    gRotate.uRotateAnswerWasYes = false;
    // Switching off the question alone would make this function answer yes once gRotate is reset,
    // so a lasting No also has to switch off saving the orientation.
    if (gRotate.uDoNotAskRotateAgain)
      Settings.EXIFRotationConfirmSave = Settings.EXIFSaveOrientationOnRotate = false;
    return false;
  default: return true;
  }
}

// True only after a real No; a cancelled dialog or one never shown does not count as declined.
bool RotateEXIFDeclined()
{
  return gRotate.uRotateDialogShown && !gRotate.uRotateAnswerWasYes;
}

// Forgets the answer so that the next call may ask again. Choices already stored in Settings stay.
void ResetConfirmRotateEXIF()
{
  gRotate = TRotateQuestion();
}
