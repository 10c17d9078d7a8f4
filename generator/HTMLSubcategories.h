#pragma once
// The subcategory table of the index pages: one cell per subfolder of the
// source folder with its thumbnail and title, linking to that folder's own
// gallery.

#include "generator/HTMLPagePass.h"

#include <QString>
#include <QStringList>

class TCategoryInfo;

// SubcategoriesGenerate is on and there is at least one subfolder.
bool ContainsSubCategories();
// The table in place of "{indexpage.subcategories}", or the section and both
// subcategory tags gone when there is nothing to show.
QString CreateSubcategoriesCode(THTMLPagePass &aPass, const QString &aTemplate);
// The content of one subcategory cell, its code made here values of aValues
// (PageValues.h) for the table's reading.
QString Create_SubCategoryCode(THTMLPagePass &aPass, const TCategoryInfo &aCategory, TPageValues &aValues);
TLinkTag Create_SubCategory_Link_Tags(THTMLPagePass &aPass, const TCategoryInfo &aCategory);
// The address of the subfolder's gallery relative to the index page.
QString GetSubcategoryRelUrlPath(THTMLPagePass &aPass, const TCategoryInfo &aCategory);
// The start pages that the subcategories link to and that do not exist (yet),
// as local files, in the order of the subcategories.
QStringList MissingSubcategoryGalleries(THTMLPagePass &aPass);
// The subcategory's counts and folder tags; aHTMLStyle escapes its values.
QString Replace_Subcategory_Folder_Tags(const QString &aCode, const TCategoryInfo &aCategory, bool aHTMLStyle = false);
