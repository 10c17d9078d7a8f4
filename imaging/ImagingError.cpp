#include "imaging/ImagingError.h"

#include <QString>

EImagingError::EImagingError(const QString &aMessage) : std::runtime_error(aMessage.toStdString()) {}
