#pragma once
// The error the imaging functions raise: a plain message, ready for the user;
// and the warnings of decoders that read a damaged picture as far as it goes.

#include <QStringList>
#include <stdexcept>
#include <string>

class QString;

class EImagingError : public std::runtime_error {
public:
  explicit EImagingError(const std::string &aMessage) : std::runtime_error(aMessage) {}
  explicit EImagingError(const QString &aMessage);
};

// Too little memory for a picture at the moment: unlike the others, another
// try may succeed.
class EImagingNoMemory : public EImagingError {
public:
  using EImagingError::EImagingError;
};

// While one lives, the decoders on its thread add their warnings to it (for
// instance libjpeg's "Premature end of JPEG file"); the innermost one takes
// them. Without one, warnings are dropped.
class TDecodeWarnings {
public:
  TDecodeWarnings();
  ~TDecodeWarnings();
  TDecodeWarnings(const TDecodeWarnings &) = delete;
  TDecodeWarnings &operator=(const TDecodeWarnings &) = delete;
  const QStringList &Messages() const { return fMessages; }
  static void Add(const QString &aMessage);

private:
  TDecodeWarnings *fOuter;
  QStringList fMessages;
};
