// The one XML reader on inputs that make a careless reader quadratic: one row
// with 100,000 attributes, one element declaring 100,000 namespace prefixes,
// and 100,000 rows. Times must grow with the input, not with its square.
// And what an editor pays for it: a full 512-row receive table file loaded
// into the receive grid.
#include "common/xml_reader.h"
#include "bench_util.h"
#include "j1939/j1939_tables.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// For n = 3 the text is <Receive_J1939><row a0="0" a1="1" a2="2"/></Receive_J1939>, so a reader
// that checks each new attribute against the earlier ones pays n squared.
std::string Many_Attributes(int n) {
  std::string s = "<Receive_J1939><row";
  for (int i = 0; i < n; ++i)
    s += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return s + "/></Receive_J1939>";
}

// Every prefix is declared on the root, and every 97th one (p0, p97, p194, ...) is used by a
// child, so each lookup faces all n declarations.
std::string Many_Prefixes(int n) {
  std::string s = "<r";
  for (int i = 0; i < n; ++i)
    s += " xmlns:p" + std::to_string(i) + "=\"u" + std::to_string(i) + "\"";
  s += ">";
  for (int i = 0; i < n; i += 97)
    s += "<p" + std::to_string(i) + ":x/>";
  return s + "</r>";
}

// Each of the n sibling rows has five attributes and its own PGN, so the cost of appending
// children is measured.
std::string Many_Rows(int n) {
  std::string s = "<Receive_J1939>";
  for (int i = 0; i < n; ++i)
    s += "<row PGN=\"" + std::to_string(i) +
         "\" Source_Add=\"1\" Start_Byte=\"0\" N_Byte=\"8\" Mnemonic=\"m\"/>";
  return s + "</Receive_J1939>";
}

// The text is built once, outside the timed loop, and the same document object parses it again on
// each iteration.
template <std::string (*Make)(int)> void Parse(benchmark::State& state) {
  const std::string text = Make(static_cast<int>(state.range(0)));
  zentar::TXml_Document doc;
  std::string reason;
  for (auto _ : state) {
    if (!doc.Parse(text, reason)) {
      // A refused input ends the benchmark with the reader's reason, so a failure path is never
      // timed.
      state.SkipWithError(reason.c_str());
      return;
    }
    benchmark::DoNotOptimize(doc.Root());
  }
  // Rates in bytes per second let the argument sizes be compared directly: a linear reader keeps
  // the rate roughly flat from 10,000 to 200,000.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(Parse<Many_Attributes>)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Parse<Many_Prefixes>)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Parse<Many_Rows>)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The file is written once before timing, and each iteration loads it into the same grid.
void Load_Receive_Table_512(benchmark::State& state) {
  zentar::bench::TBench_Dir dir;
  std::string file = "<Receive_J1939>";
  // Row i gets PGN 0xF000 + i, source address i % 254 and TP "Y" on every seventh row (i = 0, 7,
  // 14, ...), so the cells vary.
  for (int i = 0; i < 512; ++i)
    file += "<row DP=\"0\" PGN=\"" + std::to_string(0xF000 + i) + "\" SA=\"" +
            std::to_string(i % 254) + "\" TP=\"" + (i % 7 == 0 ? "Y" : "N") +
            "\" TP_Start=\"0\" TP_NByte=\"8\" Delete=\"Y\" OnRequest=\"N\" "
            "OnReq_Time=\"1000\" Mnemonic=\"Receive frame number " +
            std::to_string(i) + "\"/>";
  file += "</Receive_J1939><!--SW_VERSION = 1.001-->";
  const std::string path = dir / "J1939_Rec_Frames.xml";
  zentar::bench::Write(path, file);
  zentar::TGrid grid = zentar::Make_Receive_J1939_Grid();
  for (auto _ : state) {
    const zentar::TTable_Load_Result r = zentar::Load_Receive_J1939(path, grid);
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    // One cell is read after each load so the load's work is used.
    benchmark::DoNotOptimize(grid.Text(zentar::Rec_Col_PGN, 512));
  }
}
BENCHMARK(Load_Receive_Table_512)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
