// The explorer's save questions answered by real keys on a real X server with
// a window manager, as a user answers them: each edit is asked about once,
// and the answer holds (No drops the title edit of several pictures, Cancel
// keeps the IPTC window open with its edit).

#include "ExplorerProbe.h"
#include "ExplorerWindowFixture.h"
#include "metadata/IPTCData.h"

namespace {

constexpr int kIPTCCaption = 120;

// A report's fact as one text: its words joined again.
QString Fact(const QMap<QString, QStringList> &aFacts, const char *aName)
{
  return aFacts.value(QLatin1String(aName)).join(QLatin1Char(' '));
}

// Reports until aSettled holds for what the program shows, no window of it
// is modal and the window it takes as active is the one the window manager
// made active: whatever an activation posts is then done. Every question
// that comes up meanwhile is answered once with aAnswer. The questions asked
// since aAsked were asked; -1 when it never settled.
int AnswerUntilSettled(const TXServer &aX, TViewerProbe &aProbe, int aAsked, const QString &aAnswer,
                       const std::function<bool(const QMap<QString, QStringList> &)> &aSettled)
{
  int lAnswered = aAsked; // the questions answered so far
  bool lSettled = false;
  QMap<QString, QStringList> lLast;
  WaitWhileRunning(aProbe.Process(), [&] {
    lLast = aProbe.Report();
    const int lAsked = Fact(lLast, "questions").toInt();
    if (Fact(lLast, "modal") == QLatin1String("1")) {
      // A question not answered yet; one answered whose box is still going
      // waits for the next report.
      if (lAsked > lAnswered && PressIn(aX, aProbe.Process(), QStringLiteral("^Confirm$"), aAnswer))
        lAnswered = lAsked;
      return false;
    }
    const std::optional<QString> lActive =
        aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    const QString lActiveName = lActive ? lActive->trimmed() : QString();
    // Both agree on the active window once its activation reached the program.
    lSettled = aSettled(lLast) && !lActiveName.isEmpty() && Fact(lLast, "activetitle") == lActiveName;
    return lSettled;
  });
  if (!lSettled) {
    ADD_FAILURE() << "never settled; last seen: panel " << Fact(lLast, "panel").toStdString() << ", modal "
                  << Fact(lLast, "modal").toStdString() << ", active " << Fact(lLast, "activetitle").toStdString();
    return -1;
  }
  // One more round: what the activation posted has run by now.
  lLast = aProbe.Report();
  return Fact(lLast, "modal") == QLatin1String("1") ? -1 : Fact(lLast, "questions").toInt() - aAsked;
}

int Questions(TViewerProbe &aProbe)
{
  return Fact(aProbe.Report(), "questions").toInt();
}

QString StoredCaption(const QString &aFile)
{
  TIPTCData lData;
  lData.LoadFromGraphic(aFile);
  return lData.GetString(kIPTCCaption);
}

QString Picture(const TTempFolder &aFolder, int i)
{
  return aFolder.File(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
}

// Waits until the explorer's image panel reads "Image Info - " and aPanel.
bool ShowsPanel(TViewerProbe &aProbe, const QString &aPanel)
{
  return WaitWhileRunning(aProbe.Process(),
                          [&] { return Fact(aProbe.Report(), "panel") == QStringLiteral("Image Info - ") + aPanel; });
}

} // namespace

// Three pictures, "Multi" typed in Title 1, then a click on the first alone:
// one question, answered No, and nothing asked at the next move either.
TEST(QuestionsOnX, NoToTheTitleQuestionOfSeveralPicturesIsAskedOnce)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  TTempFolder lPictures, lHome;
  MakeJpegs(lPictures.Path(), 3, 320, 240);
  TViewerProbe lProbe(lServer, lPictures.Path(), lHome.Path());
  QProcess &p = lProbe.Process();
  ASSERT_TRUE(WaitForWindow(lServer, p, QLatin1String(kExplorer)));
  ASSERT_TRUE(ShowsPanel(lProbe, QStringLiteral("p000.jpg")));
  ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("ctrl+a")));
  ASSERT_TRUE(ShowsPanel(lProbe, QStringLiteral("3 images")));
  ASSERT_TRUE(ClickIn(lServer, lProbe, QLatin1String(kExplorer), QStringLiteral("MemoTitle1")));
  ASSERT_TRUE(lServer.Tool(QStringLiteral("xdotool"),
                           {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), "Multi"}));
  ASSERT_TRUE(WaitWhileRunning(p, [&] { return Fact(lProbe.Report(), "title1") == QLatin1String("Multi"); }));

  for (int i : {0, 1}) {
    SCOPED_TRACE(i == 0 ? "the click that leaves the edit" : "the next click");
    const int lAsked = Questions(lProbe);
    ASSERT_TRUE(ClickItem(lServer, lProbe, i));
    const QString lPanel = QStringLiteral("Image Info - p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    const int lAnswered = AnswerUntilSettled(lServer, lProbe, lAsked, QStringLiteral("alt+n"),
                                             [&](const auto &aFacts) { return Fact(aFacts, "panel") == lPanel; });
    EXPECT_EQ(lAnswered, i == 0 ? 1 : 0) << "questions for one change of selection";
  }
  EXPECT_EQ(Fact(lProbe.Report(), "questions"), QLatin1String("1"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(StoredCaption(Picture(lPictures, i)), QString()) << i;
  EXPECT_TRUE(lProbe.QuitsAtOnce(lServer));
}

// An edit in the IPTC window, the window closed, Cancel to the question: the
// window stays with the edit, no second question follows, nothing is written.
// Leaving the edit by a click on another picture asks the same question.
TEST(QuestionsOnX, CancelToTheIPTCQuestionKeepsTheWindowAndAsksNothingMore)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  const struct {
    const char *Name;
    const char *Select; // keys in the explorer
    const char *Panel;
    const char *Focus; // the focused picture, and how many are selected
  } kRows[] = {
      {"one picture", "Home", "p000.jpg", "p000.jpg 1"},
      {"several pictures", "ctrl+a", "3 images", "p000.jpg 3"},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TTempFolder lPictures, lHome;
    MakeJpegs(lPictures.Path(), 3, 320, 240);
    TViewerProbe lProbe(lServer, lPictures.Path(), lHome.Path(), {QStringLiteral("--confirm-metadata")});
    QProcess &p = lProbe.Process();
    ASSERT_TRUE(WaitForWindow(lServer, p, QLatin1String(kExplorer)));
    ASSERT_TRUE(ShowsPanel(lProbe, QStringLiteral("p000.jpg")));
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QLatin1String(r.Select)));
    ASSERT_TRUE(ShowsPanel(lProbe, QLatin1String(r.Panel)));
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("ctrl+i")));
    const QString kIPTC = QStringLiteral("IPTC.* Information");
    ASSERT_TRUE(WaitForWindow(lServer, p, kIPTC));
    ASSERT_TRUE(ClickIn(lServer, lProbe, kIPTC, QStringLiteral("MemoCaption")));
    ASSERT_TRUE(lServer.Tool(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), "Edited"}));
    ASSERT_TRUE(WaitWhileRunning(p, [&] { return Fact(lProbe.Report(), "iptc") == QLatin1String("1 Edited"); }));

    ASSERT_TRUE(PressIn(lServer, p, kIPTC, QStringLiteral("alt+c")));
    ASSERT_TRUE(WaitForWindow(lServer, p, QStringLiteral("^Confirm$")));
    ASSERT_TRUE(PressIn(lServer, p, QStringLiteral("^Confirm$"), QStringLiteral("Escape")));
    const int lMore = AnswerUntilSettled(lServer, lProbe, 1, QStringLiteral("Escape"), [](const auto &aFacts) {
      return Fact(aFacts, "iptc") == QLatin1String("1 Edited");
    });
    EXPECT_EQ(lMore, 0) << "questions after Cancel";

    // Leaving it by a click on another picture asks the same question, with
    // Cancel, once a click: Cancel keeps the edit and the selection it was
    // made for, each time; No drops the edit, and the click takes the picture.
    const std::optional<QPoint> lItem = PointOf(lProbe, "item 1");
    const std::optional<QString> lWindow = WaitForWindow(lServer, p, kIPTC);
    ASSERT_TRUE(lItem && lWindow);
    ASSERT_TRUE(
        lServer.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), *lWindow,
                                                 QString::number(lItem->x() + 150), QStringLiteral("100")}))
        << "the picture is not to be covered";
    const struct {
      const char *Answer, *Focus, *Panel, *Caption;
    } kLeaves[] = {{"Escape", r.Focus, r.Panel, "1 Edited"},
                   {"Escape", r.Focus, r.Panel, "1 Edited"},
                   {"alt+n", "p001.jpg 1", "p001.jpg", "1"}};
    for (const auto &l : kLeaves) {
      SCOPED_TRACE(l.Answer);
      const int lAsked = Questions(lProbe);
      ASSERT_TRUE(lServer.Tool(QStringLiteral("xdotool"),
                               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lWindow}));
      ASSERT_TRUE(ClickAt(lServer, *lItem));
      EXPECT_EQ(AnswerUntilSettled(lServer, lProbe, lAsked, QLatin1String(l.Answer),
                                   [&](const auto &aFacts) {
                                     return Fact(aFacts, "questions").toInt() > lAsked
                                            && Fact(aFacts, "focus") == QLatin1String(l.Focus)
                                            && Fact(aFacts, "panel") == QStringLiteral("Image Info - ") + l.Panel
                                            && Fact(aFacts, "iptc") == QLatin1String(l.Caption);
                                   }),
                1)
          << "questions on leaving the edit by a click";
    }
    const QMap<QString, QStringList> lFacts = lProbe.Report();
    EXPECT_EQ(Fact(lFacts, "cancellable"), Fact(lFacts, "questions")) << "every question offered Cancel";
    // Nothing more is asked as the keys take other pictures.
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("End Left")));
    EXPECT_EQ(AnswerUntilSettled(
                  lServer, lProbe, Questions(lProbe), QStringLiteral("alt+n"),
                  [](const auto &aFacts) { return Fact(aFacts, "panel") == QLatin1String("Image Info - p001.jpg"); }),
              0)
        << "questions on taking another picture";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(StoredCaption(Picture(lPictures, i)), QString()) << i;
  }
}

