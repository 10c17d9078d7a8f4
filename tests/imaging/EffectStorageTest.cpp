// Effects and chains in INI sections: round trips, single effects where a
// chain belongs, colours by file age, the drop shadow's old keys, bounds.

#include "core/IniFiles64.h"
#include "imaging/Bitmap32.h"
#include "imaging/twImageborders/imageborders.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TMemIniFile64 Ini(const char *aText)
{
  TMemIniFile64 lIni;
  lIni.SetText(QString::fromUtf8(aText));
  return lIni;
}

std::unique_ptr<TImageEffect> LoadTop(const TMemIniFile64 &aIni, const char *aSection)
{
  // The loader takes the pointer by reference and may put another object in it, so callers use
  // lEffect afterwards and not an address taken earlier. The last argument says that a chain
  // belongs here: a section holding a single effect then comes back as a chain with one member.
  std::unique_ptr<TImageEffect> lEffect = std::make_unique<TImageEffect_Multi>();
  LoadImageEffects(lEffect, aIni, QLatin1String(aSection), true);
  return lEffect;
}

TImageEffect_Multi &AsChain(const std::unique_ptr<TImageEffect> &aEffect)
{
  auto *lChain = dynamic_cast<TImageEffect_Multi *>(aEffect.get());
  // ASSERT_NE works only in functions that return void, hence EXPECT_NE. The reference returned
  // points into aEffect, which has to stay alive as long as it is used.
  EXPECT_NE(lChain, nullptr);
  return *lChain;
}

// A chain with every kind, some settings changed, and a chain inside it.
std::unique_ptr<TImageEffect_Multi> RichChain()
{
  auto lChain = std::make_unique<TImageEffect_Multi>();
  // The loop relies on the kinds being numbered without gaps from ietNone to ietColorMixer; a kind
  // added after the last one is covered only when this bound moves. Kind k becomes member k + 1,
  // so its section ends in that number.
  for (int k = ietNone; k <= ietColorMixer; ++k) {
    std::unique_ptr<TImageEffect> e = CreateImageEffect(TImageEffectType(k));
    // Values that differ from kind to kind reveal a setting that ends up in the wrong member.
    e->Width = 3 + k;
    e->Transparency = k;
    // The colour is opaque because loading a current file makes the alpha FF; any other alpha
    // would not survive the round trip.
    e->Color = 0xFF102030 + uint32_t(k);
    e->Name = QStringLiteral("effect %1").arg(k);
    if (auto *t = dynamic_cast<TImageEffect_Text *>(e.get())) {
      t->ImageText.Text = QStringLiteral("<title1> line");
      t->ImageText.Font.Bold = false;
      t->ImageText.OutlineWidth = 1.5;
      // A caption holds its transparency twice, and the file has one key that fills both on
      // loading. They have to agree here, or the second save would differ from the first.
      t->Transparency = t->ImageText.Transparency;
    }
    if (auto *l = dynamic_cast<TImageEffect_Logo *>(e.get()))
      l->Scale = 0.75;
    if (auto *m = dynamic_cast<TImageEffect_Multi *>(e.get())) {
      auto lInner = std::make_unique<TImageEffect_SolidBorder>();
      // Off differs from a new border's setting, so a flag lost inside the inner chain is noticed.
      lInner->DrawLeft = false;
      m->Add(std::move(lInner));
      m->Add(CreateImageEffect(ietSepia));
    }
    lChain->Add(std::move(e));
  }
  return lChain;
}

// A stored value changed: flags flipped, numbers moved, texts lengthened.
QString Another(const QString &aValue)
{
  bool lInteger = false, lNumber = false;
  const qint64 n = aValue.toLongLong(&lInteger);
  const double d = aValue.toDouble(&lNumber);
  // 0 becomes 1 and 1 becomes 0, which flips flags; 40 becomes 39. Larger numbers go down and not
  // up, so a value at its upper bound is not cut back to what it was. 1.5 becomes 2, and an empty
  // text becomes "x".
  if (lInteger)
    return QString::number(n <= 1 ? 1 - n : n - 1);
  return lNumber ? QString::number(d + 0.5) : aValue + QStringLiteral("x");
}

} // namespace

