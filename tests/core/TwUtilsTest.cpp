#include "core/twshared/TwUtils.h"
#include "common/RecordingProgram.h"
#include "common/TestUtil.h"
#include "core/FormPlace.h"
#include "core/twshared/TwRenameSelection.h"

#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Sets the default locale for one scope. The old locale is copied in the initializer list, before
// the constructor body replaces it, and nested scopes unwind in reverse order.
class TLocale {
public:
  explicit TLocale(const QLocale &aLocale) : fOld(QLocale()) { QLocale::setDefault(aLocale); }
  ~TLocale() { QLocale::setDefault(fOld); }

private:
  QLocale fOld;
};

} // namespace

TEST(TwUtils, HTMLColors)
{
  // TColor holds blue in the high byte and red in the low one, so #FF8000 becomes 0x0080FF.
  // Missing digits count as zero from the right: #FF80 is red FF, green 80 and blue 0, again
  // 0x80FF. An empty text takes a default that depends on the item, and clNone for an item without
  // one.
  const struct {
    QString Text, Item;
    bool Valid;
    TColor Color;
  } kCases[] = {
      {"#FF8000", "none", true, 0x0080FF}, {"ff8000", "none", true, 0x0080FF},
      {"Navy", "none", true, 0x800000},    {"", "background", true, 0xFFFFFF},
      {"default", "link", true, 0xFF0000}, {"", "none", true, clNone},
      {"", "vlink", true, 0x800080},       {"#", "none", true, 0},
      {"#FF80", "none", true, 0x80FF},     {"#GG0000", "none", false, clNone},
      {"#12 456", "none", false, clNone},  {"", "whatever", true, clNone},
  };
  for (const auto &c : kCases) {
    // An arbitrary start value, so that a valid case passes only if the call really stores a
    // colour. For invalid texts the output is left unchecked.
    TColor lColor = 12345;
    EXPECT_EQ(TryHTMLColorToWinColor(c.Text, c.Item, lColor), c.Valid) << c.Text.toStdString();
    if (c.Valid) {
      EXPECT_EQ(lColor, c.Color) << c.Text.toStdString();
    }
  }
  // The 32-bit form has opaque alpha on top and then red, green, blue, the reverse byte order of
  // TColor. Empty and invalid texts both end as opaque white.
  EXPECT_EQ(HTMLColorToColor32("#FF8000", "none"), 0xFFFF8000u);
  EXPECT_EQ(HTMLColorToColor32("", "none"), 0xFFFFFFFFu);
  EXPECT_EQ(HTMLColorToColor32("bad!", "none"), 0xFFFFFFFFu);
  EXPECT_TRUE(IsValidHTMLColor(""));
  EXPECT_FALSE(IsValidHTMLColor("#GG0000")); // and no box: no dialog service is scripted

  // Windows show the box; its text names the colour.
  TScriptedDialogService lDialogs;
  // Declared after lDialogs so that it is destroyed first and the service is no longer installed
  // when it goes away.
  TScopedDialogService lScope(&lDialogs);
  lDialogs.Push(mrOk);
  EXPECT_EQ(HTMLColorToWinColor("#GG0000", "background"), clNone);
  // Stops the test here if no box was asked for, since the next check indexes the list.
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg,
            "#GG0000 is not a valid HTML color value. Enter a hex value (#RRGGBB) or a standard color name.");
  EXPECT_EQ(HTML2WinFontSize("+2"), 18);
  EXPECT_EQ(HTML2WinFontSize("9"), 12);
}

