// The SCL decoder: the largest public sample file, and a generated file of
// about 50 MB shaped like an engineering tool's output (one IED, many logical
// devices, a logical node type and data object types of its own for every
// node, shared structure and enumeration types, instance values, data sets
// with GOOSE and report control blocks). Counters: the file's size, the
// elements built, and the process's peak resident memory after decoding
// (the generated file is written in pieces, never held whole).
#include "bench_util.h"
#include "other_models/scl_device.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

using zentar::TIEC_DA;
using zentar::TIEC_Device;
using zentar::TIEC_DO;

size_t Count(const std::vector<TIEC_DA>& list) {
  size_t n = list.size();
  for (const TIEC_DA& da : list)
    n += Count(da.List_DA);
  return n;
}
size_t Count(std::span<const TIEC_DO> list) {
  size_t n = list.size();
  for (const TIEC_DO& obj : list)
    n += Count(obj.List_DA) + Count(obj.List_DO);
  return n;
}
size_t Count(const TIEC_Device& device) {
  size_t n = 0;
  for (const auto& ld : device.List_LDevice)
    for (const auto& ln : ld.List_LN)
      n += Count(ln.List_DO);
  return n;
}

double Peak_Rss_MiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string Largest_Sample() {
  for (std::filesystem::path p = std::filesystem::current_path(); p.has_relative_path();
       p = p.parent_path()) {
    std::error_code ec;
    const std::filesystem::path folder = p / "shared/samples/scl";
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::string best;
    uintmax_t best_size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".icd" && ext != ".cid" && ext != ".scd") continue;
      if (entry.file_size(ec) > best_size) {
        best_size = entry.file_size(ec);
        best = entry.path().string();
      }
    }
    return best;
  }
  return {};
}

void Run_Decode(benchmark::State& state, const std::string& path) {
  size_t elements = 0;
  for (auto _ : state) {
    std::string error;
    const std::unique_ptr<TIEC_Device> device = zentar::Load_IEC_Device(path, error);
    if (!device || device->List_LDevice.empty()) {
      state.SkipWithError((error.empty() ? path + ": no logical devices" : error).c_str());
      return;
    }
    elements = Count(*device);
    benchmark::DoNotOptimize(device.get());
  }
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1048576.0;
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["peak_rss_MiB"] = Peak_Rss_MiB();
}

void BM_Scl_Largest_Sample(benchmark::State& state) {
  const std::string path = Largest_Sample();
  if (path.empty()) {
    state.SkipWithError("no shared/samples/scl folder above the working folder");
    return;
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
  Run_Decode(state, path);
}
BENCHMARK(BM_Scl_Largest_Sample)->Unit(benchmark::kMillisecond);

// The shared types: structures and enumerations every node uses.
const char* const Shared_Types = R"(
<DAType id="AnalogueValue"><BDA name="f" bType="FLOAT32"/></DAType>
<DAType id="Vector"><BDA name="mag" bType="Struct" type="AnalogueValue"/><BDA name="ang" bType="Struct" type="AnalogueValue"/></DAType>
<DAType id="Originator"><BDA name="orCat" bType="Enum" type="orCategory"/><BDA name="orIdent" bType="Octet64"/></DAType>
<DAType id="Oper_SPC"><BDA name="ctlVal" bType="BOOLEAN"/><BDA name="origin" bType="Struct" type="Originator"/><BDA name="ctlNum" bType="INT8U"/><BDA name="T" bType="Timestamp"/><BDA name="Test" bType="BOOLEAN"/><BDA name="Check" bType="Check"/></DAType>
<DAType id="ScaledValueConfig"><BDA name="scaleFactor" bType="FLOAT32"/><BDA name="offset" bType="FLOAT32"/></DAType>
<EnumType id="orCategory"><EnumVal ord="0">not-supported</EnumVal><EnumVal ord="1">bay-control</EnumVal><EnumVal ord="2">station-control</EnumVal><EnumVal ord="3">remote-control</EnumVal></EnumType>
<EnumType id="Beh"><EnumVal ord="1">on</EnumVal><EnumVal ord="2">blocked</EnumVal><EnumVal ord="3">test</EnumVal><EnumVal ord="4">test/blocked</EnumVal><EnumVal ord="5">off</EnumVal></EnumType>
<EnumType id="ctlModel"><EnumVal ord="0">status-only</EnumVal><EnumVal ord="1">direct-with-normal-security</EnumVal><EnumVal ord="2">sbo-with-normal-security</EnumVal></EnumType>
)";

