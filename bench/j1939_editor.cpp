// The J1939 frame windows and zentar-cli check with full tables: showing the
// receive window with 512 frames (load, fill, lay out, offscreen), the checks
// of both tables over 512 rows, and zentar-cli check as a whole process on a
// project whose every table is full and valid.
#include "bench_util.h"
#include "gui_bench_main.h"

#include "app/app_state.h"
#include "check/project_check.h"
#include "common/ui/dialog_service.h"
#include "j1939/j1939_tables.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "lang/language.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using zentar::bench::Attrs;
using zentar::bench::TCounting_Dialogs;

namespace {

// Appended after the closing root tag of every file written in this benchmark, so each generated
// table ends the same way.
const char* const Comment = "<!--SW_VERSION = 1.001-->";

// 512 frames that pass every check and use every column: 2 bytes each
// (1024 of 1440), every fifth through the transport protocol, every third on request.
std::string Full_Receive_File() {
  // Every frame gets its own PGN, 0xF000 + i, which runs from 61440 to 61951. DP alternates
  // between 0 and 1, and SA repeats after 256 frames. TP is set for the 103 frames with i % 5 == 0
  // (0, 5, …, 510), and their TP_Start is 100 rather than 6. OnRequest is set for the 171 frames
  // with i % 3 == 0.
  std::string rec = "<Receive_J1939>";
  for (int i = 0; i < 512; ++i)
    rec += Attrs({{"DP", std::to_string(i % 2)},
                  {"PGN", std::to_string(0xF000 + i)},
                  {"SA", std::to_string(i % 256)},
                  {"TP", i % 5 == 0 ? "Y" : "N"},
                  {"TP_Start", i % 5 == 0 ? "100" : "6"},
                  {"TP_NByte", "2"},
                  {"Delete", "Y"},
                  {"OnRequest", i % 3 == 0 ? "Y" : "N"},
                  {"OnReq_Time", "1000"},
                  {"Mnemonic", "Receive frame number " + std::to_string(i)}});
  return rec + "</Receive_J1939>" + Comment;
}

// 512 frames of one byte each (512 of 512), all on timer.
std::string Full_Send_File() {
  // The send frames all use the same priority, DP and SA. Only PGN (65000 to 65511) and Mnemonic
  // change, so no two rows are alike.
  std::string send = "<Transmit_J1939>";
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
  return send + "</Transmit_J1939>" + Comment;
}

// Every table of a project full and valid.
void Write_Full_Project(const std::string& dir) {
  using zentar::bench::Write;
  // The eight ParGen keys, each written as a child element <key>value</key> of Par_Gen.
  std::string par = "<Par_Gen>";
  const std::pair<const char*, const char*> keys[] = {
      {"Eth_Conn_Device_Name", "full-project"},
      {"Eth_Conn_Enable_DNS", "1"},
      {"EtherCAT_Slave_Revision_Number", "0x00010002"},
      {"EtherCAT_Slave_Name", "devicename1"},
      {"EtherCAT_Slave_Node_Address", "1"},
      {"Ethernet_EN_GAT", "1"},
      {"J1939_TIMEOUT", "10"},
      {"J1939_Device_ID", "128"}};
  for (const auto& [k, v] : keys)
    par += std::string("<") + k + ">" + v + "</" + k + ">";
  Write(dir + "/ParGen.xml", par + "</Par_Gen>" + Comment);
  Write(dir + "/J1939_Rec_Frames.xml", Full_Receive_File());
  Write(dir + "/J1939_Send_Frames.xml", Full_Send_File());

  // Both directions get 256 variables each, 512 in all. Only the Slave_To_Master pass (in == true)
  // adds InitValue.
  std::string vars = "<EtherCAT_Slave><EtherCAT_Slave_Variables>";
  for (const bool in : {true, false}) {
    vars += in ? "<EtherCAT_Slave_To_Master>" : "<EtherCAT_Master_To_Slave>";
    for (int i = 0; i < 256; ++i) {
      // t cycles 0 to 9, so Var_Types and Var_Inits must each hold at least 10 entries. Types 8
      // and 9 get Length 10 and the rest get 1.
      const int t = i % 10;
      std::vector<std::pair<std::string, std::string>> a = {
          {"Enable", "Y"},
          {"Type", zentar::bench::Var_Types[t]},
          {"Length", t >= 8 ? "10" : "1"},
          {"Name", std::string(in ? "Input_" : "Output_") + std::to_string(i)}};
      if (in) a.push_back({"InitValue", zentar::bench::Var_Inits[t]});
      // Appended after InitValue, so an input's attributes run Enable, Type, Length, Name,
      // InitValue, Position, and so on. An output's attributes are the same without InitValue.
      a.insert(a.end(), {{"Position", "0"}, {"BitStart", "0"}, {"Group", ""}, {"Mnemonic", "m"}});
      vars += Attrs(a);
    }
    vars += in ? "</EtherCAT_Slave_To_Master>" : "</EtherCAT_Master_To_Slave>";
  }
  Write(dir + "/EtherCAT_Slave.xml",
        vars + "</EtherCAT_Slave_Variables></EtherCAT_Slave>" + Comment);

  // Sixteen groups of 16 variables per section give 16 × 16 = 256. This equals the 256 variables
  // written for each direction above.
  std::string groups = "<PROFINET_Master_to_Modbus_TCP_Master>";
  for (const char* section : {"Slave_to_Master", "Master_to_Slave"}) {
    groups += std::string("<") + section + ">";
    for (int g = 0; g < 16; ++g)
      groups += Attrs({{"Group_Name", "Group_" + std::to_string(g)},
                       {"Num_Variables", "16"},
                       {"Mnemonic", ""}});
    groups += std::string("</") + section + ">";
  }
  Write(dir + "/EtherCAT_Slave_Group.xml",
        groups + "</PROFINET_Master_to_Modbus_TCP_Master>" + Comment);
}

// The window reads its table from App_State.File_J1939_Rec_Frames. That path and the texts must
// therefore be set before the window is built, and the window is built once, outside the loop.
void Show_TFReceiveJ1939_Full(benchmark::State& state) {
  using namespace zentar;
  bench::TBench_Dir dir;
  Set_Default_Texts(App_State.Texts, App_State.Text_Count);
  App_State.SW_Code = "CF44K10";
  App_State.File_J1939_Rec_Frames = dir / "J1939_Rec_Frames.xml";
  bench::Write(App_State.File_J1939_Rec_Frames, Full_Receive_File());
  TCounting_Dialogs dialogs;
  TFReceiveJ1939 w(dialogs);
  for (auto _ : state) {
    // The timed part is FormShow loading the file and laying out the grid, then show, with
    // processEvents so the window is actually painted.
    w.FormShow();
    w.show();
    QApplication::processEvents();
    // The check and the hiding run with the clock stopped. A non-empty PGN at row 512 is taken as
    // the sign that the whole table reached the grid.
    state.PauseTiming();
    if (w.sga->grid.Text(Rec_Col_PGN, 512).empty()) state.SkipWithError("table not loaded");
    // Hiding and flushing events lets the next iteration's FormShow start from a hidden window, as
    // a fresh opening would.
    w.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  // Any message box counted by the dialog service during the runs marks the whole benchmark as
  // failed.
  if (dialogs.shown != 0) state.SkipWithError("a message box was shown");
}
BENCHMARK(Show_TFReceiveJ1939_Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly();

// Receive selects the table at compile time, so one body measures both the receive check and the
// transmit check.
template <bool Receive> void Controllo_Dati_512_Rows(benchmark::State& state) {
  using namespace zentar;
  bench::TBench_Dir dir;
  bench::Write(dir / "t.xml", Receive ? Full_Receive_File() : Full_Send_File());
  TGrid g = Receive ? Make_Receive_J1939_Grid() : Make_Transmit_J1939_Grid();
  // The grid is loaded and checked once before timing. A table that fails to load or to pass would
  // make the timed checks measure an error path.
  if (!(Receive ? Load_Receive_J1939(dir / "t.xml", g) : Load_Transmit_J1939(dir / "t.xml", g)).ok)
    state.SkipWithError("not loaded");
  if ((Receive ? Check_Receive_J1939(g) : Check_Transmit_J1939(g)).Failed())
    state.SkipWithError("the full table should pass");
  for (auto _ : state) {
    // DoNotOptimize on the error text keeps the check's result from being optimized away.
    const TTable_Error e = Receive ? Check_Receive_J1939(g) : Check_Transmit_J1939(g);
    benchmark::DoNotOptimize(e.text);
  }
}
BENCHMARK(Controllo_Dati_512_Rows<true>)
    ->Name("Controllo_Dati_Receive_512_Rows")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly();
BENCHMARK(Controllo_Dati_512_Rows<false>)
    ->Name("Controllo_Dati_Transmit_512_Rows")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly();

void Cli_Check_Full_Project(benchmark::State& state) {
  zentar::bench::TBench_Dir dir;
  Write_Full_Project(dir.Path());
  // The project is first checked in-process with the English texts, and the first message becomes
  // the error text. This separates a bad generated project from a failing command.
  if (!zentar::Check_Project(dir.Path(), zentar::English_Text).empty()) {
    state.SkipWithError(zentar::Check_Project(dir.Path(), zentar::English_Text)[0].c_str());
    return;
  }
  const std::vector<std::string> args = {ZENTAR_BINARY_DIR "/zentar-cli", "check", dir.Path()};
  double child_cpu_ms = 0;
  for (auto _ : state) {
    const zentar::bench::TProgram_Run r = zentar::bench::Run_Program(args);
    // The child's processor time is summed over all iterations. kAvgIterations then divides it by
    // the iteration count to give one run's share.
    child_cpu_ms += r.cpu_ms;
    if (!r.ok) {
      state.SkipWithError("zentar-cli check did not pass the full project");
      return;
    }
  }
  // The command's own processor time per run (on a shared machine the wall
  // time also holds the waits for the processor).
  state.counters["child_cpu_ms"] =
      benchmark::Counter(child_cpu_ms, benchmark::Counter::kAvgIterations);
}
// A fixed 50 process runs per repetition keeps the counter's average over the same number of runs
// every time.
BENCHMARK(Cli_Check_Full_Project)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

ZENTAR_GUI_BENCHMARK_MAIN();
