// The viewer worked by real keys on a real X server with a window manager,
// while the picture it waits for is held in its decode: keys that step or
// close the viewer must neither crash it nor leave it showing another picture
// than it names, and a decode given up writes nothing into the read-ahead.

#include "ExplorerProbe.h"
#include "ExplorerWindowFixture.h"
#include "imaging/JpegCodec.h"
#include "probe/ViewerProbeColours.h"

#include <QDir>
#include <QMap>
#include <QProcess>

namespace {

constexpr const char *kViewer = "Kelno Image Viewer";

constexpr int kPictures = 12;

QString ProbeFile(int aIndex)
{
  return QStringLiteral("p%1.jpg").arg(aIndex, 3, 10, QLatin1Char('0'));
}

// The probe's pictures: one flat colour each, large enough that a decode
// takes a while, with an EXIF orientation (1, upright) that a turn rewrites.
void MakeProbePictures(const TTempFolder &aFolder)
{
  TJpegMarkers lMarkers;
  lMarkers.Exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 32);
  for (int i = 0; i < kPictures; ++i) {
    TBitmap32 b(1600, 1200);
    b.Clear(ProbeColour(i));
    EncodeJpeg(aFolder.File(ProbeFile(i)), b, 90, lMarkers);
  }
}

// The pictures' files by their number (pNNN..., a rename may add digits).
QMap<int, QByteArray> ProbePictureBytes(const TTempFolder &aFolder)
{
  QMap<int, QByteArray> r;
  for (const QFileInfo &f : QDir(aFolder.Path()).entryInfoList({QStringLiteral("p*.jpg")}, QDir::Files))
    r[f.completeBaseName().mid(1).toInt()] = TTempFolder::Read(f.filePath());
  return r;
}

// Keys as a quick typist presses them.
const QString kQuick = QStringLiteral("--delay 40 ");

} // namespace

TEST(ViewerOnX, KeysDuringAHeldDecodeNeitherCrashNorShowAnotherPicture)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  TTempFolder lPictures;
  MakeProbePictures(lPictures);

  const struct {
    const char *Name;
    // Pressed in the viewer before the decode is held, each followed by
    // waiting for the viewer to settle; none: the held decode is the first
    // picture the viewer opens on.
    QStringList Before;
    const char *Start; // in the viewer: starts the decode that is held
    const char *Held;  // in the viewer while the decode is held
    bool Closes;       // the held keys close the viewer
  } kRows[] = {
      {"Escape as the viewer opens", {}, nullptr, "Escape", true},
      {"Ctrl+W as the viewer opens", {}, nullptr, "ctrl+w", true},
      {"a step and Escape as the viewer opens", {}, nullptr, "Right Escape", true},
      {"Escape after several steps", {"Right", "Right Right"}, "End", "Left Left Escape", true},
      {"Ctrl+W after several steps", {"Right Right Right"}, "End", "Home ctrl+w", true},
      {"steps away from the held picture", {"Right Right"}, "End", "Left Left Left", false},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TTempFolder lHome;
    TViewerProbe lProbe(lServer, lPictures.Path(), lHome.Path());
    QProcess &p = lProbe.Process();
    ASSERT_TRUE(WaitForWindow(lServer, p, QLatin1String(kExplorer)));
    if (r.Before.isEmpty()) {
      lProbe.Say("arm");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("armed")).isEmpty());
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F12")));
    } else {
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F12")));
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      for (const QString &k : r.Before) {
        ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), kQuick + k));
        lProbe.Say("settle");
        ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty()) << k.toStdString();
      }
      lProbe.Say("arm");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("armed")).isEmpty());
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), QLatin1String(r.Start)));
    }
    ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("held")).isEmpty()) << "no decode was held";
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), kQuick + QLatin1String(r.Held)));

    QMap<QString, QStringList> lFacts;
    if (r.Closes) {
      // Closed at once, with the decode still held.
      ASSERT_TRUE(WaitWhileRunning(p, [&] {
        lFacts = lProbe.Report();
        return lFacts.value("viewer") == QStringList{"0"};
      })) << "the viewer did not close";
    } else {
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      lFacts = lProbe.Report();
      ASSERT_EQ(lFacts.value("named").size(), 2);
      EXPECT_EQ(lFacts["shown"], QStringList{lFacts["named"][0]}) << "the view shows another picture than it names";
      EXPECT_EQ(lFacts["named"][1], ProbeFile(lFacts["named"][0].toInt()));
      EXPECT_EQ(lFacts.value("cache").value(1), QStringLiteral("0")) << "a read-ahead entry holds another picture";
    }
    EXPECT_TRUE(lProbe.HeldDecodeGivenUp());
    EXPECT_TRUE(lProbe.QuitsAtOnce(lServer));
  }
}