TEST(EffectStorage, NestedChainSavedLoadedAndSavedAgainGivesTheSameText)
{
  TMemIniFile64 lFirst;
  // The loader judges the age of a file by its sections. Without this one the colours would be
  // taken for Windows values and come back with red and blue exchanged.
  lFirst.WriteString(QStringLiteral("Version"), QStringLiteral("Version"), QStringLiteral("8.0"));
  RichChain()->SaveToIni(lFirst, QStringLiteral("ImageBorder"));
  // The chain kind is number 6 and so the seventh member; its own members add a further number, as
  // in ImageBorder_7_1.
  EXPECT_EQ(lFirst.ReadInteger(QStringLiteral("ImageBorder_7"), QStringLiteral("Type"), 0), ietMulti);
  EXPECT_EQ(lFirst.ReadInteger(QStringLiteral("ImageBorder_7_1"), QStringLiteral("Type"), 0), ietSolidBorder);

  std::unique_ptr<TImageEffect> lLoaded = LoadTop(lFirst, "ImageBorder");
  TMemIniFile64 lSecond;
  lSecond.WriteString(QStringLiteral("Version"), QStringLiteral("Version"), QStringLiteral("8.0"));
  lLoaded->SaveToIni(lSecond, QStringLiteral("ImageBorder"));
  EXPECT_EQ(lSecond.GetText().toStdString(), lFirst.GetText().toStdString());

  // A copy made by Assign stores the same text too.
  TImageEffect_Multi lCopy;
  // Assign has to copy the nested members too, since the text compared below includes their
  // sections.
  lCopy.Assign(*lLoaded);
  TMemIniFile64 lThird;
  lThird.WriteString(QStringLiteral("Version"), QStringLiteral("Version"), QStringLiteral("8.0"));
  lCopy.SaveToIni(lThird, QStringLiteral("ImageBorder"));
  EXPECT_EQ(lThird.GetText().toStdString(), lFirst.GetText().toStdString());
}

// Clear() holds each kind's defaults: an effect whose stored settings were
// all changed stores, once cleared, what a new one stores. Clear keeps the
// kind, the name and the shadow's symmetric flag.
TEST(EffectStorage, ClearGivesWhatANewEffectHas)
{
  const QString lSection = QStringLiteral("E");
  // Stores one effect in a file of its own, marked as current so that loading it again leaves the
  // colour unconverted.
  const auto lStored = [&](const TImageEffect &aEffect) {
    TMemIniFile64 lIni;
    lIni.WriteString(QStringLiteral("Version"), QStringLiteral("Version"), QStringLiteral("8.0"));
    aEffect.SaveToIni(lIni, lSection);
    return lIni;
  };
  // Changing Type would make the loader create another kind. The symmetric flag is listed under
  // both of its keys, since Clear leaves it alone.
  const QStringList lKept{QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("SymmetricBackground"),
                          QStringLiteral("DropShadowSymmetricBorder")};
  for (int k = ietNone; k <= ietColorMixer; ++k) {
    SCOPED_TRACE(k);
    const TMemIniFile64 lNew = lStored(*CreateImageEffect(TImageEffectType(k)));
    // Starting from a copy keeps the keys, and their order, exactly as a new effect writes them;
    // only the values change.
    TMemIniFile64 lChanged = lNew;
    for (const QString &lKey : lNew.ReadSection(lSection)) {
      if (lKept.contains(lKey))
        continue;
      lChanged.WriteString(lSection, lKey, Another(lNew.ReadString(lSection, lKey, QString())));
    }
    std::unique_ptr<TImageEffect> lEffect = CreateImageEffect(TImageEffectType(k));
    // With false as the last argument the effect is loaded as itself and not wrapped in a chain.
    LoadImageEffects(lEffect, lChanged, lSection, false);
    // The changes must have reached the effect, or the comparison after Clear would pass without
    // Clear doing anything. A kind that stores no keys has nothing to change and is left out.
    if (!lNew.ReadSection(lSection).isEmpty()) {
      EXPECT_NE(lStored(*lEffect).GetText().toStdString(), lNew.GetText().toStdString());
    }
    lEffect->Clear();
    EXPECT_EQ(lStored(*lEffect).GetText().toStdString(), lNew.GetText().toStdString());
  }
}

