// Where the designer's option windows stand under a real X server and window
// manager. The offscreen platform cannot stand in: the faults live in the
// window manager's answers (reparenting, configure events that report a
// passing place) and in their timing.

#include "KelnoRun.h"
#include "common/XServer.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <optional>

namespace {

const QString kXdotool = QStringLiteral("xdotool");
// xdotool takes window names as regular expressions.
const QString kDesignerName = QStringLiteral("^Zed Ired Ozizize - g\\.kln");
const QString kHTMLDesignName = QStringLiteral("^HTML Design");
constexpr int kTimeout = 60000;

// A window's client area and where it lies inside the window manager's frame.
struct TClientPlace {
  QPoint Screen;
  QPoint InFrame;
  bool operator==(const TClientPlace &) const = default;
};

// The designer on the test's X server, with openbox managing its windows.
class TDesignerOnX {
public:
  TDesignerOnX(const TXServer &aServer, const QString &aScale) : fServer(aServer)
  {
    fRun.Home.Write(QStringLiteral("g.kln"), "[Version]\r\nMajor=8\r\n");
    fRun.Environment = {{QStringLiteral("DISPLAY"), aServer.Display()},
                        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                        {QStringLiteral("QT_SCALE_FACTOR"), aScale}};
    fRun.Start(fProcess, {fRun.Home.File(QStringLiteral("g.kln"))}, false);
  }
  ~TDesignerOnX()
  {
    fProcess.kill();
    fProcess.waitForFinished(10000);
  }

  // The first visible window whose name matches, once there is one.
  std::optional<QString> WaitForWindow(const QString &aName) const
  {
    return Poll<QString>([&]() -> std::optional<QString> {
      const std::optional<QString> lFound =
          Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), aName});
      const QString lFirst = lFound ? lFound->section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
      return lFirst.isEmpty() ? std::nullopt : std::optional(lFirst);
    });
  }
  bool WaitUntilGone(const QString &aName) const
  {
    return Poll<bool>([&]() -> std::optional<bool> {
             const std::optional<QString> lFound =
                 Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), aName});
             return lFound && !lFound->trimmed().isEmpty() ? std::nullopt : std::optional(true);
           })
        .has_value();
  }

  // Edit > HTML Design... from the designer's menu, with the keyboard.
  std::optional<QString> OpenHTMLDesign() const
  {
    const std::optional<QString> lDesigner = WaitForWindow(kDesignerName);
    if (!lDesigner || !Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lDesigner}))
      return std::nullopt;
    Xdotool({QStringLiteral("key"), QStringLiteral("alt+e"), QStringLiteral("Down"), QStringLiteral("Return")});
    return WaitForWindow(kHTMLDesignName);
  }
  // Escape, as a user closes it.
  bool Close(const QString &aWindow, const QString &aName) const
  {
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), aWindow});
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    return WaitUntilGone(aName);
  }
  // Moved by the window manager at a program's request.
  void Move(const QString &aWindow, QPoint aTo) const
  {
    Xdotool({QStringLiteral("windowmove"), aWindow, QString::number(aTo.x()), QString::number(aTo.y())});
  }
  // Dragged by its title bar with the mouse, in two strokes, by aBy.
  void Drag(const TClientPlace &aPlace, QPoint aBy) const
  {
    const QPoint lTitleBar = aPlace.Screen + QPoint(100, -aPlace.InFrame.y() / 2);
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(lTitleBar.x()),
             QString::number(lTitleBar.y())});
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (const QPoint &lStroke : {aBy / 2, aBy - aBy / 2}) {
      Xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--sync"), QStringLiteral("--"),
               QString::number(lStroke.x()), QString::number(lStroke.y())});
      // Slow enough for the window to settle halfway.
      QThread::msleep(400);
    }
    // A user often holds the window still a moment before letting go.
    QThread::msleep(1000);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
  }

  // The place once it has stayed the same for a while: a window that jumps
  // does so within moments of being mapped or moved.
  std::optional<TClientPlace> SettledPlace(const QString &aWindow) const
  {
    std::optional<TClientPlace> lLast;
    QElapsedTimer lSame;
    return Poll<TClientPlace>([&]() -> std::optional<TClientPlace> {
      const std::optional<TClientPlace> lNow = Place(aWindow);
      if (!lNow || lNow != lLast) {
        lLast = lNow;
        lSame.start();
        return std::nullopt;
      }
      return lSame.elapsed() >= 1500 ? lNow : std::nullopt;
    });
  }

