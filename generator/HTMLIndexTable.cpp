/*
 * Builds the HTML of the index page tables and the style rules that go with them, both from the
 * global Settings. CreateTable walks the cells in reading order, asks a callback for the content
 * of each and wraps it in the row and cell markup made by the functions at the end. The thumbnail
 * and subcategory tables differ only in that callback and in the cell class. Looks that are the
 * same for every cell go into the style rules, while those that depend on the position are written
 * inline. Page values gathered by the callbacks are put in last, over the finished table.
 */
#include "generator/HTMLIndexTable.h"
#include "generator/HTMLUtils.h"
#include "generator/TitleTags.h"

#include "generator/HTMLAddOns.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TWStrings.h"
#include "generator/Categories.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLSubcategories.h"
#include "generator/Templates.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// At least 1: columns count from 1 and a row is closed when the column equals this count, so with
// 0 no row would ever be closed.
int Columns()
{
  return std::max(1, Settings.ThumbColumnCount);
}

// Horizontal stripes are painted on the row; the other patterns colour the table or the cells. Odd
// rows take TableBGColor, even rows TableBGColor2, and an empty colour leaves the row unstyled.
QString RowStyle(int aRowIndex)
{
  const TKelnoSettings &s = Settings;
  if (s.TableColorPatern != cpHorStripes)
    return QString();
  const QString lColor = aRowIndex % 2 == 1 ? s.TableBGColor : s.TableBGColor2;
  return lColor.isEmpty() ? QString() : QStringLiteral("background-color: ") + lColor + QLatin1Char(';');
}

// The leading blank lets the result follow a tag name directly, and an empty style leaves no
// attribute at all.
QString StyleAttribute(const QString &aStyle)
{
  return aStyle.isEmpty() ? QString() : QStringLiteral(" style=\"") + aStyle + QLatin1Char('"');
}

// A table of aCount cells, aCell giving the content of cell i.
QString CreateTable(THTMLPagePass &aPass, int aCount, bool aIsSubcat, const std::function<QString(int)> &aCell)
{
  const int c = Columns();
  QString lResult = CreateTableBeginCode(aPass);
  // Both count from 1 and always name the next free cell. With 7 cells in 3 columns the loop ends
  // at column 2 of row 3, and CreateEmptyTableCells fills columns 2 and 3. With 6 it ends at
  // column 1, which means that nothing is left open.
  int lCol = 1, lRow = 1;
  for (int i = 0; i < aCount; ++i) {
    lResult += CreateTableBeforeCellCode(aPass, lCol, lRow, aIsSubcat) + aCell(i) + CreateTableAfterCellCode(lCol, c);
    if (++lCol > c) {
      lCol = 1;
      ++lRow;
    }
  }
  return lResult + CreateEmptyTableCells(aPass, lCol, lRow, c, aIsSubcat) + CreateTableEndCode();
}

// Indexed by TableBorderLineStyle, so the order matters.
const char *const kBorderLineStyles[] = {"solid", "dotted", "dashed", "double", "groove", "ridge"};

QString Rule(const QString &aSelector, const QString &aDeclarations)
{
  if (aDeclarations.isEmpty())
    return QString();
  return aSelector + kCRLF + QStringLiteral("{") + kCRLF + aDeclarations + QStringLiteral("}") + kCRLF + kCRLF;
}

QString Line(const QString &aDeclaration)
{
  return QStringLiteral("  ") + aDeclaration + kCRLF;
}

