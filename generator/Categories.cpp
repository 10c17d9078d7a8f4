#include "generator/Categories.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/MultiFolderServices.h"
#include "core/twshared/TwUtils.h"
#include "database/DBImageRecords.h"
#include "database/DataModule1.h"
#include "generator/HTMLSubcategories.h"
#include "generator/pictures/ThumbNail.h"
#include "metadata/MetaFormat.h"

#include <QDir>
#include <algorithm>
#include <vector>

TCategories *Categories = nullptr;

// ---- TCategoryInfo

void TCategoryInfo::Clear()
{
  TBaseImageInfo::Clear();
  Folder.clear();
  FolderName.clear();
  FolderTitle.clear();
  ImageCount = 0;
  ImageTotalCount = 0;
}

void TCategoryInfo::Assign(const TBaseImageInfo &aSource)
{
  TBaseImageInfo::Assign(aSource);
  if (const auto *lSource = dynamic_cast<const TCategoryInfo *>(&aSource)) {
    Folder = lSource->Folder;
    FolderName = lSource->FolderName;
    FolderTitle = lSource->FolderTitle;
    ImageCount = lSource->ImageCount;
    ImageTotalCount = lSource->ImageTotalCount;
  }
}

void TCategoryInfo::ImageEffect_OnDrawText(TImageEffect *, QString &aText)
{
  aText = Replace_Subcategory_Folder_Tags(aText, *this);
}

// ---- TCategories

TCategories::~TCategories()
{
  ClearAll();
}

TCategoryInfo *TCategories::Items(int aIndex) const
{
  return static_cast<TCategoryInfo *>(BaseItem(aIndex));
}

TCategoryInfo *TCategories::AddCategory(const QString &aFolder, const QFileInfo &aSearchRec)
{
  auto *lCategory = new TCategoryInfo;
  lCategory->Folder = aFolder;
  lCategory->FolderName = aFolder.isEmpty() ? QString() : QFileInfo(aFolder).fileName();
  lCategory->ImageList = this;
  lCategory->FileModified = DateTimeToDouble(aSearchRec.lastModified());
  Add(lCategory);
  lCategory->SetSelected(true);
  return lCategory;
}

int TCategories::IndexOf(const QString &aFullFolderName) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameFolder(Items(i)->Folder, aFullFolderName))
      return i;
  return -1;
}

namespace {

int CompareText(const QString &a, const QString &b)
{
  return QString::compare(a, b, Qt::CaseInsensitive);
}

// <0, 0, >0 by one folder sort type; equal keys by path.
int CompareCategories(const TCategoryInfo &a, const TCategoryInfo &b, TFoldersSortType aSortType)
{
  int r = 0;
  switch (aSortType) {
  case fstName: return CompareText(a.FolderName, b.FolderName);
  case fstDate: r = a.FileModified < b.FileModified ? -1 : a.FileModified > b.FileModified ? 1 : 0; break;
  case fstFolderTitle: r = CompareText(a.FolderTitle, b.FolderTitle); break;
  case fstSelected: r = int(b.Selected()) - int(a.Selected()); break;
  default: r = a.SortInteger < b.SortInteger ? -1 : a.SortInteger > b.SortInteger ? 1 : 0; break;
  }
  return r != 0 ? r : CompareText(a.Folder, b.Folder);
}

} // namespace

void TCategories::Sort()
{
  if (Count() < 2)
    return;
  const TFolderInfo lInfo = Images ? Images->SourceFolderInfo : TFolderInfo();
  std::stable_sort(fItems.begin(), fItems.end(), [&lInfo](TBaseImageInfo *x, TBaseImageInfo *y) {
    const int r =
        CompareCategories(*static_cast<TCategoryInfo *>(x), *static_cast<TCategoryInfo *>(y), lInfo.FoldersSortType);
    return lInfo.FoldersSortReversed ? r > 0 : r < 0;
  });
}

void CreateCategories()
{
  if (!Categories)
    Categories = new TCategories;
}

void FreeCategories()
{
  delete Categories;
  Categories = nullptr;
}