private:
  std::optional<QString> Xdotool(const QStringList &aArguments) const { return fServer.Tool(kXdotool, aArguments); }

  std::optional<TClientPlace> Place(const QString &aWindow) const
  {
    const std::optional<QString> lInfo = fServer.Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), aWindow});
    if (!lInfo)
      return std::nullopt;
    const auto lValue = [&](const char *aLabel) {
      const QRegularExpression lLine(QLatin1String(aLabel) + QStringLiteral(":\\s*(-?\\d+)"));
      return lLine.match(*lInfo).captured(1).toInt();
    };
    return TClientPlace{{lValue("Absolute upper-left X"), lValue("Absolute upper-left Y")},
                        {lValue("Relative upper-left X"), lValue("Relative upper-left Y")}};
  }
  // Asks aProbe again and again until it answers or the time is up.
  template <class T> static std::optional<T> Poll(const std::function<std::optional<T>()> &aProbe)
  {
    QElapsedTimer lTimer;
    lTimer.start();
    while (lTimer.elapsed() < kTimeout) {
      if (std::optional<T> lAnswer = aProbe())
        return lAnswer;
      QThread::msleep(100);
    }
    return std::nullopt;
  }

  const TXServer &fServer;
  TKelnoRun fRun;
  QProcess fProcess;
};

class WindowManagerPlaceTest : public ::testing::TestWithParam<const char *> {
protected:
  void SetUp() override
  {
    for (const char *lTool : {"xdotool", "xwininfo"})
      if (QStandardPaths::findExecutable(QLatin1String(lTool)).isEmpty())
        GTEST_SKIP() << lTool << " is not installed";
    fServer = std::make_unique<TXServer>(QStringLiteral("1920x1200x24"), true);
    if (!fServer->Missing().isEmpty())
      GTEST_SKIP() << fServer->Missing().toStdString();
    ASSERT_FALSE(fServer->Display().isEmpty()) << "Xvfb or openbox did not start";
  }
  std::unique_ptr<TXServer> fServer;
};

} // namespace

// Moved, closed and opened again twelve times, the HTML Design window comes
// back each time exactly where the user left it, never in the screen's
// corner with its title bar above the screen.
TEST_P(WindowManagerPlaceTest, HTMLDesignReopensWhereTheUserLeftIt)
{
  TDesignerOnX lDesigner(*fServer, QLatin1String(GetParam()));
  // Places that a window at twice the scale fits at too, away from the
  // other windows' edges.
  const QPoint kPlaces[] = {{300, 100}, {800, 200}};
  std::optional<TClientPlace> lLeft;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(testing::Message() << "opening " << i + 1);
    const std::optional<QString> lWindow = lDesigner.OpenHTMLDesign();
    ASSERT_TRUE(lWindow) << "the window did not open";
    const std::optional<TClientPlace> lOpened = lDesigner.SettledPlace(*lWindow);
    ASSERT_TRUE(lOpened);
    if (lLeft) {
      EXPECT_EQ(lOpened->Screen, lLeft->Screen) << "opened at " << lOpened->Screen.x() << "," << lOpened->Screen.y()
                                                << ", left at " << lLeft->Screen.x() << "," << lLeft->Screen.y();
    }
    const QPoint lTo = kPlaces[i % 2];
    lDesigner.Move(*lWindow, lTo);
    lLeft = lDesigner.SettledPlace(*lWindow);
    ASSERT_TRUE(lLeft);
    ASSERT_LE((lLeft->Screen - lTo).manhattanLength(), 60)
        << "not moved: " << lLeft->Screen.x() << "," << lLeft->Screen.y();
    ASSERT_TRUE(lDesigner.Close(*lWindow, kHTMLDesignName));
  }
}

// Dragged by the user near the screen's edge, a window snaps onto it.
TEST_P(WindowManagerPlaceTest, AWindowDraggedNearTheScreensEdgeSnaps)
{
  TDesignerOnX lDesigner(*fServer, QLatin1String(GetParam()));
  const std::optional<QString> lWindow = lDesigner.OpenHTMLDesign();
  ASSERT_TRUE(lWindow);
  const std::optional<TClientPlace> lOpened = lDesigner.SettledPlace(*lWindow);
  ASSERT_TRUE(lOpened);
  // Its frame's left edge 5 pixels from the screen's.
  lDesigner.Drag(*lOpened, QPoint(5 + lOpened->InFrame.x(), 300) - lOpened->Screen);
  const std::optional<TClientPlace> lPlace = lDesigner.SettledPlace(*lWindow);
  ASSERT_TRUE(lPlace);
  ASSERT_LT(lPlace->Screen.x(), 40) << "not dragged";
  // On the screen's edge, to the pixel the scale can place it.
  EXPECT_NEAR(lPlace->Screen.x(), lPlace->InFrame.x(), QByteArray(GetParam()).toInt() - 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowManagerPlaceTest, ::testing::Values("1", "2"),
                         [](const testing::TestParamInfo<const char *> &aInfo) {
                           return std::string(aInfo.param) + "x";
                         });