TEST(TwUtils, SizesInTwoLocales)
{
  // Values keep about three digits: 123456789 bytes are 117.7 MB and show as 118 MB, while 10239
  // bytes round up to 10.00 KB without moving to a shorter form. The KB-only form counts whole
  // kilobytes plus one, so 1024 gives 2 and 123456789 gives 120563 + 1 = 120564. Negative sizes
  // read as 0 bytes.
  const struct {
    int64_t Size;
    bool Html, KBOnly;
    const char *C, *German;
  } kCases[] = {
      {0, false, false, "0 bytes", "0 bytes"},
      {-5, true, false, "0 bytes", "0 bytes"},
      {1023, false, false, "1023 bytes", "1023 bytes"},
      {1536, false, false, "1.50 KB", "1,50 KB"},
      {1536, true, false, "1.50&nbsp;KB", "1,50&nbsp;KB"},
      {10239, false, false, "10.00 KB", "10,00 KB"}, // 9.999 KB
      {123456789, false, false, "118 MB", "118 MB"},
      {5LL << 30, false, false, "5.00 GB", "5,00 GB"},
      {1024, false, true, "2 KB", "2 KB"},
      {123456789, false, true, "120564 KB", "120.564 KB"},
  };
  for (const auto &c : kCases) {
    {
      // The inner block ends this locale before the German one is set, so each half of the case
      // sees only its own separators.
      TLocale l(QLocale::c());
      EXPECT_EQ(FormatFileSize(c.Size, c.Html, c.KBOnly), c.C) << c.Size;
    }
    TLocale l(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatFileSize(c.Size, c.Html, c.KBOnly), c.German) << c.Size;
  }
  TLocale l(QLocale::c());
  EXPECT_EQ(PixelsToMegaPixelString(12000000, false), "12.0 MP");
  EXPECT_EQ(PixelsToMegaPixelString(12000000, true), "12.0 megapixels");
  EXPECT_EQ(PixelsToMegaPixelString(999, false), "999 pixels");
  EXPECT_EQ(PixelsToMegaPixelString(0, false), "");
}

TEST(TwUtils, NumbersAndAngles)
{
  EXPECT_EQ(IntArrayToCSV({1, 2, 3}, true), "1, 2, 3");
  EXPECT_EQ(IntArrayToCSV({1, 2}, false), "1 , 2");
  EXPECT_EQ(IntArrayToCSV({}, true), "");
  EXPECT_TRUE(IsInteger("-2147483648"));
  EXPECT_FALSE(IsInteger("2147483647"));
  EXPECT_FALSE(IsInteger("12a"));
  // With duplicates the first index counts; -1 means not found.
  EXPECT_EQ(FindInIntegerArray({4, 5, 5}, 5), 1);
  EXPECT_EQ(FindInIntegerArray({}, 5), -1);
  // Results lie in 0 to 359, also for several turns below zero: -400 + 720 = 320.
  const int32_t kAngles[][2] = {{0, 0}, {359, 359}, {360, 0}, {725, 5}, {-90, 270}, {-400, 320}, {-720, 0}};
  for (const auto &a : kAngles)
    EXPECT_EQ(LimitAngleDegrees(a[0]), a[1]) << a[0];
}

TEST(TwUtils, RotateRectFourQuarterTurns)
{
  const TRect lStart{10, 20, 110, 70};
  // Angles are in hundredths of a degree, clockwise. A quarter turn maps x to the image height
  // minus y, and y to x: left is 300 - 70 = 230, right 300 - 20 = 280, and top and bottom are the
  // old left and right, 10 and 110.
  EXPECT_EQ(RotateRectInImage(lStart, 400, 300, 9000), (TRect{230, 10, 280, 110}));
  // Four quarter turns, the image's sides swapping each time, give the start.
  TRect r = lStart;
  int w = 400, h = 300;
  for (int i = 0; i < 4; ++i) {
    // The call needs the size of the image as it is before this turn; without the swap below, the
    // second turn would measure from the wrong side.
    r = RotateRectInImage(r, w, h, 9000);
    std::swap(w, h);
  }
  EXPECT_EQ(r, lStart);
  // Three quarter turns leave an image of 300 by 400, hence the exchanged sides in the outer call
  // that completes the full turn.
  EXPECT_EQ(RotateRectInImage(RotateRectInImage(lStart, 400, 300, 27000), 300, 400, 9000), lStart);
  EXPECT_EQ(RotateRectInImage(lStart, 400, 300, 18000), (TRect{290, 230, 390, 280}));
  // 45 degrees is no quarter turn, and the rectangle comes back unchanged.
  EXPECT_EQ(RotateRectInImage(lStart, 400, 300, 4500), lStart);
  EXPECT_EQ(RotateRectInImage(TRect{0, 0, 0, 0}, 400, 300, 9000), TRect());
  EXPECT_EQ(RotateRectInImage(TRect{10, 20, 500, 70}, 400, 300, 18000), TRect()); // outside: empty
}

