// zentar-cli dbc as a whole process on full tables: 512 receive rows and 512
// send rows exported to a DBC file, and 512 messages imported into each table
// of an empty project; xmllint --noout on the two table files as the yardstick
// of reading them. The time is the program's wall time; cpu_ms is its own
// processor time, user and system.
#include "bench_util.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using zentar::bench::Attrs;
using zentar::bench::Run_Program;
using zentar::bench::TBench_Dir;
using zentar::bench::Write;

const std::string Cli = ZENTAR_BINARY_DIR "/zentar-cli";

// 512 receive rows keeping 2 bytes each (1024 of the 1440 bytes), 512 send
// rows of 1 byte each (the 512 bytes), timer-driven.
void Write_Full_Tables(const std::string& folder, bool receive, bool send) {
  if (receive) {
    std::string rec = "<Receive_J1939>";
    for (int i = 0; i < 512; ++i)
      rec += Attrs({{"DP", "0"},
                    {"PGN", std::to_string(0xFF00 + i % 256)},
                    {"SA", std::to_string(i / 256)},
                    {"TP", "N"},
                    {"TP_Start", "1"},
                    {"TP_NByte", "2"},
                    {"Delete", "N"},
                    {"OnRequest", "N"},
                    {"OnReq_Time", "1000"},
                    {"Mnemonic", "Received frame " + std::to_string(i)}});
    Write(folder + "/J1939_Rec_Frames.xml", rec + "</Receive_J1939><!--SW_VERSION = 1.001-->");
  }
  if (send) {
    std::string snd = "<Transmit_J1939>";
    for (int i = 0; i < 512; ++i)
      snd += Attrs({{"Priority", "6"},
                    {"DP", "0"},
                    {"PGN", std::to_string(0xFF00 + i % 256)},
                    {"SA", std::to_string(128 + i / 256)},
                    {"TP_NByte", "1"},
                    {"On_Request", "N"},
                    {"On_Data_Change", "Y"},
                    {"On_Timer", "Y"},
                    {"SendTimer", "100"},
                    {"Mnemonic", "Sent frame " + std::to_string(i)}});
    Write(folder + "/J1939_Send_Frames.xml", snd + "</Transmit_J1939><!--SW_VERSION = 1.001-->");
  }
}

// Runs the program once per iteration, timed by its own wall time; `before`
// prepares each run outside the timing.
void Measure(benchmark::State& state, const std::vector<std::string>& args,
             const std::function<void()>& before = {}) {
  double cpu_ms = 0;
  long peak_kib = 0;
  int runs = 0;
  for (auto _ : state) {
    if (before) before();
    const zentar::bench::TProgram_Run r = Run_Program(args);
    if (!r.ok) {
      state.SkipWithError((args[0] + " failed").c_str());
      return;
    }
    state.SetIterationTime(r.wall_ms / 1000);
    cpu_ms += r.cpu_ms;
    peak_kib = std::max(peak_kib, r.peak_rss_kib);
    ++runs;
  }
  state.counters["cpu_ms"] = runs > 0 ? cpu_ms / runs : 0;
  state.counters["peak_rss_KiB"] = static_cast<double>(peak_kib);
}

// Argument 0: zentar-cli dbc export of both full tables; 1: xmllint --noout
// on the two table files.
void Dbc_Export_Full(benchmark::State& state) {
  const TBench_Dir dir("/dev/shm");
  if (!dir.Ok()) {
    state.SkipWithError("no folder for the project");
    return;
  }
  Write_Full_Tables(dir.Path(), true, true);
  if (state.range(0) == 1)
    Measure(state, {"/usr/bin/xmllint", "--noout", dir / "J1939_Rec_Frames.xml",
                    dir / "J1939_Send_Frames.xml"});
  else
    Measure(state, {Cli, "dbc", "export", dir.Path(), dir / "out.dbc"});
}
BENCHMARK(Dbc_Export_Full)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// 512 messages into the empty receive (argument 0) or send (1) table.
void Dbc_Import_Full(benchmark::State& state) {
  const TBench_Dir dir("/dev/shm");
  if (!dir.Ok()) {
    state.SkipWithError("no folder for the project");
    return;
  }
  const bool receive = state.range(0) == 0;
  const std::string source = dir / "source";
  const std::string project = dir / "project";
  std::filesystem::create_directories(source);
  std::filesystem::create_directories(project);
  Write_Full_Tables(source, receive, !receive);
  if (!Run_Program({Cli, "dbc", "export", source, dir / "in.dbc"}).ok) {
    state.SkipWithError("export failed");
    return;
  }
  const std::string table =
      project + (receive ? "/J1939_Rec_Frames.xml" : "/J1939_Send_Frames.xml");
  Measure(state, {Cli, "dbc", "import", project, dir / "in.dbc", receive ? "--receive" : "--send"},
          [&table] { std::filesystem::remove(table); });
}
BENCHMARK(Dbc_Import_Full)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
