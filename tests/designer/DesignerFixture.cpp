/*
 * Puts the process-wide state the designer works on (settings, image lists, folder loader, dialog
 * answers, program end) into a known condition around a test. SetUp does so before it builds the
 * window, and TearDown deletes the window first and then takes the hooks out again. The two Make
 * functions put pictures and a gallery file into the fixture's temporary folder, and ListedNames
 * reads the global image list back.
 */
#include "DesignerFixture.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoFiles.h"
#include "core/ProgramOptions.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QImage>

void DesignerFixture::SetUp()
{
  RegisterImageEffectChains();
  InstallImagingServices();
  if (!Images)
    CreateImageLists();
  SetSourceFolderImagesLoader(FindImageFilesWithCheckMarks);
  ResetAllGallerySettings();
  SetUnnamedGallery();
  GalleryFileService().ClearImages();
  GalleryFileService().SetSourceFolder(QString());
  Settings.GalleryStylesPath = fTemp.File(QStringLiteral("styles")) + QLatin1Char('/');
  Settings.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
  Settings.OpenLastUsedFile = false;
  Settings.ShowExtensiveErrorMessages = false;
  SaveNewGalleryBaseline(); // the untouched new gallery
  SaveMRUSettings({});
  // Installed before the window is built, as is the terminate handler, so that a question or a
  // program end during its construction is caught too.
  fDialogScope = std::make_unique<TScopedDialogService>(&fDialogs);
  fPreviousTerminate = SetTerminateHandler([this](int aExitCode) { fProgramEnds.push_back(aExitCode); });
  // What an earlier test's designer kept in the options store (its toolbar,
  // the browsers) is read straight from there: this one starts without.
  TSettingsStore lStore;
  for (const char *lKey : {"Toolbars\\Web", "Browsers"})
    lStore.DeleteKey(QLatin1String(lKey));
  lStore.Flush();
  fForm = new TFormKelnoMain;
}

void DesignerFixture::TearDown()
{
  delete fForm;
  SetTerminateHandler(fPreviousTerminate);
  // The streamed text is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(fProgramEnds.empty()) << "a run ended the program, with exit code " << fProgramEnds.front();
  fDialogScope.reset();
  GalleryFileService().ClearImages();
  SetSourceFolderImagesLoader(nullptr);
  ResetAllGallerySettings();
}

QString DesignerFixture::MakePictures(const QString &aFolder, const QStringList &aNames)
{
  const QString lFolder = fTemp.File(aFolder);
  QDir().mkpath(lFolder);
  for (const QString &n : aNames) {
    QImage lImage(8, 6, QImage::Format_RGB32);
    lImage.fill(Qt::darkCyan);
    EXPECT_TRUE(lImage.save(lFolder + QLatin1Char('/') + n, "JPG"));
  }
  return lFolder;
}

QString DesignerFixture::MakeGalleryFile(const QString &aName, const QString &aSource)
{
  // Settings is global: the copy undoes the two target folder changes that are needed just for the
  // saved file.
  const TKelnoSettings lKeep = Settings;
  GalleryFileService().SetSourceFolder(aSource);
  Settings.TargetFolderType = tftOther;
  Settings.TargetFolder = fTemp.File(QStringLiteral("out"));
  const QString lFile = fTemp.File(aName);
  SaveKelnoFile(lFile, false, true);
  Settings = lKeep;
  GalleryFileService().SetSourceFolder(QString());
  return lFile;
}

QStringList DesignerFixture::ListedNames()
{
  QStringList l;
  for (int i = 0; i < Images->Count(); ++i)
    l << Images->Items(i)->FileName;
  // Sorted, so that tests compare names without depending on the list's order.
  l.sort();
  return l;
}
