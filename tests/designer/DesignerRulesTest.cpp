// The designer's decisions apart from its window.

#include "designer/DesignerRules.h"
#include "common/TestUtil.h"
#include "core/KelnoUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(DesignerRules, StatusTexts)
{
  // With the first argument false the text is empty whatever the counts are.
  EXPECT_EQ(ImagesStatusText(false, 3, 3), QString());
  EXPECT_EQ(ImagesStatusText(true, 0, 0), QStringLiteral("No images"));
  EXPECT_EQ(ImagesStatusText(true, 1, 1), QStringLiteral("1 image"));
  EXPECT_EQ(ImagesStatusText(true, 12, 12), QStringLiteral("12 images"));
  // The checked count appears when it differs from the total: 12 and 12 give just "12 images", 12
  // and 7 add ", 7 checked".
  EXPECT_EQ(ImagesStatusText(true, 12, 7), QStringLiteral("12 images, 7 checked"));
  EXPECT_EQ(TemplatesStatusText(attNone, QStringLiteral("x")), QString());
  EXPECT_EQ(TemplatesStatusText(attSimple, QStringLiteral("x")), QStringLiteral("Simple templates used"));
  EXPECT_EQ(TemplatesStatusText(attAdvanced, QStringLiteral("Blue")), QStringLiteral("Advanced templates used: Blue"));
  // Advanced templates without a set name get a text of their own, since the default templates are
  // what is then used.
  EXPECT_EQ(TemplatesStatusText(attAdvanced, QString()),
            QStringLiteral("Advanced templates chosen, no set: default templates used"));
}

TEST(DesignerRules, TargetFolderText)
{
  const struct {
    TTargetFolderType Type;
    const char *Source, *Sub, *Other, *Expected;
  } kCases[] = {
      {tftSubFolder, "/pics", "HTML", "", "/pics/HTML"},
      {tftSubFolder, "/pics/", "HTML/", "", "/pics/HTML"}, // one separator between, none at the end
      {tftSubFolder, "/", "web", "", "/web"},
      {tftSubFolder, "", "HTML", "", ""},
      {tftSubFolder, "/pics", "", "", "/pics/kelno_gallery"}, // never the picture folder itself
      {tftSubFolder, "/pics", " \t", "", "/pics/kelno_gallery"},
      {tftSourceFolder, "/pics/", "HTML", "/x", "/pics"},
      {tftOther, "/pics", "HTML", "/out/", "/out"},
  };
  // The inputs are streamed on failure, because the loop's expectation alone would not tell which
  // row broke.
  for (const auto &c : kCases)
    EXPECT_EQ(TargetFolderText(c.Type, QLatin1String(c.Source), QLatin1String(c.Sub), QLatin1String(c.Other)),
              QLatin1String(c.Expected))
        << c.Source << " " << c.Sub;
}

TEST(DesignerRules, TitleAndQuickListCombos)
{
  // Of the 14 entries index 0 stands for an empty format and 13, the last, for any text that
  // matches no other entry.
  EXPECT_EQ(TitleComboItems().size(), 14);
  EXPECT_EQ(TitleFormatComboIndex(QString()), 0);
  EXPECT_EQ(TitleFormatComboIndex(QStringLiteral("<FILENAME>")), 1);   // letter case ignored
  EXPECT_EQ(TitleFormatComboIndex(QStringLiteral(" <filename>")), 13); // a leading blank is the user's own
  EXPECT_EQ(TitleFormatComboIndex(QStringLiteral("<ImageIPTC Tag=\"Caption\">")), 8);

  EXPECT_EQ(QuickListComboItems().size(), 10);
  EXPECT_EQ(QuickListComboIndex(QStringLiteral("<FileIndex> <FileName>")), 0);
  EXPECT_EQ(QuickListComboIndex(QStringLiteral("<filetitle2>")), 8);
  // Unlisted text falls to the last of the ten entries, index 9; in the other direction that index
  // hands back the text passed in.
  EXPECT_EQ(QuickListComboIndex(QStringLiteral("my own")), 9);
  EXPECT_EQ(QuickListComboFormat(4, QStringLiteral("x")), QStringLiteral("<FileIndex>"));
  EXPECT_EQ(QuickListComboFormat(9, QStringLiteral("mine")), QStringLiteral("mine"));
  // With no entry selected (-1) the caller's text is ignored and the format of the first entry is
  // returned.
  EXPECT_EQ(QuickListComboFormat(-1, QStringLiteral("mine")), QStringLiteral("<FileIndex> <filename>"));
}

