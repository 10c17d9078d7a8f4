/*
 * Converts a picture's pixels to sRGB from a given colour space or ICC profile, leaving it
 * unchanged when the profile is empty or invalid, or already sRGB.
 */
#include "imaging/ColourProfiles.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

void ConvertToSRgb(QImage &aImage, const QColorSpace &aSpace)
{
  static const QColorSpace sRgb(QColorSpace::SRgb);
  if (aImage.isNull() || !aSpace.isValid() || aSpace == sRgb)
    return;
  // This only labels the pixels with their space; the next call recalculates them.
  aImage.setColorSpace(aSpace);
  aImage.convertToColorSpace(sRgb);
}

void ConvertToSRgb(QImage &aImage, const QByteArray &aIccProfile)
{
  if (!aIccProfile.isEmpty())
    ConvertToSRgb(aImage, QColorSpace::fromIccProfile(aIccProfile));
}
