// From process start to the main window shown (offscreen), with a full
// English.lng in the application folder, beside the yardstick: a Qt Widgets
// program that shows one empty window. The configurator's median should stay
// within 2.5 times the yardstick's. Every benchmark here runs both programs
// in turn and times one of them.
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

// The program's wall time in milliseconds, run to its end with its messages
// going to /dev/null (the same for both programs), or a negative value when it
// could not be started or did not end cleanly.
double Run_Ms(const std::string& exe) {
  const zentar::bench::TProgram_Run r = zentar::bench::Run_Program({exe}, true);
  return r.ok ? r.wall_ms : -1;
}

// Runs both programs in turn, the order swapped every time, so that a slower
// or busier moment of the machine weighs on both alike; the iteration time is
// the one of `timed` (true: the configurator). Their times over the run are
// added to the totals.
void Time_In_Turn(benchmark::State& state, const std::string& configurator, bool timed,
                  double& total_configurator, double& total_minimal) {
  bool configurator_first = true;
  for (auto _ : state) {
    const double first = Run_Ms(configurator_first ? configurator : Minimal_Exe);
    const double second = Run_Ms(configurator_first ? Minimal_Exe : configurator);
    if (first < 0 || second < 0) {
      state.SkipWithError("a program did not start cleanly");
      return;
    }
    const double c = configurator_first ? first : second;
    const double m = configurator_first ? second : first;
    configurator_first = !configurator_first;
    total_configurator += c;
    total_minimal += m;
    state.SetIterationTime((timed ? c : m) / 1000);
  }
}

} // namespace

// Times the configurator (`configurator_timed`) or the yardstick, with both
// run in turn; with `ratio`, also reports the yardstick's time as
// "minimal_ms" and the configurator's time over the yardstick's as "ratio".
static void Startup(benchmark::State& state, bool configurator_timed, bool ratio) {
  TProbe_Folder probe;
  if (!probe.Ok()) {
    state.SkipWithError("zentar-startup-probe not built");
    return;
  }
  double configurator = 0, minimal = 0;
  Time_In_Turn(state, probe.Exe(), configurator_timed, configurator, minimal);
  if (!ratio) return;
  state.counters["minimal_ms"] = benchmark::Counter(minimal, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = minimal > 0 ? configurator / minimal : 0;
}

static void Startup_To_Main_Window(benchmark::State& state) { Startup(state, true, false); }
static void Startup_Minimal_Qt_Window(benchmark::State& state) { Startup(state, false, false); }
// The median of the per-repetition ratios is the figure the goal of 2.5 is
// read against.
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
