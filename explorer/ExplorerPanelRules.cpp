/*
 * Looks up the hint for a title field and its storage, and works out how wide a panel's edits may
 * be.
 */
#include "explorer/ExplorerPanelRules.h"

namespace {

struct TStorageHint {
  TTitleField Field;
  TTitleStorage Storage;
  const char *Hint;
};

// Each field has two rows, the database and its own IPTC field; a pair not listed gives an empty
// hint.
const TStorageHint kStorageHints[] = {
    {tfTitle1, tsKelnoDatabase, "Title 1\nData saved in Kelno Database"},
    {tfTitle1, tsIPTCCaption, "Title 1\nData saved in Image file (IPTC Caption)"},
    {tfTitle2, tsKelnoDatabase, "Title 2\nData saved in Kelno Database"},
    {tfTitle2, tsIPTCHeadline, "Title 2\nData saved in Image file (IPTC Headline)"},
    {tfLink, tsKelnoDatabase, "Link\nData saved in Kelno Database"},
    {tfLink, tsIPTCSource, "Link\nData saved in image file (IPTC Source)"},
};

} // namespace

QString TitleStorageHint(TTitleField aField, TTitleStorage aStorage)
{
  for (const TStorageHint &h : kStorageHints)
    if (h.Field == aField && h.Storage == aStorage)
      return QString::fromUtf8(h.Hint);
  return QString();
}

int InfoPanelEditWidth(int aPanelWidth, int aEditLeft, int aMinimum, int aFallback)
{
  // With a panel of 300, an edit at 80 and a minimum of 100 the width is 200; a panel of 150
  // leaves 50, so aFallback is used.
  const int lWidth = aPanelWidth - aEditLeft - 20;
  return lWidth >= aMinimum ? lWidth : aFallback;
}
