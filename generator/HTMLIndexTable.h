#pragma once
// The tables of the index pages, thumbnails and subcategories alike: rows,
// cells and their colours and borders, the empty cells that complete the
// last row, and the CSS rules for the table and its cells.

#include <QString>

struct THTMLPagePass;

struct TKelnoSettings;

// The background colour of a cell (rows and columns count from 1); reads
// only aSettings.
QString GetIndexTableCellHTMLColor(int aRowIndex, int aColIndex, const TKelnoSettings &aSettings);
QString GetIndexTableCellHTMLColor(int aRowIndex, int aColIndex);

// The thumbnail table of one index page, its source folder's tags replaced;
// KelnoException "Index page number p contains no images" for a page beyond
// the pictures.
QString Create_IndexPage_Table_Code(THTMLPagePass &aPass, int aPageNumber);
// The subcategory table: every subcategory, empty when there is none; the
// same way.
QString Create_Subcategories_Table_Code(THTMLPagePass &aPass);
// The pictures of a page (all of them with SingleIndexPage).
void Get_FirstLast_Thumbnail_Table_Index(int aPageNumber, int &aFirst, int &aLast);
int Get_First_Thumbnail_Table_Index(int aPageNumber);
// One thumbnail and its title through the two thumbnail templates.
QString GetThumbnailAndTitleCode(THTMLPagePass &aPass, const QString &aTitle, const QString &aThumbnailCode,
                                 const QString &aURL, const QString &aImageClassName, const QString &aTitleClassName);
// The CSS rules of the tables.
QString Create_IndexPage_Table_Style(THTMLPagePass &aPass);
// "solid 1px #000000;" or empty without a border.
QString GetTableBorderStyle();

// Pieces both tables are made of.
QString CreateTableBeginCode(THTMLPagePass &aPass);
QString CreateTableEndCode();
QString CreateTableBeforeCellCode(THTMLPagePass &aPass, int aColIndex, int aRowIndex, bool aIsSubcat);
QString CreateTableAfterCellCode(int aColIndex, int aColCount);
QString CreateEmptyTableCells(THTMLPagePass &aPass, int aColIndex, int aRowIndex, int aColCount, bool aIsSubCat);
QString GetTableCellStyle(THTMLPagePass &aPass, int aRowIndex, int aColIndex, bool aIsSubcat);
