// Two sides of a ratio measured in one run: they take turns within each iteration and which
// goes first alternates, so that a slow spell of the shared machine, or the heap and cache state
// one side leaves, weighs on both alike. Each iteration's time is the two turns together; the
// counters give each side's mean in milliseconds and the ratio of the measured side to the
// baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

template <typename Measured, typename Baseline>
void TakeTurns(benchmark::State& state, const std::string& measured_name, Measured&& measured,
               const std::string& baseline_name, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  double measured_s = 0, baseline_s = 0;
  bool baseline_first = true;
  for (auto _ : state) {
    double both = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool is_baseline = (turn == 0) == baseline_first;
      const auto start = Clock::now();
      if (is_baseline) {
        baseline();
      } else {
        measured();
      }
      const double took = std::chrono::duration<double>(Clock::now() - start).count();
      (is_baseline ? baseline_s : measured_s) += took;
      both += took;
    }
    baseline_first = !baseline_first;
    state.SetIterationTime(both);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[measured_name + "_ms"] = measured_s / n * 1e3;
  state.counters[baseline_name + "_ms"] = baseline_s / n * 1e3;
  state.counters["ratio"] = measured_s / baseline_s;
}

}  // namespace bench
