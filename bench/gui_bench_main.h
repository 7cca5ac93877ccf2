#pragma once
// Entry of the benchmark programs that show windows: one QApplication,
// offscreen unless told otherwise, then the benchmarks.
#include "common/ui/dialog_service.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace zentar::bench {

// Counts boxes instead of showing them; a shown box makes the run invalid.
class TCounting_Dialogs : public TDialog_Service {
public:
  int shown = 0;
  void error(QWidget*, const QString&) override { ++shown; }
  void warning(QWidget*, const QString&) override { ++shown; }
  void information(QWidget*, const QString&) override { ++shown; }
  bool confirm(QWidget*, const QString&) override { return ++shown, false; }
  QString save_file_name(QWidget*, const QString&, const QString&, const QString&) override {
    ++shown;
    return {};
  }
  QString open_file_name(QWidget*, const QString&, const QString&, const QString&) override {
    ++shown;
    return {};
  }
};

} // namespace zentar::bench

#define ZENTAR_GUI_BENCHMARK_MAIN()                                                                \
  int main(int argc, char** argv) {                                                                \
    setenv("QT_QPA_PLATFORM", "offscreen", 0);                                                     \
    QApplication app(argc, argv);                                                                  \
    benchmark::Initialize(&argc, argv);                                                            \
    benchmark::RunSpecifiedBenchmarks();                                                           \
    benchmark::Shutdown();                                                                         \
    return 0;                                                                                      \
  }
