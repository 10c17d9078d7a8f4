// The effect-chain editor's presets, reset and chain loading.

#include "designer/FrmBorder.h"

#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/twdialogs.h"
#include "designer/EffectPresets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

// Replaces the chain this window edits with the one stored in an INI section. ResetImageEffects
// and ChoosePreset both end up here.
void TFormBorder::LoadBorder(const QString &aIniFileName, const QString &aSectionName)
{
  // fKind.Chain is a pointer to a member of Settings, so the same code serves each window's chain.
  // With no chain, an empty name or no such file, it returns before the frame is freed, leaving
  // the current effects as they were.
  TEffectChain *lChain = (Settings.*fKind.Chain).Get();
  if (!lChain || aIniFileName.isEmpty() || !QFileInfo(aIniFileName).isFile())
    return;
  const TWaitCursor lWait;
  // The frame's effect is freed by the load.
  FreeOptionsFrame();
  const TMemIniFile64 lIni(aIniFileName);
  lChain->LoadFromIni(lIni, aSectionName);
  // The controls still show the old chain until this call, so it has to follow the load.
  SetGUI();
}

void TFormBorder::ResetImageEffects()
{
  if (!KelnoFileUnnamed)
    LoadBorder(KelnoFileName, QLatin1String(fKind.ResetSection));
}

void TFormBorder::FillPresetList()
{
  // Read before clear(), which would lose the shown name.
  const QString lShown = CBPresets->currentText();
  const QSignalBlocker lBlock(CBPresets);
  CBPresets->clear();
  CBPresets->addItem(QString());
  CBPresets->addItems(TEffectPresets::FromSettings().Names());
  // findText gives -1 for a name that is no longer listed, and max(-1, 0) selects the blank entry
  // at index 0.
  CBPresets->setCurrentIndex(std::max(CBPresets->findText(lShown), 0));
  ButtonDeletePreset->setEnabled(TEffectPresets::FromSettings().UserFileExists(CBPresets->currentText()));
}

void TFormBorder::ChoosePreset(const QString &aName)
{
  if (!aName.isEmpty())
    LoadBorder(TEffectPresets::FromSettings().FileOf(aName), QLatin1String(kEffectPresetSection));
}

void TFormBorder::SavePreset()
{
  TImageEffect_Multi *c = GetCurrentBorder();
  if (!c)
    return;
  QString lName = CBPresets->currentText().isEmpty() ? QStringLiteral("Untitled") : CBPresets->currentText();
  if (!AskPresetName(lName))
    return;
  const TEffectPresets lPresets = TEffectPresets::FromSettings();
  if (!IsValidEffectPresetName(lName))
    KelnoException(QStringLiteral("\"%1\" is not a valid preset name.").arg(lName));
  if (lPresets.UserFileExists(lName)
      && MessageDlg(QStringLiteral("The preset \"%1\" already exists. Overwrite existing preset?")
                        .arg(QDir::toNativeSeparators(lPresets.UserFile(lName))),
                    mtConfirmation, MsgDlgButtons({mbOK, mbCancel}))
             != mrOk)
    return;
  // Reached only with a chosen name and, where a user file already exists, after OK to overwriting
  // it.
  lPresets.Save(lName, *c);
  FillPresetList();
  CBPresets->setCurrentIndex(std::max(CBPresets->findText(lName), 0));
}

void TFormBorder::DeletePreset()
{
  if (TEffectPresets::FromSettings().Delete(CBPresets->currentText())) {
    // The blank entry is selected first, so FillPresetList carries over an empty text and not the
    // deleted name.
    CBPresets->setCurrentIndex(0);
    FillPresetList();
  }
}