// The data object types of one node: every node of the file has its own
// (`id` is the node's type id), as engineering tools commonly write them.
std::string Object_Types(const std::string& id) {
  std::string s;
  s += "<DOType id=\"" + id +
       "_Beh\" cdc=\"ENS\"><DA name=\"stVal\" bType=\"Enum\" type=\"Beh\" "
       "fc=\"ST\" dchg=\"true\"/><DA name=\"q\" bType=\"Quality\" fc=\"ST\" qchg=\"true\"/><DA "
       "name=\"t\" bType=\"Timestamp\" fc=\"ST\"/></DOType>\n";
  s += "<DOType id=\"" + id +
       "_Mod\" cdc=\"ENC\"><DA name=\"stVal\" bType=\"Enum\" type=\"Beh\" "
       "fc=\"ST\" dchg=\"true\"/><DA name=\"q\" bType=\"Quality\" fc=\"ST\" qchg=\"true\"/><DA "
       "name=\"t\" bType=\"Timestamp\" fc=\"ST\"/><DA name=\"ctlModel\" bType=\"Enum\" "
       "type=\"ctlModel\" fc=\"CF\" dchg=\"true\"/></DOType>\n";
  s += "<DOType id=\"" + id +
       "_NamPlt\" cdc=\"LPL\"><DA name=\"vendor\" bType=\"VisString255\" "
       "fc=\"DC\"/><DA name=\"swRev\" bType=\"VisString255\" fc=\"DC\"/><DA name=\"d\" "
       "bType=\"VisString255\" fc=\"DC\"/></DOType>\n";
  s += "<DOType id=\"" + id +
       "_MV\" cdc=\"MV\"><DA name=\"mag\" bType=\"Struct\" "
       "type=\"AnalogueValue\" fc=\"MX\" dchg=\"true\"/><DA name=\"q\" bType=\"Quality\" fc=\"MX\" "
       "qchg=\"true\"/><DA name=\"t\" bType=\"Timestamp\" fc=\"MX\"/><DA name=\"sVC\" "
       "bType=\"Struct\" type=\"ScaledValueConfig\" fc=\"CF\"/></DOType>\n";
  s += "<DOType id=\"" + id +
       "_CMV\" cdc=\"CMV\"><DA name=\"cVal\" bType=\"Struct\" "
       "type=\"Vector\" fc=\"MX\" dchg=\"true\"/><DA name=\"q\" bType=\"Quality\" fc=\"MX\" "
       "qchg=\"true\"/><DA name=\"t\" bType=\"Timestamp\" fc=\"MX\"/></DOType>\n";
  s += "<DOType id=\"" + id + "_WYE\" cdc=\"WYE\"><SDO name=\"phsA\" type=\"" + id +
       "_CMV\"/><SDO name=\"phsB\" type=\"" + id + "_CMV\"/><SDO name=\"phsC\" type=\"" + id +
       "_CMV\"/></DOType>\n";
  s += "<DOType id=\"" + id +
       "_SPC\" cdc=\"SPC\"><DA name=\"stVal\" bType=\"BOOLEAN\" fc=\"ST\" "
       "dchg=\"true\"/><DA name=\"q\" bType=\"Quality\" fc=\"ST\" qchg=\"true\"/><DA name=\"Oper\" "
       "bType=\"Struct\" type=\"Oper_SPC\" fc=\"CO\"/><DA name=\"ctlModel\" bType=\"Enum\" "
       "type=\"ctlModel\" fc=\"CF\"/></DOType>\n";
  return s;
}

