// The parameter window offscreen: load, OK with validation and save, the
// layout pass, the point-key chains, collapsing panels and the wheel.
#include "../par_gen_print.h"
#include "app/app_state.h"
#include "common/ui/table_editor.h"
#include "common/xml_file.h"
#include "lang/language.h"
#include "params/ui/TFParGen.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zentar {
namespace {

using test::Read_Text;
using test::TScripted_Dialogs;
using test::TTemp_Dir;
using test::Write_Text;

// Each text names its own number, so a message shows which text was used.
std::string Text_Name(int n) { return "text " + std::to_string(n); }

// Texts and paths are set before the window is created.
struct TState_Setup {
  // Fills 5400 texts whose content is their own number, so every message the window looks up can
  // be matched exactly with Text_Name.
  TState_Setup() {
    // App_State is shared by all tests, so it is cleared first; otherwise texts left by an earlier
    // test would remain.
    App_State.Texts.clear();
    for (int i = 0; i < 5400; ++i)
      App_State.Texts.push_back(Text_Name(i));
    // Kept equal to the number of texts just pushed.
    App_State.Text_Count = 5400;
    App_State.SW_Code = "CF44K10";
    // The path names a file that does not exist yet, so each test starts with no parameter file
    // unless it writes one.
    App_State.File_ParGen = path;
  }
  // dir is declared before path, so it already exists when path is built from it; reversing the
  // two would use dir before it is constructed.
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
};

// Base classes are built before members, so TState_Setup fills App_State before the dialogs and
// the window w are created.
class TFParGen_Test : public ::testing::Test, public TState_Setup {
protected:
  // The file the core writes for `values`.
  static std::string File_Of(const TPar_Gen& values) {
    // The expected file text comes from the core's own document builder and Xml_To_Text, so the
    // window is checked against what the core would write, not against a hand-written string.
    pugi::xml_document doc;
    Build_Par_Gen_Document(doc, values);
    return Xml_To_Text(doc);
  }

  // Sends the press and the release straight to the target, whatever has the focus, with the
  // character text attached, so that key filters and line edits both see the key.
  static void Type(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
  }

  // Shows the window and makes it active, so that focus moves can be seen.
  void Show_Active() {
    // Activation and one pass of the event loop are needed offscreen before focus changes reach
    // QApplication::focusWidget.
    w.show();
    w.activateWindow();
    QApplication::processEvents();
  }

