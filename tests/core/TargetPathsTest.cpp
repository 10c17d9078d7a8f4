// The one check every output path of a gallery passes: names and folders from
// the settings stay inside the target folder, also through symbolic links.

#include "common/TestUtil.h"

#include "core/KelnoErrors.h"
#include "core/TargetPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The refusal's message; empty when the path was accepted.
QString Refusal(const QString &aFolder, const QString &aRelative, QString *aPath = nullptr)
{
  try {
    const QString lPath = PathInsideFolder(aFolder, aRelative, {SettingValue("ImagesHTMLLocation", aRelative)});
    if (aPath)
      *aPath = lPath;
  } catch (const EKelnoException &e) {
    return e.Message();
  }
  return QString();
}

} // namespace

TEST(TargetPaths, NamesResolveInsideTheFolderOrAreRefused)
{
  TTempFolder t;
  const QString lTarget = t.File(QStringLiteral("web"));
  ASSERT_TRUE(QDir().mkpath(lTarget));
  const struct {
    const char *Relative;
    const char *Path; // below the target; nullptr: refused
  } kCases[] = {
      {"pages", "/pages"},
      {"pages/sub", "/pages/sub"},
      {"pages\\sub", "/pages/sub"},
      {"./x", "/x"},
      {"a/../x", "/x"},
      {"sub/", "/sub"},
      {"..x.html", "/..x.html"},
      {"", ""},
      {".", ""},
      {"..", nullptr},
      {"../x", nullptr},
      {"a/../../x", nullptr},
      {"../../victim.txt", nullptr},
      {"/tmp/x", nullptr},
      {"\\x", nullptr},
      {"..\\x", nullptr},
      {"x/../..", nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Relative);
    QString lPath;
    const QString lRefusal = Refusal(lTarget, QString::fromUtf8(c.Relative), &lPath);
    if (c.Path) {
      EXPECT_EQ(lRefusal, QString());
      EXPECT_EQ(lPath, lTarget + QLatin1String(c.Path));
    } else {
      EXPECT_EQ(lRefusal,
                QStringLiteral("The setting ImagesHTMLLocation \"") + QString::fromUtf8(c.Relative)
                    + QStringLiteral("\" must stay inside the target folder: give a subfolder or name without "
                                     "a leading \"/\" and without \"..\" that leads out of it."));
    }
  }
  // Without a folder the name alone is checked; a name made of several
  // settings names each of them.
  EXPECT_EQ(NameInsideFolder(QString(), QStringLiteral("a/./b.html"), {}), QStringLiteral("a/b.html"));
  try {
    NameInsideFolder(QString(), QStringLiteral("tn_p/../../x.jpg"),
                     {SettingValue("ThumbFilePrefix", QStringLiteral("tn_")),
                      SettingValue("ThumbFileSuffix", QStringLiteral("/../../x"))});
    ADD_FAILURE() << "not refused";
  } catch (const EKelnoException &e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The setting ThumbFilePrefix \"tn_\" and the setting "
                                                      "ThumbFileSuffix \"/../../x\" must stay inside the target "
                                                      "folder")))
        << e.Message().toStdString();
  }
}

TEST(TargetPaths, SymbolicLinksInTheTargetAreNotFollowedOut)
{
  TTempFolder t;
  const QString lTarget = t.File(QStringLiteral("web"));
  ASSERT_TRUE(QDir().mkpath(lTarget + QStringLiteral("/pages")));
  ASSERT_TRUE(QDir().mkpath(t.File(QStringLiteral("outside"))));
  t.Write(QStringLiteral("victim.html"), "mine");
  const struct {
    const char *Link;   // below the target
    const char *Points; // absolute below the temporary folder, or relative to the link
  } kLinks[] = {
      {"out", "%/outside"}, {"pages/index.html", "%/victim.html"}, {"gone", "%/nothing/here"}, {"inner", "pages"},
      {"pages/up", ".."},
  };
  for (const auto &l : kLinks)
    ASSERT_TRUE(QFile::link(QString::fromUtf8(l.Points).replace(QLatin1Char('%'), t.Path()),
                            lTarget + QLatin1Char('/') + QLatin1String(l.Link)));

  const struct {
    const char *Relative;
    const char *Link; // the link named in the refusal; nullptr: accepted
  } kCases[] = {
      {"out", "/out"},          {"out/x.jpg", "/out"},     {"pages/index.html", "/pages/index.html"},
      {"gone/x", "/gone"},      {"inner/x.html", nullptr}, {"pages/up/x", nullptr},
      {"pages/new/x", nullptr}, {"new/out", nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Relative);
    const QString lRefusal = Refusal(lTarget, QString::fromUtf8(c.Relative));
    if (!c.Link) {
      EXPECT_EQ(lRefusal, QString());
      continue;
    }
    EXPECT_EQ(lRefusal, QStringLiteral("The setting ImagesHTMLLocation \"") + QString::fromUtf8(c.Relative)
                            + QStringLiteral("\" must stay inside the target folder: \"") + lTarget
                            + QLatin1String(c.Link) + QStringLiteral("\" is a symbolic link that leads out of it."));
  }
  // A target that is itself a link is the user's choice.
  ASSERT_TRUE(QFile::link(lTarget, t.File(QStringLiteral("alias"))));
  EXPECT_EQ(Refusal(t.File(QStringLiteral("alias")), QStringLiteral("pages/x.html")), QString());
  EXPECT_EQ(TTempFolder::Read(t.File(QStringLiteral("victim.html"))), QByteArray("mine"));
}

