#pragma once
// Shared set-up of the gallery file tests: fresh settings, no designer, the
// plain file service, and a temporary folder.

#include "common/TestUtil.h"
#include "core/EffectChainHolder.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/PublishLocation.h"

#include <gtest/gtest.h>

// Stands in for the effect model: a chain remembered as one mark.
struct TMarkChain : TEffectChain {
  QString Mark;
  QStringList Early; // the early effects asked for, by ordinal
  std::unique_ptr<TEffectChain> Clone() const override { return std::make_unique<TMarkChain>(*this); }
  void Clear() override { Mark.clear(); }
  void SaveToIni(TMemIniFile64 &aIni, const QString &aSection) const override
  {
    aIni.WriteInteger(aSection, QStringLiteral("Type"), 6);
    aIni.WriteInteger(aSection, QStringLiteral("BorderCount"), 0);
    aIni.WriteString(aSection, QStringLiteral("Mark"), Mark);
  }
  void LoadFromIni(const TMemIniFile64 &aIni, const QString &aSection) override
  {
    Mark = aIni.ReadString(aSection, QStringLiteral("Mark"), QString());
  }
  void AddEarlyEffect(const TMemIniFile64 &, TEarlyEffect aWhat) override { Early << QString::number(aWhat); }
  // A mark that is a full path stands for a picture an effect draws.
  QStringList PictureFiles() const override
  {
    return Mark.startsWith(QLatin1Char('/')) ? QStringList{Mark} : QStringList();
  }
};

inline TMarkChain &MarkChain(TEffectChainHolder &aHolder)
{
  return *static_cast<TMarkChain *>(aHolder.Get());
}

class KelnoFilesTest : public ::testing::Test {
protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }

  static void Fresh()
  {
    SetGalleryFileService(nullptr);
    Settings = TKelnoSettings();
    Settings.KelnoVersion = {8, 0, 1, 3000};
    for (TEffectChainHolder *h : {&Settings.ThumbnailEffects, &Settings.ThumbnailEffectsMovies,
                                  &Settings.ThumbnailEffectsSubCategories, &Settings.ImageEffects})
      h->Set(std::make_unique<TMarkChain>());
    GalleryFileService().SetSourceFolder(QString());
    SetUnnamedGallery();
    PublishConnectionsCount = 5;
    PublishTimeout = 30;
    PublishRetriesOnError = 5;
    ClearPublishLocation();
  }

  // The file's text lines (without the byte-order mark).
  static QStringList Lines(const QString &aFileName)
  {
    return TMemIniFile64(aFileName).GetText().split(QStringLiteral("\r\n"));
  }

  TTempFolder fFolder;
};
