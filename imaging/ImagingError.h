#pragma once
// The error the imaging functions raise: a plain message, ready for the user.

#include <stdexcept>
#include <string>

class QString;

class EImagingError : public std::runtime_error {
public:
  explicit EImagingError(const std::string &aMessage) : std::runtime_error(aMessage) {}
  explicit EImagingError(const QString &aMessage);
};
