#pragma once
// What the explorer tells before and after turning pictures' files: the one
// question before a lossless transformation cuts edges off pictures, and the
// pictures whose files this account may not write.

#include "core/KelnoErrors.h"
#include "imaging/LosslessJpeg.h"

#include <QList>
#include <QString>
#include <QStringList>

// "the right 8 pixels", "the bottom pixel row", "the right 8 pixels and the
// bottom 2 pixels".
QString LosslessCutText(const TLosslessJpegCut &aCut);

struct TLosslessCutPicture {
  QString FileName;
  TLosslessJpegCut Cut;
};

// The question before aCut lose their edges, out of aCount pictures to be
// transformed: Yes cuts them off, No leaves those pictures as they are (and
// transforms the others), Cancel (offered when there are others) none.
QString LosslessCutQuestion(const QList<TLosslessCutPicture> &aCut, int aCount);

// aWhat for a file this account may not write: "Unable to transform
// "/p/a.jpg". File is read-only."
QString FileRefusedText(const QString &aWhat, const QString &aFileName, const QString &aReason);
