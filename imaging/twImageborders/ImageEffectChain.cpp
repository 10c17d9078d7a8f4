/*
 * Lets the gallery settings hold a list of drawing effects through the TEffectChain interface,
 * passing copying, clearing, saving and loading on to the TImageEffect_Multi it owns. PictureFiles
 * walks that list, nested chains included, to name the picture files it uses. Registration sets
 * the factory first and then uses it to fill the settings' empty holders.
 */
#include "imaging/twImageborders/ImageEffectChain.h"

#include "core/Globals.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/OldEffectSettings.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>

TImageEffectChain::TImageEffectChain() : fChain(std::make_unique<TImageEffect_Multi>()) {}

TImageEffectChain::~TImageEffectChain() = default;

TImageEffect_Multi &TImageEffectChain::Chain() const
{
  // The cast is unchecked, so whatever is put into fChain must be a TImageEffect_Multi.
  return static_cast<TImageEffect_Multi &>(*fChain);
}

std::unique_ptr<TEffectChain> TImageEffectChain::Clone() const
{
  auto lCopy = std::make_unique<TImageEffectChain>();
  lCopy->Chain().Assign(Chain());
  return lCopy;
}

void TImageEffectChain::Clear()
{
  fChain->Clear();
}

void TImageEffectChain::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSection) const
{
  fChain->SaveToIni(aIniFile, aSection);
}

void TImageEffectChain::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSection)
{
  // A chain made anew keeps the handlers of the one it replaces.
  const TImageEffectNotify lOnChanged = Chain().OnChanged();
  const TImageEffectOnDrawText lOnDrawText = Chain().OnDrawText();
  // This gets the owning pointer itself and can put another object into it, so Chain() is called
  // again afterwards; a reference taken before a load must not be used after it.
  LoadImageEffects(fChain, aIniFile, aSection, true);
  Chain().SetOnChanged(lOnChanged);
  Chain().SetOnDrawText(lOnDrawText);
}

void TImageEffectChain::AddEarlyEffect(const TMemIniFile64 &aIniFile, TEarlyEffect aWhat)
{
  switch (aWhat) {
  case eeThumbnailBorder: LoadOldThumbnailBorderSettings(aIniFile, Chain()); break;
  case eeImageBorder: LoadOldImageBorderSettings(aIniFile, Chain()); break;
  case eeImageText: LoadOldImageTextSettings(aIniFile, Chain()); break;
  case eeImageLogo: LoadOldImageLogoSettings(aIniFile, Chain()); break;
  default: break;
  }
}

namespace {

// aFolder: where a draw looks for a picture that is not where it is named.
void AddPicture(const QString &aStored, const QString &aFolder, QStringList &aFiles)
{
  // An absolute path is listed even when no file is found for it, while a relative name without a
  // file is dropped. A file used by several effects is listed once.
  QString lFile = EffectPictureToDraw(aStored, aFolder);
  if (lFile.isEmpty() && QDir::isAbsolutePath(aStored))
    lFile = aStored;
  if (!lFile.isEmpty() && !aFiles.contains(lFile))
    aFiles << lFile;
}

void CollectPictures(const TImageEffect_Multi &aChain, QStringList &aFiles)
{
  // Disabled ones too: a tick in the editor would draw them.
  for (const auto &e : aChain.Effects()) {
    // Nested chains add to the same list, so duplicates are also caught across levels.
    if (const auto *lChain = dynamic_cast<const TImageEffect_Multi *>(e.get()))
      CollectPictures(*lChain, aFiles);
    else if (const auto *lMask = dynamic_cast<const TImageEffect_Mask *>(e.get()))
      AddPicture(lMask->MaskFullFileName, MaskImagesFolder, aFiles);
    else if (const auto *lOverlay = dynamic_cast<const TImageEffect_ImageOverlay *>(e.get()))
      AddPicture(lOverlay->FullFileName, OverlayImagesFolder, aFiles);
    else if (const auto *lLogo = dynamic_cast<const TImageEffect_Logo *>(e.get()))
      AddPicture(lLogo->FullFileName, QString(), aFiles);
  }
}

} // namespace

QStringList TImageEffectChain::PictureFiles() const
{
  QStringList lFiles;
  CollectPictures(Chain(), lFiles);
  return lFiles;
}

TImageEffect_Multi *ImageEffectChain(const TEffectChainHolder &aHolder)
{
  // Null both for an empty holder and for one holding another kind of chain.
  auto *lChain = dynamic_cast<TImageEffectChain *>(aHolder.Get());
  return lChain ? &lChain->Chain() : nullptr;
}

void RegisterImageEffectChains()
{
  EffectChainFactory = []() -> std::unique_ptr<TEffectChain> { return std::make_unique<TImageEffectChain>(); };
  // A holder that already has a chain keeps it, so a repeated call loses no effects.
  for (TEffectChainHolder *h : {&Settings.ThumbnailEffects, &Settings.ThumbnailEffectsMovies,
                                &Settings.ThumbnailEffectsSubCategories, &Settings.ImageEffects})
    if (!h->Get())
      h->Set(EffectChainFactory());
}