TEST(TwUtils, AgesAndDurations)
{
  // Ages are in days and units are cut off, not rounded: 1.5 / 1440 is a minute and a half and
  // reads as 1 minute. A month is 365.25 / 12 = 30.4375 days, so 45 days are still 1 month and
  // 60.875 are exactly 2.
  const struct {
    double Age;
    const char *Text;
  } kAges[] = {
      {0, "less than 1 minute"},
      {1.5 / 1440, "1 minute"},
      {0.5, "12 hours"},
      {1.5 / 24, "1 hour"},
      {1, "1 day"},
      {3, "3 days"},
      {7, "1 week"},
      {14, "2 weeks"},
      {45, "1 month"},
      {60.875, "2 months"},
      {365.25, "1 year"},
      {730.5, "2 years"},
      {36525, "100 years"},
      {40000, ""},
      {-3, "To be born in 3 days"},
      {-40000, "To be born in "},
  };
  for (const auto &a : kAges)
    EXPECT_EQ(AgeToString(a.Age), a.Text) << a.Age;
  // The tolerance of 0.001 day, about 86 seconds, covers the time that passes between the two
  // readings of the clock.
  EXPECT_NEAR(BornToAge(QDateTime::currentDateTime().addDays(-2)), 2.0, 0.001);
  EXPECT_EQ(DateToXMLDate(QDate(2009, 3, 7)), "2009-03-07");
  EXPECT_EQ(TicksToStr(65000, false), "1:05");
  EXPECT_EQ(TicksToStr(65000, true), "1 m 5 s");
  EXPECT_EQ(TicksToStr(3669000, false), "1:01:09");
  // Ticks are milliseconds. 3605 seconds are 1 hour, 0 minutes and 5 seconds, and the zero minutes
  // are left out of the worded form.
  EXPECT_EQ(TicksToStr(3605000, true), "1 h 5 s");
  // Hours start again after a full day, so 25 hours show as 1.
  EXPECT_EQ(TicksToStr(25 * 3600000u, false), "1:00:00");
  EXPECT_DOUBLE_EQ(TicksToTime(86400000), 1.0);
}

TEST(TwUtils, WindowsFitTheWorkArea)
{
  const QRect lWork(0, 0, 1920, 1040), lDesktop(0, 0, 3840, 1080);
  EXPECT_EQ(FitRectInWorkArea(QRect(100, 10, 2000, 500), true, lWork, lDesktop, true), QRect(0, 10, 1920, 500));
  // With the last argument false the width of 2000 is kept although it exceeds the work area; the
  // window is only moved to the left edge.
  EXPECT_EQ(FitRectInWorkArea(QRect(100, 10, 2000, 500), true, lWork, lDesktop, false), QRect(0, 10, 2000, 500));
  // A rectangle that is too small grows to 300 by 200 with its corner in place.
  EXPECT_EQ(FitRectInWorkArea(QRect(50, 60, 100, 100), true, lWork, lDesktop, true), QRect(50, 60, 300, 200));
  // The work area sets the limit, not the larger desktop: 1920 - 400 = 1520 and 1040 - 300 = 740.
  EXPECT_EQ(FitRectInWorkArea(QRect(1800, 1000, 400, 300), false, lWork, lDesktop, true), QRect(1520, 740, 400, 300));

  QWidget lFixed;
  lFixed.setFixedSize(200, 100);
  const QRect lArea = lFixed.screen()->availableGeometry();
  // QRect::right() is the last pixel inside, x + width - 1, so just 51 of the 200 pixels start on
  // the screen. The expected position below is therefore computed from x and width.
  lFixed.move(lArea.right() - 50, lArea.top());
  SetValidFormPosition(&lFixed);
  EXPECT_EQ(lFixed.size(), QSize(200, 100));
  EXPECT_EQ(lFixed.x(), lArea.x() + lArea.width() - 200);
}