// Writes an SCL file of at least `bytes` bytes. With `shared_types`, every
// node of a class uses the one type of its class (the file is then mostly
// instances, and its device several times larger than with types of its own).
void Write_Generated_Scl(const std::string& path, size_t bytes, bool shared_types = false) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string part =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\" "
      "version=\"2007\" revision=\"B\">\n<Header id=\"generated\" toolID=\"bench\"/>\n"
      "<IED name=\"BIGIED\" manufacturer=\"bench\" configVersion=\"1.0\">\n<Services><GOOSE "
      "max=\"8\"/><ConfDataSet max=\"64\" maxAttributes=\"256\"/></Services>\n<AccessPoint "
      "name=\"AP1\"><Server><Authentication/>\n";
  // Each logical device: LLN0 with a data set, a GOOSE and a report control
  // block; 24 measuring and switching nodes with instance values. The
  // templates of each node are written after the IED, so they are gathered
  // in a second file and appended.
  const std::string templates_path = path + ".templates";
  std::ofstream templates(templates_path, std::ios::binary | std::ios::trunc);
  size_t written = 0, ld = 0;
  const size_t nodes = 24;
  while (written < bytes) {
    const std::string inst = "LD" + std::to_string(ld);
    const std::string lln0_id = shared_types ? "LLN0" : inst + "_LLN0";
    const bool new_types = !shared_types || ld == 0;
    std::string types;
    part += "<LDevice inst=\"" + inst + "\" desc=\"Generated logical device " + inst +
            "\">\n<LN0 lnClass=\"LLN0\" inst=\"\" lnType=\"" + lln0_id +
            "\">\n<DataSet name=\"DS1\">";
    for (size_t n = 1; n <= nodes; ++n) {
      const std::string cls = n % 2 ? "MMXU" : "CSWI";
      part += "<FCDA ldInst=\"" + inst + "\" prefix=\"P" + std::to_string(n % 4) + "\" lnClass=\"" +
              cls + "\" lnInst=\"" + std::to_string(n) + "\" doName=\"" +
              (n % 2 ? "A.phsB\" daName=\"cVal.mag.f\" fc=\"MX\"/>" : "Pos\" fc=\"ST\"/>");
    }
    part += "</DataSet>\n<GSEControl name=\"gcb1\" datSet=\"DS1\" appID=\"" + inst +
            "_gcb1\" confRev=\"1\"/>\n<ReportControl name=\"urcb1\" datSet=\"DS1\" rptID=\"" +
            inst +
            "_urcb1\" confRev=\"1\" buffered=\"false\"><TrgOps dchg=\"true\" "
            "qchg=\"true\"/><OptFields seqNum=\"true\"/><RptEnabled max=\"4\"/>"
            "</ReportControl>\n<DOI name=\"Mod\"><DAI name=\"ctlModel\"><Val>status-only"
            "</Val></DAI></DOI>\n</LN0>\n";
    if (new_types)
      types += "<LNodeType id=\"" + lln0_id + "\" lnClass=\"LLN0\"><DO name=\"Beh\" type=\"" +
               lln0_id + "_Beh\"/><DO name=\"Mod\" type=\"" + lln0_id +
               "_Mod\"/><DO name=\"NamPlt\" type=\"" + lln0_id + "_NamPlt\"/></LNodeType>\n" +
               Object_Types(lln0_id);
    for (size_t n = 1; n <= nodes; ++n) {
      const std::string cls = n % 2 ? "MMXU" : "CSWI";
      const std::string id = shared_types ? cls : inst + "_" + cls + std::to_string(n);
      part += "<LN prefix=\"P" + std::to_string(n % 4) + "\" lnClass=\"" + cls + "\" inst=\"" +
              std::to_string(n) + "\" lnType=\"" + id + "\" desc=\"Generated node " + id +
              "\">\n<DOI name=\"Mod\"><DAI name=\"ctlModel\"><Val>status-only</Val></DAI></DOI>\n"
              "<DOI name=\"NamPlt\"><DAI name=\"vendor\"><Val>bench</Val></DAI><DAI name=\"swRev\">"
              "<Val>1.0</Val></DAI></DOI>\n</LN>\n";
      if (!new_types || (shared_types && n > 2)) continue;
      types += "<LNodeType id=\"" + id + "\" lnClass=\"" + cls + "\"><DO name=\"Beh\" type=\"" +
               id + "_Beh\"/><DO name=\"Mod\" type=\"" + id +
               "_Mod\"/><DO name=\"NamPlt\" type=\"" + id + "_NamPlt\"/>";
      types += n % 2 ? "<DO name=\"TotW\" type=\"" + id + "_MV\"/><DO name=\"Hz\" type=\"" + id +
                           "_MV\"/><DO name=\"A\" type=\"" + id + "_WYE\"/>"
                     : "<DO name=\"Pos\" type=\"" + id + "_SPC\"/>";
      types += "</LNodeType>\n" + Object_Types(id);
    }
    part += "</LDevice>\n";
    written += part.size() + types.size();
    out << part;
    templates << types;
    part.clear();
    ++ld;
  }
  templates.close();
  out << "</Server></AccessPoint>\n</IED>\n<DataTypeTemplates>\n";
  out << std::ifstream(templates_path, std::ios::binary).rdbuf();
  out << Shared_Types << "</DataTypeTemplates>\n</SCL>\n";
  std::filesystem::remove(templates_path);
}

