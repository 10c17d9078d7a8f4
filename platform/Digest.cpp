#include "platform/Digest.h"

#include <QFile>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

struct TMdCtxFree {
  void operator()(EVP_MD_CTX *aCtx) const { EVP_MD_CTX_free(aCtx); }
};

// One MD5 run fed in pieces.
class TMd5 {
public:
  TMd5() : fCtx(EVP_MD_CTX_new())
  {
    if (!fCtx || EVP_DigestInit_ex(fCtx.get(), EVP_md5(), nullptr) != 1)
      throw std::runtime_error("MD5 digest unavailable");
  }
  void Add(const char *aData, qsizetype aLength)
  {
    if (EVP_DigestUpdate(fCtx.get(), aData, static_cast<size_t>(aLength)) != 1)
      throw std::runtime_error("MD5 digest failed");
  }
  QString Hex()
  {
    unsigned char lDigest[EVP_MAX_MD_SIZE];
    unsigned int lLength = 0;
    if (EVP_DigestFinal_ex(fCtx.get(), lDigest, &lLength) != 1)
      throw std::runtime_error("MD5 digest failed");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(lDigest), lLength).toHex());
  }

private:
  std::unique_ptr<EVP_MD_CTX, TMdCtxFree> fCtx;
};

} // namespace

QString Md5HexOfData(const QByteArray &aData)
{
  TMd5 lMd5;
  lMd5.Add(aData.constData(), aData.size());
  return lMd5.Hex();
}

QString Md5HexOfFile(const QString &aFileName)
{
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("Cannot open file \"%1\". %2").arg(aFileName, lFile.errorString()).toStdString());
  TMd5 lMd5;
  QByteArray lBuffer(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 lRead = lFile.read(lBuffer.data(), lBuffer.size());
    if (lRead < 0)
      throw std::runtime_error(
          QStringLiteral("Cannot read file \"%1\". %2").arg(aFileName, lFile.errorString()).toStdString());
    if (lRead == 0)
      break;
    lMd5.Add(lBuffer.constData(), lRead);
  }
  return lMd5.Hex();
}