QString CellRule(THTMLPagePass &aPass, const QString &aSelector, int aColumns)
{
  const TKelnoSettings &s = Settings;
  QString d;
  if (s.IndexPageCellAutoWidth) {
    // Rounded up, so 3 columns give 34%. A single column gets no width, and the configured cell
    // width is not used in its place.
    if (aColumns > 1)
      d += Line(QStringLiteral("width: %1%;").arg(int(std::ceil(100.0 / aColumns))));
  } else if (!s.IndexPageCellWidth.isEmpty()) {
    d += Line(QStringLiteral("width: ") + s.IndexPageCellWidth + s.IndexPageCellWidthUnit + QLatin1Char(';'));
  }
  if (!s.IndexPageCellHeight.isEmpty())
    d += Line(QStringLiteral("height: ") + s.IndexPageCellHeight + s.IndexPageCellHeightUnit + QLatin1Char(';'));
  switch (s.IndexTableRowVAlign) {
  case hvTop: d += Line(QStringLiteral("vertical-align: top;")); break;
  case hvMiddle: d += Line(QStringLiteral("vertical-align: middle;")); break;
  case hvBottom: d += Line(QStringLiteral("vertical-align: bottom;")); break;
  case hvBaseLine: d += Line(QStringLiteral("vertical-align: baseline;")); break;
  default: break;
  }
  d += Line(QStringLiteral("padding: %1px;").arg(s.TableCellPadding));
  if (s.TableBorderWidth < 1) {
    d += Line(QStringLiteral("border: none;"));
  } else {
    // The inside styles add nothing here: they leave out the table's outer edge, which depends on
    // the cell's position, so GetTableCellStyle writes them inline. The border code is added
    // without a semicolon and has to bring its own, as the text of GetTableBorderStyle does.
    switch (s.TableBorderStyle) {
    case tbsAll:
    case tbsAroundCells:
    case tbsAroundCellsAndTable: d += Line(QStringLiteral("border: ") + aPass.Code_IndexPage_BorderStyle); break;
    case tbsBelow: d += Line(QStringLiteral("border-bottom: ") + aPass.Code_IndexPage_BorderStyle); break;
    default: break;
    }
  }
  return Rule(aSelector, d);
}

bool AroundCells()
{
  return Settings.TableBorderStyle == tbsAroundCells || Settings.TableBorderStyle == tbsAroundCellsAndTable;
}

} // namespace

QString GetIndexTableCellHTMLColor(int aRowIndex, int aColIndex, const TKelnoSettings &s)
{
  // An unset table colour shows the page's background colour.
  const QString lA = s.TableBGColor.isEmpty() ? s.IndexBGColor : s.TableBGColor;
  const QString lB = s.TableBGColor2.isEmpty() ? s.IndexBGColor : s.TableBGColor2;
  const bool lEvenRow = aRowIndex % 2 == 0, lEvenColumn = aColIndex % 2 == 0;
  switch (s.TableColorPatern) {
  case cpSingleColor:
  case cpSingleColorCellsOnly: return lA;
  case cpHorStripes: return lEvenRow ? lB : lA;
  case cpVertStripes: return lEvenColumn ? lB : lA;
  // Row 1, column 1 has equal parity and gets the second colour, row 1, column 2 the first, and
  // row 2, column 2 the second again.
  case cpChecked: return lEvenRow == lEvenColumn ? lB : lA;
  case cpNone:
  default: return s.IndexBGColor;
  }
}

QString GetIndexTableCellHTMLColor(int aRowIndex, int aColIndex)
{
  return GetIndexTableCellHTMLColor(aRowIndex, aColIndex, Settings);
}

QString Create_IndexPage_Table_Code(THTMLPagePass &aPass, int aPageNumber)
{
  const int n = SelectedImages ? SelectedImages->Count() : 0;
  int lFirst = 0, lLast = 0;
  Get_FirstLast_Thumbnail_Table_Index(aPageNumber, lFirst, lLast);
  // Also catches a missing or empty picture list: n is 0 and lFirst 0 is greater than -1, so
  // SelectedImages is not dereferenced below.
  if (lFirst > n - 1)
    KelnoException(QStringLiteral("Index page number %1 contains no images").arg(aPageNumber));
  const bool lPrintLinks = Settings.IndexPage_AddLinkToPrintService;
  // Each cell a value of the table, which is read as a whole.
  TPageValues lValues;
  // Sizes of 0 ask for the plain thumbnail. The place on the page, i, decides whether the picture
  // loads lazily.
  const QString lTable = CreateTable(aPass, lLast - lFirst + 1, false, [&](int i) {
    QString lCell = Create_IndexPage_ThumbnailAndTitle(aPass, lFirst + i, 0, 0, i);
    if (lPrintLinks && SelectedImages->Items(lFirst + i)->TrueImage())
      lCell += aPass.HTML_New_Line + Create_PrintServiceLink(aPass, lFirst + i, true);
    return CodeValue(lCell, lValues, "{indexpage.table}");
  });
  // The callback fills lValues while the table is built, so this has to come after CreateTable.
  return ReplacePageTags(lTable, nullptr, lValues);
}

QString Create_Subcategories_Table_Code(THTMLPagePass &aPass)
{
  const int lCount = Categories ? Categories->Count() : 0;
  if (lCount == 0)
    return QString();
  TPageValues lValues;
  const QString lTable = CreateTable(aPass, lCount, true, [&aPass, &lValues](int i) {
    return Create_SubCategoryCode(aPass, *Categories->Items(i), lValues);
  });
  return ReplacePageTags(lTable, nullptr, lValues);
}