// Where a window goes when shown: without a stored place centred on its
// screen (a main window at two thirds of it), never larger than the screen;
// a stored place stays on the screen it lies on and is moved back when it
// lies off every screen.
TEST(TwUtils, WindowPlacesOnSmallAndLargeScreens)
{
  const QRect kSmall(0, 0, 1024, 768 - 32), kLaptop(0, 24, 1366, 900 - 24), kLarge(0, 0, 3840, 2160 - 40);
  const QRect kSecond(1366, 0, 1920, 1080);
  const QSize kFrame(2, 24);
  // Place is the size without the frame, which is added before fitting and centring. On the laptop
  // two thirds of 1366 by 876 are 910 by 584, less the frame 908 by 560, at x = (1366 - 910) / 2 =
  // 228 and y = 24 + (876 - 584) / 2 = 170. On the small screen two thirds would be narrower than
  // 750, so the window keeps its own size. A place off every screen goes to the first: y = 900 -
  // 600 - 24 = 276.
  struct TCase {
    const char *Name;
    QRect Place;
    bool Sizeable;
    TFormPlaceKind Kind;
    QList<QRect> Areas;
    QRect Expected;
  } kCases[] = {
      {"first start, small", {0, 0, 750, 500}, true, fpCentredLarge, {kSmall}, {136, 106, 750, 500}},
      {"first start, laptop", {0, 0, 750, 500}, true, fpCentredLarge, {kLaptop}, {228, 170, 908, 560}},
      {"first start, large", {0, 0, 750, 500}, true, fpCentredLarge, {kLarge}, {640, 353, 2558, 1389}},
      {"first start, tiny screen", {0, 0, 750, 500}, true, fpCentredLarge, {QRect(0, 0, 640, 480)}, {0, 0, 638, 456}},
      {"dialog, own size", {0, 0, 400, 300}, true, fpCentred, {kLaptop}, {482, 300, 400, 300}},
      {"fixed dialog larger than the screen", {0, 0, 1200, 900}, false, fpCentred, {kSmall}, {0, 0, 1200, 900}},
      {"stored, kept", {100, 80, 700, 500}, true, fpStored, {kLaptop}, {100, 80, 700, 500}},
      {"stored above the work area", {100, 0, 700, 500}, true, fpStored, {kLaptop}, {100, 24, 700, 500}},
      {"stored on the second screen", {1500, 100, 800, 600}, true, fpStored, {kLaptop, kSecond}, {1500, 100, 800, 600}},
      {"stored off every screen", {-4000, 3000, 800, 600}, true, fpStored, {kLaptop, kSecond}, {0, 276, 800, 600}},
      {"stored larger than its screen", {-10, 0, 1500, 1000}, true, fpStored, {kSmall}, {0, 0, 1022, 712}},
  };
  for (const TCase &c : kCases) {
    TFormRect f;
    f.Place = c.Place;
    f.Frame = kFrame;
    f.Sizeable = c.Sizeable;
    EXPECT_EQ(PlaceFormRect(f, c.Kind, c.Areas), c.Expected) << c.Name;
  }
  TFormRect lNoScreen;
  lNoScreen.Place = QRect(5, 6, 70, 80);
  // With no screen to fit into, the place is returned untouched.
  EXPECT_EQ(PlaceFormRect(lNoScreen, fpCentred, {}), lNoScreen.Place);
}

// A place kept as the client area's corner comes back exactly, whatever the
// window system's frame, so a window reopened again and again stays put; one
// whose frame would lie above the screen (a place saved by an earlier
// release) comes back below the screen's top.
TEST(TwUtils, AStoredClientPlaceComesBackExactly)
{
  const QRect kLaptop(0, 24, 1366, 900 - 24);
  TFormRect f;
  f.Frame = QSize(2, 21);
  // Distance from the frame's corner to the client area's corner. It is smaller than Frame, which
  // counts both sides together.
  const QPoint kOffset(1, 20);
  f.Place = QRect(300, 200, 400, 300);
  // Each pass feeds the result back in, so an error of even one pixel would grow to twenty.
  for (int lReopening = 0; lReopening < 20; ++lReopening)
    f.Place = PlaceClientRect(f, kOffset, fpStored, {kLaptop});
  EXPECT_EQ(f.Place, QRect(300, 200, 400, 300));
  // The frame's corner is what must stay on the screen. A client corner at (-1, -20) puts the
  // frame at (-2, -40); that is moved to (0, 24), the work area's corner, and adding the offset
  // gives (1, 44).
  const struct {
    QPoint Stored, Expected;
  } kOffScreen[] = {{{-1, -20}, {1, 44}}, {{300, 30}, {300, 44}}, {{-5000, 100}, {1, 100}}};
  for (const auto &c : kOffScreen) {
    f.Place = QRect(c.Stored, QSize(400, 300));
    EXPECT_EQ(PlaceClientRect(f, kOffset, fpStored, {kLaptop}).topLeft(), c.Expected)
        << c.Stored.x() << "," << c.Stored.y();
  }
}