// A file's own name between texts of the settings: its "\" is a character of
// that one name, while the settings' "\" still reads as "/". What only the own
// name makes wrong is its own refusal, which names it.
TEST(TargetPaths, OwnNamesStayOneName)
{
  TTempFolder t;
  const QString lTarget = t.File(QStringLiteral("thumbnails"));
  ASSERT_TRUE(QDir().mkpath(lTarget));
  t.Write(QStringLiteral("victim.jpg"), "mine");
  ASSERT_TRUE(QFile::link(t.File(QStringLiteral("victim.jpg")), lTarget + QStringLiteral("/tnlinked.jpg")));
  const struct {
    const char *Prefix, *Own, *Suffix;
    const char *Name;    // below the folder; nullptr: refused
    const char *Refusal; // how the refusal begins
  } kCases[] = {
      {"tn", "AC\\DC live", ".jpg", "tnAC\\DC live.jpg", nullptr},
      {"tn", "x\\..\\..\\victim\\evil", ".jpg", "tnx\\..\\..\\victim\\evil.jpg", nullptr},
      {"web\\", "AC\\DC", "_s.jpg", "web/AC\\DC_s.jpg", nullptr},
      {"", "...", "\\x.jpg", ".../x.jpg", nullptr},
      {"", "..", "/x.jpg", nullptr, "The name \"../x.jpg\" would lead out of the folder \""},
      {"tn", "linked", ".jpg", nullptr, "The name \"tnlinked.jpg\" meets \""},
      {"..\\", "a", ".jpg", nullptr, "The setting ThumbFilePrefix \"..\\\" must stay inside the target folder"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Own);
    const TOwnName lName{QString::fromUtf8(c.Prefix), QString::fromUtf8(c.Own), QString::fromUtf8(c.Suffix)};
    try {
      const QString lPath =
          PathInsideFolder(lTarget, lName, {SettingValue("ThumbFilePrefix", QString::fromUtf8(c.Prefix))});
      EXPECT_EQ(lPath.toStdString(),
                c.Name ? (lTarget + QLatin1Char('/') + QString::fromUtf8(c.Name)).toStdString() : "refused");
    } catch (const EKelnoException &e) {
      EXPECT_TRUE(c.Refusal && e.Message().startsWith(QString::fromUtf8(c.Refusal))) << e.Message().toStdString();
    }
  }
  EXPECT_EQ(TTempFolder::Read(t.File(QStringLiteral("victim.jpg"))), QByteArray("mine"));
}

// A gallery's subfolder name reads as every folder setting does, "\" as "/",
// and must name a folder below the source folder: a name that comes back
// to the source folder only looks like one.
TEST(TargetPaths, SubfolderNamesNameAFolderBelowTheSource)
{
  TTempFolder t;
  const QString lSource = t.File(QStringLiteral("photos"));
  ASSERT_TRUE(QDir().mkpath(lSource));
  const struct {
    const char *Name;
    const char *Path; // below the source folder; nullptr: refused
  } kCases[] = {
      {"web\\gallery", "web/gallery"},
      {"web/gallery/", "web/gallery"},
      {" gallery ", "gallery"},
      {"", "kelno_gallery"},
      {"a\\..\\b", "b"},
      {".\\", nullptr},
      {".", nullptr},
      {"./", nullptr},
      {"a\\..", nullptr},
      {"a/../", nullptr},
      {"..\\x", nullptr},
      {"\\x", nullptr},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    const QString lName = QString::fromUtf8(c.Name);
    try {
      EXPECT_EQ(CheckedGallerySubFolderPath(lSource, lName, "TargetSubFolder").toStdString(),
                c.Path ? c.Path : "refused");
      EXPECT_EQ(GallerySubFolderPath(lName), QString::fromUtf8(c.Path));
    } catch (const EKelnoException &e) {
      EXPECT_EQ(c.Path, nullptr) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The setting TargetSubFolder \"") + lName
                                         + QStringLiteral("\" must stay inside the source folder")))
          << e.Message().toStdString();
    }
  }
}
