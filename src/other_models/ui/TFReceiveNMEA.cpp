/*
 * Two table editors for NMEA 2000 frames. Each builds one grid named "sga" from nmea_tables, gives
 * it its header and hint texts and the J1939 grid look, and binds it to its table file and the
 * path held in App_State. On showing, each sets its byte count and then runs the base showing. The
 * validation run by the editor calls the matching check function on that grid's contents.
 */
#include "other_models/ui/TFReceiveNMEA.h"

#include "app/app_state.h"
#include "j1939/ui/j1939_grid_look.h"
#include "other_models/nmea_tables.h"

namespace zentar {

TFReceiveNMEA::TFReceiveNMEA(TDialog_Service& dialogs, QWidget* parent)
    : TTable_Editor(dialogs, parent) {
  Declare_Editor({3900,
                  3901,
                  {3902, 3903, 3904, 3905, 3906, 3907},
                  {3908, 3909, 3910, 3911, 3912, 3913},
                  3943},
                 810, 337);
  sga = Add_Grid(Make_Receive_NMEA_Grid(), "sga");
  sga->header_texts = {3914, 3915, 3916, 3917, 3918, 3919, 3920, 3921, 3922};
  sga->hint_texts = {3923, 3924, 3925, 3926, 3927, 3928, 3929, 3930};
  Set_J1939_Grid_Look(*sga);
  Set_Table_File(Receive_NMEA_File(), App_State.File_NMEA_Rec_Frames);
  // Runs last, once the grid and its texts exist.
  Set_Lang();
}

void TFReceiveNMEA::FormShow() {
  // Set at every showing, before the base class's FormShow runs.
  NUM_BYTE_IN = NMEA_NUM_BYTE_IN;
  TTable_Editor::FormShow();
}

TTable_Error TFReceiveNMEA::Check_Tables() { return Check_Receive_NMEA(sga->grid); }

TFTransmitNMEA::TFTransmitNMEA(TDialog_Service& dialogs, QWidget* parent)
    : TTable_Editor(dialogs, parent) {
  Declare_Editor({4000,
                  4001,
                  {4002, 4003, 4004, 4005, 4006, 4007},
                  {4008, 4009, 4010, 4011, 4012, 4013},
                  4042},
                 810, 337);
  sga = Add_Grid(Make_Transmit_NMEA_Grid(), "sga");
  sga->header_texts = {4014, 4015, 4016, 4017, 4018, 4019, 4020, 4021, 4022, 4023, 4024};
  sga->hint_texts = {4025, 4026, 4027, 4028, 4029, 4030, 4031, 4032, 4033, 4034};
  Set_J1939_Grid_Look(*sga);
  Set_Table_File(Transmit_NMEA_File(), App_State.File_NMEA_Send_Frames);
  Set_Lang();
}

void TFTransmitNMEA::FormShow() {
  NUM_BYTE_OUT = NMEA_NUM_BYTE_OUT;
  TTable_Editor::FormShow();
}

TTable_Error TFTransmitNMEA::Check_Tables() { return Check_Transmit_NMEA(sga->grid); }

} // namespace zentar
