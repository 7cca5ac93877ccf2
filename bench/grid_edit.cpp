// Pasting a full block into a table editor and taking it back: a 512 x 10
// block of tab-separated text pasted at row 1 of the J1939 receive window's
// grid (513 rows: Data Page drop-down, numbers, check boxes, a mnemonic), each
// cell taken as if typed and followed by the window's own reaction, shown, and
// recorded as one undo step; and the one undo of it. Also the full block into the EtherCAT
// variable window, whose layout columns recompute after every cell.
#include "bench_util.h"
#include "gui_bench_main.h"

#include "app/app_state.h"
#include "common/ui/table_editor.h"
#include "ethercat/ui/TFEtherCATSlave.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "lang/language.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using zentar::bench::TCounting_Dialogs;

namespace {

using namespace zentar;

QString Block(int rows, int cols_from_1, const std::function<QString(int row, int col)>& cell) {
  QString text;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols_from_1; ++c) {
      if (c > 1) text += QLatin1Char('\t');
      text += cell(r, c);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

QString Receive_Cell(int r, int c) {
  switch (c) {
  case 1:
    return r % 2 ? QStringLiteral("1") : QStringLiteral("0");
  case 2:
    return QStringLiteral("0x%1").arg(0xFE00 + r, 4, 16, QLatin1Char('0'));
  case 4:
  case 7:
  case 8:
    return r % 2 ? QStringLiteral("Y") : QStringLiteral("N");
  case 10:
    return QStringLiteral("Frame number %1").arg(r);
  default:
    return QString::number((r * c) % 250);
  }
}

struct TSetup {
  bench::TBench_Dir dir;
  TCounting_Dialogs dialogs;
  TSetup() {
    Set_Default_Texts(App_State.Texts, App_State.Text_Count);
    App_State.SW_Code = "CF44K10";
    App_State.File_EtherCAT_Slave = dir / "EtherCAT_Slave.xml";
    App_State.File_EtherCAT_Slave_Group = dir / "EtherCAT_Slave_Group.xml";
    App_State.File_J1939_Rec_Frames = dir / "J1939_Rec_Frames.xml";
  }
};

void Check(benchmark::State& state, const TEditor_Grid& g, int last_row, const TSetup& setup) {
  if (g.grid.Text(2, last_row).empty()) state.SkipWithError("block not pasted");
  if (setup.dialogs.shown != 0) state.SkipWithError("a message box was shown");
}

void Paste_512_x_10_Receive_Grid(benchmark::State& state) {
  TSetup setup;
  TFReceiveJ1939 w(setup.dialogs);
  w.FormShow();
  w.show();
  QApplication::processEvents();
  TEditor_Grid& g = *w.sga;
  const QString text = Block(512, 10, Receive_Cell);
  for (auto _ : state) {
    g.View()->Set_Current(1, 1);
    w.Paste_Text(g, text);
    state.PauseTiming();
    Check(state, g, 512, setup);
    w.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(Paste_512_x_10_Receive_Grid)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly();

void Undo_Paste_512_x_10_Receive_Grid(benchmark::State& state) {
  TSetup setup;
  TFReceiveJ1939 w(setup.dialogs);
  w.FormShow();
  w.show();
  QApplication::processEvents();
  TEditor_Grid& g = *w.sga;
  const QString text = Block(512, 10, Receive_Cell);
  for (auto _ : state) {
    state.PauseTiming();
    g.View()->Set_Current(1, 1);
    w.Paste_Text(g, text);
    Check(state, g, 512, setup);
    state.ResumeTiming();
    w.Undo();
  }
  if (!g.grid.Text(2, 512).empty()) state.SkipWithError("not undone");
}
BENCHMARK(Undo_Paste_512_x_10_Receive_Grid)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly();

// Enable and Type of every row: the layout (Length, Position, Start Bit)
// recomputes after every pasted cell, as after typing it.
void Paste_256_Rows_EtherCAT_Variables(benchmark::State& state) {
  TSetup setup;
  TFEtherCATSlave w(setup.dialogs);
  w.FormShow();
  w.show();
  QApplication::processEvents();
  TEditor_Grid& g = *w.ASG_SlaveMaster;
  const QString text = Block(256, 2, [](int r, int c) {
    if (c == 1) return QStringLiteral("Y");
    return r % 3 ? QStringLiteral("Bool") : QStringLiteral("Int16");
  });
  for (auto _ : state) {
    g.View()->Set_Current(1, 1);
    w.Paste_Text(g, text);
    state.PauseTiming();
    if (g.grid.Text(2, 256).empty()) state.SkipWithError("block not pasted");
    w.Undo();
    state.ResumeTiming();
  }
  if (setup.dialogs.shown != 0) state.SkipWithError("a message box was shown");
}
BENCHMARK(Paste_256_Rows_EtherCAT_Variables)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly();

} // namespace

ZENTAR_GUI_BENCHMARK_MAIN()
