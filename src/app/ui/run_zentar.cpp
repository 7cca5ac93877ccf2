#include "app/ui/run_zentar.h"

#include "app/app_folder.h"
#include "app/app_folder_lock.h"
#include "app/app_state.h"
#include "app/ui/TFAbout.h"
#include "app/ui/TFNew_Project.h"
#include "app/ui/TFOpenConf.h"
#include "app/ui/TFSoftOptions.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "app/ui/qt_http_client.h"
#include "app/ui/x11_colormaps.h"
#include "ethercat/ui/TFEtherCATSlave.h"
#include "ethercat/ui/TFEtherCATSlave_Group.h"
#include "image/icmp_echo.h"
#include "image/presence_check.h"
#include "image/ui/TFBoot.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "j1939/ui/TFTransmitJ1939.h"
#include "lang/language.h"
#include "other_models/ui/TFReceiveNMEA.h"
#include "other_models/ui/TFSNMP_Trap_Access.h"
#include "other_models/ui/TFSetAccess.h"
#include "params/ui/TFParGen.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

namespace zentar {

bool Take_App_Folder(TApp_Folder_Lock& lock, const std::string& app_dir, TDialog_Service& dialogs) {
  std::string error;
  if (lock.Take(app_dir, error)) return true;
  // The language of the settings is not read yet: the message is the default.
  const std::string text = Default_Texts()[Txt_App_Folder_In_Use] + "\n" + error;
  std::fprintf(stderr, "zentar: %s\n", text.c_str());
  dialogs.error(nullptr, QString::fromStdString(text));
  return false;
}

int Run_Zentar(int argc, char** argv, bool exit_when_shown) {
  QApplication app(argc, argv);
  Use_Default_Colormaps(app);
  // The installed menu entry and icon (share/applications/zentar.desktop,
  // the hicolor theme's zentar) belong to these windows.
  QGuiApplication::setDesktopFileName(QStringLiteral("zentar"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zentar")));
  TReal_Dialog_Service dialogs;

  // The main window first: its creation does the start-up work in the
  // application folder (the executable's own, or the user's data folder).
  const std::string exe_dir = QCoreApplication::applicationDirPath().toStdString();
  App_State.Shipped_Language_Dir = Shipped_Language_Dir(exe_dir);
  const std::string app_dir = Choose_App_Dir(App_Folder_Inputs(exe_dir));
  // One configurator per application folder, held before anything is written.
  TApp_Folder_Lock folder_lock;
  if (!Take_App_Folder(folder_lock, app_dir, dialogs)) return 1;
  TFZentaroFirmWare main_window(dialogs, app_dir);
  TQt_Http_Client http;
  main_window.check_version = [&http] { return Check_Version(http); };
  TFNew_Project new_project(dialogs, &main_window);
  TFOpenConf open_conf(dialogs, &main_window);
  TFAbout about(dialogs, &main_window);
  TFSoftOptions soft_options(dialogs, &main_window);
  soft_options.change_language = [&main_window] { main_window.Change_Language(); };
  soft_options.update_timer = [&main_window] { main_window.Update_Timer_State(); };
  soft_options.check_version = main_window.check_version;
  TFParGen par_gen(dialogs, &main_window);
  TFEtherCATSlave ethercat_slave(dialogs, &main_window);
  TPosix_Icmp_Echo echo;
  TSteady_Clock clock;
  TFBoot boot(dialogs, echo, clock, &main_window);
  // Editors of the other converter models: no step shows them in this product.
  TFSetAccess set_access(dialogs, &main_window);
  TFModbus_TCP_Master_Set_Access modbus_tcp_access(dialogs, &main_window);
  TFReceiveJ1939 receive_j1939(dialogs, &main_window);
  TFTransmitJ1939 transmit_j1939(dialogs, &main_window);
  TFReceiveNMEA receive_nmea(dialogs, &main_window);
  TFTransmitNMEA transmit_nmea(dialogs, &main_window);
  TFSNMP_Trap_Access snmp_trap_access(dialogs, &main_window);
  TFEtherCATSlave_Group ethercat_group(dialogs, &main_window); // last, as the other editors
  auto& w = main_window.Windows;
  w.FNew_Project = &new_project;
  w.FOpenConf = &open_conf;
  w.FAbout = &about;
  w.FSoftOptions = &soft_options;
  w.FParGen = &par_gen;
  w.FEtherCATSlave = &ethercat_slave;
  w.FBoot = &boot;
  w.FReceiveJ1939 = &receive_j1939;
  w.FTransmitJ1939 = &transmit_j1939;
  w.FEtherCATSlave_Group = &ethercat_group;
  w.FSetAccess = &set_access;
  w.FModbus_TCP_Master_Set_Access = &modbus_tcp_access;
  w.FReceiveNMEA = &receive_nmea;
  w.FTransmitNMEA = &transmit_nmea;
  w.FSNMP_Trap_Access = &snmp_trap_access;

  Centre_On_Screen(&main_window);
  main_window.show();
  if (exit_when_shown) {
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    const int rc = QApplication::exec();
    return rc;
  }
  return QApplication::exec();
}

} // namespace zentar
