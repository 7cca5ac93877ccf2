// The description file of a project of 256 + 256 enabled variables of every
// type with names: reading the project and building the text in-process, the
// whole write (temporary file, flush, rename), and zentar-cli esi as a whole
// process. Folders on the disk (/tmp) with the argument 0, in memory
// (/dev/shm) with 1, which leaves out the wait for the disk to confirm the
// file.
#include "bench_util.h"
#include "ethercat/esi_writer.h"

#include <benchmark/benchmark.h>

namespace {

void Write_Project(const std::string& dir) {
  const char* const types[] = {"Bool",   "Bool",   "Int8",    "Int16", "Int32", "UInt8",
                               "UInt16", "UInt32", "Float32", "Array", "String"};
  std::string sections[2];
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < 256; ++i) {
      const std::string type = types[(i + d) % 11];
      sections[d] += "<row Enable=\"Y\" Type=\"" + type + "\" Length=\"" +
                     std::to_string(1 + i % 255) + "\" Name=\"Variable &amp; number " +
                     std::to_string(i) + "\" InitValue=\"1\" Position=\"0\" BitStart=\"0\" " +
                     "Group=\"\" Mnemonic=\"\"/>";
    }
  }
  zentar::bench::Write(dir + "/EtherCAT_Slave.xml",
                       "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>" +
                           sections[0] + "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>" +
                           sections[1] +
                           "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables>"
                           "</EtherCAT_Slave><!--SW_VERSION = 1.001-->");
  zentar::bench::Write(dir + "/ParGen.xml",
                       "<Par_Gen><EtherCAT_Slave_Revision_Number>0x1234</"
                       "EtherCAT_Slave_Revision_Number><EtherCAT_Slave_Name>devicename1</"
                       "EtherCAT_Slave_Name><EtherCAT_Slave_Node_Address>5</"
                       "EtherCAT_Slave_Node_Address></Par_Gen><!--SW_VERSION = 1.001-->");
}

// A project folder on the disk or in memory, removed at the end.
struct TProject_Dir {
  explicit TProject_Dir(bool in_memory) : dir(in_memory ? "/dev/shm" : "/tmp") {
    Write_Project(Path());
  }
  const std::string& Path() const { return dir.Path(); }
  zentar::bench::TBench_Dir dir;
};

// Reading both project files and building the text.
void ESI_Read_And_Build(benchmark::State& state) {
  TProject_Dir dir(true);
  for (auto _ : state) {
    zentar::TESI_Data data;
    std::string error;
    if (!zentar::Read_ESI_Data(dir.Path() + "/ParGen.xml", dir.Path() + "/EtherCAT_Slave.xml", data,
                               error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::string text = zentar::ESI_Text(data);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(ESI_Read_And_Build)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Write_ESI_File: read, build, write through a temporary file and a rename.
void ESI_Write_File(benchmark::State& state) {
  TProject_Dir dir(state.range(0) == 1);
  const std::string output = dir.Path() + "/esi.xml";
  for (auto _ : state) {
    std::string error;
    if (!zentar::Write_ESI_File(dir.Path(), output, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}
BENCHMARK(ESI_Write_File)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void Cli_Esi(benchmark::State& state) {
  TProject_Dir dir(state.range(0) == 1);
  const std::vector<std::string> args = {ZENTAR_BINARY_DIR "/zentar-cli", "esi", dir.Path(),
                                         dir.Path() + "/esi.xml"};
  for (auto _ : state) {
    if (!zentar::bench::Run_Program(args).ok) {
      state.SkipWithError("zentar-cli esi failed");
      return;
    }
  }
}
BENCHMARK(Cli_Esi)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
