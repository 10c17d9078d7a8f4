#pragma once
// Lists of image records: the base list counts its selected records; the
// gallery's list adds the source folder and sorting. Two program-wide lists
// exist: Images (the source folder's records, owned) and SelectedImages (the
// selected ones in gallery order, not owned).

#include "core/ImageInfo.h"
#include "core/ImagingDefs.h"
#include "core/UserDefs.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

class TBaseImageInfoList {
public:
  TBaseImageInfoList() = default;
  virtual ~TBaseImageInfoList();
  TBaseImageInfoList(const TBaseImageInfoList &) = delete;
  TBaseImageInfoList &operator=(const TBaseImageInfoList &) = delete;

  int Count() const { return int(fItems.size()); }
  // Selected records whose ImageList is this list.
  int32_t SelCount = 0;

  void Add(TBaseImageInfo *aItem) { fItems.append(aItem); }
  // Frees the records when aFreeItems (its views are emptied first); SelCount 0.
  virtual void ClearAll(bool aFreeItems);
  // An index outside the list is an internal error. A freed record leaves
  // the views too.
  void Delete(int aIndex, bool aFreeItem);
  // A view points at records of this list without owning them: it never
  // keeps a record this list frees, and never frees one itself. The view
  // detaches itself when it dies.
  void AttachView(TBaseImageInfoList *aView);
  TBaseImageInfo *BaseItem(int aIndex) const;
  void SetBaseItem(int aIndex, TBaseImageInfo *aItem);
  // The output names (thumbnail, resized image, copied original, image
  // page) compare without regard to case; IndexOf a picture's own name
  // compares exactly.
  int IndexOfThumb(const QString &aThumbnailName) const;

protected:
  void CheckIndex(int aIndex) const;
  QList<TBaseImageInfo *> fItems;

private:
  void Forget(TBaseImageInfo *aItem);
  QList<TBaseImageInfoList *> fViews;
  TBaseImageInfoList *fOwner = nullptr;
};

class TImageInfoList : public TBaseImageInfoList {
public:
  TImageInfoList();
  ~TImageInfoList() override;

  TExifSortType ExifSortType = estString;
  TFolderInfo SourceFolderInfo;
  int32_t TotalCount = -1;
  // Names the source folder lists as pictures that are no files Kelno can
  // read (a link to nothing, a named pipe), with the reason: no records.
  struct TUnreadable {
    QString FileName;
    QString Reason;
  };
  QList<TUnreadable> Unreadable;

  // An index outside the list is an internal error.
  TKelnoImageInfo *Items(int aIndex) const;
  TKelnoImageInfo *operator[](int aIndex) const { return Items(aIndex); }
  // Only gallery pictures go into this list.
  void Add(TKelnoImageInfo *aItem) { TBaseImageInfoList::Add(aItem); }
  void SetItem(int aIndex, TKelnoImageInfo *aItem) { SetBaseItem(aIndex, aItem); }

  // A new selected record for a found file of the source folder.
  TKelnoImageInfo *AddImage(const QFileInfo &aSearchRec);
  void ClearAll(bool aFreeItems) override;
  // -1 when no record at or after aIndex is selected.
  int GetNextSelectedIndex(int aIndex) const;
  void GetFileList(QStringList &aFileList) const;
  int IndexOf(const QString &aFilename) const;
  int IndexOfNew(const QString &aNewFilename) const;
  int IndexOfNewOriginal(const QString &aOriginalFilename) const;
  // Among the selected records only.
  bool NameDoesNotExistInSelectedImages(const QString &aImagePageFileName) const;

  QString SourceFolder() const { return SourceFolderInfo.FullName; }
  void SetSourceFolder(const QString &NewFolder);
  // The folder with a trailing "/" and the record's name.
  QString FullNameOf(const TBaseImageInfo &aItem) const;

  // Stable; by SourceFolderInfo.ImageSort. An unknown sort type is an
  // internal error (lists of fewer than two records are left alone).
  void Sort();

private:
  using TBaseImageInfoList::SetBaseItem;
};

// The keys of a record without a value for the sort field; they sort first.
void SetMissingSortKeys(TBaseImageInfo &aItem);

// Created by the explorer window; Images owns its records, SelectedImages
// does not.
extern TImageInfoList *Images;
extern TImageInfoList *SelectedImages;

// Creates both lists and lets the gallery files reach Images' source folder.
void CreateImageLists();
// Frees Images with its records, then empties and frees SelectedImages.
void FreeImageLists();
