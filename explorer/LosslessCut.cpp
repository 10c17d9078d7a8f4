/*
 * Puts into words what a lossless JPEG transformation would cut off and asks about it, building
 * strings only and keeping no state. The phrase for one picture's edges is the building block: the
 * question sets it into a full sentence when a single picture is the whole job, and otherwise into
 * a list with one line for each picture. A separate function words the message for a file that was
 * refused.
 */
#include "explorer/LosslessCut.h"

#include <QFileInfo>

namespace {

QString EdgeText(const char *aEdge, const char *aOnePixel, int aPixels)
{
  // One pixel has a wording of its own, as "the right 1 pixels" would be wrong.
  return aPixels == 1 ? QString::fromLatin1(aOnePixel)
                      : QStringLiteral("the %1 %2 pixels").arg(QLatin1String(aEdge)).arg(aPixels);
}

// The sides of the picture that are not whole numbers of blocks.
QString SidesText(const TLosslessJpegCut &aCut)
{
  // Expects that at least one side is cut: with both at 0 the answer would be "height is".
  if (aCut.Right > 0 && aCut.Bottom > 0)
    return QStringLiteral("width and height are");
  return aCut.Right > 0 ? QStringLiteral("width is") : QStringLiteral("height is");
}

QString QuotedName(const QString &aFileName)
{
  return QLatin1Char('"') + QFileInfo(aFileName).fileName() + QLatin1Char('"');
}

} // namespace

QString LosslessCutText(const TLosslessJpegCut &aCut)
{
  QStringList lEdges;
  if (aCut.Right > 0)
    lEdges << EdgeText("right", "the rightmost pixel column", aCut.Right);
  if (aCut.Bottom > 0)
    lEdges << EdgeText("bottom", "the bottom pixel row", aCut.Bottom);
  // An edge of 0 pixels adds no entry, so " and " appears only between two edges, and a cut of
  // nothing gives an empty text.
  return lEdges.join(QStringLiteral(" and "));
}

QString LosslessCutQuestion(const QList<TLosslessCutPicture> &aCut, int aCount)
{
  // aCount must be 1 too: one cut picture out of five goes to the list below, where No still
  // transforms the other four.
  if (aCut.size() == 1 && aCount == 1) {
    const TLosslessJpegCut &c = aCut.first().Cut;
    // All values go in with a single arg call, so a file name that itself contains "%2" is not
    // taken for a placeholder.
    return QStringLiteral("A lossless transformation of %1 cuts off %2: a JPEG picture moves without loss only in "
                          "whole blocks of %3 × %4 pixels, and this picture's %5 not a whole number of them.\n\n"
                          "Cut off %2 and transform the picture? No leaves it as it is.")
        .arg(QuotedName(aCut.first().FileName), LosslessCutText(c), QString::number(c.Block.width()),
             QString::number(c.Block.height()), SidesText(c));
  }
  QStringList lLines;
  for (const TLosslessCutPicture &p : aCut)
    lLines << QuotedName(p.FileName) + QStringLiteral(": ") + LosslessCutText(p.Cut);
  // True for 2 cut pictures out of 5, for example. The text mentions Cancel only then, so the
  // buttons offered with it must follow the same comparison.
  const bool lOthers = aCut.size() < aCount;
  const QString lWhich = lOthers ? QStringLiteral("%1 of the %2 pictures").arg(aCut.size()).arg(aCount)
                                 : QStringLiteral("these %1 pictures").arg(aCut.size());
  return QStringLiteral("A lossless transformation cuts edges off %1: a JPEG picture moves without loss only in "
                        "whole blocks of 8 or 16 pixels, and their sizes are not whole numbers of them.\n\n%2\n\n%3")
      .arg(lWhich, ListedLines(lLines),
           lOthers ? QStringLiteral("Yes cuts these edges off. No leaves these pictures as they are and transforms "
                                    "the others. Cancel transforms none.")
                   : QStringLiteral("Yes cuts these edges off. No leaves the pictures as they are."));
}

QString FileRefusedText(const QString &aWhat, const QString &aFileName, const QString &aReason)
{
  // aReason comes without a full stop, since the pattern adds one.
  return QStringLiteral("%1 \"%2\". %3.").arg(aWhat, aFileName, aReason);
}
