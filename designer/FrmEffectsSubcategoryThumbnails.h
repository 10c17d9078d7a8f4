#pragma once
// The effect-chain editor of the subcategory thumbnails' chain, opened from the
// thumbnail options window.

#include "designer/FrmThumbnailBorder.h"

class TFormEffectsSubcategoryThumbnails : public TFormThumbnailBorder {
  Q_OBJECT
public:
  explicit TFormEffectsSubcategoryThumbnails(QWidget *aOpener);
};

// Nil while the window does not exist.
extern TFormEffectsSubcategoryThumbnails *FormEffectsSubcategoryThumbnails;