// With 4 columns and 5 rows, page 2 of 33 pictures gives 20 to 32. A page past the end gives a
// first index above the last picture, and an empty list on a single page gives 0 and -1; callers
// have to check.
void Get_FirstLast_Thumbnail_Table_Index(int aPageNumber, int &aFirst, int &aLast)
{
  const int n = SelectedImages ? SelectedImages->Count() : 0;
  if (Settings.SingleIndexPage) {
    aFirst = 0;
    aLast = n - 1;
    return;
  }
  const int lPerPage = Settings.ThumbColumnCount * Settings.ThumbRowCount;
  aFirst = (aPageNumber - 1) * lPerPage;
  aLast = std::min(aPageNumber * lPerPage - 1, n - 1);
}

// Doesn't look at the number of pictures, so the index may lie past the last one.
int Get_First_Thumbnail_Table_Index(int aPageNumber)
{
  if (Settings.SingleIndexPage || aPageNumber <= 1)
    return 0;
  return Settings.ThumbColumnCount * Settings.ThumbRowCount * (aPageNumber - 1);
}

QString GetThumbnailAndTitleCode(THTMLPagePass &aPass, const QString &aTitle, const QString &aThumbnailCode,
                                 const QString &aURL, const QString &aImageClassName, const QString &aTitleClassName)
{
  const QString lClass = QStringLiteral("{classname}");
  // Both templates use the same class tag with different names, so it is replaced in each before
  // they are joined.
  QString lResult = ReplaceStrings(aPass.TP_thumbnail_image, lClass, aImageClassName);
  if (!aTitle.isEmpty()) {
    QString lTitle = ReplaceStrings(aPass.TP_thumbnail_title, lClass, aTitleClassName);
    lTitle = ReplaceStrings(lTitle, QStringLiteral("{indexpage.thumbnail.title}"), aTitle);
    lResult = Settings.ThumbnailTitleLocation == tlTop ? lTitle + lResult : lResult + lTitle;
  }
  lResult = ReplaceStrings(lResult, QStringLiteral("{indexpage.thumbnail.image}"), aThumbnailCode);
  // The address goes in last so that its tag also works inside the title and the thumbnail code.
  return ReplaceStrings(lResult, QStringLiteral("{indexpage.thumbnail.url}"), aURL);
}

QString Create_IndexPage_Table_Style(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString d;
  if (s.TableBorderWidth > 0) {
    // Without spacing, neighbouring borders merge, and the cells' own borders already draw the
    // outer edge. Only spaced cells need a separate border around the table.
    if (s.TableCellSpacing <= 0 || !AroundCells())
      d += Line(QStringLiteral("border-collapse: collapse;"));
    else if (s.TableBorderStyle == tbsAroundCellsAndTable)
      d += Line(QStringLiteral("border: ") + aPass.Code_IndexPage_BorderStyle);
  }
  if (!s.IndexPageTableWidth.isEmpty())
    d += Line(QStringLiteral("width: ") + s.IndexPageTableWidth + s.IndexPageTableWidthUnit + QLatin1Char(';'));
  return Rule(QStringLiteral("table.index_table"), d)
         + CellRule(aPass, QStringLiteral("td.index_table_cell"), aPass.IndexPage.CurrentColCount)
         + CellRule(aPass, QStringLiteral("td.index_subcat_table_cell"), aPass.IndexPage.CurrentSubCatColCount);
}

QString GetTableBorderStyle()
{
  const TKelnoSettings &s = Settings;
  if (s.TableBorderWidth <= 0)
    return QString();
  const int lStyle = s.TableBorderLineStyle;
  // A number outside the list falls back to a solid line.
  const char *lWord = lStyle >= 0 && lStyle < int(std::size(kBorderLineStyles)) ? kBorderLineStyles[lStyle] : "solid";
  const QString lColor = s.TableFlatBorderColor.isEmpty() ? QStringLiteral("#000000") : s.TableFlatBorderColor;
  return QLatin1String(lWord) + QStringLiteral(" %1px ").arg(s.TableBorderWidth) + lColor + QLatin1Char(';');
}

