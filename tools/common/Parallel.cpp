// Interleaved rows over std::threads: each thread takes every n-th row, which
// balances the work when a picture is busier at the top than at the bottom.
#include "common/Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace velmora::tools {

void forEachRow(int rows, const std::function<void(int row)>& job)
{
    const int threads = std::max(1, std::min(static_cast<int>(std::thread::hardware_concurrency()), 16));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int row = t; row < rows; row += threads)
                job(row);
        });
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace velmora::tools