TEST(EffectStorage, SingleEffectsWhereAChainBelongs)
{
  // The first section has a current single effect, the second the older key names that start with
  // Border, the third the kind that stands for no effect.
  const TMemIniFile64 lIni = Ini("[Version]\nVersion=8\n"
                                 "[ImageBorder]\nType=1\nWidth=4\n"
                                 "[Legacy]\nBorderType=5\nBorderWidth=2\nBlurWidth=9\nOffSet=3\nBorderSymmetric=1\n"
                                 "[Nothing]\nType=0\n");
  std::unique_ptr<TImageEffect> lChain = LoadTop(lIni, "ImageBorder");
  ASSERT_EQ(AsChain(lChain).Count(), 1);
  auto *lBorder = dynamic_cast<TImageEffect_SolidBorder *>(AsChain(lChain).Items(0));
  ASSERT_NE(lBorder, nullptr);
  EXPECT_EQ(lBorder->Width, 4);

  std::unique_ptr<TImageEffect> lLegacy = LoadTop(lIni, "Legacy");
  ASSERT_EQ(AsChain(lLegacy).Count(), 1);
  auto *lShadow = dynamic_cast<TImageEffect_DropShadow *>(AsChain(lLegacy).Items(0));
  ASSERT_NE(lShadow, nullptr);
  // The section has the shadow's older keys only, BlurWidth and OffSet, and none that start with
  // DropShadow.
  EXPECT_FALSE(lShadow->UseNewLoad());
  EXPECT_EQ(lShadow->Width, 2);
  EXPECT_EQ(lShadow->DropShadowSettings.BlurWidth, 9);
  EXPECT_EQ(lShadow->DropShadowSettings.Offset, 3);
  EXPECT_TRUE(lShadow->DropShadowSettings.SymmetricBorder);

  // Type 0 and an absent section both give an empty chain, not a chain holding a None member. The
  // temporary returned by LoadTop lives to the end of the statement, so the reference from AsChain
  // is still valid when Count() runs.
  EXPECT_EQ(AsChain(LoadTop(lIni, "Nothing")).Count(), 0);
  EXPECT_EQ(AsChain(LoadTop(lIni, "Missing")).Count(), 0);
}