  // Declared before w, which is constructed with a reference to it; reversing the two would give
  // the window a dialogs object that is not yet built.
  TScripted_Dialogs dialogs;
  TFParGen w{dialogs};
};

TEST_F(TFParGen_Test, Creation_Composes_Captions_Once_And_Sets_The_Smallest_Size) {
  // Each caption is composed once, at creation, as the panel's position followed by its text.
  EXPECT_EQ(w.CP_Ethernet_Connection->Caption().toStdString(), "1. text 1544");
  EXPECT_EQ(w.CP_EtherCAT_Slave->Caption().toStdString(), "2. text 406");
  EXPECT_EQ(w.CP_J1939->Caption().toStdString(), "3. text 847");
  EXPECT_EQ(w.CP_Ethernet->Caption().toStdString(), "4. text 693");
  EXPECT_EQ(w.L_SW_Code->text().toStdString(), "CF44K10");
  // A language change relabels the controls, not the panel captions.
  App_State.Texts[1545] = "Nome";
  App_State.Texts[1544] = "Connessione";
  // Relabels controls such as the device name label from the current texts, but leaves the panel
  // captions as they were composed at creation.
  w.Set_Lang();
  EXPECT_EQ(w.L_EthConn_Device_Name->text().toStdString(), "Nome");
  EXPECT_EQ(w.CP_Ethernet_Connection->Caption().toStdString(), "1. text 1544");

  // The first size is the smallest; the window grows both ways.
  EXPECT_EQ(w.width(), 460);
  EXPECT_EQ(w.height(), 700);
  // A smaller size is clamped to the size at creation, which is also the minimum.
  w.resize(300, 500);
  EXPECT_EQ(w.size(), QSize(460, 700));
  w.resize(800, 900);
  // Shown after the resize, to check that the larger size survives showing.
  w.show();
  EXPECT_EQ(w.size(), QSize(800, 900));
  // The panel group follows the window width, so extra room goes to it.
  EXPECT_EQ(w.CPG->width(), 800); // the panel group takes the room
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(TFParGen_Test, Ok_On_Defaults_Writes_The_Default_File) {
  // With no file present, the load gives defaults and shows nothing.
  w.FormShow();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.E_EtherCAT_Slave_Name->text().toStdString(), "devicename1");
  EXPECT_EQ(w.E_Ethernet_IP4->text().toStdString(), "5");
  // The default stored baud index, 6, is shown as the 250K item.
  EXPECT_EQ(w.CB_J1939_Baudrate->currentText().toStdString(), "250K");
  EXPECT_FALSE(w.CB_EthConn_Enable_DNS->isChecked());
  // OK validates, saves and accepts; on defaults this raises no dialog.
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // The window's save must match the core's file for the same values, byte for byte.
  EXPECT_EQ(Read_Text(path), File_Of(TPar_Gen{}));
}

TEST_F(TFParGen_Test, Every_Key_Goes_Through_The_Controls_Unchanged) {
  TPar_Gen v;
  v.Eth_Conn_Device_Name = " host <1> & ";
  v.Eth_Conn_DHCP_Cable = true;
  v.Eth_Conn_Enable_DNS = true;
  v.Eth_Conn_Primary_DNS1 = "1";
  v.Eth_Conn_Primary_DNS2 = " 2";
  v.Eth_Conn_Primary_DNS3 = "$3";
  v.Eth_Conn_Primary_DNS4 = "0x4";
  v.Eth_Conn_Secondary_DNS1 = "5";
  v.Eth_Conn_Secondary_DNS2 = "6";
  v.Eth_Conn_Secondary_DNS3 = "7";
  v.Eth_Conn_Secondary_DNS4 = "X8";
  v.EtherCAT_Slave_Revision_Number = "0xFFFFFFFF";
  v.EtherCAT_Slave_Name = " slave ";
  v.EtherCAT_Slave_Node_Address = "192";
  v.EtherCAT_Slave_Clear_Data = true;
  v.Ethernet_IP1 = "10";
  v.Ethernet_IP2 = "11";
  v.Ethernet_IP3 = "12";
  v.Ethernet_IP4 = "13";
  v.Ethernet_SM1 = "254";
  v.Ethernet_SM2 = "253";
  v.Ethernet_SM3 = "252";
  v.Ethernet_SM4 = "251";
  v.Ethernet_GAT1 = "20";
  v.Ethernet_GAT2 = "21";
  v.Ethernet_GAT3 = "22";
  v.Ethernet_GAT4 = "23";
  v.Ethernet_EN_GAT = true;
  v.J1939_BAUDRATE = 9;
  v.J1939_TIMEOUT = "100000";
  v.J1939_PEER_TO_PEER = true;
  v.J1939_Device_ID = "0x10";
  // Written with the core builder, so the window reads exactly what a save would have produced.
  const std::string file = File_Of(v);
  Write_Text(path, file);
  w.FormShow();
  // Read_Values collects the record from the controls; it must equal v, including blanks, hex
  // prefixes and XML-special characters.
  EXPECT_EQ(w.Read_Values(), v);
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  // Saving unchanged values must rewrite the file with identical bytes.
  EXPECT_EQ(Read_Text(path), file);

  // Typing stops at 31 and 15 characters; a longer stored name is kept whole.
  EXPECT_EQ(w.E_EthConn_Device_Name->maxLength(), 31);
  EXPECT_EQ(w.E_EtherCAT_Slave_Name->maxLength(), 15);
  Write_Text(path,
             "<Par_Gen><EtherCAT_Slave_Name>abcdefghijklmnopqrst</EtherCAT_Slave_Name></Par_Gen>");
  w.FormShow();
  EXPECT_EQ(w.E_EtherCAT_Slave_Name->text().toStdString(), "abcdefghijklmnopqrst");
  w.Btn_OKClick();
  EXPECT_NE(Read_Text(path).find(">abcdefghijklmnopqrst<"), std::string::npos);

  // A stored baud rate outside the list shows 250K and is saved as 6.
  Write_Text(path, "<Par_Gen><J1939_BAUDRATE>10</J1939_BAUDRATE></Par_Gen>");
  w.FormShow();
  EXPECT_EQ(w.CB_J1939_Baudrate->currentText().toStdString(), "250K");
  w.Btn_OKClick();
  EXPECT_NE(Read_Text(path).find("<J1939_BAUDRATE>6</J1939_BAUDRATE>"), std::string::npos);
}

TEST_F(TFParGen_Test, Wrong_File_Shows_The_First_Message_And_Stays_Untouched) {
  struct TCase {
    const char* file;
    // The text number of the single error expected when OK is pressed on this file.
    int message;
  } cases[] = {
      {"<Par_Gen><Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
       "<Eth_Conn_Primary_DNS2>256</Eth_Conn_Primary_DNS2>"
       "<EtherCAT_Slave_Node_Address>0</EtherCAT_Slave_Node_Address></Par_Gen>",
       1564},
      {"<Par_Gen><Eth_Conn_Primary_DNS2>256</Eth_Conn_Primary_DNS2>"
       "<Ethernet_GAT1>300</Ethernet_GAT1><J1939_TIMEOUT>100001</J1939_TIMEOUT>"
       "<J1939_Device_ID>256</J1939_Device_ID></Par_Gen>",
       856},
      {"<Par_Gen><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
       "<Ethernet_IP3>7 </Ethernet_IP3></Par_Gen>",
       722},
      {"<Par_Gen><EtherCAT_Slave_Name>   </EtherCAT_Slave_Name></Par_Gen>", 411},
  };
  // Each file holds several faults; only the first check in validation order may be reported. In
  // the first case DNS is on, so DNS2 (1564) beats the node address. In the second, DNS and
  // gateway are off, so the timeout (856) comes first. In the third, DHCP does not stop the
  // trailing blank in IP3 (722).
  for (const TCase& c : cases) {
    Write_Text(path, c.file);
    // Clears messages and the result left by the previous case, so an earlier Accepted cannot hide
    // a rejection here.
    dialogs.Clear();
    w.setResult(QDialog::Rejected);
    w.FormShow();
    w.Btn_OKClick();
    // Exactly one error with the expected text is shown, the dialog is not accepted, and the file
    // keeps its bytes.
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{Text_Name(c.message)}) << c.file;
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(Read_Text(path), c.file);
  }
}

