#pragma once
// Mask, frame and logo pictures of the effects, read once per gallery run:
// while a TEffectPictureRun lives, every worker drawing a chain shares one
// decoded copy of each picture. Outside runs each draw reads the file.

#include "imaging/Bitmap32.h"

#include <QString>
#include <memory>

class TEffectPictureRun {
public:
  TEffectPictureRun();
  ~TEffectPictureRun();
  TEffectPictureRun(const TEffectPictureRun &) = delete;
  TEffectPictureRun &operator=(const TEffectPictureRun &) = delete;
};

// The picture at full size; raises as LoadImage32 does (failures are not
// kept, so a later draw tries again).
std::shared_ptr<const TBitmap32> EffectPicture(const QString &aFileName);
// How many times a file was decoded since the process started (for tests).
int EffectPictureLoadCount();