TEST(EffectStorage, ChainOfShadowAndCaption)
{
  // The first member carries both spellings of the blur width with different values, and the third
  // a type number that no kind here has.
  const TMemIniFile64 lIni = Ini("[Version]\nVersion=8\n"
                                 "[S]\nType=6\nBorderCount=3\n"
                                 "[S_1]\nType=5\nBlurWidth=7\nDropShadowBlurWidth=3\n"
                                 "[S_2]\nType=10\nText=Hello\nTransparency=40\nFontBold=0\n"
                                 "[S_3]\nType=42\n");
  std::unique_ptr<TImageEffect> lLoaded = LoadTop(lIni, "S");
  TImageEffect_Multi &lChain = AsChain(lLoaded);
  ASSERT_EQ(lChain.Count(), 3);
  auto *lShadow = dynamic_cast<TImageEffect_DropShadow *>(lChain.Items(0));
  auto *lText = dynamic_cast<TImageEffect_Text *>(lChain.Items(1));
  ASSERT_TRUE(lShadow && lText);
  // The newer key wins: 3 from DropShadowBlurWidth, not 7 from BlurWidth.
  EXPECT_EQ(lShadow->DropShadowSettings.BlurWidth, 3);
  EXPECT_EQ(lText->ImageText.Text, QStringLiteral("Hello"));
  EXPECT_FALSE(lText->ImageText.Font.Bold);
  // One stored Transparency fills both the effect's own field and the one in its text settings.
  EXPECT_EQ(lText->Transparency, 40);
  EXPECT_EQ(lText->ImageText.Transparency, 40);
  // An unknown type still takes its place in the chain, so the positions of the other members do
  // not shift.
  EXPECT_NE(dynamic_cast<TImageEffect_None *>(lChain.Items(2)), nullptr);
  EXPECT_FALSE(lChain.Items(2)->IsDrawn());

  // Count() is one past the last index; deleting there has to leave the chain unchanged.
  lChain.Delete(lChain.Count());
  EXPECT_EQ(lChain.Count(), 3);
  lChain.Delete(2);
  TMemIniFile64 lOut;
  lChain.SaveToIni(lOut, QStringLiteral("S"));
  // The chain's own section holds nothing but its type and member count; all other settings are in
  // the member sections.
  EXPECT_EQ(lOut.ReadSection(QStringLiteral("S")),
            (QStringList{QStringLiteral("Type"), QStringLiteral("BorderCount")}));
  EXPECT_EQ(lOut.ReadInteger(QStringLiteral("S"), QStringLiteral("Type"), 0), 6);
  EXPECT_EQ(lOut.ReadInteger(QStringLiteral("S"), QStringLiteral("BorderCount"), 0), 2);
  EXPECT_TRUE(lOut.SectionExists(QStringLiteral("S_2")));
  // The count and the numbered sections follow the members present at the time of saving, so the
  // deleted third one leaves no section behind.
  EXPECT_FALSE(lOut.SectionExists(QStringLiteral("S_3")));
}

// Kinds a later release wrote draw nothing here but come back whole: the
// file saved again holds every key as read, in its order; a name or check
// mark changed here is what changes.
TEST(EffectStorage, UnknownKindsAreSavedAsTheyWereRead)
{
  // The keys are out of the usual order on purpose, and some are unknown, to show that they are
  // carried along as text. 298 is 256 + 42: cut down to one byte it would be saved as 42.
  const char *const kFile = "[Version]\nV=1\n"
                            "[S]\nType=6\nBorderCount=4\n"
                            "[S_1]\nEnabled=0\nType=42\nColor=16\nName=Glow from 9.0\nRadius=12\nTint=#FFAA00\n"
                            "[S_2]\nType=3\nColor=4278193080\nName=Bevel\nTransparency=30\nWidth=5\n"
                            "DrawBottom=1\nDrawLeft=1\nDrawRight=1\nDrawTop=1\nOnImage=1\nEnabled=1\n"
                            "[S_3]\nType=298\nName=Wrapped kind\n"
                            "[S_4]\nBorderType=99\nBorderWidth=3\nShape=star\n";
  const TMemIniFile64 lIni = Ini(kFile);
  std::unique_ptr<TImageEffect> lLoaded = LoadTop(lIni, "S");
  TImageEffect_Multi &lChain = AsChain(lLoaded);
  ASSERT_EQ(lChain.Count(), 4);
  EXPECT_EQ(lChain.Items(0)->Name, QStringLiteral("Glow from 9.0"));
  EXPECT_EQ(lChain.Items(0)->TypeName, QStringLiteral("Unknown"));
  EXPECT_FALSE(lChain.Items(0)->Enabled) << "its check mark as the file has it";
  EXPECT_FALSE(lChain.Items(0)->IsDrawn());
  // Saves into a text that opens with the same version section as the source, so that loading the
  // result again treats its colours in the same way.
  const auto lSaved = [](const TImageEffect &aChain) {
    TMemIniFile64 lOut = Ini("[Version]\nV=1\n");
    aChain.SaveToIni(lOut, QStringLiteral("S"));
    return lOut.GetText();
  };
  const QString lExpected = lSaved(lChain);
  const TMemIniFile64 lWritten = Ini(lExpected.toUtf8().constData());
  // S_2 is left out because it is a known kind, which is not carried along key by key.
  for (const char *lSection : {"S_1", "S_3", "S_4"}) {
    EXPECT_EQ(lWritten.ReadSectionValues(QLatin1String(lSection)), lIni.ReadSectionValues(QLatin1String(lSection)))
        << lSection;
  }
  // Read back and saved once more, and copied: the same text.
  EXPECT_EQ(lSaved(*LoadTop(lWritten, "S")), lExpected);
  TImageEffect_Multi lCopy;
  lCopy.Assign(lChain);
  EXPECT_EQ(lSaved(lCopy), lExpected);

  lChain.Items(0)->Name = QStringLiteral("Glow");
  lChain.Items(2)->Enabled = false;
  const TMemIniFile64 lChanged = Ini(lSaved(lChain).toUtf8().constData());
  EXPECT_EQ(lChanged.ReadString(QStringLiteral("S_1"), QStringLiteral("Name"), QString()), QStringLiteral("Glow"));
  EXPECT_EQ(lChanged.ReadString(QStringLiteral("S_1"), QStringLiteral("Tint"), QString()), QStringLiteral("#FFAA00"));
  // S_3 had no Enabled key when it was read; switching the effect off has to add one, while the
  // type beside it stays 298.
  EXPECT_EQ(lChanged.ReadString(QStringLiteral("S_3"), QStringLiteral("Enabled"), QString()), QStringLiteral("0"));
  EXPECT_EQ(lChanged.ReadInteger(QStringLiteral("S_3"), QStringLiteral("Type"), 0), 298);
}