TEST(DesignerRules, CommandLineTasks)
{
  EXPECT_EQ(CommandLineTaskSet(0), 0u);
  // Both options are set, yet neither is a task, so the set stays empty.
  EXPECT_EQ(CommandLineTaskSet(CommandLineBit(coPublish) | CommandLineBit(coNoGUI)), 0u);
  EXPECT_EQ(CommandLineTaskSet(CommandLineBit(coThumbnails)), ActionBit(watCreateThumbnails));
  // Three options become three bits: 0x68 is 0x40 + 0x20 + 0x08.
  EXPECT_EQ(CommandLineTaskSet(CommandLineBit(coThumbnails) | CommandLineBit(coImages) | CommandLineBit(coHTML)),
            0x68u);
}

TEST(DesignerRules, EmptyingATargetFolderIsRefusedWhereItWouldHurt)
{
  // The folders are made on disk because one case reaches the source through a link, which can be
  // seen to be the same folder only by resolving it.
  TTempFolder t;
  const QString lSource = t.File(QStringLiteral("pics"));
  const QString lTarget = t.File(QStringLiteral("gallery"));
  QDir().mkpath(lSource);
  QDir().mkpath(lTarget);
  QFile::link(lSource, t.File(QStringLiteral("link")));
  const struct {
    QString Target, Source;
    const char *Refusal; // the start of it; empty: allowed
  } kCases[] = {
      {lTarget, lSource, ""},
      {lSource, lSource, "Cannot empty target folder if target and source folder are same."},
      {t.File(QStringLiteral("link")), lSource, "Cannot empty target folder if target and source folder are same."},
      {t.Path(), lSource, "Cannot empty target folder \""}, // holds the source
      {t.Path() + QStringLiteral("/gallery/../pics/.."), lSource, "Cannot empty target folder \""},
      {QDir::homePath(), lSource, "Cannot empty target folder \""},
      {QStringLiteral("/"), lSource, "Cannot empty target folder \""},
      {t.File(QStringLiteral("pi")), lSource, ""}, // a name that only starts like the source
  };
  for (const auto &c : kCases) {
    const QString lRefusal = EmptyTargetFolderRefusal(c.Target, c.Source);
    // An empty expectation needs its own branch: any string starts with the empty one, so
    // startsWith would accept every refusal.
    if (!*c.Refusal)
      EXPECT_TRUE(lRefusal.isEmpty()) << c.Target.toStdString() << ": " << lRefusal.toStdString();
    else
      EXPECT_TRUE(lRefusal.startsWith(QLatin1String(c.Refusal)))
          << c.Target.toStdString() << ": " << lRefusal.toStdString();
  }
  // The root also holds the source /a/b, yet the message has to name the root as the reason.
  EXPECT_TRUE(EmptyTargetFolderRefusal(QStringLiteral("/"), QStringLiteral("/a/b")).contains(QLatin1String("root")));
  EXPECT_TRUE(EmptyTargetFolderRefusal(QDir::homePath(), QStringLiteral("/elsewhere")).contains(QLatin1String("home")));

  // Two entries are expected from two files: the hidden one is listed, and sub stands for
  // everything below it, so a.html is not listed itself.
  t.Write(QStringLiteral("gallery/.hidden"), "x");
  t.Write(QStringLiteral("gallery/sub/a.html"), "x");
  EXPECT_EQ(TargetFolderEntries(lTarget),
            QStringList({lTarget + QStringLiteral("/.hidden"), lTarget + QStringLiteral("/sub")}));
}
