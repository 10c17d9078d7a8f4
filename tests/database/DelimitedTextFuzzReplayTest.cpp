// Replays the delimited-text reader's fuzz corpus through the fuzz target's entry point.

#include "common/FuzzReplay.h"
#include "fuzz/DelimitedTextFuzz.h"

TEST(DelimitedTextFuzzCorpus, EveryLineWrittenReadsBack)
{
  ReplayFuzzCorpus("delimited", &FuzzDelimitedTextInput);
}