// The viewer left inactive while the explorer's selection or files change
// by keys or a click: it names the picture it shows, or names the focused
// one, which then arrives, at its place in the order and with its mark; its
// commands act on the picture named, never on the one shown before, also
// when they come before it arrives or while its decode is held; a filter
// that leaves it no picture closes it, and a turn typed then changes nothing.
TEST(ViewerOnX, TheViewerNamesWhatItShowsAndActsOnItWhateverTheExplorersSelection)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();

  const struct {
    const char *Name;
    const char *InExplorer; // with the viewer open on p000
    const char *Focused;    // the file they focus
    int Selected;           // and the items they leave selected
    const char *Index;      // the viewer's index label then
    bool Hold;              // the decode of the focused picture is held
    bool SettleFirst;       // the viewer's keys wait until it has the picture it names
    const char *InViewer;
    bool Closes;                 // else the keys act on the focused picture alone
    const char *Click = nullptr; // the explorer's control clicked before its keys
    bool AtOnce = false;         // the viewer's keys come at once, even as it closes
    const char *Box = nullptr;   // the viewer's check box after the explorer's keys
  } kRows[] = {
      {"two selected: a turn", "shift+Right", "p001.jpg", 2, "2 / 12", false, true, "bracketright", false},
      {"two selected: an unmark", "shift+Right", "p001.jpg", 2, "2 / 12", false, true, "ctrl+n", false},
      {"three selected: a turn at once", "shift+Right shift+Right", "p002.jpg", 3, "3 / 12", false, false,
       "bracketright", false},
      {"three selected: an unmark at once", "shift+Right shift+Right", "p002.jpg", 3, "3 / 12", false, false, "ctrl+n",
       false},
      {"a turn while the decode is held", "shift+Right shift+Right", "p002.jpg", 3, "3 / 12", true, false,
       "bracketright", false},
      {"Escape while the decode is held", "shift+Right shift+Right", "p002.jpg", 3, "3 / 12", true, false, "Escape",
       true},
      {"all selected", "ctrl+a", "p000.jpg", 12, "1 / 12", false, true, "bracketright", false},
      {"filtered", "ctrl+k p 0 0 Return", "p000.jpg", 1, "1 / 10", false, true, "bracketright", false},
      {"all selected, the picture renamed", "ctrl+a F2 p 0 0 0 0 Return", "p0000.jpg", 12, "1 / 12", false, true,
       "bracketright", false},
      {"filtered to nothing", "ctrl+k z z z Return", "", 0, "", false, false, "bracketright", true, nullptr, true},
      {"the order reversed", "", "p000.jpg", 1, "12 / 12", false, true, "bracketright", false, "ButtonSortReversed"},
      {"unmarked in the explorer", "ctrl+n", "p000.jpg", 1, "1 / 12", false, true, "bracketright", false, nullptr,
       false, "0"},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TTempFolder lPictures;
    MakeProbePictures(lPictures);
    const QMap<int, QByteArray> lBytes = ProbePictureBytes(lPictures);
    TTempFolder lHome;
    TViewerProbe lProbe(lServer, lPictures.Path(), lHome.Path());
    QProcess &p = lProbe.Process();
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F12")));
    lProbe.Say("settle");
    ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
    QMap<QString, QStringList> lFacts = lProbe.Report();
    ASSERT_EQ(lFacts.value("named").value(0), QStringLiteral("0"));
    QStringList lMarked = lFacts.value("marked");
    // The pictures whose file or mark the keys changed; a filter hides marks.
    const auto lChanged = [&] {
      const QMap<int, QByteArray> lNow = ProbePictureBytes(lPictures);
      QList<int> c;
      for (int i = 0; i < kPictures; ++i) {
        const QString n = QString::number(i);
        const bool lShown = lFacts.value("marked").contains(n) || lFacts.value("unmarked").contains(n);
        if (lNow.value(i) != lBytes.value(i) || (lShown && lFacts.value("marked").contains(n) != lMarked.contains(n)))
          c << i;
      }
      return c;
    };
    const int lFocus = QString::fromLatin1(r.Focused).mid(1).section(QLatin1Char('.'), 0, 0).toInt();
    // Its name, as the picture shown: no other picture's, and not loading.
    const auto lNamesWhatItShows = [&] {
      EXPECT_EQ(lFacts.value("named").join(QLatin1Char(' ')).toStdString(),
                QStringLiteral("%1 %2").arg(lFocus).arg(QLatin1String(r.Focused)).toStdString());
      EXPECT_EQ(lFacts.value("shown").value(0).toInt(), lFocus);
      EXPECT_EQ(lFacts.value("index").join(QLatin1Char(' ')).toStdString(), r.Index);
      EXPECT_EQ(lFacts.value("box"), QStringList{lFacts.value("marked").contains(QString::number(lFocus)) ? "1" : "0"})
          << "the check box is not the picture's mark";
    };

    if (r.Hold) {
      lProbe.Say("arm");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("armed")).isEmpty());
    }
    const std::optional<QString> lViewer = WaitForWindow(lServer, p, QLatin1String(kViewer));
    ASSERT_TRUE(lViewer);
    if (r.Click) {
      ASSERT_TRUE(ClickIn(lServer, lProbe, QLatin1String(kExplorer), QLatin1String(r.Click)));
    }
    if (*r.InExplorer) {
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QLatin1String(r.InExplorer)));
    }
    if (r.AtOnce) // to the window found before: it may have closed meanwhile
      lServer.Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lViewer, QStringLiteral("key"),
                    QLatin1String(r.InViewer)},
                   5000);
    // The explorer has done with the keys: the viewer has been told.
    const QString lFocusFact = QStringLiteral("%1 %2").arg(QLatin1String(r.Focused)).arg(r.Selected);
    ASSERT_TRUE(WaitWhileRunning(p,
                                 [&] {
                                   lFacts = lProbe.Report();
                                   return lFacts.value("focus").join(QLatin1Char(' ')) == lFocusFact
                                          && lFacts.value("index").join(QLatin1Char(' ')) == QLatin1String(r.Index)
                                          && (!r.Box || lFacts.value("box") == QStringList{QLatin1String(r.Box)});
                                 }))
        << lFacts.value("focus").join(QLatin1Char(' ')).toStdString() << ", "
        << lFacts.value("index").join(QLatin1Char(' ')).toStdString() << ", box "
        << lFacts.value("box").join(QLatin1Char(' ')).toStdString();
    if (!r.AtOnce)
      lMarked = lFacts.value("marked"); // what the explorer's keys marked is theirs
    if (r.Hold) {
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("held")).isEmpty()) << "the focused picture was not asked for";
    }
    if (r.SettleFirst) {
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      lFacts = lProbe.Report();
      lNamesWhatItShows();
    }
    if (!r.AtOnce) {
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), QLatin1String(r.InViewer)));
    }

    if (r.Closes) {
      ASSERT_TRUE(WaitWhileRunning(p, [&] {
        lFacts = lProbe.Report();
        return lFacts.value("viewer") == QStringList{"0"};
      })) << "the viewer did not close";
      EXPECT_EQ(lChanged(), QList<int>());
    } else {
      ASSERT_TRUE(WaitWhileRunning(p, [&] {
        lFacts = lProbe.Report();
        return !lChanged().isEmpty();
      })) << "the keys changed nothing";
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      lFacts = lProbe.Report();
      EXPECT_EQ(lChanged(), QList<int>{lFocus}) << "the keys acted on another picture than the one named";
      lNamesWhatItShows();
      const QStringList lView = lFacts.value("view");
      if (QLatin1String(r.InViewer) == QLatin1String("bracketright")) {
        EXPECT_GT(lView.value(1).toInt(), lView.value(0).toInt()) << "the picture shown is not the one turned";
      }
    }
    if (r.Hold) {
      EXPECT_TRUE(lProbe.HeldDecodeGivenUp());
    }
    EXPECT_TRUE(lProbe.QuitsAtOnce(lServer));
  }
}