TEST(EffectStorage, ColoursByTheAgeOfTheFile)
{
  // The same number means different colours. 255 is 0x0000FF: red in an early file, blue in a
  // current one. A Version section marks a file as current, and so does gallerytitlestyle_custom
  // on its own. 16711680 is 0xFF0000, which is red in a current file.
  struct TCase {
    const char *Text;
    uint32_t Expected;
  } const kCases[] = {
      // Before 6.2: a Windows colour value, red in the low byte.
      {"[General]\nX=1\n[B]\nType=1\nColor=255\n", 0xFFFF0000},
      {"[Version]\nV=1\n[B]\nType=1\nColor=255\n", 0xFF0000FF},
      {"[General]\nX=1\n[gallerytitlestyle_custom]\nX=1\n[B]\nType=1\nColor=255\n", 0xFF0000FF},
      // The alpha of a current colour is always opaque.
      {"[Version]\nV=1\n[B]\nType=1\nColor=16711680\n", 0xFFFF0000},
      // A legacy member section keeps its colour as stored.
      {"[Version]\nV=1\n[B]\nBorderType=1\nBorderColor=16711680\n", 0x00FF0000},
  };
  for (const TCase &c : kCases) {
    std::unique_ptr<TImageEffect> lEffect = CreateImageEffect(ietSolidBorder);
    // The effect is loaded directly, without a chain around it, so its Color can be read from
    // lEffect.
    LoadImageEffects(lEffect, Ini(c.Text), QStringLiteral("B"), false);
    EXPECT_EQ(lEffect->Color, c.Expected) << c.Text;
  }
}

TEST(EffectStorage, DeltasOfBorders)
{
  TImageEffect_SolidBorder b;
  b.Width = 4;
  // Top and bottom add 4 pixels each.
  EXPECT_EQ(b.GetImageEffectDeltaHeight(), 8);
  EXPECT_EQ(b.GetImageEffectDeltaWidth(), 8);
  b.DrawLeft = false;
  // With the left side off only the right one adds to the width.
  EXPECT_EQ(b.GetImageEffectDeltaWidth(), 4);
  b.Transparency = 20;
  // A border with transparency is drawn on the picture and so adds nothing to its size.
  EXPECT_EQ(b.GetImageEffectDeltaHeight(), 0);
  EXPECT_EQ(b.GetImageEffectDeltaWidth(), 0);

  TImageEffect_Multi lChain;
  auto lShadow = std::make_unique<TImageEffect_DropShadow>(); // margins 1, 9, 1, 9
  lChain.Add(std::move(lShadow));
  auto lOverlay = std::make_unique<TImageEffect_ImageOverlay>();
  lChain.Add(std::move(lOverlay));
  // The shadow adds 1 + 9 and the overlay its default margins of 10 at the top and bottom.
  EXPECT_EQ(lChain.GetImageEffectDeltaHeight(), 10 + 20);
  // Switching the chain off counts for all its members, although each of them is still enabled.
  lChain.Enabled = false;
  EXPECT_EQ(lChain.GetImageEffectDeltaHeight(), 0);
  EXPECT_EQ(lChain.CountEnabled(), 0);
}

