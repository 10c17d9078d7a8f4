#include "generator/AddressPlaces.h"

#include "core/ImageServices.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/LinkRule.h"

namespace {

// What a browser strips before an address.
bool LeadingBlank(QChar c)
{
  return c.unicode() <= u' ';
}

// A parameter's value: all but letters, digits and "-._~!$'()*,/:?@" encoded.
QString QueryValue(const QString &aText)
{
  return ImageServices()
      .TImageServicesIntf::URLEncodeCheck(aText, false)
      .replace(QLatin1Char('&'), QStringLiteral("%26"))
      .replace(QLatin1Char('='), QStringLiteral("%3D"))
      .replace(QLatin1Char(';'), QStringLiteral("%3B"));
}

} // namespace

QString AddressPartText(const TLinkText &aPart, TAddressPlace aPlace)
{
  if (aPart.Part == lpUser)
    return aPart.Text;
  switch (aPlace) {
  case TAddressPlace::Start: return aPart.Part == lpName ? URLEncodeName(aPart.Text) : aPart.Text;
  case TAddressPlace::Query: return QueryValue(aPart.Text);
  case TAddressPlace::Path:
  case TAddressPlace::Fragment:
  default: return URLEncodeName(aPart.Text);
  }
}

std::vector<TAddressPlace> AddressPlacesOf(const std::vector<TLinkText> &aParts)
{
  std::vector<TAddressPlace> lPlaces;
  bool lBegun = false;
  TAddressPlace lPlace = TAddressPlace::Path;
  for (const TLinkText &p : aParts) {
    lPlaces.push_back(lBegun ? lPlace : TAddressPlace::Start);
    for (const QChar c : AddressPartText(p, lPlaces.back())) {
      lBegun = lBegun || !LeadingBlank(c);
      if (c == QLatin1Char('#'))
        lPlace = TAddressPlace::Fragment;
      else if (c == QLatin1Char('?') && lPlace == TAddressPlace::Path)
        lPlace = TAddressPlace::Query;
    }
  }
  return lPlaces;
}