TEST(TwUtils, PathsAndTexts)
{
  EXPECT_EQ(IncludeTrailingSlash(""), "/");
  EXPECT_EQ(IncludeTrailingSlash("a/"), "a/");
  EXPECT_EQ(GetValidURLPath("a\\b"), "a/b/");
  EXPECT_EQ(GetValidURLPath(""), "");
  // The accented letter becomes its two UTF-8 bytes, and # must be escaped because it would
  // otherwise begin a fragment.
  EXPECT_EQ(FileToUrl("/home/me/my pics/é#1.html"), "file:///home/me/my%20pics/%C3%A9%231.html");
  EXPECT_TRUE(SameFolder("/a/b/", "/a/b"));
  EXPECT_FALSE(SameFolder("/a/B", "/a/b"));
  QStringList l{"old"};
  // Every character of the second argument is a separator. Earlier list contents are dropped, as
  // are empty and blank pieces, but blanks around real text stay.
  ExplodeString("a, b;; ;c ", ",;", l);
  EXPECT_EQ(l, (QStringList{"a", " b", "c "}));
  // Positions count from 1, and 0 means not found. An opening character met on the way ends the
  // search, as in ab<c>, while one at the very start does not: <ab> gives 4.
  const struct {
    const char *S;
    int Start;
    int Pos;
  } kPos[] = {{"ab>cd", 1, 3}, {"ab<c>", 1, 0}, {"<ab>", 1, 4}, {"abc", 5, 0}, {"abc", 1, 0}, {">", 1, 1}};
  for (const auto &p : kPos)
    EXPECT_EQ(PosNextChar(p.S, p.Start, '>', '<'), p.Pos) << p.S;
}

TEST(TwUtils, FilesAndFolders)
{
  TTempFolder t;
  const QString a = t.Write("a.bin", "same"), b = t.Write("b.bin", "same"), c = t.Write("c.bin", "diff");
  EXPECT_TRUE(FilesAreEqual(a, b));
  EXPECT_FALSE(FilesAreEqual(a, c));
  EXPECT_FALSE(FilesAreEqual(a, t.Write("d.bin", "same but longer")));
  // A missing file raises an error instead of counting as different.
  EXPECT_THROW(FilesAreEqual(a, t.File("missing")), std::runtime_error);

  EXPECT_EQ(GetFileName(t.File("a.bin")), "a.bin");
  EXPECT_EQ(GetFileName(t.File("A.BIN")), "");
  // The second path does not exist, so the answer cannot depend on the file being there.
  EXPECT_TRUE(SameDrive(t.File("a.bin"), t.File("not/yet/there")));
  EXPECT_TRUE(GetFileModifiedTime(a).isValid());
  EXPECT_FALSE(GetFileModifiedTime(t.File("missing")).isValid());

  QFile::setPermissions(a, QFileDevice::ReadOwner);
  RemoveReadOnlyAndHidden(a);
  EXPECT_TRUE(QFileInfo(a).isWritable());

  t.Write("kill/deep/x", "x");
  KillFolder(t.File("kill"), false);
  EXPECT_FALSE(QFileInfo::exists(t.File("kill")));
  t.Write("undo/x", "x");
  KillFolder(t.File("undo"), true);
  EXPECT_FALSE(QFileInfo::exists(t.File("undo")));
  // A folder that does not exist is accepted quietly; an exception here would fail the test.
  KillFolder(t.File("never"), true);
}

namespace {
// Stands in for the browser. Qt calls the handler's slot by name through the meta-object, which is
// why the class needs Q_OBJECT and the generated moc file included further down.
class TPageCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  void Open(const QUrl &aUrl) { Opened << aUrl; }
};
} // namespace

TEST(TwUtils, GalleryInTheBrowser)
{
  TTempFolder t;
  TPageCatcher lCatcher;
  QDesktopServices::setUrlHandler("file", &lCatcher, "Open");
  // Registered so that a script address let through would land in the catcher and raise the count
  // checked below, instead of reaching the desktop.
  QDesktopServices::setUrlHandler("javascript", &lCatcher, "Open");
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);

  lDialogs.Push(mrOk);
  EXPECT_FALSE(ShowWithWindowsDefaultBrowser(t.File("index.html")));
  EXPECT_EQ(lDialogs.Asked.back().Msg,
            "Cannot show gallery. \"" + t.File("index.html") + "\" does not exist.\nCreate the gallery first.");
  EXPECT_TRUE(ShowWithWindowsDefaultBrowser(t.Write("index.html", "<html/>")));
  ASSERT_EQ(lCatcher.Opened.size(), 1);
  EXPECT_EQ(lCatcher.Opened[0].toLocalFile(), t.File("index.html"));

  EXPECT_FALSE(OpenURLInDefaultBrowser(""));
  EXPECT_FALSE(OpenURLInDefaultBrowser("javascript:alert(1)"));
  EXPECT_EQ(lCatcher.Opened.size(), 1);
  // Handlers stay registered for the whole process; one left behind would take the file addresses
  // of later tests away from the desktop's opener.
  QDesktopServices::unsetUrlHandler("file");
  QDesktopServices::unsetUrlHandler("javascript");
}

