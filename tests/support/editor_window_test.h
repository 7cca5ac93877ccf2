#pragma once
// What every table-editor window test starts from: a fresh App_State with the
// English texts, a folder of its own for the table files, the scripted
// dialog service, and a cell edited the way the user edits it.
#include "app/app_state.h"
#include "common/ui/table_editor.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zentar::test {

struct TEditor_Window_Test : ::testing::Test {
  TEditor_Window_Test() {
    App_State = TApp_State{};
    App_State.SW_Code = "CF44K10";
    Set_Default_Texts(App_State.Texts, App_State.Text_Count);
  }
  TTemp_Dir dir;
  TScripted_Dialogs dialogs;
};

// Sets a cell the way the user does: through the grid's model.
inline void Edit(TEditor_Grid& g, int col, int row, const QString& text) {
  ASSERT_TRUE(g.View()->Model().setData(g.View()->Model().Index_Of(col, row), text))
      << "column " << col << ", row " << row;
}

// Ticks or clears a check box the way the user does: through the grid's model.
inline void Tick(TEditor_Grid& g, int col, int row, bool on) {
  ASSERT_TRUE(g.View()->Model().setData(g.View()->Model().Index_Of(col, row),
                                        on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole))
      << "column " << col << ", row " << row;
}

} // namespace zentar::test
