// Screen capture: stored shortcut values, the capture window's settings, and
// real captures on a display of their own (Xvfb, skipped when missing).

#include "common/TestUtil.h"
#include "common/XServer.h"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "imaging/FrmScreenshot.h"
#include "imaging/Screenshot.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Checks screen capture from the stored shortcut integers up to picture files on disk. The first
// tests run in the test process: they convert shortcuts both ways, call the capture functions
// directly, and work the capture window, which shares its state with the rest of the program
// through the globals Settings and FormScreenshot. The last test starts a separate probe program
// on an X server of its own, presses the hot key from outside once the probe says it is armed, and
// then judges the probe by the lines it printed.
TEST(Screenshot, ShortCutValuesAndKeyCombinations)
{
  // The low byte holds the key and the high bits the modifiers: 0x6050 is 0x4000 (Ctrl) plus
  // 0x2000 (Shift) plus 0x50 (P), and 0x8000 is Alt.
  const struct {
    int32_t ShortCut;
    QKeyCombination Keys;
  } kCases[] = {{0x7A, QKeyCombination(Qt::Key_F11)},
                {0x6050, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P)},
                {0x802C, QKeyCombination(Qt::AltModifier, Qt::Key_Print)},
                {0x4035, QKeyCombination(Qt::ControlModifier, Qt::Key_5)}};
  for (const auto &c : kCases) {
    EXPECT_EQ(ShortCutToKeyCombination(c.ShortCut), c.Keys) << c.ShortCut;
    EXPECT_EQ(KeyCombinationToShortCut(c.Keys), c.ShortCut) << c.ShortCut;
  }
  // What has no counterpart gives a neutral value instead of an error: 0 one way, Key_unknown the
  // other.
  EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::Key_Launch0)), 0);
  EXPECT_EQ(ShortCutToKeyCombination(0x00FF).key(), Qt::Key_unknown);
}

