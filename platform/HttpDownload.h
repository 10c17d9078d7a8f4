#pragma once
// Fetching one http or https address into a file.

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

struct THttpDownload {
  QString URL;
  QString FileName;
  QString UserAgent;
  // Bytes received so far and expected (0 while the server has not said);
  // false stops the transfer.
  std::function<bool(int64_t aReceived, int64_t aTotal)> Progress;
  // The most bytes the body may have; 0 for no bound.
  int64_t MaxBytes = 0;
};

// Raised when Progress stopped the transfer.
class EHttpCancelled : public std::runtime_error {
public:
  EHttpCancelled() : std::runtime_error("Download cancelled.") {}
};

// Raised when the body is, or announces itself, larger than MaxBytes.
class EHttpTooLarge : public std::runtime_error {
public:
  explicit EHttpTooLarge(int64_t aMaxBytes);
};

// Certificates and host names are checked, redirects may lead to http and
// https only, and an answer other than 2xx is an error. The body goes to a
// temporary name beside FileName and takes its place only when complete, so
// a failure, a cancel or a body over the bound leaves FileName as it was
// and nothing beside it. Failures raise
// std::runtime_error with the reason.
void HttpDownloadToFile(const THttpDownload &aDownload);
