#pragma once
// One libcurl transfer handle with the settings every transfer of ours
// shares: certificates and host names checked, the system's trusted
// authorities (or those of SSL_CERT_FILE, as OpenSSL programs take it), and
// the message of a failure. Used by the HTTP and SMTP clients only.

#include <QString>
#include <curl/curl.h>

class TCurlEasy {
public:
  TCurlEasy();
  ~TCurlEasy();
  TCurlEasy(const TCurlEasy &) = delete;
  TCurlEasy &operator=(const TCurlEasy &) = delete;

  CURL *Handle() const { return fCurl; }
  template <class T> void Set(CURLoption aOption, T aValue)
  {
    if (curl_easy_setopt(fCurl, aOption, aValue) != CURLE_OK)
      Fail(QStringLiteral("transfer option %1 refused").arg(int(aOption)));
  }
  // Runs the transfer; the library's result code.
  CURLcode Perform();
  // The readable reason of a failed Perform.
  QString ErrorText(CURLcode aCode) const;
  [[noreturn]] static void Fail(const QString &aMessage);

private:
  CURL *fCurl = nullptr;
  char fError[CURL_ERROR_SIZE] = {};
};

// A list of texts for libcurl (recipients, headers), freed with the object.
class TCurlList {
public:
  TCurlList() = default;
  ~TCurlList() { curl_slist_free_all(fList); }
  TCurlList(const TCurlList &) = delete;
  TCurlList &operator=(const TCurlList &) = delete;
  void Append(const QByteArray &aText);
  curl_slist *List() const { return fList; }

private:
  curl_slist *fList = nullptr;
};