TEST_F(TFParGen_Test, Unreadable_File_Is_Reported_And_Replaced_Only_When_Asked) {
  // The end tag of Ethernet_IP4 is missing; the second file puts a comment before the root, which
  // the core also reports as Failed.
  const std::string broken = "<Par_Gen><Ethernet_IP4>77</Par_Gen>";
  for (const std::string& file :
       {broken, std::string("<!--c--><Par_Gen><Ethernet_IP4>77</Ethernet_IP4></Par_Gen>")}) {
    SCOPED_TRACE(file);
    Write_Text(path, file);
    dialogs.Clear();
    w.setResult(QDialog::Rejected);
    w.FormShow();
    // The load message is held after FormShow and shown only by this call, which the window's
    // showing would otherwise make.
    w.Show_Pending_Messages(); // what the window's showing does
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_NE(dialogs.Errors()[0].find(path), std::string::npos);
    // The error names the path and carries the text saying defaults are shown; the controls then
    // hold defaults, not the 77 from the file.
    EXPECT_NE(dialogs.Errors()[0].find(Text_Name(Txt_Defaults_Shown)), std::string::npos);
    EXPECT_EQ(w.Read_Values(), TPar_Gen{});

    // No keeps the file as it is; Yes replaces it with the values shown.
    dialogs.answers = {false};
    w.Btn_OKClick();
    // OK on a file that could not be read asks before replacing it. No leaves the file bytes as
    // they were and the dialog not accepted.
    ASSERT_EQ(dialogs.shown.back().kind, "confirm");
    EXPECT_NE(dialogs.shown.back().text.find(Text_Name(Txt_Replace_Unread_Values)),
              std::string::npos);
    EXPECT_EQ(Read_Text(path), file);
    EXPECT_NE(w.result(), QDialog::Accepted);
    // Yes replaces the unreadable file with the default values shown in the window.
    dialogs.answers = {true};
    w.Btn_OKClick();
    EXPECT_EQ(Read_Text(path), File_Of(TPar_Gen{}));
  }
}