TEST(EffectStorage, HostileNumbersAreBounded)
{
  // The numbers lie far outside what the settings allow: a member count that would exhaust memory,
  // blur widths too large to draw, a negative shadow offset and the smallest 32-bit integer.
  QString lText = QStringLiteral("[Version]\nV=1\n[C]\nType=6\nBorderCount=2000000000\n"
                                 "[C_1]\nType=5\nDropShadowBlurWidth=99999999\nDropShadowOffset=-5\n"
                                 "[C_2]\nType=10\nDropShadowRadius=99999999\nXOffSet=-2147483648\n");
  // A chain nested far deeper than any editor makes.
  QString lSection = QStringLiteral("D");
  // Builds the sections D, D_1, D_1_1 and so on, 40 in all, each a chain whose only member is the
  // next.
  for (int i = 0; i < 40; ++i) {
    lText += QStringLiteral("[%1]\nType=6\nBorderCount=1\n").arg(lSection);
    lSection += QStringLiteral("_1");
  }
  TMemIniFile64 lIni;
  lIni.SetText(lText);
  std::unique_ptr<TImageEffect> lLoaded = LoadTop(lIni, "C");
  TImageEffect_Multi &lChain = AsChain(lLoaded);
  // The count is cut to the limit, and the members beyond C_2 are created although no section
  // describes them.
  EXPECT_EQ(lChain.Count(), kMaxChainMembers);
  auto *lShadow = dynamic_cast<TImageEffect_DropShadow *>(lChain.Items(0));
  auto *lText2 = dynamic_cast<TImageEffect_Text *>(lChain.Items(1));
  ASSERT_TRUE(lShadow && lText2);
  EXPECT_EQ(lShadow->DropShadowSettings.BlurWidth, kMaxBlurWidth);
  // The lower bound of the shadow offset is 0, while a caption's XOffSet may be negative down to
  // -kMaxEffectPixels.
  EXPECT_EQ(lShadow->DropShadowSettings.Offset, 0);
  EXPECT_EQ(lText2->ImageText.DropShadowRadius, kMaxBlurWidth);
  EXPECT_EQ(lText2->ImageText.XOffSet, -kMaxEffectPixels);

  int lDepth = 0;
  std::unique_ptr<TImageEffect> lDeep = LoadTop(lIni, "D");
  // Follows the first member downwards. The loop ends when e is no chain or is null, since
  // dynamic_cast gives null in both cases.
  for (TImageEffect *e = lDeep.get(); auto *m = dynamic_cast<TImageEffect_Multi *>(e);) {
    ++lDepth;
    e = m->Count() > 0 ? m->Items(0) : nullptr;
  }
  // The outermost chain is counted as well, hence the + 1.
  EXPECT_LE(lDepth, kMaxChainDepth + 1);
}

