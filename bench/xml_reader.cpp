// The one XML reader on inputs that make a careless reader quadratic: one row
// with 100,000 attributes, one element declaring 100,000 namespace prefixes,
// and 100,000 rows. Times must grow with the input, not with its square.
#include "common/xml_reader.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string Many_Attributes(int n) {
  std::string s = "<Receive_J1939><row";
  for (int i = 0; i < n; ++i)
    s += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return s + "/></Receive_J1939>";
}

std::string Many_Prefixes(int n) {
  std::string s = "<r";
  for (int i = 0; i < n; ++i)
    s += " xmlns:p" + std::to_string(i) + "=\"u" + std::to_string(i) + "\"";
  s += ">";
  for (int i = 0; i < n; i += 97)
    s += "<p" + std::to_string(i) + ":x/>";
  return s + "</r>";
}

std::string Many_Rows(int n) {
  std::string s = "<Receive_J1939>";
  for (int i = 0; i < n; ++i)
    s += "<row PGN=\"" + std::to_string(i) +
         "\" Source_Add=\"1\" Start_Byte=\"0\" N_Byte=\"8\" Mnemonic=\"m\"/>";
  return s + "</Receive_J1939>";
}

template <std::string (*Make)(int)> void Parse(benchmark::State& state) {
  const std::string text = Make(static_cast<int>(state.range(0)));
  zentar::TXml_Document doc;
  std::string reason;
  for (auto _ : state) {
    if (!doc.Parse(text, reason)) {
      state.SkipWithError(reason.c_str());
      return;
    }
    benchmark::DoNotOptimize(doc.Root());
  }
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

} // namespace

BENCHMARK_MAIN();
