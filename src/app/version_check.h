#pragma once
// The check for a newer version of this configurator on the maker's web
// server, the web links to the maker's pages, and the HTTP interface the check
// goes through.
#include <string>
#include <string_view>

namespace zentar {

// The maker's web host of the version query and of the web links.
inline constexpr const char* Maker_Web_Host = "www.tavrel.com";

// This program's own version text (D.DDD).
inline constexpr const char* Own_Version = "1.001";

// How long the version request may take before it counts as failed.
inline constexpr int Version_Request_Timeout_Ms = 5000;

// HTTP GET. The real client goes over the network; tests script the answers.
class THttp_Client {
public:
  virtual ~THttp_Client() = default;
  // Requests `url`. True with the body when the server answered with a
  // success status; false (and `body` empty) on any failure: no connection,
  // time-out, an error or redirect status, an answer too large.
  virtual bool Get(const std::string& url, std::string& body) = 0;
};

// The version query of the software code CF44K10 on `host` ("name" or "name:port").
std::string Version_Query_Url(const std::string& host = Maker_Web_Host);
// The maker's download page of this product.
std::string Download_Page_Url(const std::string& host = Maker_Web_Host);
// The maker's home page, opened from the main window and the About box.
std::string Home_Page_Url(const std::string& host = Maker_Web_Host);

// Number of a version text D.DDD: the part after the first blank (or the whole
// text), trimmed; its characters 1, 3, 4 and 5 read as one integer text. -1
// when that part is shorter than five characters or the four are no integer.
int Conv_Version(std::string_view Ver_str);

// True when the server's answer names a version newer than Own_Version. An
// empty answer and "VER. 0.000" (no version known for this code) are not newer.
bool Answer_Is_Newer(std::string_view answer);

// Asks the server on `host`; a failed request counts as no newer version.
bool Check_Version(THttp_Client& http, const std::string& host = Maker_Web_Host);

} // namespace zentar