// ---- finding subfolders

namespace {

bool SameName(const QString &aName, const QString &aSetting)
{
  return QDir::cleanPath(aName) == QDir::cleanPath(aSetting.trimmed());
}

bool IsAtOrBelow(const QString &aPath, const QString &aFolder)
{
  return !aFolder.isEmpty()
         && (aPath == aFolder || aFolder == QLatin1String("/") || aPath.startsWith(aFolder + QLatin1Char('/')));
}

// The batch's own target folder when its galleries go to another folder
// inside the source tree: it must never become a source itself, or each
// rerun would make galleries of the last run's output. Empty otherwise.
QString BatchTargetFolder(bool aMultiFolder)
{
  const TKelnoSettings &s = Settings;
  if (!aMultiFolder || s.MFTargetFolderType != tftOther || s.MFTargetFolder.trimmed().isEmpty())
    return QString();
  const QString lTarget = QFileInfo(s.MFTargetFolder.trimmed()).canonicalFilePath();
  const QString lRoot = QFileInfo(s.MFRootFolder).canonicalFilePath();
  return lTarget != lRoot && IsAtOrBelow(lTarget, lRoot) ? lTarget : QString();
}

// Each accepted subfolder of aFolder, in the order the file system lists them.
void ForEachAcceptedSubfolder(const QString &aFolder, bool aMultiFolder, bool aSelectedOnly,
                              const std::function<void(const QFileInfo &)> &aAccept)
{
  const QDir lDir(aFolder);
  if (!lDir.exists())
    return;
  const TTargetFolderType lTargetType = aMultiFolder ? Settings.MFTargetFolderType : Settings.TargetFolderType;
  const QString lTargetSub = aMultiFolder ? Settings.MFTargetSubFolder : Settings.TargetSubFolder;
  const QString lBatchTarget = BatchTargetFolder(aMultiFolder);
  const QFileInfoList lEntries =
      lDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
  for (const QFileInfo &e : lEntries) {
    const QString lName = e.fileName();
    bool lAccepted = true;
    if (lTargetType == tftSourceFolder)
      lAccepted = !IsKelnoFolder(lName);
    else if (lTargetType == tftSubFolder)
      lAccepted = !lTargetSub.startsWith(lName);
    if (!lAccepted || IsAtOrBelow(e.canonicalFilePath(), lBatchTarget))
      continue;
    if (aSelectedOnly && DataModule1 && !DataModule1->LoadFolderSelected(e.absoluteFilePath()))
      continue;
    aAccept(e);
  }
}

} // namespace

void FindSubCategories(const QString &aFolder, bool aMultiFolder, bool aSelectedOnly)
{
  CreateCategories();
  ForEachAcceptedSubfolder(aFolder, aMultiFolder, aSelectedOnly, [aMultiFolder](const QFileInfo &e) {
    const QString lFolder = e.absoluteFilePath();
    // In a batch a subcategory links the gallery the batch makes of it:
    // a folder it skips or cannot make would be a link to nothing.
    const QString lWhyNot = aMultiFolder && FormMultiFolders ? FormMultiFolders->WhyNoGallery(lFolder) : QString();
    if (lWhyNot.isEmpty())
      Categories->AddCategory(lFolder, e);
    else
      KelnoLogWarning(QStringLiteral("The subfolder \"%1\" gets no subcategory: %2.").arg(lFolder, lWhyNot));
  });
}

void FindSubDirectories(const QString &aFolder, QStringList &FolderList, bool aMultiFolder, bool aSelectedOnly)
{
  FolderList.clear();
  ForEachAcceptedSubfolder(aFolder, aMultiFolder, aSelectedOnly,
                           [&FolderList](const QFileInfo &e) { FolderList.append(e.absoluteFilePath()); });
}

