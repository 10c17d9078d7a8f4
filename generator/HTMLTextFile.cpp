/*
 * Turns generated text into bytes of the page encoding and writes or copies files through a
 * temporary name. EncodeHTMLText feeds one character at a time to a TIconv, so that a character
 * the set cannot hold can be replaced by its reference without losing the rest. SaveBytesToFile
 * raises an error on failure, while CopyFileReplacing only returns false.
 */
#include "generator/HTMLTextFile.h"
#include "platform/SaveFileCommit.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <iconv.h>

namespace {

// Page encoding values whose system name differs.
const struct {
  // Compared without regard to case; a name that is not listed goes to iconv unchanged.
  const char *Value;
  const char *SystemName;
} kEncodingNames[] = {
    {"x-mac-ce", "MAC-CENTRALEUROPE"}, {"x-mac-cyrillic", "MAC-CYRILLIC"}, {"x-mac-greek", "MAC-GREEK"},
    {"windows-1257", "CP1257"},        {"windows-1250", "CP1250"},         {"windows-1251", "CP1251"},
    {"windows-1253", "CP1253"},        {"windows-1252", "CP1252"},
};

// Owns one iconv descriptor converting from UTF-8, and cannot be copied because the destructor
// closes it. The shift state lives in the descriptor between calls. Check Valid() before Append or
// Finish.
class TIconv {
public:
  explicit TIconv(const QString &aEncoding)
  {
    QByteArray lName = aEncoding.toLatin1();
    for (const auto &n : kEncodingNames)
      if (aEncoding.compare(QLatin1String(n.Value), Qt::CaseInsensitive) == 0)
        lName = n.SystemName;
    fHandle = iconv_open(lName.constData(), "UTF-8");
  }
  ~TIconv()
  {
    if (Valid())
      iconv_close(fHandle);
  }
  TIconv(const TIconv &) = delete;
  TIconv &operator=(const TIconv &) = delete;
  // iconv_open reports failure as -1, not as a null pointer.
  bool Valid() const { return fHandle != iconv_t(-1); }

  // Appends aUtf8 converted; false (nothing appended) when the set cannot hold it.
  bool Append(QByteArray aUtf8, QByteArray &aOut)
  {
    // Enough for the callers, who pass one character or one reference of at most ten. A full
    // buffer would count as failure, just like an unconvertible character.
    char lBuffer[64];
    // iconv wants a writable pointer, hence the parameter taken by value.
    char *lIn = aUtf8.data();
    size_t lInLeft = size_t(aUtf8.size());
    char *lOut = lBuffer;
    size_t lOutLeft = sizeof(lBuffer);
    if (iconv(fHandle, &lIn, &lInLeft, &lOut, &lOutLeft) == size_t(-1))
      return false;
    aOut.append(lBuffer, qsizetype(sizeof(lBuffer) - lOutLeft));
    return true;
  }
  // Back to the initial shift state (stateful sets such as ISO-2022-JP).
  void Finish(QByteArray &aOut)
  {
    char lBuffer[16];
    char *lOut = lBuffer;
    size_t lOutLeft = sizeof(lBuffer);
    // A null input asks iconv for the bytes that reset the shift state; sets without one yield
    // nothing.
    if (iconv(fHandle, nullptr, nullptr, &lOut, &lOutLeft) != size_t(-1))
      aOut.append(lBuffer, qsizetype(sizeof(lBuffer) - lOutLeft));
  }

private:
  iconv_t fHandle = iconv_t(-1);
};

// Decimal, for the whole code point: U+1F600 gives the number 128512.
QByteArray Reference(char32_t aCodePoint)
{
  return "&#" + QByteArray::number(uint(aCodePoint)) + ';';
}

bool IsUtf8Name(const QString &aEncoding)
{
  const QString lName = aEncoding.trimmed();
  return lName.isEmpty() || lName.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
         || lName.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray EncodeHTMLText(const QString &aText, const QString &aEncoding)
{
  if (IsUtf8Name(aEncoding))
    return aText.toUtf8();
  TIconv lIconv(aEncoding.trimmed());
  QByteArray lOut;
  lOut.reserve(aText.size());
  // UCS-4 joins surrogate pairs, so a character beyond the BMP gives one reference and not two
  // broken halves.
  for (const char32_t c : aText.toUcs4()) {
    if (c < 0x80) {
      // ASCII is common to every page encoding but the shift-state ones,
      // which the converter keeps track of.
      if (!lIconv.Valid())
        lOut.append(char(c));
      else
        lIconv.Append(QByteArray(1, char(c)), lOut);
      continue;
    }
    const QByteArray lUtf8 = QString::fromUcs4(&c, 1).toUtf8();
    if (!lIconv.Valid() || !lIconv.Append(lUtf8, lOut)) {
      // The reference also goes through the converter, which first shifts back to ASCII if a
      // stateful set is in another mode.
      if (lIconv.Valid())
        lIconv.Append(Reference(c), lOut);
      else
        lOut.append(Reference(c));
    }
  }
  if (lIconv.Valid())
    lIconv.Finish(lOut);
  return lOut;
}

void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes)
{
  const QString lFolder = QFileInfo(aFileName).absolutePath();
  TSaveFile lFile(aFileName, ssNoSync);
  // The order matters: the temporary file needs its folder, and the commit replaces the target
  // only after every byte was written.
  if (!QDir().mkpath(lFolder) || !lFile.open(QIODevice::WriteOnly) || lFile.write(aBytes) != aBytes.size()
      || !CommitSaveFile(lFile)) {
    const QString lReason = lFile.errorString().isEmpty() ? QStringLiteral("Cannot create the folder %1").arg(lFolder)
                                                          : lFile.errorString();
    KelnoException(QStringLiteral("Unable to save text file \"") + aFileName + QStringLiteral("\"\r\n\r\n") + lReason
                   + QLatin1Char('.'));
  }
  SetFileNameCase(aFileName);
}

// Reads the whole source into memory, and opens the target only after that. An unreadable source
// leaves the target untouched.
bool CopyFileReplacing(const QString &aSource, const QString &aTarget, TSaveSync aSync)
{
  QFile lSource(aSource);
  if (!lSource.open(QIODevice::ReadOnly))
    return false;
  const QByteArray lBytes = lSource.readAll();
  TSaveFile lTarget(aTarget, aSync);
  return QDir().mkpath(QFileInfo(aTarget).absolutePath()) && lTarget.open(QIODevice::WriteOnly)
         && lTarget.write(lBytes) == lBytes.size() && CommitSaveFile(lTarget);
}
