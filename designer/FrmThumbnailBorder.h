#pragma once
// The effect-chain editor of the thumbnails' chain; its two subclasses edit
// the movie and subcategory thumbnails' chains alike.

#include "designer/FrmBorder.h"

class TFormThumbnailBorder : public TFormBorder {
  Q_OBJECT
public:
  explicit TFormThumbnailBorder(QWidget *aOpener);

protected:
  TFormThumbnailBorder(QWidget *aOpener, const TBorderWindowKind &aKind);
  void GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const override;
  void GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const override;
  void GetSampleImageResampler(TG32ResamplingFilter &aResampler) const override;
  TColor32 GetExampleImageBGColor() const override;
};

// Nil while the window does not exist.
extern TFormThumbnailBorder *FormThumbnailBorder;
