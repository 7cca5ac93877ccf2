/*
 * A dialog that lists DBC messages as checkable rows showing name, PGN, source address and length.
 * Set_Messages fills the list and keeps the message pointers. Chosen maps the ticked rows back to
 * those pointers by row index after the dialog is accepted. Typing in the filter hides rows that
 * do not match, and All and None tick or untick only the rows still shown.
 */
#include "j1939/ui/TFDbc_Import.h"

#include "j1939/j1939_dbc.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>

namespace zentar {

namespace {

constexpr int Margin = 16;
constexpr int Row_Height = 24;

} // namespace

// OK and Cancel sit at fixed places in the button panel; everything else is placed by
// Layout_Client. Set_Lang runs last because it sets the texts and then lays out the panels.
TFDbc_Import::TFDbc_Import(TDialog_Service& dialogs, QWidget* parent)
    : TZentar_Dialog(dialogs, parent) {
  setObjectName(QStringLiteral("FDbc_Import"));
  Make_Title_Panel();
  Make_Button_Panel();
  L_Filter = new QLabel(this);
  L_Filter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  E_Filter = new QLineEdit(this);
  E_Filter->setObjectName(QStringLiteral("E_Filter"));
  E_Filter->setClearButtonEnabled(true);
  Btn_All = new TLb_Button(this);
  Btn_All->setObjectName(QStringLiteral("Btn_All"));
  Btn_None = new TLb_Button(this);
  Btn_None->setObjectName(QStringLiteral("Btn_None"));
  LV_Messages = new QTreeWidget(this);
  LV_Messages->setObjectName(QStringLiteral("LV_Messages"));
  LV_Messages->setRootIsDecorated(false);
  LV_Messages->setUniformRowHeights(true);
  LV_Messages->setColumnCount(4);
  LV_Messages->header()->setStretchLastSection(false);
  Btn_OK = new TLb_Button(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setGeometry(16, 6, 110, 28);
  Btn_OK->Set_Glyph(QStyle::SP_DialogOkButton);
  Btn_Cancel = new TLb_Button(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->setGeometry(134, 6, 110, 28);
  Btn_Cancel->Set_Glyph(QStyle::SP_DialogCancelButton);
  // Auto-default is cleared on every button so that a focused button never takes Enter away from
  // OK.
  for (TLb_Button* b : {Btn_All, Btn_None, Btn_OK, Btn_Cancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  // Enter takes the ticked messages, from the filter as from the list, as in the
  // other lists of the configurator; Esc cancels.
  Btn_OK->setDefault(true);
  connect(E_Filter, &QLineEdit::textChanged, this, [this] { E_FilterChange(); });
  connect(Btn_All, &QPushButton::clicked, this, [this] { Btn_AllClick(); });
  connect(Btn_None, &QPushButton::clicked, this, [this] { Btn_NoneClick(); });
  connect(Btn_OK, &QPushButton::clicked, this, [this] { accept(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  Set_Client_Size(640, 440, false);
  Set_Lang();
}

void TFDbc_Import::Set_Lang() {
  setWindowTitle(QTxt(5263));
  L_SW_Desc->setText(QTxt(5264));
  Fit_To_Text(L_SW_Desc);
  L_Filter->setText(QTxt(5271));
  Fit_To_Text(L_Filter);
  E_Filter->setToolTip(QTxt(5279));
  LV_Messages->setHeaderLabels({QTxt(5265), QTxt(5266), QTxt(5267), QTxt(5268)});
  Btn_All->setText(QTxt(5269));
  Btn_All->setToolTip(QTxt(5277));
  Btn_None->setText(QTxt(5270));
  Btn_None->setToolTip(QTxt(5278));
  Btn_OK->setText(QTxt(5272));
  Btn_Cancel->setText(QTxt(5273));
  Place_Panels();
}

// None sits flush with the right margin, and All sits to its left with an 8-pixel gap. Both
// buttons are as wide as the wider text needs, at least 90 pixels. The filter edit runs from its
// label to 16 pixels left of All, with a minimum width of 60.
void TFDbc_Import::Layout_Client(const QRect& area) {
  const int top = area.top() + 8;
  const int button_width =
      std::max({90, Btn_All->sizeHint().width(), Btn_None->sizeHint().width()});
  const int right = area.right() - Margin;
  Btn_None->setGeometry(right - button_width + 1, top, button_width, Row_Height + 4);
  Btn_All->setGeometry(right - 2 * button_width - 7, top, button_width, Row_Height + 4);
  const int label_width = L_Filter->sizeHint().width();
  L_Filter->setGeometry(Margin, top + 2, label_width, Row_Height);
  const int edit_left = Margin + label_width + 8;
  // This reads Btn_All's x, so All must be placed before the edit.
  E_Filter->setGeometry(edit_left, top + 2, std::max(60, Btn_All->x() - 16 - edit_left),
                        Row_Height);
  const int list_top = top + Row_Height + 12;
  LV_Messages->setGeometry(Margin, list_top, area.width() - 2 * Margin,
                           std::max(40, area.bottom() - 8 - list_top));
}

// Rows are added unticked in the same order as `messages`, which Chosen relies on. Clearing the
// filter at the end reruns E_FilterChange if it held text, so every new row is shown.
void TFDbc_Import::Set_Messages(const std::vector<const TDbc_Message*>& messages) {
  messages_ = messages;
  LV_Messages->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(messages.size()));
  for (const TDbc_Message* m : messages) {
    const uint32_t can = DBC_Can_Id(m->id);
    auto* item =
        new QTreeWidgetItem(QStringList{Q(m->name), QString::number(J1939_PGN(can)),
                                        QString::number(can & 0xFF), QString::number(m->length)});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    for (int c = 1; c < 4; ++c)
      item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    items.push_back(item);
  }
  LV_Messages->addTopLevelItems(items);
  for (int c = 0; c < 4; ++c)
    LV_Messages->resizeColumnToContents(c);
  E_Filter->clear();
}

// The list is not sorted here, so row i still holds messages_[i]. Ticked rows hidden by the filter
// are included.
std::vector<const TDbc_Message*> TFDbc_Import::Chosen() const {
  std::vector<const TDbc_Message*> chosen;
  for (int i = 0; i < LV_Messages->topLevelItemCount(); ++i)
    if (LV_Messages->topLevelItem(i)->checkState(0) == Qt::Checked)
      chosen.push_back(messages_[static_cast<size_t>(i)]);
  return chosen;
}

// Hidden rows keep their tick state.
void TFDbc_Import::Tick_Shown(bool on) {
  for (int i = 0; i < LV_Messages->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LV_Messages->topLevelItem(i);
    if (!item->isHidden()) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

void TFDbc_Import::Btn_AllClick() { Tick_Shown(true); }

void TFDbc_Import::Btn_NoneClick() { Tick_Shown(false); }

// The trimmed text is matched as a case-insensitive substring against the name, PGN and source
// address columns, but not the length column. Empty text shows every row.
void TFDbc_Import::E_FilterChange() {
  const QString text = E_Filter->text().trimmed();
  for (int i = 0; i < LV_Messages->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LV_Messages->topLevelItem(i);
    bool shown = text.isEmpty();
    for (int c = 0; c < 3 && !shown; ++c)
      shown = item->text(c).contains(text, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
}

} // namespace zentar
