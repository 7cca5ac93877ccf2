#include "j1939/ui/j1939_grid_look.h"

#include <QHeaderView>

namespace zentar {

void Set_J1939_Grid_Look(TEditor_Grid& g) {
  g.view->verticalHeader()->setDefaultSectionSize(21);
  QFont bold = g.view->font();
  bold.setBold(true);
  g.view->horizontalHeader()->setFont(bold);
  g.view->Model().Set_Current_Font(bold);
}

} // namespace zentar