void BM_Scl_Generated_50MB(benchmark::State& state) {
  static zentar::bench::TBench_Dir dir;
  const std::string path = dir / "generated.scd";
  if (!std::filesystem::exists(path)) Write_Generated_Scl(path, size_t{50} << 20);
  Run_Decode(state, path);
}
BENCHMARK(BM_Scl_Generated_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading alone, for comparison: what the decoder adds to it.
void BM_Scl_Generated_50MB_Read_Only(benchmark::State& state) {
  static zentar::bench::TBench_Dir dir;
  const std::string path = dir / "generated.scd";
  if (!std::filesystem::exists(path)) Write_Generated_Scl(path, size_t{50} << 20);
  for (auto _ : state) {
    zentar::TXml_Document doc;
    std::string error;
    if (!doc.Load_File(path, error, zentar::Scl_File_Limit)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(doc.Root());
  }
  state.counters["peak_rss_MiB"] = Peak_Rss_MiB();
}
BENCHMARK(BM_Scl_Generated_50MB_Read_Only)->Unit(benchmark::kMillisecond)->Iterations(3);

// zentar-cli scl beside xmllint --noout, each run as its own process on the
// same generated file of 1, 10 and 100 MB (kept in memory under /dev/shm),
// with types of each node's own (shape 0) or shared by the nodes of a class
// (shape 1): processor time and peak memory of both, their ratio, and the
// memory bound of the command (8 times the file plus 32 MiB). A spawned
// program's peak memory counts this process's peak at the spawn, so run this
// one on its own: --benchmark_filter=Beside.
void BM_Scl_Cli_Beside_Xmllint(benchmark::State& state) {
  static zentar::bench::TBench_Dir dir("/dev/shm");
  const auto mb = static_cast<size_t>(state.range(0));
  const bool shared = state.range(1) != 0;
  const std::string path =
      dir / ("generated_" + std::to_string(mb) + (shared ? "MB_shared.scd" : "MB.scd"));
  if (!dir.Ok()) {
    state.SkipWithError("no folder for the generated files");
    return;
  }
  if (!std::filesystem::exists(path)) Write_Generated_Scl(path, mb << 20, shared);
  const std::string cli = ZENTAR_BINARY_DIR "/zentar-cli";
  zentar::bench::TProgram_Run ours, theirs;
  for (auto _ : state) {
    theirs = zentar::bench::Run_Program({"/usr/bin/xmllint", "--noout", path}, true, true);
    ours = zentar::bench::Run_Program({cli, "scl", path}, false, true);
    if (!ours.ok || !theirs.ok) {
      state.SkipWithError("zentar-cli scl or xmllint --noout failed");
      return;
    }
    state.SetIterationTime(ours.cpu_ms / 1e3);
  }
  const double file_mib = static_cast<double>(std::filesystem::file_size(path)) / 1048576.0;
  state.counters["file_MiB"] = file_mib;
  state.counters["cli_cpu_ms"] = ours.cpu_ms;
  state.counters["xmllint_cpu_ms"] = theirs.cpu_ms;
  state.counters["cpu_ratio"] = ours.cpu_ms / theirs.cpu_ms;
  state.counters["cli_peak_MiB"] = static_cast<double>(ours.peak_rss_kib) / 1024.0;
  state.counters["xmllint_peak_MiB"] = static_cast<double>(theirs.peak_rss_kib) / 1024.0;
  state.counters["bound_MiB"] = 8 * file_mib + 32;
}
BENCHMARK(BM_Scl_Cli_Beside_Xmllint)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"MB", "shared"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
