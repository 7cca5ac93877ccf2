#pragma once
// The look of the frame grids: rows 21 pixels high, the header texts and
// the focused cell's text bold.
#include "common/ui/table_editor.h"

namespace zentar {

void Set_J1939_Grid_Look(TEditor_Grid& g);

} // namespace zentar
