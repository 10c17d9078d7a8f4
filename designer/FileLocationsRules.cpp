/*
 * Holds the tables and decisions behind the file locations window. Its rows point to
 * TKelnoSettings members, so one piece of window code can edit any of them, and they name the
 * check to run after a change. StoreNamingText writes to the global Settings first and then runs
 * that check, which reads the settings again. The user-file functions convert between a list and
 * its one-line stored form.
 */
#include "designer/FileLocationsRules.h"

#include "generator/HTMLPageHelpers.h"
#include "generator/PreRunChecks.h"
#include "generator/pictures/ThumbNail.h"

using S = TKelnoSettings;

void RunNamingCheck(TNamingCheck aCheck)
{
  // The page check takes no folders, so it is done before any are worked out.
  if (aCheck == ncPages) {
    CheckHTMLFileNamingErrors();
    return;
  }
  // ncNone and unknown values leave here, which lets rows without a check be passed in like the
  // others.
  if (aCheck != ncThumbnails && aCheck != ncImages)
    return;
  TRunFolders lFolders;
  InitializeFolderNames(lFolders);
  if (aCheck == ncThumbnails)
    CheckThumbnailNamingErrors(lFolders, true);
  else
    CheckImagesNamingErrors(lFolders, true);
}

void StoreNamingText(QString S::*aSetting, const QString &aText, TNamingCheck aCheck)
{
  // Stored before the check, because the check reads Settings and is not given aText; the other
  // way round it would judge the old name.
  Settings.*aSetting = aText.trimmed();
  RunNamingCheck(aCheck);
}

const std::vector<TFileNameRow> &FileNameRows()
{
  // Captions repeat between groups, so "Prefix:" identifies a row only together with its group.
  static const std::vector<TFileNameRow> kRows = {
      {"Thumbnails", "Prefix:", &S::ThumbFilePrefix, ncThumbnails},
      {"Thumbnails", "Suffix:", &S::ThumbFileSuffix, ncThumbnails},
      {"Thumbnails", "Subcategory prefix:", &S::SubcategoryThumbFilePrefix, ncThumbnails},
      {"Images", "Prefix:", &S::ImageFilePrefix, ncImages},
      {"Images", "Suffix:", &S::ImageFileSuffix, ncImages},
      {"Index pages", "File name (without extension):", &S::IndexFileNamePrefix, ncPages},
      {"Image pages", "File name (without extension):", &S::ImageFileNamePrefix, ncPages},
  };
  return kRows;
}

QStringList PageExtensionItems()
{
  return {QStringLiteral("asp"),  QStringLiteral("aspx"), QStringLiteral("htm"),
          QStringLiteral("html"), QStringLiteral("php"),  QStringLiteral("shtml")};
}

const std::vector<TFolderRow> &FolderRows()
{
  // The image pages folder is the one row that does not offer a user-defined path.
  static const std::vector<TFolderRow> kRows = {
      {"Thumbnails folder", &S::ThumbnailsLocationType, &S::ThumbnailsLocation, true, ncThumbnails},
      {"Image pages folder", &S::ImagesHTMLLocationType, &S::ImagesHTMLLocation, false, ncNone},
      {"Images folder", &S::ImagesLocationType, &S::ImagesLocation, true, ncImages},
      {"Original images folder", &S::OrigImagesLocationType, &S::OrigImagesLocation, true, ncNone},
      {"Navigation and background image folder", &S::NavImagesLocationType, &S::NavImagesLocation, true, ncNone},
  };
  return kRows;
}

bool FolderEditEnabled(TFileLocationType aType)
{
  return aType == flSubfolder || aType == flUserDefined;
}

bool StyleSheetEditEnabled(TStyleSheetsLocationType aType)
{
  return aType == sslUserDefined;
}

QString UserDefinedFolderWarning()
{
  return QStringLiteral("For experienced users only! Thumbnails and images may not be visible in the preview with "
                        "this option. Click help for more information.\n\nAre you sure you want to use a User "
                        "Defined path?");
}

QString StyleSheetLocationWarning()
{
  return QStringLiteral("For experienced users only! Stylesheets will not be created with this option.Click help for "
                        "more information.\n\nAre you sure you want to use this option?");
}

QStringList SplitUserFiles(const QString &aText)
{
  QStringList l;
  // The parser decides what the stored form means, so JoinUserFiles has to write what it reads.
  GetUserFileList(aText, l);
  return l;
}

QString JoinUserFiles(const QStringList &aFiles)
{
  QStringList l;
  for (const QString &f : aFiles) {
    // The names a.txt and "my file.css" become a.txt;"my file.css", and an empty entry becomes a
    // pair of quotes. Quotes inside a name are not escaped, so names should pass UserFileStorable
    // first.
    const bool lQuote = f.isEmpty() || f.contains(QLatin1Char(';'))
                        || std::any_of(f.begin(), f.end(), [](QChar c) { return c.isSpace(); });
    l << (lQuote ? QLatin1Char('"') + f + QLatin1Char('"') : f);
  }
  return l.join(QLatin1Char(';'));
}

bool UserFileStorable(const QString &aFileName)
{
  // Empty names are refused as well, although JoinUserFiles could write them.
  return !aFileName.isEmpty() && !aFileName.contains(QLatin1Char('"'));
}