// Esc, Cancel and the close box ask before values changed since the showing
// are thrown away; No keeps the window and the values; values set back to
// those shown close at once.
TEST_F(TFParGen_Test, Leaving_With_Changes_Asks_Before_Discarding_Them) {
  // The three ways out are each run through the same three checks below.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Esc", [&] { QTest::keyClick(w.E_Ethernet_IP4, Qt::Key_Escape); }},
      {"Cancel", [&] { w.Btn_Cancel->click(); }},
      {"close box", [&] { w.close(); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    dialogs.Clear();
    // Unchanged values: every way out closes at once without asking.
    w.FormShow();
    Show_Active();
    leave();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    w.FormShow();
    Show_Active();
    // Two controls of different kinds are changed, so both line edits and check boxes count as
    // changes.
    w.E_Ethernet_IP4->setText("9");
    w.CB_EthConn_Enable_DNS->setChecked(true);
    dialogs.answers = {false};
    leave();
    // One confirmation with the discard text; No keeps the window open and the typed value in
    // place.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "confirm");
    EXPECT_EQ(dialogs.shown[0].text, Text_Name(Txt_Discard_Changes));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.E_Ethernet_IP4->text().toStdString(), "9");
    // Yes closes. No file had been written, so the path still does not exist: leaving never saves.
    dialogs.answers = {true};
    leave();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    dialogs.Clear();
    w.FormShow();
    Show_Active();
    // The value is changed and then set back. Changes are judged by comparing against the values
    // at the showing, not by whether an edit happened, so this closes without asking.
    w.E_Ethernet_IP4->setText("9");
    w.E_Ethernet_IP4->setText("5"); // back to the value shown
    leave();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// OK asks before it replaces a parameter file that another program changed
// since the window read it.
TEST_F(TFParGen_Test, Ok_Asks_Before_Replacing_A_File_Changed_Since_The_Showing) {
  // Shows with no file present, then another writer creates one before OK.
  w.FormShow();
  Write_Text(path, File_Of(TPar_Gen{})); // created meanwhile
  dialogs.answers = {false};
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The question joins two texts with a newline. No leaves the dialog not accepted.
  EXPECT_EQ(dialogs.shown[0].text,
            Text_Name(Txt_Replace_Changed_Values) + "\n" + Text_Name(Txt_Save_Anyway));
  EXPECT_NE(w.result(), QDialog::Accepted);

  // FormShow reads the file again and records its state, so the next OK finds no outside change
  // and saves without asking.
  w.FormShow(); // read again: no question
  dialogs.Clear();
  w.E_Ethernet_IP4->setText("9");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(TFParGen_Test, Unwritable_File_Is_Reported) {
  // The window is already built, so this test relies on the path being taken from App_State when
  // FormShow and OK run, not at construction.
  App_State.File_ParGen = dir / "gone/ParGen.xml";
  w.FormShow();
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find(App_State.File_ParGen), std::string::npos);
  // The message begins with text 5201 on its own line, followed by the reason, which names the
  // path.
  EXPECT_TRUE(dialogs.Errors()[0].starts_with("text 5201\n")) << dialogs.Errors()[0];
  EXPECT_NE(w.result(), QDialog::Accepted);

  // A parameter file the engineer made read-only survives OK, with a message.
  dialogs.Clear();
  App_State.File_ParGen = path;
  Write_Text(path, File_Of(TPar_Gen{}));
  // Makes the existing file read-only, so the write fails after the file has been found.
  chmod(path.c_str(), 0444);
  w.FormShow();
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  // The exact message is the text line, then the path and the system's reason for the failed open.
  EXPECT_EQ(dialogs.Errors()[0], "text 5201\n" + path + ": Permission denied");
  // The failed save must leave the old contents in place.
  EXPECT_EQ(Read_Text(path), File_Of(TPar_Gen{}));
  EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(TFParGen_Test, Tab_Order_Follows_The_Panels_And_The_Window_Opens_On_The_First_Field) {
  w.FormShow();
  Show_Active();
  // The window opens with the keyboard in the device name field.
  EXPECT_EQ(QApplication::focusWidget(), w.E_EthConn_Device_Name);
  const std::vector<QWidget*> expected = {
      // panel 1
      w.E_EthConn_Device_Name, w.CB_EthConn_En_DHCP_Cable, w.CB_EthConn_En_DHCP_WiFi,
      w.CB_EthConn_Enable_DNS, w.E_EthConn_Pri_DNS_IP1, w.E_EthConn_Pri_DNS_IP2,
      w.E_EthConn_Pri_DNS_IP3, w.E_EthConn_Pri_DNS_IP4, w.E_EthConn_Sec_DNS_IP1,
      w.E_EthConn_Sec_DNS_IP2, w.E_EthConn_Sec_DNS_IP3, w.E_EthConn_Sec_DNS_IP4,
      // panel 2
      w.E_EtherCAT_Slave_Revision_Number, w.E_EtherCAT_Slave_Name, w.E_EtherCAT_Slave_Node_Address,
      w.CB_EtherCAT_Slave_Clear_Data,
      // panel 3
      w.CB_J1939_Baudrate, w.E_J1939_TimeOut, w.CB_J1939_Enable_Peer_To_Peer, w.E_J1939_ID_Device,
      // panel 4
      w.E_Ethernet_IP1, w.E_Ethernet_IP2, w.E_Ethernet_IP3, w.E_Ethernet_IP4, w.E_Ethernet_SM1,
      w.E_Ethernet_SM2, w.E_Ethernet_SM3, w.E_Ethernet_SM4, w.CB_Ethernet_En_GAT, w.E_Ethernet_GAT1,
      w.E_Ethernet_GAT2, w.E_Ethernet_GAT3, w.E_Ethernet_GAT4,
      // buttons
      w.Btn_OK, w.Btn_Cancel};
  // Every tab stop of the window, starting after the window itself.
  std::vector<QWidget*> chain;
  // Follows the focus chain from the window until it returns to it, keeping only widgets that
  // accept Tab; labels and panels drop out.
  for (QWidget* x = w.nextInFocusChain(); x != &w; x = x->nextInFocusChain())
    if (x->focusPolicy() & Qt::TabFocus) chain.push_back(x);
  EXPECT_EQ(chain, expected);
}

TEST_F(TFParGen_Test, Dhcp_Disables_The_Fixed_Address_And_Wifi_Stays_Off) {
  // The file sets DHCP on cable, the Wi-Fi DHCP flag and the gateway.
  Write_Text(path, "<Par_Gen><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
                   "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                   "<Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>");
  w.FormShow();
  // The gateway check box belongs to the fixed address controls and is disabled along with them.
  const std::vector<QWidget*> fixed = {w.E_Ethernet_IP1,  w.E_Ethernet_IP2,  w.E_Ethernet_IP3,
                                       w.E_Ethernet_IP4,  w.E_Ethernet_SM1,  w.E_Ethernet_SM2,
                                       w.E_Ethernet_SM3,  w.E_Ethernet_SM4,  w.CB_Ethernet_En_GAT,
                                       w.E_Ethernet_GAT1, w.E_Ethernet_GAT2, w.E_Ethernet_GAT3,
                                       w.E_Ethernet_GAT4};
  const auto enabled = [&](bool expected) {
    for (QWidget* c : fixed)
      EXPECT_EQ(c->isEnabled(), expected) << c;
  };
  // DHCP on cable, read from the file, disables every fixed address control when the values are
  // shown.
  enabled(false);
  // The Wi-Fi flag from the file is ignored: the box is unchecked and cannot be used.
  EXPECT_FALSE(w.CB_EthConn_En_DHCP_WiFi->isChecked());
  EXPECT_FALSE(w.CB_EthConn_En_DHCP_WiFi->isEnabled());
  Show_Active();
  // A real click turns DHCP off and enables all the fixed address controls again.
  w.CB_EthConn_En_DHCP_Cable->click();
  enabled(true);
  // Toggling the gateway leaves the gateway address parts enabled either way.
  w.CB_Ethernet_En_GAT->click(); // the gateway box enables nothing
  enabled(true);
  w.CB_EthConn_En_DHCP_Cable->click();
  enabled(false);
  // Enable DNS decides validation only, not the DNS edits.
  w.CB_EthConn_Enable_DNS->click();
  EXPECT_TRUE(w.CB_EthConn_Enable_DNS->isChecked());
  EXPECT_TRUE(w.E_EthConn_Pri_DNS_IP1->isEnabled());
  EXPECT_FALSE(w.CB_EthConn_En_DHCP_WiFi->isEnabled());
}

TEST_F(TFParGen_Test, Point_Key_Moves_Along_The_Address_Chains) {
  w.FormShow();
  Show_Active();
  const std::vector<std::vector<QLineEdit*>> chains = {
      {w.E_EthConn_Pri_DNS_IP1, w.E_EthConn_Pri_DNS_IP2, w.E_EthConn_Pri_DNS_IP3,
       w.E_EthConn_Pri_DNS_IP4, w.E_EthConn_Sec_DNS_IP1, w.E_EthConn_Sec_DNS_IP2,
       w.E_EthConn_Sec_DNS_IP3, w.E_EthConn_Sec_DNS_IP4},
      {w.E_Ethernet_IP1, w.E_Ethernet_IP2, w.E_Ethernet_IP3, w.E_Ethernet_IP4, w.E_Ethernet_SM1,
       w.E_Ethernet_SM2, w.E_Ethernet_SM3, w.E_Ethernet_SM4, w.E_Ethernet_GAT1, w.E_Ethernet_GAT2,
       w.E_Ethernet_GAT3, w.E_Ethernet_GAT4}};
  for (const auto& chain : chains)
    for (size_t i = 0; i < chain.size(); ++i) {
      // In each chain, a typed point is swallowed, leaving the text unchanged, and moves the focus
      // to the next part. It crosses from primary to secondary DNS and from IP to mask to gateway,
      // while the last part keeps the focus.
      chain[i]->setFocus();
      const QString before = chain[i]->text();
      Type(chain[i], Qt::Key_Period, QStringLiteral("."));
      EXPECT_EQ(chain[i]->text(), before) << i;
      QWidget* expected = i + 1 < chain.size() ? chain[i + 1] : chain[i];
      EXPECT_EQ(QApplication::focusWidget(), expected) << i;
    }
  // The part that takes the focus is scrolled into view: at the opening
  // height the gateway row lies below the visible part of the group.
  QWidget* client = w.CPG->viewport();
  // Starts the group at the top, so the gateway row lies out of view.
  w.CPG->verticalScrollBar()->setValue(0);
  w.E_Ethernet_SM4->setFocus();
  // A precondition: the next part must really be hidden, or the check after the point key would
  // prove nothing.
  ASSERT_FALSE(client->rect().contains(
      QRect(w.E_Ethernet_GAT1->mapTo(client, QPoint(0, 0)), w.E_Ethernet_GAT1->size())));
  // After the move, the group has scrolled so that the whole GAT1 edit lies inside the viewport.
  Type(w.E_Ethernet_SM4, Qt::Key_Period, QStringLiteral("."));
  ASSERT_EQ(QApplication::focusWidget(), w.E_Ethernet_GAT1);
  EXPECT_TRUE(client->rect().contains(
      QRect(w.E_Ethernet_GAT1->mapTo(client, QPoint(0, 0)), w.E_Ethernet_GAT1->size())));
  // Other keys pass unchanged; a point elsewhere is typed normally.
  w.E_Ethernet_IP1->setFocus();
  // The IP parts do not filter letters: "a" is appended to the default 192.
  Type(w.E_Ethernet_IP1, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(w.E_Ethernet_IP1->text().toStdString(), "192a");
  w.E_EthConn_Device_Name->setFocus();
  // Outside the address chains a point is ordinary text; the device name starts empty, so it
  // becomes ".".
  Type(w.E_EthConn_Device_Name, Qt::Key_Period, QStringLiteral("."));
  EXPECT_EQ(w.E_EthConn_Device_Name->text().toStdString(), ".");
  // A successor that cannot take the focus keeps it where it is.
  w.E_Ethernet_SM1->setEnabled(false);
  w.E_Ethernet_IP4->setFocus();
  Type(w.E_Ethernet_IP4, Qt::Key_Period, QStringLiteral("."));
  EXPECT_EQ(QApplication::focusWidget(), w.E_Ethernet_IP4);
  // Revision number and node address take typed digits only.
  w.E_EtherCAT_Slave_Node_Address->setFocus();
  // The letter, the non-ASCII digit and the blank are all refused; only "2" is appended to the
  // default "1", giving "12".
  Type(w.E_EtherCAT_Slave_Node_Address, Qt::Key_X, QStringLiteral("x"));
  Type(w.E_EtherCAT_Slave_Node_Address, Qt::Key_unknown, QString(QChar(0x0663))); // Arabic-Indic 3
  Type(w.E_EtherCAT_Slave_Node_Address, Qt::Key_Space, QStringLiteral(" "));
  Type(w.E_EtherCAT_Slave_Node_Address, Qt::Key_2, QStringLiteral("2"));
  EXPECT_EQ(w.E_EtherCAT_Slave_Node_Address->text().toStdString(), "12");
}

TEST_F(TFParGen_Test, Panels_Stack_And_Reflow_When_Collapsed) {
  w.FormShow();
  Show_Active();
  const std::vector<TCategory_Panel*> panels = {w.CP_Ethernet_Connection, w.CP_EtherCAT_Slave,
                                                w.CP_J1939, w.CP_Ethernet};
  // The first panel sits at the top, and each later one starts exactly where the one above it
  // ends, with no gap.
  const auto stacked = [&] {
    EXPECT_EQ(panels[0]->y(), 0);
    for (size_t i = 1; i < panels.size(); ++i)
      EXPECT_EQ(panels[i]->y(), panels[i - 1]->y() + panels[i - 1]->height()) << i;
  };
  // Height rule: lowest control, header and a margin of 12.
  const int header = TCategory_Panel_Group::Header_Height;
  // geometry().bottom() is inclusive, hence the +1. For example, a lowest control ending at y 200
  // gives 201 + header + 12.
  EXPECT_EQ(panels[0]->height(), w.E_EthConn_Sec_DNS_IP4->geometry().bottom() + 1 + header + 12);
  EXPECT_EQ(panels[1]->height(),
            w.CB_EtherCAT_Slave_Clear_Data->geometry().bottom() + 1 + header + 12);
  EXPECT_EQ(panels[3]->height(), w.E_Ethernet_GAT4->geometry().bottom() + 1 + header + 12);
  stacked();
  const int expanded = panels[1]->height();

  // A click on the header collapses the panel; those below move up.
  QWidget* h = panels[1]->Header();
  const QPointF at(10, 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, h->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, h->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(h, &press);
  QApplication::sendEvent(h, &release);
  // A collapsed panel is only its header, its controls are hidden, and the panels below it close
  // the gap.
  EXPECT_TRUE(panels[1]->Collapsed());
  EXPECT_EQ(panels[1]->height(), header);
  EXPECT_FALSE(w.E_EtherCAT_Slave_Name->isVisible());
  stacked();
  // The layout pass keeps a collapsed panel collapsed.
  w.FormShow();
  EXPECT_EQ(panels[1]->height(), header);
  stacked();

  // Expanding restores the height measured before the collapse, and the panels stack again.
  panels[1]->Set_Collapsed(false);
  EXPECT_EQ(panels[1]->height(), expanded);
  EXPECT_TRUE(w.E_EtherCAT_Slave_Name->isVisible());
  stacked();
}

TEST_F(TFParGen_Test, Wheel_Scrolls_Only_Over_The_Panel_Group_Which_Opens_At_The_Top) {
  w.FormShow();
  Show_Active();
  QScrollBar* bar = w.CPG->verticalScrollBar();
  // The panels must be taller than the viewport, or no scroll could be observed.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(0);
  bool handled = false;
  // Over the title, outside the group, the wheel is not handled and the bar does not move.
  w.FormMouseWheel(w.P_Title->mapToGlobal(QPoint(10, 10)), -120, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(bar->value(), 0);

  // Over a control of a panel: the group scrolls, the baud rate keeps its item.
  QComboBox* list = w.CB_J1939_Baudrate;
  const QPointF at(5, 5);
  // One notch down over the combo box scrolls the group by the system's lines per notch times the
  // step, capped at the maximum, and the combo box keeps item 6 instead of changing it.
  QWheelEvent down(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &down);
  const int lines = QApplication::wheelScrollLines();
  EXPECT_EQ(bar->value(), std::min(bar->maximum(), lines * bar->singleStep()));
  EXPECT_EQ(list->currentIndex(), 6);
  QWheelEvent up(at, list->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  // One notch up undoes the same distance, so the bar returns to 0.
  QApplication::sendEvent(list, &up);
  EXPECT_EQ(bar->value(), 0);

  // Left scrolled down, the window opens again at the top, the keyboard in
  // the first field.
  bar->setValue(bar->maximum());
  w.Btn_Cancel->setFocus();
  w.hide();
  w.FormShow();
  Show_Active();
  // Showing again resets both the scroll bar and the inner widget's position to the top, and puts
  // the focus back in the first field.
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(w.CPG->widget()->y(), 0);
  EXPECT_EQ(w.focusWidget(), w.E_EthConn_Device_Name);
}

} // namespace
} // namespace zentar
