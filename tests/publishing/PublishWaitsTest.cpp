// The publish flow's waits on the user-interface thread serve its window
// alone: a key in another window is dropped, and a window closed meanwhile
// closes once the wait is over. Against a real FTP server.

#include "FtpTestServer.h"
#include "common/LoopWitness.h"

#include "publishing/twPublish/FrmPublishLocation.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PublishWaitsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fLocal.Write(QStringLiteral("index.html"), "<html></html>");
    fLocal.Write(QStringLiteral("img/a.jpg"), QByteArray(20000, 'a'));
    UseTestServer(fServer.Port(), fLocal.Path(), QStringLiteral("/www/site"));
  }
  TTempFolder fLocal;
  TFtpTestServer fServer;
  TScriptedDialogService fDialogs;
  TScopedDialogService fScope{&fDialogs};
  QWidget fWindow; // the publish window the controller belongs to
};

} // namespace

TEST_F(PublishWaitsTest, OtherWindowsWaitUntilTheFlowsLoopsAreOver)
{
  const struct {
    const char *Loop;
    std::function<void(TPublishController &, TLoopWitness &)> Run;
  } kCases[] = {
      {"Find & Compare, looking through the folder and the server",
       [](TPublishController &c, TLoopWitness &w) {
         w.PostKeyAndClose();
         c.FindAndCompare();
         EXPECT_FALSE(c.Rows().empty());
       }},
      {"the wait for the workers",
       [](TPublishController &c, TLoopWitness &w) {
         c.FindAndCompare();
         QObject::connect(&c, &TPublishController::RowChanged, &c, [&w] { w.PostKeyAndClose(); });
         c.Publish();
         c.WaitForPublishFinish();
         EXPECT_TRUE(c.LastRunSucceeded());
       }},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Loop);
    TPublishController c(&fWindow);
    bool lInLoop = false;
    TLoopWitness w([&lInLoop] { return lInLoop; });
    lInLoop = true;
    k.Run(c, w);
    lInLoop = false;
    EXPECT_TRUE(w.ServedOnlyItsOwnWindow());
  }
}

// The connection test pauses between its steps; meanwhile Escape in the
// location window, whose handler waits below, must not close it.
TEST(ConnectionTestWindow, ItsPausesServeItAlone)
{
  TFormPublishLocation lLocation;
  lLocation.setWindowModality(Qt::ApplicationModal); // as its owner opens it
  lLocation.show();
  TConnectionTestWindow lTest(&lLocation);
  bool lInLoop = false;
  TLoopWitness w([&lInLoop] { return lInLoop; });
  QCoreApplication::postEvent(&lLocation, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  w.PostKeyAndClose();
  lInLoop = true;
  lTest.Pause(1);
  lInLoop = false;
  EXPECT_TRUE(lLocation.isVisible()) << "Escape closed the location window under the test";
  EXPECT_TRUE(w.ServedOnlyItsOwnWindow());
}
