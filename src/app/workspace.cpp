/*
 * Lays out the application folder and the PROJECTS workspace on disk, and maps the active
 * configuration's folder to the paths of its table files through one shared ordered list of file
 * names. It creates, lists and finds configuration folders, and it refuses names the settings file
 * could not hold or that clash by letter case. It also decides whether an output path would
 * overwrite one of a project's inputs or a Zentar.xml settings file, comparing files by device and
 * inode where they exist. All file-system failures are turned into result values or an empty list,
 * never into exceptions.
 */
#include "app/workspace.h"
#include "common/path_text.h"

#include "common/safe_file.h"
#include "common/text_encoding.h"
#include "common/text_rules.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

void Set_App_Folders(TApp_State& state, const std::string& app_dir) {
  state.App_Dir = app_dir;
  // The trailing slashes go so that the created subfolder paths get no doubled separator; a lone
  // "/" is kept, so the root itself is never emptied.
  while (state.App_Dir.size() > 1 && state.App_Dir.back() == '/')
    state.App_Dir.pop_back();
  // The user's data folder may not exist yet at the first start: create it and
  // whatever is missing above it, private to the user as the desktop's
  // convention asks for folders it creates.
  for (size_t slash = state.App_Dir.find('/', 1);; slash = state.App_Dir.find('/', slash + 1)) {
    // For "/home/u/data" this creates "/home", then "/home/u", then the whole path: when no slash
    // is left, substr takes the entire text and the loop ends. Folders that already exist make
    // mkdir fail, and that failure is ignored.
    mkdir(state.App_Dir.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
  state.Master_Dir = state.App_Dir + "/MASTER";
  // Unlike the chain above, these three folders are created with 0777, which the process umask
  // then narrows.
  mkdir(state.Master_Dir.c_str(), 0777);
  state.Projects_Dir = state.App_Dir + "/PROJECTS";
  mkdir(state.Projects_Dir.c_str(), 0777);
  state.Language_Dir = state.App_Dir + "/LANGUAGE";
  mkdir(state.Language_Dir.c_str(), 0777);
}

// The position of each name is the position of its field in Set_Files, and Check_Output_Path and
// the project check also use this list, so a new table needs an entry in both places at the same
// index.
const std::vector<std::string>& Project_File_Names() {
  static const std::vector<std::string> names = {"ParGen.xml",
                                                 "EtherCAT_Slave.xml",
                                                 "ModbusM_SetAccess.xml",
                                                 "ModbusTCPM_SetAccess.xml",
                                                 "BACnet_Master_Access.xml",
                                                 "BACnet_Slave.xml",
                                                 "CAN_Rec_Frames.xml",
                                                 "CAN_Send_Frames.xml",
                                                 "SDO_Server_CANopen.xml",
                                                 "SDO_Client_CANopen.xml",
                                                 "PDO_CANopen.xml",
                                                 "DNETM_Net.xml",
                                                 "DNETM_DefOff.xml",
                                                 "DMX_Default_Values.xml",
                                                 "IEC_61850_Client.xml",
                                                 "TLS_Known_Cert.xml",
                                                 "IEC61850_Variables.xml",
                                                 "J1939_Rec_Frames.xml",
                                                 "J1939_Send_Frames.xml",
                                                 "MQTT_Set_Topic.xml",
                                                 "NMEA_Rec_Frames.xml",
                                                 "NMEA_Send_Frames.xml",
                                                 "OPC_UA_Client.xml",
                                                 "OPC_UA_Server.xml",
                                                 "SNMP_Manager.xml",
                                                 "SNMP_Trap.xml",
                                                 "EtherNetIP_Master_Rules.xml",
                                                 "S7_Protocol.xml",
                                                 "EtherCAT_Slave_Group.xml"};
  return names;
}

void Set_Files(TApp_State& s) {
  const std::string base = s.Conf_Path + "/";
  std::string* const fields[] = {&s.File_ParGen,
                                 &s.File_EtherCAT_Slave,
                                 &s.File_ModbusM_SetAccess,
                                 &s.File_ModbusTCPM_SetAccess,
                                 &s.File_BACnet_Master_Access,
                                 &s.File_BACnet_Slave,
                                 &s.File_CAN_Rec_Frames,
                                 &s.File_CAN_Send_Frames,
                                 &s.File_SDO_Server_CANopen,
                                 &s.File_SDO_Client_CANopen,
                                 &s.File_PDO_CANopen,
                                 &s.File_DNETM_Net,
                                 &s.File_DNETM_DefOff,
                                 &s.File_DMX_Default_Values,
                                 &s.File_IEC_61850_Client,
                                 &s.File_TLS_Known_Cert,
                                 &s.File_IEC61850_Variables,
                                 &s.File_J1939_Rec_Frames,
                                 &s.File_J1939_Send_Frames,
                                 &s.File_MQTT_Set_Topic,
                                 &s.File_NMEA_Rec_Frames,
                                 &s.File_NMEA_Send_Frames,
                                 &s.File_OPC_UA_Client,
                                 &s.File_OPC_UA_Server,
                                 &s.File_SNMP_Manager,
                                 &s.File_SNMP_Trap,
                                 &s.File_EtherNetIP_Master_Rules,
                                 &s.File_S7_Protocol,
                                 &s.File_EtherCAT_Slave_Group};
  const std::vector<std::string>& names = Project_File_Names();
  // This assertion pins only the field count; names.at(i) would throw if the name list were
  // shorter than the field list.
  static_assert(std::size(fields) == 29);
  for (size_t i = 0; i < std::size(fields); ++i)
    *fields[i] = base + names.at(i);
}

namespace {

// A name the settings file (XML) can hold and that shows as it is: valid
// UTF-8 without control characters (C0, DEL, C1).
bool Is_Plain_Name(const std::string& name) {
  // Validating the whole name first means that each step below starts on the first byte of a
  // sequence, so the length read there is the sequence's true length.
  if (!Is_Valid_Utf8(name)) return false;
  for (size_t i = 0; i < name.size();) {
    const size_t n = Utf8_Sequence_Length(std::string_view(name).substr(i));
    const auto b0 = static_cast<unsigned char>(name[i]);
    // Single-byte sequences cover ASCII, where C0 is 0x00 to 0x1F and DEL is 0x7F, so "a\tb" is
    // refused.
    if (n == 1 && (b0 < 0x20 || b0 == 0x7F)) return false;
    // U+0080 to U+009F: C2 80 to C2 9F.
    if (n == 2 && b0 == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) return false;
    i += n;
  }
  return true;
}

} // namespace

TNew_Project_Result Create_Project_Folder(const std::string& projects_dir,
                                          const std::string& name) {
  // An empty name is reported before anything touches the disk, and a NUL is refused before the
  // name is passed to the system as a C string.
  if (name.empty()) return TNew_Project_Result::Empty_Name;
  // A NUL would end the name the system sees.
  if (name.find('\0') != std::string::npos) return TNew_Project_Result::Not_Creatable;
  const std::string folder = projects_dir + "/" + name;
  // Only a folder of that name makes the name "already exists"; a plain file
  // (or anything else) in the way means the folder cannot be created.
  struct stat st {};
  // This test runs before the name rules, so a folder already on disk is reported as Exists even
  // when its name would not be creatable, for example a hidden ".old" folder.
  if (stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? TNew_Project_Result::Exists : TNew_Project_Result::Not_Creatable;
  // A separator would put the folder somewhere below or outside PROJECTS; a
  // leading dot would make it a hidden folder that the open list never shows;
  // a control character or bytes that are not UTF-8 cannot be written into the
  // settings file (XML) that remembers the name.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name[0] == '.' || !Is_Plain_Name(name))
    return TNew_Project_Result::Not_Creatable;
  // This catches a name that differs from an existing folder only by case: "beta1" is refused as
  // existing when "BETA1" is already listed.
  for (const std::string& other : Load_Existing_Configuration(projects_dir))
    if (Same_Text(other, name)) return TNew_Project_Result::Exists;
  if (mkdir(folder.c_str(), 0777) != 0) {
    // The folder can appear between the checks above and mkdir; it then counts as existing only if
    // it really is a folder.
    if (errno == EEXIST && Folder_Exists(folder)) return TNew_Project_Result::Exists;
    return TNew_Project_Result::Not_Creatable;
  }
  std::error_code ec;
  // The result is Ok once the project folder exists, even if the bin folder could not be made,
  // because its error is caught in ec and dropped.
  std::filesystem::create_directories(folder + "/bin", ec);
  return TNew_Project_Result::Ok;
}

std::vector<std::string> Load_Existing_Configuration(const std::string& projects_dir) {
  std::vector<std::string> names;
  DIR* dir = opendir(projects_dir.c_str());
  // A PROJECTS folder that is missing or unreadable gives an empty list rather than an error.
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // This also skips "." and "..".
    if (name.empty() || name[0] == '.') continue;
    bool is_dir = entry->d_type == DT_DIR;
    // When the directory entry does not give the type, or names a link, Folder_Exists on the full
    // path decides whether the entry counts as a configuration.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
      is_dir = Folder_Exists(projects_dir + "/" + name);
    if (is_dir) names.push_back(name);
  }
  closedir(dir);
  // Names equal up to case are ordered by their exact bytes, so "Beta" comes before "beta" and the
  // order never depends on what readdir returns first.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = Upper_Case(a), ub = Upper_Case(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

// Example with the list {"BETA1", "beta1"}: "beta1" finds index 1 in this first pass, while
// "Beta1" matches nothing exactly and gets index 0 from the case-free pass.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name) {
  // Where the file system tells "beta1" from "BETA1", the folder of that very
  // name is the active one.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  for (size_t i = 0; i < list.size(); ++i)
    if (Same_Text(list[i], name)) return static_cast<int>(i);
  return -1;
}

std::string Active_Conf_Name(const TApp_State& state) {
  const std::string prefix = state.Projects_Dir + "/";
  // The path must be strictly longer than the prefix, so Conf_Path equal to the PROJECTS folder
  // itself, or any path outside it, gives an empty name; a deeper path returns everything after
  // the prefix.
  if (state.Conf_Path.size() > prefix.size() &&
      state.Conf_Path.compare(0, prefix.size(), prefix) == 0)
    return state.Conf_Path.substr(prefix.size());
  return {};
}

} // namespace zentar

namespace zentar {

bool Same_File(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  const bool a_is = stat(a.c_str(), &sa) == 0, b_is = stat(b.c_str(), &sb) == 0;
  // If only one of the two exists they are different files; if both exist, only their device and
  // inode numbers count, so two spellings or a link to the same file still match.
  if (a_is || b_is) return a_is && b_is && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  const auto Name = [](const std::string& p) {
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
  };
  // Neither file exists yet: they match when their last components are equal and not empty and
  // their folders are the same folder on disk. A path ending in '/' never matches.
  return Name(a) == Name(b) && !Name(a).empty() && stat(Folder_Of(a).c_str(), &sa) == 0 &&
         stat(Folder_Of(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Check_Output_Path(const std::string& output, const std::string& project_dir,
                       const std::vector<std::string>& settings_files, std::string& error) {
  const auto Refuse = [&](const std::string& input, const char* what) {
    error = Path_Text(output) + ": this is " + what + " " + Path_Text(input) +
            "; an output never replaces it, choose another file";
    return false;
  };
  // Each table file is looked for in every project, whether or not the product uses that table.
  for (const std::string& name : Project_File_Names())
    if (Same_File(output, project_dir + "/" + name))
      return Refuse(project_dir + "/" + name, "the project's table file");
  // These are the two device image files kept in the project's bin folder.
  for (const char* name : {"bin/bank1.bin", "bin/bank2.bin"})
    if (Same_File(output, project_dir + "/" + name))
      return Refuse(project_dir + "/" + name, "the project's device image");
  for (const std::string& settings : settings_files)
    if (Same_File(output, settings)) return Refuse(settings, "the configurator's settings file");
  return true;
}

std::vector<std::string> Settings_Files_Near(const std::string& project_dir) {
  std::vector<std::string> files;
  char buf[4096];
  // The project folder is resolved first, so a project reached through a link or through ".."
  // still finds the real folder that holds it.
  if (realpath(project_dir.c_str(), buf) != nullptr) {
    const std::string projects = Folder_Of(buf);
    // Example: "/home/u/app/PROJECTS/line7" has the parent "/home/u/app/PROJECTS", which ends in
    // "/PROJECTS" (9 characters), so "/home/u/app/Zentar.xml" is added.
    if (projects.size() >= 9 && projects.compare(projects.size() - 9, 9, "/PROJECTS") == 0)
      files.push_back(Folder_Of(projects) + "/Zentar.xml");
  }
  // readlink does not end the text with a NUL, so only the n bytes it returns are used; if it
  // fails, only the first file (if any) is returned.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) files.push_back(Folder_Of(std::string(buf, static_cast<size_t>(n))) + "/Zentar.xml");
  return files;
}

} // namespace zentar