QString CreateTableBeginCode(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString lResult = kCRLF + kCRLF + QStringLiteral("<table class=\"index_table\"");
  lResult += AroundCells() ? QStringLiteral(" cellspacing=\"%1\"").arg(s.TableCellSpacing)
                           : QStringLiteral(" cellspacing=\"0\"");
  // Colours the gaps between the cells too; cpSingleColorCellsOnly leaves them alone and is
  // handled in GetTableCellStyle.
  if (s.TableColorPatern == cpSingleColor && !s.TableBGColor.isEmpty())
    lResult += QStringLiteral(" bgcolor=\"") + s.TableBGColor + QLatin1Char('"');
  return lResult + CreateBackgroundImageHTML(aPass, &TKelnoSettings::TableBackground, true, false) + QLatin1Char('>')
         + kCRLF;
}

QString CreateTableEndCode()
{
  return QStringLiteral("</table>") + kCRLF + kCRLF;
}

// Takes the column before the row, while GetTableCellStyle takes the row first. Both are plain
// ints, so the compiler won't notice a swap.
QString CreateTableBeforeCellCode(THTMLPagePass &aPass, int aColIndex, int aRowIndex, bool aIsSubcat)
{
  QString lResult;
  if (aColIndex == 1)
    lResult = QStringLiteral("  <tr") + StyleAttribute(RowStyle(aRowIndex)) + QLatin1Char('>') + kCRLF;
  lResult += aIsSubcat ? QStringLiteral("    <td class=\"index_subcat_table_cell\"")
                       : QStringLiteral("    <td class=\"index_table_cell\"");
  return lResult + StyleAttribute(GetTableCellStyle(aPass, aRowIndex, aColIndex, aIsSubcat)) + QLatin1Char('>');
}

// aColCount has to be the count at which CreateTable wraps, or rows are closed in the wrong place.
QString CreateTableAfterCellCode(int aColIndex, int aColCount)
{
  QString lResult = QStringLiteral("</td>") + kCRLF;
  if (aColIndex == aColCount)
    lResult += QStringLiteral("  </tr>") + kCRLF;
  return lResult;
}

QString CreateEmptyTableCells(THTMLPagePass &aPass, int aColIndex, int aRowIndex, int aColCount, bool aIsSubCat)
{
  if (aColIndex <= 1)
    return QString(); // the last row is complete (or there is none)
  QString lResult;
  // A lone short row is closed without fillers: 2 cells in 3 columns stay 2 cells, while 5 cells
  // get one filler in row 2.
  if (aRowIndex > 1)
    for (int lCol = aColIndex; lCol <= aColCount; ++lCol) {
      const QString lStyle = GetTableCellStyle(aPass, aRowIndex, lCol, aIsSubCat);
      // Fillers carry the same colours and inside borders as real cells, so the pattern runs on to
      // the table's edge. The style tag of the template receives the whole attribute, not just the
      // declarations.
      lResult +=
          (lStyle.isEmpty() ? aPass.Code_IndexPage_Table_EmptyCell_NoStyle
                            : ReplaceStrings(aPass.TP_indexpage_table_emptycell,
                                             QStringLiteral("{indexpage.table.cell.style}"), StyleAttribute(lStyle)))
          + kCRLF;
    }
  return lResult + QStringLiteral("  </tr>") + kCRLF;
}

QString GetTableCellStyle(THTMLPagePass &aPass, int aRowIndex, int aColIndex, bool aIsSubcat)
{
  const TKelnoSettings &s = Settings;
  QString lStyle;
  if (s.TableColorPatern == cpVertStripes || s.TableColorPatern == cpChecked
      || s.TableColorPatern == cpSingleColorCellsOnly) {
    const QString lColor = GetIndexTableCellHTMLColor(aRowIndex, aColIndex);
    if (!lColor.isEmpty())
      lStyle += QStringLiteral("background-color: ") + lColor + QLatin1Char(';');
  }
  if (s.TableBorderWidth >= 1 && (s.TableBorderStyle == tbsInside || s.TableBorderStyle == tbsInsideHorizontal)) {
    const int lCols = aIsSubcat ? aPass.IndexPage.CurrentSubCatColCount : aPass.IndexPage.CurrentColCount;
    const int lRows = aIsSubcat ? aPass.IndexPage.CurrentSubRowColCount : aPass.IndexPage.CurrentRowCount;
    // Lines are drawn only between cells. In a table of 3 columns and 2 rows, the last cell of row
    // 1 gets a bottom line only, and the last cell of row 2 gets none.
    if (s.TableBorderStyle == tbsInside && aColIndex < lCols)
      lStyle += QStringLiteral("border-right: ") + aPass.Code_IndexPage_BorderStyle;
    if (aRowIndex < lRows)
      lStyle += QStringLiteral("border-bottom: ") + aPass.Code_IndexPage_BorderStyle;
  }
  return lStyle;
}
