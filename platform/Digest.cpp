/*
 * Computes MD5 and SHA-256 digests of bytes in memory or of a file. The four public functions pick
 * the OpenSSL algorithm and hand it to HexOfData or HexOfFile, which feed one TDigest: construct
 * it, call Add for each piece, then Hex once. A failure in OpenSSL or in reading leaves as
 * std::runtime_error, so no partial digest is returned.
 */
#include "platform/Digest.h"

#include <QFile>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

// Lets unique_ptr free the context, also when the TDigest constructor throws.
struct TMdCtxFree {
  void operator()(EVP_MD_CTX *aCtx) const { EVP_MD_CTX_free(aCtx); }
};

// One digest run fed in pieces.
class TDigest {
public:
  explicit TDigest(const EVP_MD *aKind = EVP_md5()) : fCtx(EVP_MD_CTX_new())
  {
    if (!fCtx || EVP_DigestInit_ex(fCtx.get(), aKind, nullptr) != 1)
      throw std::runtime_error("digest unavailable");
  }
  void Add(const char *aData, qsizetype aLength)
  {
    if (EVP_DigestUpdate(fCtx.get(), aData, static_cast<size_t>(aLength)) != 1)
      throw std::runtime_error("digest failed");
  }
  // Finishes the run: the context takes no more data afterwards, so one TDigest gives one digest.
  QString Hex()
  {
    unsigned char lDigest[EVP_MAX_MD_SIZE];
    // Set to the real size: 16 bytes for MD5 give 32 characters, 32 bytes for SHA-256 give 64.
    unsigned int lLength = 0;
    if (EVP_DigestFinal_ex(fCtx.get(), lDigest, &lLength) != 1)
      throw std::runtime_error("digest failed");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(lDigest), lLength).toHex());
  }

private:
  std::unique_ptr<EVP_MD_CTX, TMdCtxFree> fCtx;
};

} // namespace

namespace {

QString HexOfData(const QByteArray &aData, const EVP_MD *aKind)
{
  TDigest lRun(aKind);
  lRun.Add(aData.constData(), aData.size());
  return lRun.Hex();
}

} // namespace

QString Md5HexOfData(const QByteArray &aData)
{
  return HexOfData(aData, EVP_md5());
}

QString Sha256HexOfData(const QByteArray &aData)
{
  return HexOfData(aData, EVP_sha256());
}

namespace {

QString HexOfFile(const QString &aFileName, const EVP_MD *aKind)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("Cannot open file \"%1\". %2").arg(aFileName, lFile.errorString()).toStdString());
  TDigest lRun(aKind);
  QByteArray lBuffer(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 lRead = lFile.read(lBuffer.data(), lBuffer.size());
    if (lRead < 0)
      throw std::runtime_error(
          QStringLiteral("Cannot read file \"%1\". %2").arg(aFileName, lFile.errorString()).toStdString());
    // End of file; an empty file arrives here at once and gets the digest of no bytes.
    if (lRead == 0)
      break;
    lRun.Add(lBuffer.constData(), lRead);
  }
  return lRun.Hex();
}

} // namespace

QString Md5HexOfFile(const QString &aFileName)
{
  return HexOfFile(aFileName, EVP_md5());
}

QString Sha256HexOfFile(const QString &aFileName)
{
  return HexOfFile(aFileName, EVP_sha256());
}
