// The memory decodes hold together: workers wait their turn, in order, a
// large decode goes alone, a stop ends a wait, and the user-interface thread
// never waits; real decodes on several workers stay within the budget.

#include "ImagingTestUtil.h"
#include "JpegCodings.h"
#include "common/TestUtil.h"

#include "core/WorkerThread.h"
#include "imaging/DecodeMemory.h"
#include "imaging/ImgUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class DecodeMemoryTest : public ::testing::Test {
protected:
  void SetUp() override { TDecodeMemory::ResetPeak(); }
  void TearDown() override { TDecodeMemory::SetBudget(TDecodeMemory::kDefaultBudget); }
};

// A worker holding a reservation until told to let it go.
class THolder {
public:
  THolder(uint64_t aBytes, std::vector<uint64_t> &aAdmitted, std::mutex &aLock)
      : fThread([this, aBytes, &aAdmitted, &aLock] {
          const TDecodeMemory lMemory(aBytes);
          {
            std::lock_guard<std::mutex> lGuard(aLock);
            aAdmitted.push_back(aBytes);
          }
          fRelease.get_future().wait();
        })
  {
  }
  ~THolder()
  {
    // One still waiting (after a failed expectation) gets in at once.
    TDecodeMemory::SetBudget(UINT64_MAX);
    Release();
    fThread.join();
  }
  void Release()
  {
    if (!fReleased.exchange(true))
      fRelease.set_value();
  }

private:
  std::promise<void> fRelease;
  std::atomic<bool> fReleased{false};
  std::thread fThread;
};

} // namespace

TEST_F(DecodeMemoryTest, WorkersAreServedInOrderAndALargeOneGoesAlone)
{
  TDecodeMemory::SetBudget(100);
  std::mutex lLock;
  std::vector<uint64_t> lAdmitted;
  const auto admitted = [&] {
    std::lock_guard<std::mutex> lGuard(lLock);
    return lAdmitted;
  };
  THolder lFirst(60, lAdmitted, lLock);
  ASSERT_TRUE(WaitUntil([&] { return admitted().size() == 1; }));
  THolder lLarge(150, lAdmitted, lLock);
  ASSERT_TRUE(WaitUntil([] { return TDecodeMemory::Waiting() == 1; }));
  // It would fit beside the first, but comes after the large one.
  THolder lSmall(10, lAdmitted, lLock);
  ASSERT_TRUE(WaitUntil([] { return TDecodeMemory::Waiting() == 2; }));
  EXPECT_EQ(TDecodeMemory::InUse(), 60u);
  lFirst.Release();
  ASSERT_TRUE(WaitUntil([&] { return admitted().size() == 2; }));
  EXPECT_EQ(TDecodeMemory::InUse(), 150u);
  EXPECT_EQ(TDecodeMemory::Waiting(), 1);
  lLarge.Release();
  ASSERT_TRUE(WaitUntil([&] { return admitted().size() == 3; }));
  EXPECT_EQ(admitted(), (std::vector<uint64_t>{60, 150, 10}));
  EXPECT_EQ(TDecodeMemory::Peak(), 150u);
}

TEST_F(DecodeMemoryTest, AStopEndsTheWaitAndTheUserInterfaceThreadNeverWaits)
{
  TDecodeMemory::SetBudget(100);
  std::mutex lLock;
  std::vector<uint64_t> lAdmitted;
  THolder lFirst(60, lAdmitted, lLock);
  ASSERT_TRUE(WaitUntil([&] { return TDecodeMemory::InUse() == 60; }));
  std::atomic<bool> lStop{false};
  auto lWaiter = std::async(std::launch::async, [&lStop] {
    const TWorkStopScope lScope(lStop);
    const TDecodeMemory lMemory(50);
  });
  ASSERT_TRUE(WaitUntil([] { return TDecodeMemory::Waiting() == 1; }));
  {
    const TDecodeMemory lMine(200);
    EXPECT_EQ(TDecodeMemory::InUse(), 260u);
  }
  lStop = true;
  EXPECT_THROW(lWaiter.get(), EWorkStopped);
  EXPECT_EQ(TDecodeMemory::Waiting(), 0);
  EXPECT_EQ(TDecodeMemory::InUse(), 60u);
}

// Progressive pictures hold their coefficients whole: four workers decoding
// them at once would need 28 MB, and keep within a budget of 16.
TEST_F(DecodeMemoryTest, WorkersDecodingAtOnceKeepWithinTheBudget)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.Write("progressive.jpg", SkyJpeg(1024, 1024, skGradient, kJpegCodings[1]));
  // The picture (4 MB) and its coefficients (3 MB): two fit.
  TDecodeMemory::SetBudget(16u << 20);
  std::vector<std::future<QSize>> lDecodes;
  for (int i = 0; i < 4; ++i)
    lDecodes.push_back(std::async(std::launch::async, [&lFile] {
      TBitmap32 lBitmap;
      LoadImage32(lBitmap, lFile, 0, 0, 0);
      return QSize(lBitmap.Width(), lBitmap.Height());
    }));
  for (auto &d : lDecodes)
    EXPECT_EQ(d.get(), QSize(1024, 1024));
  EXPECT_LE(TDecodeMemory::Peak(), 16u << 20);
  EXPECT_GT(TDecodeMemory::Peak(), 6u << 20);
  EXPECT_EQ(TDecodeMemory::InUse(), 0u);
}
