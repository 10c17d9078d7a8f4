#pragma once
// One input through the gallery file reader: opened as a gallery and as a
// style the way the designer opens them, then the settings written back. A
// malformed file must give a clear error, never a crash; what was read must
// write the same file twice. Shared by the libFuzzer target and the corpus
// replay.

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/twshared/twdialogs.h"
#include "imaging/twImageborders/ImageEffectChain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

inline QByteArray GalleryFuzzWrite()
{
  TMemIniFile64 lIni;
  WriteKelnoSettings(lIni, false);
  return lIni.FileContent();
}

// Throws std::logic_error when the settings read do not write the same file
// twice over.
inline void FuzzGalleryFileInput(const uint8_t *aData, size_t aSize)
{
  static QTemporaryDir sFolder;
  TUnattendedDialogService lNoWindows;
  TScopedDialogService lDialogs(&lNoWindows);
  const QString lFile = sFolder.filePath(QStringLiteral("gallery.kln"));
  {
    QFile lOut(lFile);
    if (!lOut.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write the input file");
    lOut.write(reinterpret_cast<const char *>(aData), qint64(aSize));
  }
  for (bool lIsStyle : {false, true}) {
    Settings = TKelnoSettings();
    RegisterImageEffectChains();
    GalleryFileService().SetSourceFolder(QString());
    try {
      OpenKelnoFile(lFile, lIsStyle, false);
    } catch (const std::runtime_error &) {
      continue; // a clear error is the wanted outcome for a broken file
    }
    const QByteArray lWritten = GalleryFuzzWrite();
    {
      QFile lOut(lFile + QStringLiteral(".again"));
      if (!lOut.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the round-trip file");
      lOut.write(lWritten);
    }
    Settings = TKelnoSettings();
    RegisterImageEffectChains();
    OpenKelnoFile(lFile + QStringLiteral(".again"), false, false);
    if (GalleryFuzzWrite() != lWritten)
      throw std::logic_error("a gallery file written from what was read reads back different");
  }
}
