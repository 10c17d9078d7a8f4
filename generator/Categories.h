#pragma once
// Subcategories: the subfolders of a gallery's source folder, each shown on
// the index page by a thumbnail of one of its pictures, a title and a link to
// that folder's own gallery.

#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>

struct TRunFolders;

class TCategoryInfo : public TBaseImageInfo {
public:
  void Clear() override;
  void Assign(const TBaseImageInfo &aSource) override;
  // Replaces the subcategory folder tags of a thumbnail caption.
  void ImageEffect_OnDrawText(TImageEffect *Sender, QString &aText) override;

  QString Folder;     // full path of the subfolder
  QString FolderName; // its last path component
  QString FolderTitle;
  int32_t ImageCount = -1;      // pictures in the folder; -1 when unknown
  int32_t ImageTotalCount = -1; // with its subfolders; -1 when unknown
};

// The subcategories of one source folder; owns its records.
class TCategories : public TBaseImageInfoList {
public:
  ~TCategories() override;
  TCategoryInfo *Items(int aIndex) const;
  // A new selected subcategory for the folder; its time is the folder's.
  TCategoryInfo *AddCategory(const QString &aFolder, const QFileInfo &aSearchRec);
  void ClearAll() { TBaseImageInfoList::ClearAll(true); }
  // Exact comparison (file names are case-sensitive here); -1 when none.
  int IndexOf(const QString &aFullFolderName) const;
  // By the folder sort of the source folder (Images).
  void Sort();
};

// The subcategories of the current source folder; made and freed by the
// explorer, or by CreateCategories for runs without one.
extern TCategories *Categories;
void CreateCategories();
void FreeCategories();

// Fills Categories for the source folder of Images.
void GetCategoriesInfo(const TRunFolders &aFolders);
void FindSubCategories(const QString &aFolder, bool aMultiFolder, bool aSelectedOnly);
void FindSubDirectories(const QString &aFolder, QStringList &FolderList, bool aMultiFolder, bool aSelectedOnly);
// A folder name that is one of the gallery's own output folders.
bool IsKelnoFolder(const QString &aFolder);
// The first picture of the folder, else of its subfolders depth first
// (symbolic links to folders are not followed), else the placeholder.
QString FindFirstImageInFolder(const QString &aFolder);
