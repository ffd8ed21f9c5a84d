// Times one of the project's operations and its reference in alternation in
// one benchmark run, and reports the median of the per-round time ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace loaderbench {

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Seconds that load takes; what it returns is freed after the clock stops.
template <class Load> double timed(Load &load) {
    const auto start = std::chrono::steady_clock::now();
    auto result = load();
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(result.get());
    return std::chrono::duration<double>(end - start).count();
}

// Each round runs both loads, the two taking turns at going first, so that
// cache and frequency effects fall on both alike. The iteration time is
// ours; the counters give both medians, the median ratio and its target.
template <class Ours, class Theirs>
void side_by_side(benchmark::State &state, Ours ours, Theirs theirs, double target) {
    std::vector<double> ratios, our_times, their_times;
    bool ours_first = true;
    for (auto _ : state) {
        double mine, reference;
        if (ours_first) {
            mine = timed(ours);
            reference = timed(theirs);
        } else {
            reference = timed(theirs);
            mine = timed(ours);
        }
        ours_first = !ours_first;
        our_times.push_back(mine);
        their_times.push_back(reference);
        ratios.push_back(mine / reference);
        state.SetIterationTime(mine);
    }
    state.counters["ours_ms"] = 1e3 * median(our_times);
    state.counters["ref_ms"] = 1e3 * median(their_times);
    state.counters["ratio"] = median(ratios);
    state.counters["target"] = target;
}

}  // namespace loaderbench
