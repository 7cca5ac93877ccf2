/*
 * Builds the query and page addresses for a given host and decides whether the server's version
 * answer is newer than Own_Version, with both texts reduced to a four-digit integer before they
 * are compared.
 */
#include "app/version_check.h"

#include "common/text_rules.h"

namespace zentar {

std::string Version_Query_Url(const std::string& host) {
  return "http://" + host + "/home/download/GetversionSW.asp?nomesw=CF44K10";
}

std::string Download_Page_Url(const std::string& host) {
  return "http://" + host + "/Home/download/download.asp#GW44K10";
}

std::string Home_Page_Url(const std::string& host) {
  return "http://" + host + "/HOME/default.asp?frompg=CF44K10";
}

int Conv_Version(std::string_view Ver_str) {
  const size_t blank = Ver_str.find(' ');
  const std::string text =
      Trim(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1));
  // Example: the answer "Ver. 1.002" keeps "1.002" after the blank, which gives the digits "1002"
  // and so 1002; Own_Version "1.001" has no blank and gives 1001. A text such as "1.00" is too
  // short and gives -1.
  if (text.size() < 5) return -1;
  // The second character is the separator and is not looked at.
  const std::string digits{text[0], text[2], text[3], text[4]};
  return Text_To_Int(digits, -1);
}

bool Answer_Is_Newer(std::string_view answer) {
  const std::string trimmed = Trim(answer);
  if (trimmed.empty() || Upper_Case(trimmed) == "VER. 0.000") return false;
  const int local = Conv_Version(Own_Version);
  const int remote = Conv_Version(trimmed);
  return local != -1 && remote != -1 && remote > local;
}

bool Check_Version(THttp_Client& http, const std::string& host) {
  std::string answer;
  // A failed request counts as an empty answer, which Answer_Is_Newer never reports as newer.
  if (!http.Get(Version_Query_Url(host), answer)) answer.clear();
  return Answer_Is_Newer(answer);
}

} // namespace zentar
