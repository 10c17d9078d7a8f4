#pragma once
// The effect-chain editor of the movie thumbnails' chain, opened from the
// thumbnail options window.

#include "designer/FrmThumbnailBorder.h"

class TFormEffectsMovieThumbnails : public TFormThumbnailBorder {
  Q_OBJECT
public:
  explicit TFormEffectsMovieThumbnails(QWidget *aOpener);
};

// Nil while the window does not exist.
extern TFormEffectsMovieThumbnails *FormEffectsMovieThumbnails;
