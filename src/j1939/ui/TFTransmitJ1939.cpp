/*
 * Send-side J1939 frame editor, built like the receive window but on the send table and its own
 * texts and width. It also reorders the buttons' keyboard focus. Loading and checking use the grid
 * added here and the send frames path held in the application state.
 */
#include "j1939/ui/TFTransmitJ1939.h"

#include "app/app_state.h"
#include "j1939/j1939_tables.h"
#include "j1939/ui/j1939_grid_look.h"

namespace zentar {

TFTransmitJ1939::TFTransmitJ1939(TDialog_Service& dialogs, QWidget* parent)
    : TJ1939_Editor(dialogs, parent, TJ1939_Table::Send) {
  Declare_Editor({3600,
                  3601,
                  {3602, 3603, 3604, 3605, 3606, 3607},
                  {3608, 3609, 3610, 3611, 3612, 3613},
                  3643},
                 800, 337);
  sga = Add_Grid(Make_Transmit_J1939_Grid(), "sga");
  sga->header_texts = {3614, 3615, 3616, 3617, 3618, 3619, 3620, 3621, 3622, 3623, 3624};
  sga->hint_texts = {3625, 3626, 3627, 3628, 3629, 3630, 3631, 3632, 3633, 3634};
  Set_J1939_Grid_Look(*sga);
  Add_DBC_Menu(*sga);
  // Keyboard order: Paste Row before Copy Row.
  Set_Button_Focus_Order({Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_PasteRow, Btn_CopyRow});
  // Binds the grid to the send frames path in the application state; Load_Tables below reads that
  // same path.
  Set_Table_File(Transmit_J1939_File(), App_State.File_J1939_Send_Frames);
  Set_Lang();
}

void TFTransmitJ1939::FormShow() {
  // Copies the namespace-wide output byte count into the member before the base FormShow runs, so
  // the member holds the current count at each showing.
  NUM_BYTE_OUT = zentar::NUM_BYTE_OUT;
  TTable_Editor::FormShow();
}

void TFTransmitJ1939::Load_Tables(std::vector<std::string>& errors) {
  Take_Load_Result(Load_Transmit_J1939(App_State.File_J1939_Send_Frames, sga->grid),
                   App_State.File_J1939_Send_Frames, errors);
}

// The check runs only on this grid; its result decides whether the table is accepted.
TTable_Error TFTransmitJ1939::Check_Tables() { return Check_Transmit_J1939(sga->grid); }

} // namespace zentar
