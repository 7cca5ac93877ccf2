/*
 * Receive-side J1939 frame editor. The constructor declares the window's texts and size, then adds
 * its one grid with headers, hints, the shared look and the DBC menu, and binds that grid to the
 * receive frames file. Loading and checking then go through that same grid and the path held in
 * the application state.
 */
#include "j1939/ui/TFReceiveJ1939.h"

#include "app/app_state.h"
#include "j1939/j1939_tables.h"
#include "j1939/ui/j1939_grid_look.h"

namespace zentar {

TFReceiveJ1939::TFReceiveJ1939(TDialog_Service& dialogs, QWidget* parent)
    : TJ1939_Editor(dialogs, parent, TJ1939_Table::Receive) {
  Declare_Editor({3500,
                  3501,
                  {3502, 3503, 3504, 3505, 3506, 3507},
                  {3508, 3509, 3510, 3511, 3512, 3513},
                  3547},
                 876, 337);
  sga = Add_Grid(Make_Receive_J1939_Grid(), "sga");
  sga->header_texts = {3514, 3515, 3516, 3517, 3518, 3519, 3520, 3521, 3522, 3523, 3524};
  sga->hint_texts = {3525, 3526, 3527, 3528, 3529, 3530, 3531, 3532, 3533, 3534};
  Set_J1939_Grid_Look(*sga);
  Add_DBC_Menu(*sga);
  Set_Table_File(Receive_J1939_File(), App_State.File_J1939_Rec_Frames);
  Set_Lang();
}

void TFReceiveJ1939::FormShow() {
  // Copies the namespace-wide input byte count into the member before the base FormShow runs, so
  // the member holds the current count at each showing.
  NUM_BYTE_IN = zentar::NUM_BYTE_IN;
  TTable_Editor::FormShow();
}

void TFReceiveJ1939::Load_Tables(std::vector<std::string>& errors) {
  // Loads from the same path that Set_Table_File was given, so reading and saving use one file.
  Take_Load_Result(Load_Receive_J1939(App_State.File_J1939_Rec_Frames, sga->grid),
                   App_State.File_J1939_Rec_Frames, errors);
}

TTable_Error TFReceiveJ1939::Check_Tables() { return Check_Receive_J1939(sga->grid); }

} // namespace zentar
