// Every caption, label, check box, button and grid header of the product's
// windows shows its English text whole at the windows' first sizes, measured
// in the control's own font, whatever font stands in for the ones asked for.
// A text too long for its control (a long translation, a long project name)
// is cut short with "…" and shown whole in the hint.
#include "app/app_state.h"
#include "app/ui/TFAbout.h"
#include "app/ui/TFNew_Project.h"
#include "app/ui/TFOpenConf.h"
#include "app/ui/TFSoftOptions.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "common/ui/grid_view.h"
#include "ethercat/ui/TFEtherCATSlave.h"
#include "ethercat/ui/TFEtherCATSlave_Group.h"
#include "image/ui/TFBoot.h"
#include "j1939/ui/TFDbc_Import.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "j1939/ui/TFTransmitJ1939.h"
#include "params/ui/TFParGen.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_echo.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::TFake_Clock;
using zentar::test::TScripted_Dialogs;
using zentar::test::TScripted_Echo;
using zentar::test::TTemp_Dir;

namespace {

const QChar Ellipsis(0x2026);

std::string Where(const QWidget* window, const QWidget* w) {
  return window->objectName().toStdString() + "/" + w->objectName().toStdString() + " \"" +
         (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text()
          : qobject_cast<const QAbstractButton*>(w)
              ? qobject_cast<const QAbstractButton*>(w)->text()
              : QString())
             .toStdString() +
         "\"";
}

// Checks the controls of `window` shown now (the page of a page control shown).
void Expect_Texts_Fit(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(l->text())) continue;
      EXPECT_FALSE(l->text().contains(Ellipsis)) << Where(window, w);
      EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width()) << Where(window, w);
      // Inside the control it stands on.
      EXPECT_LE(l->geometry().right(), l->parentWidget()->width()) << Where(window, w);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(c);
      opt.text = c->text();
      const int room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width();
      EXPECT_FALSE(c->text().contains(Ellipsis)) << Where(window, w);
      EXPECT_LE(fm.horizontalAdvance(c->text()), room) << Where(window, w);
    } else if (auto* b = qobject_cast<TLb_Button*>(w)) {
      if (b->text().isEmpty()) continue;
      EXPECT_LE(fm.horizontalAdvance(b->text()), b->Text_Room()) << Where(window, w);
    } else if (auto* g = qobject_cast<TGrid_View*>(w)) {
      QHeaderView* h = g->horizontalHeader();
      for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s)) continue;
        const QString text = g->model()->headerData(s, Qt::Horizontal).toString();
        EXPECT_LE(h->fontMetrics().horizontalAdvance(text) + 2 * g->Header_Text_Margin(),
                  h->sectionSize(s))
            << Where(window, w) << " column \"" << text.toStdString() << "\"";
      }
    }
  }
}

struct Texts_Fit_Test : ::testing::Test {
  void SetUp() override { App_State = TApp_State{}; }
  TTemp_Dir app;
  TScripted_Dialogs dialogs;
};

TEST_F(Texts_Fit_Test, EveryEnglishTextOfEveryWindowFitsItsControl) {
  TFZentaroFirmWare main_window(dialogs, app.Path());
  App_State.Conf_Name = "Plant";
  TFake_Clock clock;
  TScripted_Echo echo{clock};
  TFNew_Project new_project(dialogs, &main_window);
  TFOpenConf open_conf(dialogs, &main_window);
  TFAbout about(dialogs, &main_window);
  TFSoftOptions soft_options(dialogs, &main_window);
  TFParGen par_gen(dialogs, &main_window);
  TFEtherCATSlave ethercat_slave(dialogs, &main_window);
  TFBoot boot(dialogs, echo, clock, &main_window);
  TFReceiveJ1939 receive_j1939(dialogs, &main_window);
  TFTransmitJ1939 transmit_j1939(dialogs, &main_window);
  TFEtherCATSlave_Group ethercat_group(dialogs, &main_window);
  TFDbc_Import dbc_import(dialogs, &receive_j1939);
  boot.Form_Type = 1;

  main_window.show();
  Expect_Texts_Fit(&main_window);
  TZentar_Dialog* const windows[] = {&new_project,    &open_conf,      &about, &soft_options,
                                     &par_gen,        &ethercat_slave, &boot,  &receive_j1939,
                                     &transmit_j1939, &ethercat_group};
  for (TZentar_Dialog* w : windows) {
    SCOPED_TRACE(w->objectName().toStdString());
    w->FormShow();
    w->show();
    Expect_Texts_Fit(w);
    for (QTabWidget* pages : w->findChildren<QTabWidget*>())
      for (int i = 1; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        Expect_Texts_Fit(w);
      }
    w->hide();
  }
}

// Texts longer than their controls: cut short, whole in the hint, and whole
// again once a text that fits is set.
TEST_F(Texts_Fit_Test, TooLongTextsAreCutShortAndShownWholeInTheHint) {
  TFZentaroFirmWare main_window(dialogs, app.Path());
  const std::string name(250, 'n');
  App_State.Conf_Name = name;
  App_State.Conf_Path = app / "PROJECTS/x";
  main_window.show();
  main_window.Set_Conf_Labels();
  QLabel* l = main_window.L_Name_Conf_L2;
  EXPECT_TRUE(l->text().endsWith(Ellipsis));
  EXPECT_LE(l->geometry().right(), main_window.Shape2->geometry().right());
  EXPECT_EQ(l->toolTip().toStdString(), name);
  App_State.Conf_Name = "short";
  main_window.Set_Conf_Labels();
  EXPECT_EQ(l->text().toStdString(), "short");
  EXPECT_TRUE(l->toolTip().isEmpty());

  // A long translation of a check box with a hint, and of a picture button.
  TFParGen par_gen(dialogs, &main_window);
  App_State.Texts[1551] = std::string(120, 'D');
  App_State.Texts[402] = std::string(60, 'O');
  par_gen.Set_Lang();
  par_gen.FormShow();
  par_gen.show();
  QCheckBox* dns = par_gen.CB_EthConn_Enable_DNS;
  EXPECT_TRUE(dns->text().endsWith(Ellipsis));
  EXPECT_EQ(dns->toolTip().toStdString(), App_State.Texts[1551] + "\n" + App_State.Texts[1552]);
  EXPECT_TRUE(par_gen.Btn_OK->Is_Elided());
  App_State.Texts[1551] = "DNS";
  par_gen.Set_Lang();
  Fit_Texts(&par_gen);
  EXPECT_EQ(dns->text().toStdString(), "DNS");
  EXPECT_EQ(dns->toolTip().toStdString(), App_State.Texts[1552]);
}

} // namespace
