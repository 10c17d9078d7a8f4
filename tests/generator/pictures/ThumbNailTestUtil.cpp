/*
 * Puts the global settings, image lists, dialog service and run window into a known state before
 * each test and takes them back afterwards. SetUp saves the settings before it resets them, and
 * sets the target folder before the folder names are derived from it. The helpers then work on
 * that state: a picture is written to the source folder first, and a record made from it
 * afterwards. TearDown must run even after a failed test, since the globals point at members of
 * the fixture.
 */
#include "ThumbNailTestUtil.h"

#include "ImagingTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>

void ThumbNailFixture::SetUp()
{
  RegisterImageEffectChains();
  InstallImagingServices();
  fSaved = Settings;
  ResetAllGallerySettings();
  if (!Images)
    CreateImageLists();
  fSource = fTemp.File(QStringLiteral("pictures"));
  fTarget = fTemp.File(QStringLiteral("gallery"));
  QDir().mkpath(fSource);
  QDir().mkpath(fTarget);
  Settings.TargetFolder = fTarget;
  Settings.FileModifiedSecondsTolerance = 2;
  Settings.WarnModifiedImageOnly = true;
  Settings.ShowExtensiveErrorMessages = false;
  Images->SetSourceFolder(fSource);
  InitializeFolderNames(fFolders);
  FormActionProgress = &fWindow;
  fDialogScope = std::make_unique<TScopedDialogService>(&fDialogs);
}

void ThumbNailFixture::TearDown()
{
  FormActionProgress = nullptr;
  fDialogScope.reset();
  SelectedImages->ClearAll(false);
  Images->ClearAll(true);
  ResetAllGallerySettings();
  // Program settings too (where titles are stored, the database): a test
  // that changes them must not change what the next one reads.
  Settings = fSaved;
}

QString ThumbNailFixture::MakePicture(const QString &aName, int aWidth, int aHeight)
{
  const bool lPng = aName.endsWith(QLatin1String(".png"));
  return SavePicture(fSource + QLatin1Char('/') + aName, PatternImage(aWidth, aHeight), lPng ? "PNG" : "JPG");
}

TKelnoImageInfo &ThumbNailFixture::Record(const QString &aFileName)
{
  // The record goes into Images only. SelectedIndex is set by hand, so SelectedImages stays empty.
  TKelnoImageInfo *r = Images->AddImage(QFileInfo(fSource + QLatin1Char('/') + aFileName));
  r->SelectedIndex = 0;
  GetBaseImageInfo(*r);
  GetKelnoImageInfo(fFolders, *r);
  return *r;
}

TImageEffect &ThumbNailFixture::AddEffect(TEffectChainHolder &aChain, std::unique_ptr<TImageEffect> aEffect)
{
  // The reference is taken before the move. Moving the unique_ptr hands over ownership but leaves
  // the effect at its address, so the reference holds for as long as the chain keeps the effect.
  TImageEffect &lEffect = *aEffect;
  ImageEffectChain(aChain)->Add(std::move(aEffect));
  return lEffect;
}

QString IdentifySize(const QString &aFileName)
{
  // The format name comes along with the size, for example "JPEG 80x40".
  const TToolOutput r =
      RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), aFileName});
  return r.ExitCode == 0 ? QString::fromUtf8(r.Out).trimmed() : QString();
}
