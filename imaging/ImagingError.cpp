/*
 * Keeps a stack of warning collectors per thread, linked through fOuter: construction pushes and
 * destruction pops, so they must end in reverse order.
 */
#include "imaging/ImagingError.h"

#include <QString>

EImagingError::EImagingError(const QString &aMessage) : std::runtime_error(aMessage.toStdString()) {}

namespace {

thread_local TDecodeWarnings *tCollector = nullptr;

} // namespace

TDecodeWarnings::TDecodeWarnings() : fOuter(tCollector)
{
  tCollector = this;
}

TDecodeWarnings::~TDecodeWarnings()
{
  tCollector = fOuter;
}

void TDecodeWarnings::Add(const QString &aMessage)
{
  if (tCollector)
    tCollector->fMessages << aMessage;
}
