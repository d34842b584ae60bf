// Runs independent jobs in worker processes. The game keeps run-wide state in statics, so
// two stages are never played in one process at once; each worker takes the next job left
// whenever it is free and sends back one short text per job.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ForkedJobs {
  public:
    using Job = std::function<std::string(int nIndex)>;

    // The texts of jobs 0..nCount-1, in order. With one worker (or one job) they run here.
    // A worker that dies leaves the text of the job it was doing empty.
    static std::vector<std::string> Run(int nCount, int nWorkers, const Job& job);
};
