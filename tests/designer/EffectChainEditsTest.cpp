// The effect list's rules apart from the window: renaming and the unique
// names of option frames.

#include "designer/EffectChainEdits.h"
#include "imaging/twImageborders/imageborders.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(EffectChainEditsTest, RenameTrimsAndIgnoresEmptyText)
{
  const struct {
    const char *Typed;
    bool Changed;
    const char *Name;
  } kCases[] = {{"  Caption  ", true, "Caption"}, {"   ", false, "Text"}, {"", false, "Text"}, {"Text", false, "Text"}};
  for (const auto &c : kCases) {
    // A fresh effect is named "Text", so the cases that change nothing must still show that name.
    // Typing the very same name counts as no change.
    TImageEffect_Text e;
    EXPECT_EQ(RenameEffect(e, QLatin1String(c.Typed)), c.Changed) << c.Typed;
    EXPECT_EQ(e.Name, QLatin1String(c.Name));
  }
}

TEST(EffectChainEditsTest, FrameNamesTakeTheFirstFreeSuffix)
{
  QSet<QString> lTaken;
  // The candidate is lowered before the lookup, so lTaken must hold lower-case names:
  // "formimageeffecttext" blocks "FormImageEffectText".
  const auto lIsTaken = [&](const QString &n) { return lTaken.contains(n.toLower()); };
  EXPECT_EQ(UniqueComponentName(QStringLiteral("FormImageEffectText"), lIsTaken),
            QStringLiteral("FormImageEffectText"));
  lTaken << QStringLiteral("formimageeffecttext");
  EXPECT_EQ(UniqueComponentName(QStringLiteral("FormImageEffectText"), lIsTaken),
            QStringLiteral("FormImageEffectText1"));
  // With the bare name and suffix 1 both taken, the search goes on to 2.
  lTaken << QStringLiteral("formimageeffecttext1");
  EXPECT_EQ(UniqueComponentName(QStringLiteral("FormImageEffectText"), lIsTaken),
            QStringLiteral("FormImageEffectText2"));
}

TEST(EffectChainEditsTest, CaptionNamesTheTypeOnlyWhenRenamed)
{
  TImageEffect_Text e;
  // While the name equals the type's name it is shown once; after the renaming below, the type
  // follows in brackets.
  EXPECT_EQ(EffectOptionsCaption(2, e), QStringLiteral("Effect options: 2. Text"));
  e.Name = QStringLiteral("Title");
  EXPECT_EQ(EffectOptionsCaption(2, e), QStringLiteral("Effect options: 2. Title (Text)"));
  // The hint puts name and type on separate lines, parted by a carriage return and line feed.
  EXPECT_EQ(EffectHint(2, e), QStringLiteral("2: Title\r\nType: Text"));
}
