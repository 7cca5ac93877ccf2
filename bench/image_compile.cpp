// The image compiler on a maximal project: 512 + 512 frames, 256 + 256
// enabled variables with names and initial values, 16 + 16 groups.
// Compile_Images in-process, and zentar-cli compile as a whole process with
// its peak resident memory (counter peak_rss_KiB, from wait4).
#include "bench_util.h"
#include "image/image_compiler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using zentar::bench::Attrs;

namespace {

// Writes the five project files. Each root element is followed by the same version comment.
void Write_Maximal_Project(const std::string& dir) {
  const std::string comment = "<!--SW_VERSION = 1.001-->";
  std::string par = "<Par_Gen>";
  const std::pair<const char*, const char*> keys[] = {
      {"Eth_Conn_Device_Name", "maximal-project-device-name-31c"},
      {"Eth_Conn_DHCP_Cable", "0"},
      {"Eth_Conn_DHCP_WiFi", "0"},
      {"Eth_Conn_Enable_DNS", "1"},
      {"Eth_Conn_Primary_DNS1", "8"},
      {"Eth_Conn_Primary_DNS2", "8"},
      {"Eth_Conn_Primary_DNS3", "8"},
      {"Eth_Conn_Primary_DNS4", "8"},
      {"Eth_Conn_Secondary_DNS1", "8"},
      {"Eth_Conn_Secondary_DNS2", "8"},
      {"Eth_Conn_Secondary_DNS3", "4"},
      {"Eth_Conn_Secondary_DNS4", "4"},
      {"EtherCAT_Slave_Revision_Number", "0x00010002"},
      {"EtherCAT_Slave_Name", "devicename1"},
      {"EtherCAT_Slave_Node_Address", "1"},
      {"EtherCAT_Slave_Clear_Data", "1"},
      {"Ethernet_IP1", "192"},
      {"Ethernet_IP2", "168"},
      {"Ethernet_IP3", "0"},
      {"Ethernet_IP4", "5"},
      {"Ethernet_SM1", "255"},
      {"Ethernet_SM2", "255"},
      {"Ethernet_SM3", "255"},
      {"Ethernet_SM4", "0"},
      {"Ethernet_GAT1", "192"},
      {"Ethernet_GAT2", "168"},
      {"Ethernet_GAT3", "0"},
      {"Ethernet_GAT4", "1"},
      {"Ethernet_EN_GAT", "1"},
      {"J1939_BAUDRATE", "6"},
      {"J1939_TIMEOUT", "10"},
      {"J1939_PEER_TO_PEER", "0"},
      {"J1939_Device_ID", "128"},
  };
  // Each pair becomes one child element in array order, e.g. {"J1939_BAUDRATE", "6"} gives
  // <J1939_BAUDRATE>6</J1939_BAUDRATE>.
  for (const auto& [k, v] : keys)
    par += std::string("<") + k + ">" + v + "</" + k + ">";
  zentar::bench::Write(dir + "/ParGen.xml", par + "</Par_Gen>" + comment);

  std::string rec = "<Receive_J1939>";
  // SA runs 0 to 255 twice. Rows with i % 7 == 0 (0, 7, 14, …) use TP with 20 bytes, the rest keep
  // 2. Rows with i % 3 == 0 answer on request.
  for (int i = 0; i < 512; ++i)
    rec += Attrs({{"DP", "0"},
                  {"PGN", "0x" + std::to_string(0xF000 + i)},
                  {"SA", std::to_string(i % 256)},
                  {"TP", i % 7 == 0 ? "Y" : "N"},
                  {"TP_Start", "0"},
                  {"TP_NByte", i % 7 == 0 ? "20" : "2"},
                  {"Delete", "Y"},
                  {"OnRequest", i % 3 == 0 ? "Y" : "N"},
                  {"OnReq_Time", "1000"},
                  {"Mnemonic", "Receive frame number " + std::to_string(i)}});
  zentar::bench::Write(dir + "/J1939_Rec_Frames.xml", rec + "</Receive_J1939>" + comment);

  std::string send = "<Transmit_J1939>";
  // The send rows all share SA "$80" and use decimal PGNs from 65000 to 65511.
  for (int i = 0; i < 512; ++i)
    send += Attrs({{"Priority", "6"},
                   {"DP", "0"},
                   {"PGN", std::to_string(65000 + i)},
                   {"SA", "$80"},
                   {"TP_NByte", "1"},
                   {"On_Request", "N"},
                   {"On_Data_Change", "Y"},
                   {"On_Timer", "Y"},
                   {"SendTimer", "100"},
                   {"Mnemonic", "Send frame number " + std::to_string(i)}});
  zentar::bench::Write(dir + "/J1939_Send_Frames.xml", send + "</Transmit_J1939>" + comment);

  std::string vars = "<EtherCAT_Slave><EtherCAT_Slave_Variables>";
  // The first pass writes the slave-to-master section with initial values. The second writes
  // master-to-slave without them.
  for (const bool in : {true, false}) {
    vars += in ? "<EtherCAT_Slave_To_Master>" : "<EtherCAT_Master_To_Slave>";
    for (int i = 0; i < 256; ++i) {
      // t indexes the two parallel tables. For i = 18, t = 8 gives Array with length 10 and init
      // "0A0B0C0D"; for i = 3, Int16 with length 1 and "1000".
      const int t = i % 10;
      std::vector<std::pair<std::string, std::string>> a = {
          {"Enable", "Y"},
          {"Type", zentar::bench::Var_Types[t]},
          {"Length", t >= 8 ? "10" : "1"},
          {"Name", std::string(in ? "Input variable " : "Output variable ") + std::to_string(i)}};
      if (in) a.push_back({"InitValue", zentar::bench::Var_Inits[t]});
      // Attrs keeps this order, so InitValue, when present, sits between Name and Position.
      // Position is i * 2, e.g. row 5 gets 10.
      a.insert(a.end(), {{"Position", std::to_string(i * 2)},
                         {"BitStart", "0"},
                         {"Group", "G"},
                         {"Mnemonic", "m"}});
      vars += Attrs(a);
    }
    vars += in ? "</EtherCAT_Slave_To_Master>" : "</EtherCAT_Master_To_Slave>";
  }
  zentar::bench::Write(dir + "/EtherCAT_Slave.xml",
                       vars + "</EtherCAT_Slave_Variables></EtherCAT_Slave>" + comment);

  // Two sections of 16 groups each, every group holding 16 variables.
  std::string groups = "<PROFINET_Master_to_Modbus_TCP_Master>";
  for (const char* section : {"Slave_to_Master", "Master_to_Slave"}) {
    groups += std::string("<") + section + ">";
    for (int g = 0; g < 16; ++g)
      groups += Attrs({{"Group_Name", "Group number " + std::to_string(g)},
                       {"Num_Variables", "16"},
                       {"Mnemonic", ""}});
    groups += std::string("</") + section + ">";
  }
  zentar::bench::Write(dir + "/EtherCAT_Slave_Group.xml",
                       groups + "</PROFINET_Master_to_Modbus_TCP_Master>" + comment);
}

void Compile_Images_Maximal(benchmark::State& state) {
  zentar::bench::TBench_Dir dir;
  Write_Maximal_Project(dir.Path());
  const zentar::TProject_Files files = zentar::Project_Files(dir.Path());
  zentar::TImages images;
  std::string error;
  // One compile before the loop checks the project, so a failure is reported once. Inside the loop
  // the result is not checked, and the same images object is filled again.
  if (!zentar::Compile_Images(files, images, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    zentar::Compile_Images(files, images, error);
    benchmark::DoNotOptimize(images.bank2.data());
  }
  // The size comes from the last compile of the loop.
  state.counters["bank2_bytes"] = static_cast<double>(images.bank2.size());
}
BENCHMARK(Compile_Images_Maximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The folder is on the disk (/tmp) by default; with the argument 1 it is in
// memory (/dev/shm), which leaves out the wait for the disk to confirm the
// images (the writes are flushed before they replace the old files). With
// the argument 2 the same folder in memory is only parsed by xmllint
// --noout, as the yardstick of what reading the five files costs.
void Cli_Compile_Maximal(benchmark::State& state) {
  // Arguments 1 and 2 both use the in-memory folder.
  const zentar::bench::TBench_Dir dir(state.range(0) >= 1 ? "/dev/shm" : "/tmp");
  if (!dir.Ok()) {
    state.SkipWithError("no folder for the project");
    return;
  }
  const std::string& folder_path = dir.Path();
  Write_Maximal_Project(folder_path);
  std::vector<std::string> args = {ZENTAR_BINARY_DIR "/zentar-cli", "compile", folder_path};
  // With argument 2 the whole command is replaced, so xmllint gets only the five paths that
  // Project_Files reports for the folder.
  if (state.range(0) == 2) {
    args = {"/usr/bin/xmllint", "--noout"};
    const zentar::TProject_Files f = zentar::Project_Files(folder_path);
    for (const std::string* p : {&f.par_gen, &f.ethercat_slave, &f.ethercat_slave_group,
                                 &f.j1939_rec_frames, &f.j1939_send_frames})
      args.push_back(*p);
  }
  // The largest resident size over all runs is kept. UseRealTime makes the measured time cover the
  // spawn and the wait for each process.
  long peak_kib = 0;
  for (auto _ : state) {
    const zentar::bench::TProgram_Run r = zentar::bench::Run_Program(args);
    // A non-zero exit of either program ends the benchmark with an error naming that program.
    if (!r.ok) {
      state.SkipWithError((args[0] + " failed").c_str());
      return;
    }
    peak_kib = std::max(peak_kib, r.peak_rss_kib);
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(peak_kib);
}
BENCHMARK(Cli_Compile_Maximal)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
