// The memory decodes hold together: small decodes wait for small ones only,
// large ones in turn within their share, a stop ends a wait, and the
// user-interface thread never waits; real decodes on several workers stay
// within the budget.

#include "ImagingTestUtil.h"
#include "JpegCodings.h"
#include "common/TestUtil.h"

#include "core/WorkerThread.h"
#include "imaging/DecodeMemory.h"
#include "imaging/ImgUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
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

// Reservations asked for and let go one after the other, each on a worker of
// its own, with a budget of 100: 25 kept for small ones, 75 for large ones.
TEST_F(DecodeMemoryTest, SmallOnesWaitForSmallOnesOnlyAndLargeOnesInTurn)
{
  // Bytes asks; below 0, holder -Bytes (1 the first asked) lets go. Then
  // the reservations admitted so far. Two let in by one step may note
  // themselves in either order, as their threads come to run; which one
  // the budget took first shows in the steps before.
  struct TStep {
    int Bytes;
    std::vector<uint64_t> Admitted;
  };
  const struct {
    const char *Name;
    std::vector<TStep> Steps;
    uint64_t Peak;
  } kRows[] = {
      {"a small one never waits for a large one, waiting or under way",
       {{60, {60}},
        {150, {60}},             // its lane holds 60
        {40, {60}},              // would fit, but asked after 150
        {10, {60, 10}},          // in the small ones' share
        {20, {60, 10}},          // the share holds 10: no more while large ones wait
        {-1, {60, 10, 150}},     // alone in its lane; 10 keeps its share
        {-4, {60, 10, 150, 20}}, // beside it, in the share
        {-2, {60, 10, 150, 20, 40}}},
       150 + 20},
      {"small ones borrow while no large one waits, and give it back",
       {{20, {20}},
        {20, {20, 20}},
        {20, {20, 20, 20}},
        {50, {20, 20, 20}}, // the small ones hold more than their share
        {10, {20, 20, 20}}, // no borrowing while 50 waits
        {-1, {20, 20, 20}},
        {-2, {20, 20, 20, 50, 10}}}, // 50, and 10 borrows again
       20 + 50 + 10},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TDecodeMemory::SetBudget(100);
    TDecodeMemory::ResetPeak();
    std::mutex lLock;
    std::vector<uint64_t> lAdmitted;
    std::vector<std::unique_ptr<THolder>> lHolders;
    for (const TStep &step : r.Steps) {
      if (step.Bytes > 0)
        lHolders.push_back(std::make_unique<THolder>(uint64_t(step.Bytes), lAdmitted, lLock));
      else
        lHolders[size_t(-step.Bytes - 1)]->Release();
      const auto lSettled = [&] {
        std::lock_guard<std::mutex> lGuard(lLock);
        return std::is_permutation(lAdmitted.begin(), lAdmitted.end(), step.Admitted.begin(), step.Admitted.end())
               && TDecodeMemory::Waiting() == int(lHolders.size() - lAdmitted.size());
      };
      ASSERT_TRUE(WaitUntil(lSettled)) << "step " << (&step - r.Steps.data());
    }
    EXPECT_EQ(TDecodeMemory::Peak(), r.Peak);
    lHolders.clear();
  }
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
// them at once would need 28 MB, and keep within a budget of 20.
TEST_F(DecodeMemoryTest, WorkersDecodingAtOnceKeepWithinTheBudget)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.Write("progressive.jpg", SkyJpeg(1024, 1024, skGradient, kJpegCodings[1]));
  // The picture (4 MB) and its coefficients (3 MB): large decodes, two of
  // which fit the 15 MB the large ones may hold.
  TDecodeMemory::SetBudget(20u << 20);
  std::vector<std::future<QSize>> lDecodes;
  for (int i = 0; i < 4; ++i)
    lDecodes.push_back(std::async(std::launch::async, [&lFile] {
      TBitmap32 lBitmap;
      LoadImage32(lBitmap, lFile, 0, 0, 0);
      return QSize(lBitmap.Width(), lBitmap.Height());
    }));
  for (auto &d : lDecodes)
    EXPECT_EQ(d.get(), QSize(1024, 1024));
  EXPECT_LE(TDecodeMemory::Peak(), 15u << 20);
  EXPECT_GT(TDecodeMemory::Peak(), 6u << 20);
  EXPECT_EQ(TDecodeMemory::InUse(), 0u);
}
