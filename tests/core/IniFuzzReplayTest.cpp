// Replays the INI engine's fuzz corpus through the fuzz target's entry point.

#include "common/FuzzReplay.h"
#include "fuzz/IniFuzz.h"

TEST(IniFuzzCorpus, EveryFileSurvivesTheRoundTrip)
{
  ReplayFuzzCorpus("ini", &FuzzIniInput);
}
