/*
 * Holds the pointer to the current service object, which falls back to a default object when null
 * is installed, and the default bodies of the two hooks that do more than return a fixed value.
 */
#include "core/ImageServices.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/twTextCodec.h"

namespace {
TImageServicesIntf gDefaults;
TImageServicesIntf *gServices = &gDefaults;
} // namespace

void TImageServicesIntf::ScaleHeightWidth(int, int, int, int, int, int, int &, int &, bool, bool, bool)
{
  InternalError(QStringLiteral("No picture geometry installed for ScaleHeightWidth()"));
}

QString TImageServicesIntf::URLEncodeCheck(const QString &aURL, bool aIsPath)
{
  if (aURL.isEmpty())
    return aURL;
  // The bytes of the pages' encoding; what may stand in a path stays.
  const bool lUtf8 = Settings.HTMLEncoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
  const QByteArray lBytes = lUtf8 ? aURL.toUtf8() : EncodeWindows1252(aURL);
  const QByteArray lKept = aIsPath ? QByteArrayLiteral("/:@!$&'()*,;=") : QByteArrayLiteral(":@!$&'()*,;=");
  QByteArray lResult;
  // Goes by bytes, so one character can give several escapes: "é" becomes "%C3%A9" in utf-8 and
  // "%E9" in Windows-1252. A "%" turns into "%25", so encoding an address twice changes it again.
  for (char c : lBytes) {
    const uchar u = uchar(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_'
        || u == '~' || lKept.contains(c))
      lResult += c;
    else
      lResult += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
  }
  return QString::fromLatin1(lResult);
}

TImageServicesIntf &ImageServices()
{
  return *gServices;
}

TImageServicesIntf *SetImageServices(TImageServicesIntf *aServices)
{
  TImageServicesIntf *lPrevious = gServices;
  gServices = aServices ? aServices : &gDefaults;
  // The null returned for the defaults can be passed back in to restore them.
  return lPrevious == &gDefaults ? nullptr : lPrevious;
}