TEST(Screenshot, FullScreenHasTheDesktopsSize)
{
  const QImage lShot = ScreenshotFullScreen(true);
  EXPECT_EQ(lShot.size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
  // Without an X server there is no active window: the whole desktop.
  EXPECT_EQ(ScreenshotForegroundWindow(false).size(), lShot.size());
}

TEST(Screenshot, TheWindowStoresEveryChangeAndRefusesWithoutAFolder)
{
  // Set before the window is made, which takes its starting values from here; the spin box is
  // expected to show the 3 further down.
  Settings.ScreenshotCaptureArea = ssaFullScreen;
  Settings.ScreenshotTimer = 3;
  ShowFormScreenshot(nullptr);
  ASSERT_TRUE(FormScreenshot);
  TFormScreenshot *lForm = FormScreenshot;
  EXPECT_EQ(lForm->windowTitle(), "Take Screenshot");
  for (QRadioButton *b : lForm->findChildren<QRadioButton *>())
    if (b->text().contains("Active"))
      b->click();
  // Stored by the click itself, with neither Start nor closing needed.
  EXPECT_EQ(Settings.ScreenshotCaptureArea, ssaActiveWindow);
  QSpinBox *lSeconds = lForm->findChild<QSpinBox *>();
  ASSERT_NE(lSeconds, nullptr);
  EXPECT_EQ(lSeconds->value(), 3);
  // 100 is above the range, so 60 is what the box takes and what is stored.
  lSeconds->setValue(100);
  EXPECT_EQ(Settings.ScreenshotTimer, 60);
  // No folder shown: nothing to save into, and nothing is hidden.
  TScriptedDialogService lDialogs;
  {
    TScopedDialogService lScoped(&lDialogs);
    EXPECT_THROW(lForm->ButtonStartClick(), EKelnoException);
  }
  EXPECT_TRUE(lForm->isVisible());
  lForm->close();
  // No event loop runs here, so the deletion that closing posted has to be delivered by hand
  // before the guarded pointer turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FormScreenshot.isNull());
  Settings.ScreenshotCaptureArea = ssaFullScreen;
}

// The window's groups and controls carry their texts, in order.
TEST(Screenshot, TheWindowsCaptions)
{
  TFormScreenshot lForm;
  // The first argument is a typed null pointer that is never dereferenced: decltype takes the
  // class to search for from it. The mnemonic marks are stripped, so "&Start" compares as "Start".
  const auto lTexts = [&](auto aType, auto aText) {
    QStringList l;
    for (const auto *w : lForm.findChildren<decltype(aType)>())
      l << QString(aText(w)).remove(QLatin1Char('&'));
    return l;
  };
  EXPECT_EQ(lTexts((QGroupBox *)nullptr, [](const QGroupBox *w) { return w->title(); }),
            QStringList({"Capture what?", "Capture method", "Options"}));
  EXPECT_EQ(lTexts((QRadioButton *)nullptr, [](const QRadioButton *w) { return w->text(); }),
            QStringList({"Full screen", "Active window", "Hotkey", "Timer"}));
  EXPECT_EQ(lTexts((QCheckBox *)nullptr, [](const QCheckBox *w) { return w->text(); }),
            QStringList({"Include mouse cursor"}));
  EXPECT_EQ(lTexts((QLabel *)nullptr, [](const QLabel *w) { return w->text(); }), QStringList({"seconds"}));
  EXPECT_EQ(lTexts((QPushButton *)nullptr, [](const QPushButton *w) { return w->text(); }),
            QStringList({"Start", "Cancel"}));
  QSpinBox *lSeconds = lForm.findChild<QSpinBox *>();
  ASSERT_NE(lSeconds, nullptr);
  EXPECT_TRUE(lSeconds->suffix().isEmpty());
  // The texts are raw here, with their "&", and the equality works both ways: Start has to be the
  // default button and Cancel must not be.
  for (QPushButton *b : lForm.findChildren<QPushButton *>())
    EXPECT_EQ(b->isDefault(), b->text() == "&Start") << b->text().toStdString();
}

TEST(Screenshot, CapturesUnderXvfbByTimerAndHotKeyGiveUniqueFilesOfTheScreensSize)
{
  const TXServer lServer(QStringLiteral("640x480x24"));
  // A server that is not installed skips the test, while one that started without naming a display
  // fails it.
  if (!lServer.Missing().isEmpty())
    GTEST_SKIP() << lServer.Missing().toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb named no display";

  // The folder has to start empty, because the expected names count up from it: screenshot.png,
  // then screenshot[2].png.
  TTempFolder lFolder;
  QProcess lProbe;
  const QProcessEnvironment lEnv = lServer.Environment();
  lProbe.setProcessEnvironment(lEnv);
  // Ctrl+Shift+P pressed on that display once the hot key is armed, where
  // xdotool is at hand.
  const QString lXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  QStringList lArgs{lFolder.Path()};
  // With this argument the probe waits up to 15 seconds for a third capture; without it, it closes
  // the armed window itself.
  if (!lXdotool.isEmpty())
    lArgs << "press";
  lProbe.start(QStringLiteral(SCREENSHOT_PROBE), lArgs);
  QByteArray lOutput;
  // Matches "hotkey armed" as well as "hotkey refused". Keys pressed before that line would reach
  // no grab. The loop also ends when nothing arrives for 30 seconds.
  while (!lOutput.contains("hotkey ") && lProbe.waitForReadyRead(30000))
    lOutput += lProbe.readAllStandardOutput();
  if (!lXdotool.isEmpty() && lOutput.contains("hotkey armed")) {
    QProcess lPress;
    lPress.setProcessEnvironment(lEnv);
    lPress.start(lXdotool, {"key", "ctrl+shift+p"});
    lPress.waitForFinished(10000);
  }
  // The probe's own waits add up to about 38 seconds at worst, so one still running after 60 is
  // stuck.
  const bool lFinished = lProbe.waitForFinished(60000);
  if (!lFinished)
    lProbe.kill();
  ASSERT_TRUE(lFinished);
  // The loop above has already taken the first lines out of the process, so the rest is appended
  // to them.
  const QString lOut = QString::fromUtf8(lOutput + lProbe.readAllStandardOutput());
  ASSERT_EQ(lProbe.exitCode(), 0) << lOut.toStdString() << lProbe.readAllStandardError().toStdString();
  const QStringList lLines = lOut.split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(lLines.contains("file screenshot.png 640x480")) << lOut.toStdString();
  EXPECT_TRUE(lLines.contains("file screenshot[2].png 640x480")) << lOut.toStdString();
  EXPECT_TRUE(lLines.contains("screen 640x480")) << lOut.toStdString();
  EXPECT_TRUE(lLines.contains("hotkey armed")) << lOut.toStdString();
  if (!lXdotool.isEmpty()) {
    EXPECT_TRUE(lLines.contains("file screenshot[3].png 640x480")) << lOut.toStdString();
  }
  // The active window's capture is its frame, when the server let it have
  // the focus.
  for (const QString &l : lLines)
    if (l.startsWith("active ") && l != "active none") {
      // The three parts are the word "active", the capture's size and the frame's size; the count
      // is asserted first because the next line indexes them.
      const QStringList f = l.split(' ');
      ASSERT_EQ(f.size(), 3);
      EXPECT_EQ(f[1], f[2]);
    }
}
