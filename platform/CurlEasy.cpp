/*
 * Sets up, runs and frees one libcurl easy handle; setup failures are thrown as
 * std::runtime_error, while Perform hands back its result code.
 */
#include "platform/CurlEasy.h"

#include <mutex>
#include <stdexcept>

namespace {

void GlobalInit()
{
  static std::once_flag lOnce;
  // If the initialisation throws, the flag stays unset and the next object made tries again.
  std::call_once(lOnce, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("the network library could not be initialised");
  });
}

} // namespace

TCurlEasy::TCurlEasy()
{
  GlobalInit();
  fCurl = curl_easy_init();
  if (!fCurl)
    Fail(QStringLiteral("no network transfer could be set up"));
  Set(CURLOPT_ERRORBUFFER, fError);
  // Keeps libcurl from using signals for timeouts, which would be unsuitable with several threads.
  Set(CURLOPT_NOSIGNAL, 1L);
  Set(CURLOPT_SSL_VERIFYPEER, 1L);
  Set(CURLOPT_SSL_VERIFYHOST, 2L);
  Set(CURLOPT_CONNECTTIMEOUT, 30L);
  // A transfer that stalls for a minute has failed.
  Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  Set(CURLOPT_LOW_SPEED_TIME, 60L);
  const QByteArray lCaFile = qgetenv("SSL_CERT_FILE");
  if (!lCaFile.isEmpty())
    Set(CURLOPT_CAINFO, lCaFile.constData()); // libcurl copies the text
}

TCurlEasy::~TCurlEasy()
{
  curl_easy_cleanup(fCurl);
}

CURLcode TCurlEasy::Perform()
{
  // Cleared so that ErrorText cannot show the message of an earlier transfer.
  fError[0] = '\0';
  return curl_easy_perform(fCurl);
}

QString TCurlEasy::ErrorText(CURLcode aCode) const
{
  return fError[0] ? QString::fromUtf8(fError) : QString::fromUtf8(curl_easy_strerror(aCode));
}

void TCurlEasy::Fail(const QString &aMessage)
{
  throw std::runtime_error(aMessage.toStdString());
}

void TCurlList::Append(const QByteArray &aText)
{
  // On failure the old list is untouched and still owned by fList, so the destructor frees it.
  curl_slist *lNew = curl_slist_append(fList, aText.constData());
  if (!lNew)
    TCurlEasy::Fail(QStringLiteral("out of memory"));
  fList = lNew;
}
