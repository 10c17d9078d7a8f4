// Shared main of the test programs: every test runs with HOME, the XDG
// folders and TMPDIR in a temporary folder of its own (removed at the end),
// and with a QApplication on the offscreen platform, so no test touches the
// user's files, sees another test process's temporary files or needs a
// display.

#include "common/TestChild.h"
#include "core/twshared/TwWindowHooksUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
  QTemporaryDir lHome(QDir::tempPath() + QStringLiteral("/kelno-test-XXXXXX"));
  if (!lHome.isValid())
    return 2;
  const QString lRoot = lHome.path();
  const struct {
    const char *Name;
    const char *Sub;
  } kFolders[] = {{"HOME", ""},
                  {"XDG_CONFIG_HOME", "/.config"},
                  {"XDG_DATA_HOME", "/.local/share"},
                  {"XDG_CACHE_HOME", "/.cache"},
                  {"XDG_STATE_HOME", "/.local/state"},
                  {"XDG_RUNTIME_DIR", "/runtime"},
                  {"TMPDIR", "/tmp"}};
  for (const auto &f : kFolders) {
    const QString lPath = lRoot + QLatin1String(f.Sub);
    QDir().mkpath(lPath);
    qputenv(f.Name, lPath.toLocal8Bit());
  }
  QFile::setPermissions(lRoot + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication lApp(argc, argv);
  InstallTwSharedWindows();
  ::testing::InitGoogleTest(&argc, argv);
  const std::optional<int> lChild = RunTestChildIfAsked();
  const int lResult = lChild ? *lChild : RUN_ALL_TESTS();
  // What a test left to deleteLater goes now; the leak checker would count it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return lResult;
}