TEST(EffectStorage, HandlersReachTheMembers)
{
  TImageEffect_Multi lChain;
  int lChanges = 0;
  QString lSeen;
  // The handlers are set while the chain is still empty, so members that come later have to
  // receive them from Add and Insert.
  lChain.SetOnChanged([&](TImageEffect *) { ++lChanges; });
  // The handler gets the text by reference and may replace it for the drawing.
  lChain.SetOnDrawText([&](TImageEffect *, QString &aText) {
    lSeen = aText;
    aText = QStringLiteral("Replaced");
  });
  lChain.Add(std::make_unique<TImageEffect_Text>());
  // Inserting at 0 moves the caption to index 1, where it is looked up below.
  lChain.Insert(0, std::make_unique<TImageEffect_Sepia>());
  for (int i = 0; i < lChain.Count(); ++i)
    lChain.Items(i)->DoChange();
  // One report from each of the two members; adding and inserting them must not report a change
  // themselves.
  EXPECT_EQ(lChanges, 2);
  auto *lText = dynamic_cast<TImageEffect_Text *>(lChain.Items(1));
  ASSERT_NE(lText, nullptr);
  lText->ImageText.Text = QStringLiteral("<title>");
  EXPECT_THROW(lChain.Draw(), std::runtime_error); // no bitmap
  TBitmap32 lPicture(80, 40);
  // The bitmap is set on the chain only; the chain has to hand it to its members when it draws.
  lChain.Bitmap = &lPicture;
  lChain.Draw();
  EXPECT_EQ(lSeen, QStringLiteral("<title>"));
  // The replacement was meant for this drawing alone. If it were stored, the placeholder would be
  // lost for the next picture.
  EXPECT_EQ(lText->ImageText.Text, QStringLiteral("<title>"));
}

TEST(EffectStorage, OverlayDefaultsBesideTheFramePicture)
{
  TImageEffect_ImageOverlay lOverlay;
  lOverlay.FullFileName = QStringLiteral("/frames/wood.png");
  lOverlay.Margins = {12, 13, 14, 15};
  lOverlay.Location = islTopLeft;
  TMemIniFile64 lIni;
  // Stores only how the frame is placed. The file name and the type are left out, as these values
  // accompany a frame picture and do not describe a whole effect.
  lOverlay.SaveToIniOverlayOnly(lIni, QStringLiteral("Border"));
  EXPECT_FALSE(lIni.ValueExists(QStringLiteral("Border"), QStringLiteral("BorderFullFileName")));
  EXPECT_FALSE(lIni.ValueExists(QStringLiteral("Border"), QStringLiteral("Type")));
  TImageEffect_ImageOverlay lOther;
  lOther.LoadFromIniOverlayOnly(lIni, QStringLiteral("Border"));
  // The four margins differ, so a mix-up of two sides cannot go unnoticed.
  EXPECT_EQ(lOther.Margins.Bottom, 15);
  EXPECT_EQ(lOther.Location, islTopLeft);
  // Loading these values must not touch the file name, which here is still empty as in a new
  // overlay.
  EXPECT_TRUE(lOther.FullFileName.isEmpty());
}

TEST(EffectStorage, OptionFramesComeFromTheDesignersHooks)
{
  TImageEffect_Sepia lEffect;
  lEffect.RefreshGUI(); // no frame yet: nothing happens
  // Qt needs a QApplication before the first QWidget is made, so the test program has to create
  // one.
  QWidget lOwner;
  std::vector<TImageEffect *> lRefreshed;
  // The model builds no options frame itself but calls this hook. Giving the frame aOwner as
  // parent makes Qt delete it together with the owner.
  CreateImageEffectFrameEvent = [](TImageEffect *aEffect, QWidget *aOwner) {
    auto *lFrame = new QWidget(aOwner);
    lFrame->setObjectName(aEffect->TypeName);
    return lFrame;
  };
  RefreshImageEffectFrameEvent = [&](TImageEffect *aEffect, QWidget *) { lRefreshed.push_back(aEffect); };
  lEffect.CreateOptionsForm(&lOwner);
  ASSERT_NE(lEffect.FormEdit, nullptr);
  EXPECT_EQ(lEffect.FormEdit->parent(), &lOwner);
  // The hook used the effect's type name as object name, so this shows that it was called with
  // this very effect.
  EXPECT_EQ(lEffect.FormEdit->objectName(), QStringLiteral("Sepia"));
  lEffect.RefreshGUI();
  // Exactly one entry: RefreshGUI calls the hook once, and CreateOptionsForm did not call it.
  EXPECT_EQ(lRefreshed, std::vector<TImageEffect *>{&lEffect});
  // The hooks are globals, and the second one refers to the local lRefreshed. Left in place, it
  // would write to a vector that no longer exists once the test has returned.
  CreateImageEffectFrameEvent = nullptr;
  RefreshImageEffectFrameEvent = nullptr;
}
