/*
 * Marks the current cell bold in the model and queues a view setup that sets the row height and
 * the header font.
 */
#include "j1939/ui/j1939_grid_look.h"

#include <QHeaderView>

namespace zentar {

void Set_J1939_Grid_Look(TEditor_Grid& g) {
  const QFont bold = Grid_Font(true);
  g.model->Set_Current_Font(bold);
  g.view_setup.push_back([bold](TGrid_View& view) {
    view.verticalHeader()->setDefaultSectionSize(21);
    view.horizontalHeader()->setFont(bold);
  });
}

} // namespace zentar