#include "TwUtilsTest.moc"

// The desktop's opener tells only later that no browser answered: the page
// is handed on as a file address, and when that finds none either, a box
// says so, once.
TEST(TwUtils, GalleryThatNoBrowserOpensIsTold)
{
  TTempFolder t;
  const QString lPage = t.Write("my gallery/index.html", "<html/>");
  // Spelled out by hand, with the blank as %20, so that the expectation does not rest on the
  // helper under test.
  const QString lUrl = QStringLiteral("file://") + t.Path() + QStringLiteral("/my%20gallery/index.html");
  const QString lNoBrowser =
      "Kelno is unable to open \"" + lPage
      + "\" in the default browser. This can be caused by an unknown file extension or an incorrectly installed "
        "browser.\n\nTry to use the \"Show\" drop down menu by adding your browser to the browser list.";
  const struct {
    int ExitCode;
    QStringList Handed;
    QStringList Said;
  } kCases[] = {
      {0, {lPage}, {}},
      {1, {lPage, lUrl}, {lNoBrowser}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.ExitCode);
    TTempFolder lHome;
    const TWatchedOpenerStandIn lOpener(lHome, c.ExitCode);
    TScriptedDialogService lDialogs;
    TScopedDialogService lScope(&lDialogs);
    lDialogs.Push(mrOk);
    // True even when the opener then fails with exit code 1: the call returns before that outcome
    // is known.
    EXPECT_TRUE(ShowWithWindowsDefaultBrowser(lPage));
    // The failing case takes two attempts, first the path and then the address, so the checks wait
    // until the expected number has settled.
    ASSERT_TRUE(WaitUntil([&] { return lOpener.Settled(size_t(c.Handed.size())); }));
    EXPECT_EQ(lOpener.Handed(), c.Handed);
    EXPECT_EQ(lDialogs.Messages(), c.Said);
  }
}

// An address from outside (a picture's link, the published site's) goes to
// the browser only with a web scheme; when no browser answers, one box says
// so once the desktop's opener has looked.
TEST(TwUtils, AddressThatNoBrowserOpensIsTold)
{
  const QString lForum = QStringLiteral("https://example.org/forum");
  const struct {
    QString Address;
    int ExitCode;
    bool Handed;
    QStringList Said;
  } kCases[] = {
      {lForum, 0, true, {}},
      {QStringLiteral(" ") + lForum + QStringLiteral(" "),
       1,
       true,
       {"Unable to open the address \"" + lForum
        + "\": no web browser answered.\n\nCheck that a web browser is installed and set as the desktop's default."}},
      {QStringLiteral("javascript:alert(1)"), 1, false, {}},
      {QString(), 1, false, {}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Address.toStdString());
    TTempFolder lHome;
    const TWatchedOpenerStandIn lOpener(lHome, c.ExitCode);
    TScriptedDialogService lDialogs;
    TScopedDialogService lScope(&lDialogs);
    lDialogs.Push(mrOk);
    // The result tells whether the address was accepted for opening, not whether a browser
    // answered: the second case returns true and still ends in a box.
    EXPECT_EQ(OpenURLInDefaultBrowser(c.Address), c.Handed);
    ASSERT_TRUE(WaitUntil([&] { return lOpener.Settled(c.Handed ? 1 : 0); }));
    // The padded address is handed on without its blanks.
    EXPECT_EQ(lOpener.Handed(), c.Handed ? QStringList{lForum} : QStringList());
    EXPECT_EQ(lDialogs.Messages(), c.Said);
  }
}

// A rename starts with the name selected and the extension left alone.
TEST(TwUtils, RenameSelectsTheNameWithoutItsExtension)
{
  // Only the last extension is left out, so archive.tar.gz selects the 11 characters of
  // archive.tar. A leading dot starts no extension, and a folder's name is selected whole, dots
  // included.
  const struct {
    const char *Name;
    bool Folder;
    int Length;
  } kCases[] = {{"beach.jpg", false, 5}, {"archive.tar.gz", false, 11}, {".hidden", false, 7},
                {"noext", false, 5},     {"trip.2024", true, 9},        {"", false, 0}};
  for (const auto &c : kCases)
    EXPECT_EQ(RenameSelectionLength(QString::fromUtf8(c.Name), c.Folder), c.Length) << c.Name;
}
