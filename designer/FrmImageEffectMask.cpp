/*
 * Lets the user pick a mask picture from a combo box whose rows run parallel to a list of picture
 * files. A fill rebuilds both, and a choice writes the file's full name into the effect, then
 * signals the change.
 */
#include "designer/FrmImageEffectMask.h"

#include "imaging/twImageborders/imageborders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

TFormImageEffectMask::TFormImageEffectMask(QWidget *aOwner, TImageEffect_Mask &aMask)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectMask"), &aMask), BorderMask(aMask)
{
  QVBoxLayout *l = FrameLayout();
  AddStandInNote(l);
  QFormLayout *f = Group(QStringLiteral("Mask"), l);
  CBMask = new QComboBox;
  CBMask->setMaxVisibleItems(16);
  AddRow(f, QStringLiteral("Mask:"), CBMask);
  // Qt sends activated for a user's pick only, not for setCurrentIndex.
  connect(CBMask, &QComboBox::activated, this, [this](int aIndex) {
    if (!fSettingGui)
      ChooseMask(aIndex);
  });
  l->addStretch(1);
}

void TFormImageEffectMask::FillControls()
{
  fMasks = ListEffectPictures(MaskPictureFolders());
  CBMask->clear();
  for (const TImageMask &m : fMasks)
    CBMask->addItem(m.Name);
  const int lIndex = FindEffectPicture(fMasks, BorderMask.MaskFullFileName);
  CBMask->setCurrentIndex(lIndex);
  // An effect whose picture is not in the folders shows the first one.
  if (lIndex < 0 && !fMasks.empty()) {
    CBMask->setCurrentIndex(0);
    StandInForUnlistedPicture(BorderMask, [this] { ChooseMask(0); });
  }
}

void TFormImageEffectMask::ChooseMask(int aIndex)
{
  // Rows and fMasks share their indices, so -1 (no row) or an index past the end leaves the effect
  // as it is.
  if (aIndex < 0 || aIndex >= int(fMasks.size()))
    return;
  BorderMask.MaskFullFileName = fMasks[size_t(aIndex)].FullFileName;
  DoChange();
}
