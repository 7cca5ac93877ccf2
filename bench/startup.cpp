// From process start to the main window shown (offscreen), with a full
// English.lng in the application folder, beside the yardstick: a Qt Widgets
// program that shows one window with one label. The configurator should stay
// within 2.0 times the yardstick's processor time and 1.3 times its peak
// memory (the side-by-side run reports both ratios). Every benchmark here
// runs both programs in turn and times one of them.
#include "bench_util.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

// The configurator's start-up probe, copied into a folder of its own with
// the language file it reads at start.
class TProbe_Folder {
public:
  TProbe_Folder() {
    std::error_code ec;
    std::filesystem::copy_file(ZENTAR_BINARY_DIR "/bench/zentar-startup-probe", app_ / "zentar",
                               ec);
    ok_ = app_.Ok() && !ec;
    std::filesystem::create_directories(app_ / "LANGUAGE", ec);
    zentar::bench::Write(app_ / "LANGUAGE/English.lng", zentar::bench::Full_Language_File());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  bool Ok() const { return ok_; }
  std::string Exe() const { return app_ / "zentar"; }

private:
  zentar::bench::TBench_Dir app_;
  bool ok_ = false;
};

const std::string Minimal_Exe = ZENTAR_BINARY_DIR "/bench/minimal-qt-probe";

using zentar::bench::TProgram_Run;

// What the runs of one program added up to.
struct TTotals {
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_kib = 0;
  void Add(const TProgram_Run& r) {
    wall_ms += r.wall_ms;
    cpu_ms += r.cpu_ms;
    peak_kib += static_cast<double>(r.peak_rss_kib);
  }
};

// Runs both programs in turn, the order swapped every time, so that a slower
// or busier moment of the machine weighs on both alike; their messages go to
// /dev/null (the same for both). The iteration time is the wall time of
// `timed` (true: the configurator).
void Time_In_Turn(benchmark::State& state, const std::string& configurator, bool timed,
                  TTotals& total_configurator, TTotals& total_minimal) {
  bool configurator_first = true;
  for (auto _ : state) {
    const TProgram_Run first =
        zentar::bench::Run_Program({configurator_first ? configurator : Minimal_Exe}, true);
    const TProgram_Run second =
        zentar::bench::Run_Program({configurator_first ? Minimal_Exe : configurator}, true);
    if (!first.ok || !second.ok) {
      state.SkipWithError("a program did not start cleanly");
      return;
    }
    const TProgram_Run& c = configurator_first ? first : second;
    const TProgram_Run& m = configurator_first ? second : first;
    configurator_first = !configurator_first;
    total_configurator.Add(c);
    total_minimal.Add(m);
    state.SetIterationTime((timed ? c.wall_ms : m.wall_ms) / 1000);
  }
}

} // namespace

// Times the configurator (`configurator_timed`) or the yardstick, with both
// run in turn; with `ratio`, also reports the yardstick's wall time as
// "minimal_ms", and the configurator's wall time, processor time and peak
// memory over the yardstick's as "ratio", "cpu_ratio" and "memory_ratio"
// (with both programs' processor time and peak memory).
static void Startup(benchmark::State& state, bool configurator_timed, bool ratio) {
  TProbe_Folder probe;
  if (!probe.Ok()) {
    state.SkipWithError("zentar-startup-probe not built");
    return;
  }
  TTotals configurator, minimal;
  Time_In_Turn(state, probe.Exe(), configurator_timed, configurator, minimal);
  if (!ratio) return;
  const auto per_run = [](double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  };
  const auto over = [](double a, double b) { return b > 0 ? a / b : 0; };
  state.counters["minimal_ms"] = per_run(minimal.wall_ms);
  state.counters["ratio"] = over(configurator.wall_ms, minimal.wall_ms);
  state.counters["cpu_ms"] = per_run(configurator.cpu_ms);
  state.counters["minimal_cpu_ms"] = per_run(minimal.cpu_ms);
  state.counters["cpu_ratio"] = over(configurator.cpu_ms, minimal.cpu_ms);
  state.counters["peak_kib"] = per_run(configurator.peak_kib);
  state.counters["minimal_peak_kib"] = per_run(minimal.peak_kib);
  state.counters["memory_ratio"] = over(configurator.peak_kib, minimal.peak_kib);
}

static void Startup_To_Main_Window(benchmark::State& state) { Startup(state, true, false); }
static void Startup_Minimal_Qt_Window(benchmark::State& state) { Startup(state, false, false); }
// The medians of the per-repetition ratios are the figures the goals (2.0
// times the processor time, 1.3 times the peak memory) are read against.
static void Startup_Side_By_Side(benchmark::State& state) { Startup(state, true, true); }

static void Configure(benchmark::internal::Benchmark* b, int repetitions) {
  b->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(6)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly();
}
BENCHMARK(Startup_To_Main_Window)->Apply([](auto* b) { Configure(b, 11); });
BENCHMARK(Startup_Minimal_Qt_Window)->Apply([](auto* b) { Configure(b, 11); });
BENCHMARK(Startup_Side_By_Side)->Apply([](auto* b) { Configure(b, 15); });

BENCHMARK_MAIN();
