#pragma once
// A gallery set-up for the generator tests: fresh settings, effect chains
// and imaging services installed, the image and category lists made, a
// source and a target folder, questions answered from a script.

#include "common/TestUtil.h"
#include "generator/GalleryRun.h"
#include "generator/HTMLPagePass.h"
#include "generator/pictures/ThumbNail.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TCategoryInfo;

class GeneratorFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A JPEG of w x h in the source folder (or a subfolder of it).
  QString MakePicture(const QString &aRelativeName, int aWidth = 64, int aHeight = 48);
  QString MakeFolder(const QString &aRelativeName);
  // A two-second clip made by ffmpeg in the source folder; false without it.
  bool MakeMovie(const QString &aName);
  // The navigation buttons of a new gallery, from the shipped data.
  void UseShippedButtons();
  // Points the gallery at aFolder as its source folder.
  void SetSource(const QString &aFolder);

  TTempFolder fTemp;
  QString fSource, fTarget;
  THTMLPagePass fPass;
  TRunFolders fFolders;
  TScriptedDialogService fDialogs;
  std::unique_ptr<TScopedDialogService> fDialogScope;
};

// Whole gallery runs with the page generator's services in place.
class GalleryRunFixture : public GeneratorFixture {
protected:
  void SetUp() override;
  // Thumbnails, images and pages, to the end.
  void Run();
};

// An outside checker run to its end.
struct TToolResult {
  int ExitCode = -1; // -1: it did not start or did not end in time
  QString Out, Err;
};
TToolResult RunTool(const QString &aProgram, const QStringList &aArguments, const QByteArray &aInput = {},
                    int aTimeoutMs = 120000);
bool HaveTool(const char *aName);
// node's own parser on a script; its complaint, empty when the script is
// well-formed JavaScript (or node is missing).
QString JavaScriptSyntaxError(const QString &aScript);
// What the pages under aFolder link or show from the gallery itself and is
// not there: "page: address" for each.
QStringList MissingLocalFiles(const QString &aFolder);

// A gallery set up in a temporary folder for the page generator's tests: the
// settings are restored afterwards, the template folders point into the
// temporary folder, questions are answered from a script.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

inline const char *const kTemplateFileNames[] = {
    "indexpage.html",
    "indexpage_body.html",
    "indexpage_table_emptycell.html",
    "indexpage_navigation.html",
    "indexpage_thumbnail_image.html",
    "indexpage_thumbnail_title.html",
    "imagepage.html",
    "imagepage_body.html",
    "imagepage_navigation.html",
    "imagepage_imageandtitle_none.html",
    "imagepage_imageandtitle_top.html",
    "imagepage_imageandtitle_bottom.html",
    "imagepage_imageandtitle_left.html",
    "imagepage_imageandtitle_right.html",
};

// The message of the EKelnoException aBody raises; "no error" when none.
inline QString KelnoErrorOf(const std::function<void()> &aBody)
{
  try {
    aBody();
  } catch (const EKelnoException &e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

class TGeneratorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fSaved = std::make_unique<TKelnoSettings>(Settings);
    Settings.OriginalTemplatesFolder = fTemp.File(QStringLiteral("DefaultTemplates"));
    Settings.TemplatesFolder = fTemp.File(QStringLiteral("Templates"));
    Settings.TemplatesPath = Settings.TemplatesFolder + QLatin1Char('/');
    Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("user")) + QLatin1Char('/');
    Settings.TargetFolder = fTemp.File(QStringLiteral("gallery"));
    Settings.KelnoTemplatesType = attNone;
    Settings.WarnIfMissingCriticalTags = true;
    QDir().mkpath(Settings.TargetFolder);
    // A question nobody expected fails the test instead of waiting for a click.
    fDialogScope = std::make_unique<TScopedDialogService>(&fDialogs);
    fSavedImages = Images;
    fSavedSelected = SelectedImages;
    Images = &fImages;
    SelectedImages = &fSelected;
  }
  void TearDown() override
  {
    Settings = *fSaved;
    fDialogScope.reset();
    Images = fSavedImages;
    SelectedImages = fSavedSelected;
    fSelected.ClearAll(false);
    fImages.ClearAll(true);
  }

  // Each default template holds its own name, so tests see where a text came from.
  void WriteDefaultTemplates()
  {
    for (const char *lName : kTemplateFileNames)
      fTemp.Write(QStringLiteral("DefaultTemplates/") + QLatin1String(lName),
                  QByteArray("default ") + lName
                      + " {indexpage.head} </head><body {indexpage.subcategories} "
                        "{indexpage.navigation.up} {indexpage.table} {imagepage.head} "
                        "{imagepage.navigation.bar}");
  }

  // The shipped default templates, each one replaceable by a test.
  void CopyShippedTemplates()
  {
    const QString lShipped = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates/");
    for (const char *lName : kTemplateFileNames) {
      QFile lFile(lShipped + QLatin1String(lName));
      EXPECT_TRUE(lFile.open(QIODevice::ReadOnly)) << lName;
      fTemp.Write(QStringLiteral("DefaultTemplates/") + QLatin1String(lName), lFile.readAll());
    }
  }

  // n selected pictures named pic1.jpg ... with their page and image names.
  void AddPictures(int n)
  {
    for (int i = 1; i <= n; ++i) {
      auto *r = new TKelnoImageInfo;
      r->Clear();
      r->ImageList = &fImages;
      r->FileName = QStringLiteral("pic%1.jpg").arg(i);
      r->SetImagePageFileName(QStringLiteral("image%1.html").arg(i));
      r->SetNewImageFileName(QStringLiteral("pic %1.jpg").arg(i));
      fImages.Add(r);
      fSelected.Add(r);
    }
    fImages.SelCount = fSelected.SelCount = n;
  }

  TTempFolder fTemp;
  TScriptedDialogService fDialogs;
  THTMLPagePass fPass;
  TImageInfoList fImages;
  TImageInfoList fSelected;

private:
  std::unique_ptr<TKelnoSettings> fSaved;
  std::unique_ptr<TScopedDialogService> fDialogScope;
  TImageInfoList *fSavedImages = nullptr;
  TImageInfoList *fSavedSelected = nullptr;
};