bool IsKelnoFolder(const QString &aFolder)
{
  const TKelnoSettings &s = Settings;
  const QString lName = QDir::cleanPath(aFolder);
  if (s.MFTargetFolderType == tftSubFolder && SameName(lName, s.MFTargetSubFolder))
    return true;
  const struct {
    TFileLocationType Type;
    const QString &Location;
  } kLocations[] = {{s.ThumbnailsLocationType, s.ThumbnailsLocation},
                    {s.ImagesLocationType, s.ImagesLocation},
                    {s.ImagesHTMLLocationType, s.ImagesHTMLLocation},
                    {s.NavImagesLocationType, s.NavImagesLocation}};
  for (const auto &l : kLocations)
    if (l.Type == flSubfolder && SameName(lName, l.Location))
      return true;
  return false;
}

namespace {

QString FirstImageBelow(const QString &aFolder)
{
  const QFileInfoList lEntries =
      QDir(aFolder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  QStringList lSubfolders;
  for (const QFileInfo &e : lEntries) {
    if (e.isDir()) {
      if (!e.isSymLink()) // a link may lead back up: no loops
        lSubfolders.append(e.absoluteFilePath());
      continue;
    }
    const QString lFile = e.absoluteFilePath();
    if (IsImage(lFile, true) && !IsKelnoWebImage(lFile))
      return lFile;
  }
  for (const QString &lSub : lSubfolders) {
    const QString lFound = FirstImageBelow(lSub);
    if (!lFound.isEmpty())
      return lFound;
  }
  return QString();
}

} // namespace

QString FindFirstImageInFolder(const QString &aFolder)
{
  const QString lFound = FirstImageBelow(aFolder);
  return lFound.isEmpty() ? Settings.NoImageFoundFullFilename : lFound;
}

// ---- filling the list

void GetCategoriesInfo(const TRunFolders &aFolders)
{
  CreateCategories();
  Categories->ClearAll();
  const QString lSource = Images ? Images->SourceFolder() : QString();
  FindSubCategories(lSource, MultiFolderProcessing, true);
  const int n = Categories->Count();
  if (DataModule1) {
    std::vector<TDBCategoryInfo> lRows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      lRows[size_t(i)].Folder = Categories->Items(i)->Folder;
    DataModule1->LoadCategoriesDatabaseInfo(lRows);
    for (int i = 0; i < n; ++i) {
      TCategoryInfo &c = *Categories->Items(i);
      const TDBCategoryInfo &r = lRows[size_t(i)];
      c.FolderTitle = r.FolderTitle;
      c.FullFileName = r.FullFileName;
      c.FileName = r.FileName;
      c.SetSelected(r.Selected);
      c.SortInteger = r.SortInteger;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (TFormActionProgressIntf *lProgress = FormActionProgress.load())
      if (lProgress->UpdateProgressCheckStopped(watGetCategoryInfo,
                                                QStringLiteral("Collecting subcategory information..."),
                                                int(qRound(100.0 * (i + 1) / n)), true))
        return;
    TCategoryInfo &c = *Categories->Items(i);
    if (c.FullFileName.isEmpty() || !QFileInfo(c.FullFileName).isFile()) {
      c.FullFileName = FindFirstImageInFolder(c.Folder);
      c.FileName = QFileInfo(c.FullFileName).fileName();
    }
  }
  // The pictures' rows give rotation and crops; the check mark stays the folder's.
  std::vector<bool> lFolderSelected;
  for (int i = 0; i < n; ++i)
    lFolderSelected.push_back(Categories->Items(i)->Selected());
  LoadDatabaseImagesInfo(*Categories, ldiAll);
  for (int i = 0; i < n; ++i) {
    TCategoryInfo &c = *Categories->Items(i);
    c.SetSelected(lFolderSelected[size_t(i)]);
    const bool lCounts = MultiFolderProcessing && FormMultiFolders;
    c.ImageCount = lCounts ? FormMultiFolders->GetFolderImageCount(c.Folder, false) : -1;
    c.ImageTotalCount = lCounts ? FormMultiFolders->GetFolderImageCount(c.Folder, true) : -1;
    if (QFileInfo(c.FullFileName).isFile()) {
      c.FileName = QFileInfo(c.FullFileName).fileName();
      GetBaseImageInfo(c);
      Create_ThumbnailFileNames(aFolders, c);
    }
  }
  Categories->Sort();
}