namespace {

// A click on the folder tree's node of aFolder, made only while the node is
// under the mouse: other folders may come and go above it meanwhile.
bool ClickNode(const TXServer &aX, TViewerProbe &aProbe, const QString &aFolder)
{
  const std::optional<QString> lWindow = WaitForWindow(aX, aProbe.Process(), QLatin1String(kExplorer));
  if (!lWindow
      || !aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lWindow}))
    return false;
  bool lClicked = false; // once: the wait asks again when it ends
  return WaitWhileRunning(aProbe.Process(), [&] {
    if (lClicked)
      return true;
    const std::optional<QPoint> lAt = PointOf(aProbe, "node " + aFolder.toUtf8());
    if (!lAt
        || !aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                QString::number(lAt->x()), QString::number(lAt->y())}))
      return false;
    aProbe.Say("under");
    const QStringList lUnder = aProbe.WaitFor(QStringLiteral("under"));
    lClicked = !lUnder.isEmpty() && lUnder.last() == QStringLiteral("under ") + aFolder
               && aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    return lClicked;
  });
}

} // namespace

// An IPTC edit pending, F5 or another folder chosen in the folder tree asks
// once. Cancel stays where the user was: the folder is not read again, the
// tree shows the folder shown, and the edit stays; the next time the answer
// is taken, and nothing more is asked. A click on the picture being edited
// asks nothing.
TEST(QuestionsOnX, F5AndAFolderChangeAskAboutTheIPTCEditOnceAndCancelStays)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  const struct {
    const char *Name;
    bool F5;          // else a click on the other folder's node
    const char *Take; // the answer after Cancel
    const char *Stored;
  } kWays[] = {{"F5", true, "alt+y", "Edited"}, {"a folder change", false, "alt+n", ""}};
  for (const auto &w : kWays) {
    SCOPED_TRACE(w.Name);
    TTempFolder lRoot, lHome;
    const QString lShown = lRoot.File(QStringLiteral("a")), lOther = lRoot.File(QStringLiteral("b"));
    ASSERT_TRUE(QDir().mkpath(lShown) && QDir().mkpath(lOther));
    MakeJpegs(lShown, 3, 320, 240);
    MakeJpegs(lOther, 1, 320, 240);
    TViewerProbe lProbe(lServer, lShown, lHome.Path(), {QStringLiteral("--confirm-metadata")});
    QProcess &p = lProbe.Process();
    ASSERT_TRUE(WaitForWindow(lServer, p, QLatin1String(kExplorer)));
    ASSERT_TRUE(ShowsPanel(lProbe, QStringLiteral("p000.jpg")));
    // The folder panel as wide as the nodes need, before anything is placed.
    ASSERT_TRUE(WaitWhileRunning(p, [&] { return PointOf(lProbe, "node " + lOther.toUtf8()).has_value(); }));
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("ctrl+i")));
    const QString kIPTC = QStringLiteral("IPTC.* Information");
    const std::optional<QString> lWindow = WaitForWindow(lServer, p, kIPTC);
    const std::optional<QPoint> lItem = PointOf(lProbe, "item 0");
    ASSERT_TRUE(lWindow && lItem);
    ASSERT_TRUE(
        lServer.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), *lWindow,
                                                 QString::number(lItem->x() + 150), QStringLiteral("100")}))
        << "the picture is not to be covered";
    ASSERT_TRUE(ClickIn(lServer, lProbe, kIPTC, QStringLiteral("MemoCaption")));
    ASSERT_TRUE(lServer.Tool(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), "Edited"}));
    ASSERT_TRUE(WaitWhileRunning(p, [&] { return Fact(lProbe.Report(), "iptc") == QLatin1String("1 Edited"); }));

    // The picture being edited, clicked: nothing is left, nothing asked.
    const QString lReads = Fact(lProbe.Report(), "reads");
    ASSERT_TRUE(ClickAt(lServer, *lItem));
    EXPECT_EQ(AnswerUntilSettled(lServer, lProbe, Questions(lProbe), QStringLiteral("Escape"),
                                 [](const auto &aFacts) {
                                   return Fact(aFacts, "active") == QLatin1String("FormImageExplorer")
                                          && Fact(aFacts, "iptc") == QLatin1String("1 Edited");
                                 }),
              0)
        << "questions on a click on the picture being edited";

    const auto lLeave = [&] {
      return w.F5 ? PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F5"))
                  : ClickNode(lServer, lProbe, lOther);
    };
    int lAsked = Questions(lProbe);
    ASSERT_TRUE(lLeave());
    EXPECT_EQ(AnswerUntilSettled(lServer, lProbe, lAsked, QStringLiteral("Escape"),
                                 [&](const auto &aFacts) {
                                   return Fact(aFacts, "questions").toInt() > lAsked && Fact(aFacts, "folder") == lShown
                                          && Fact(aFacts, "tree") == lShown
                                          && Fact(aFacts, "iptc") == QLatin1String("1 Edited");
                                 }),
              1)
        << "questions until Cancel";
    EXPECT_EQ(Fact(lProbe.Report(), "reads"), lReads) << "Cancel read the folder again";

    lAsked = Questions(lProbe);
    ASSERT_TRUE(lLeave());
    const QString lGoesTo = w.F5 ? lShown : lOther;
    EXPECT_EQ(AnswerUntilSettled(lServer, lProbe, lAsked, QLatin1String(w.Take),
                                 [&](const auto &aFacts) {
                                   return Fact(aFacts, "questions").toInt() > lAsked && Fact(aFacts, "reads") != lReads
                                          && Fact(aFacts, "folder") == lGoesTo && Fact(aFacts, "tree") == lGoesTo
                                          && Fact(aFacts, "panel") == QLatin1String("Image Info - p000.jpg")
                                          && Fact(aFacts, "iptc").startsWith(QLatin1String("1"));
                                 }),
              1)
        << "questions on leaving";
    EXPECT_EQ(Fact(lProbe.Report(), "iptc"), QStringLiteral("1 %1").arg(QLatin1String(w.Stored)).trimmed());
    EXPECT_EQ(StoredCaption(lShown + QStringLiteral("/p000.jpg")), QLatin1String(w.Stored));
    const QMap<QString, QStringList> lFacts = lProbe.Report();
    EXPECT_EQ(Fact(lFacts, "cancellable"), Fact(lFacts, "questions")) << "every question offered Cancel";
    EXPECT_TRUE(lProbe.QuitsAtOnce(lServer));
  }
}
