#pragma once
// The folder bookmarks as the image database keeps them: one record per
// entry (a category or a folder bookmark) and the statements the bookmark
// tree runs, each with bound parameters.

#include <QString>
#include <cstdint>
#include <vector>

class TDataModule1;

inline constexpr int64_t kBookmarkTopLevel = -1;
// The position of an entry not yet numbered among its siblings.
inline constexpr int32_t kBookmarkUnnumbered = 999999;

struct TBookmarkData {
  QString Folder;
  bool FolderExists = false; // when the entry was loaded or created
  int64_t ID = kBookmarkTopLevel;
  bool IsCategory = false;
  QString Name;
  int64_t ParentID = kBookmarkTopLevel;
  int32_t SortID = kBookmarkUnnumbered;
};

// The order of one level: by position, categories before bookmarks at equal
// positions, then by name without regard to case.
bool BookmarkLess(const TBookmarkData &a, const TBookmarkData &b);
void SortBookmarkLevel(std::vector<TBookmarkData> &aLevel);

class TBookmarkStore {
public:
  explicit TBookmarkStore(TDataModule1 &aModule) : fModule(aModule) {}

  // The entries below aParentID, in level order.
  std::vector<TBookmarkData> LoadLevel(int64_t aParentID);
  int64_t ChildrenCount(int64_t aID);
  // Stores a new entry (ParentID, IsCategory, Name, Folder) and returns its ID.
  int64_t Insert(const TBookmarkData &aEntry);
  void Rename(int64_t aID, const QString &aName);
  void Delete(int64_t aID);
  // The entry moves below aParentID and aLevel (its new level's IDs in
  // order) is numbered 1, 2, 3, ...; all or nothing.
  void Move(int64_t aID, int64_t aParentID, const std::vector<int64_t> &aLevel);
  // aLevel numbered 1, 2, 3, ... in one transaction.
  void Renumber(const std::vector<int64_t> &aLevel);
  // Every entry of aLevel unnumbered, in one transaction.
  void Unnumber(const std::vector<int64_t> &aLevel);

private:
  void SetSortID(int64_t aID, int32_t aSortID);

  TDataModule1 &fModule;
};
