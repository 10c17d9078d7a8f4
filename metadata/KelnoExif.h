#pragma once
// Metadata in ready-made forms: the EXIF, EXIF summary and IPTC tables of a
// picture for pages (HTML rows or plain lines), the field-name lists of the
// pickers, the JPEG comment load and save wrappers, and the question whether
// a rotation is also written into the EXIF orientation.

#include "metadata/KelnoIPTC.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TExifInfo;

enum TJPEGCommentSafeOnError : int32_t { jcsReturnEmpty = 0, jcsReturnError = 1 };

// The three tables of a picture; aTitleStyle is the CSS class each cell's
// text is wrapped in (none when empty). Values are escaped for HTML.
void GetEXIFHTML(const TExifInfo *aExifInfo, QString &aHTMLEXIF, QString &aSummaryHTMLEXIF, QString &aHTMLIPTC,
                 bool aHTMLStyle, const QString &aTitleStyle);
QString CreateHTMLEXIFTable(const TExifInfo *aExifImageInfo, bool aHTMLStyle);
QString CreateSummaryHTMLEXIFTable(const TExifInfo *aExifImageInfo, bool aHTMLStyle);
QString CreateHTML_IPTC_Table(const TExifInfo *aExifImageInfo, bool aHTMLStyle);
QString AddRow(const QString &Col1, const QString &Col2, bool aHTMLStyle);

void GetEXIFGeneralFieldNames(QStringList &aList);
void GetEXIFFieldNamesFromFile(const QString &aFilename, QStringList &aList);
// GetIPTCFieldNames: KelnoIPTC.h. The pickers SelectExifField and
// SelectIPTCField are windows: FrmSelectExifField.h, FrmSelectIPTCField.h.

QString LoadJpegComment(const QString &aFullFileName);
QString LoadJpegCommentSafe(const QString &aFullFileName, TJPEGCommentSafeOnError aReturnType);
// Reports a failure to the user and does not pass it on.
void SaveJpegComment(const QString &aFullFileName, const QString &aJpegComment);
// The comment as SaveJpegComment stores it: without the blanks and control
// characters at its ends.
QString StoredJpegComment(const QString &aJpegComment);

// Whether a lossless rotation is written into the EXIF orientation too. The
// first answer the user gives decides for the rest of the run.
bool ConfirmRotateEXIF(const QString &aFullFileName, bool &aCancelled);
// True once the user answered that rotations are not written.
bool RotateEXIFDeclined();
// Forgets the answer (a new run; tests).
void ResetConfirmRotateEXIF();
