#pragma once
// Row-parallel loops for large pictures.

#include <functional>

// Runs aBody(first, last) over [0, aCount) in chunks on up to
// ImagingThreads() threads; small jobs (aWork below a threshold) run inline,
// and so does every loop that starts while another one runs in parallel.
// When a chunk throws, the other chunks still finish and the first
// exception is raised again once all have.
void ParallelRows(int aCount, double aWork, const std::function<void(int, int)> &aBody);

// Runs aRead(i) for every i in [0, aCount) on several threads, as
// ParallelRows would, and meanwhile aConsume(i) on the calling thread, in
// order, as soon as row i is read: the two overlap. aRead must touch only
// its own row. A throwing aRead or aConsume ends the consuming (no row
// after a failed read is consumed), and the exception is raised once the
// reads under way have ended.
void ParallelReadInOrder(int aCount, double aWork, const std::function<void(int)> &aRead,
                         const std::function<void(int)> &aConsume);

// Threads one operation may use; 0 (the default) means one per core.
// Callers that already run one worker per core (gallery builds, benchmarks)
// may set 1.
void SetImagingThreads(int aThreads);
int ImagingThreads();
