/*
 * Keeps one process-wide list that ties file extensions to picture class names. Registration and
 * lookup pass the extension through the same normaliser, so ".JPG" and "jpg" meet in one entry.
 */
#include "core/PictureClasses.h"

#include <algorithm>

namespace {

std::vector<TPictureClassRegistration> &Registry()
{
  // Created on the first call, so classes that register from static initialisers find it ready
  // whatever the initialisation order.
  static std::vector<TPictureClassRegistration> sRegistry;
  return sRegistry;
}

QString NormalExtension(const QString &aExtension)
{
  return (aExtension.startsWith(QLatin1Char('.')) ? aExtension.mid(1) : aExtension).toLower();
}

} // namespace

void RegisterFileFormat(const QString &aExtension, const QString &aDescription, const QString &aClassName)
{
  const QString lExtension = NormalExtension(aExtension);
  auto &r = Registry();
  // Erasing first keeps one entry per extension; the replacement goes to the end of the list.
  std::erase_if(r, [&](const TPictureClassRegistration &x) { return x.Extension == lExtension; });
  r.push_back({lExtension, aDescription, aClassName});
}

void UnregisterGraphicClass(const QString &aClassName)
{
  std::erase_if(Registry(), [&](const TPictureClassRegistration &x) { return x.ClassName == aClassName; });
}

const std::vector<TPictureClassRegistration> &RegisteredFileFormats()
{
  return Registry();
}

QString GraphicClassOfExtension(const QString &aExtension)
{
  const QString lExtension = NormalExtension(aExtension);
  const auto &r = Registry();
  const auto it = std::find_if(r.begin(), r.end(), [&](const auto &x) { return x.Extension == lExtension; });
  return it == r.end() ? QString() : it->ClassName;
}
