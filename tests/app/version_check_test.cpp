#include "app/version_check.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace zentar;

namespace {

// HTTP double: records the addresses asked for and answers as scripted
// (nullopt = the request fails).
class TScripted_Http : public THttp_Client {
public:
  explicit TScripted_Http(std::optional<std::string> answer) : answer_(std::move(answer)) {}
  bool Get(const std::string& url, std::string& body) override {
    urls.push_back(url);
    body = answer_.value_or(std::string());
    return answer_.has_value();
  }
  std::vector<std::string> urls;

private:
  std::optional<std::string> answer_;
};

} // namespace

TEST(Version_Check, ConvVersionReadsDigitOneAndThreeToFive) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"1.001", 1001},
      {"VER. 1.002", 1002},
      {"ver. 1.002", 1002},
      {"x 2.345", 2345},
      {"1.002beta", 1002}, // characters after the fifth are ignored
      {"1.002 beta", -1},  // the part after the blank is "beta"
      {"VER.   9.999  ", 9999},
      {" VER. 9.999", -1}, // a leading blank is the first blank
      {"1_002", 1002},     // the separator is not looked at
      {"VER. 10.01", -1},  // "1.01" is no integer
      {"VER. 1.00", -1},   // shorter than five characters
      {"", -1},
      {"VER.", -1},
      {"1.0a2", -1},
      {"VER. 1.002 x", 1002}, // only the first blank splits
  };
  for (const auto& c : cases)
    EXPECT_EQ(Conv_Version(c.text), c.number) << '"' << c.text << '"';
}

TEST(Version_Check, AnswersOfTheServer) {
  const struct {
    std::optional<std::string> answer; // nullopt: the request fails
    bool newer;
  } cases[] = {
      {"VER. 1.001", false}, // the own version
      {"ver. 1.002", true},  // the prefix is not examined
      {"1.002", true},       // no prefix at all
      {"VER. 10.01", false}, // not of the version form
      {"", false},
      {"  \r\n", false},
      {"VER. 0.000", false}, // no version known for this code
      {"ver. 0.000\r\n", false},
      {"VER. 0.999", false},
      {"VER. 2.000\r\n", true},
      {std::nullopt, false}, // no connection, time-out or error status
  };
  for (const auto& c : cases) {
    TScripted_Http http(c.answer);
    EXPECT_EQ(Check_Version(http), c.newer) << '"' << c.answer.value_or("(failure)") << '"';
    ASSERT_EQ(http.urls.size(), 1u);
    EXPECT_EQ(http.urls[0], "http://www.tavrel.com/home/download/GetversionSW.asp?nomesw=CF44K10");
  }
}

TEST(Version_Check, LinksOnTheMakersHost) {
  EXPECT_EQ(Download_Page_Url(), "http://www.tavrel.com/Home/download/download.asp#GW44K10");
  EXPECT_EQ(Home_Page_Url(), "http://www.tavrel.com/HOME/default.asp?frompg=CF44K10");
  EXPECT_EQ(Version_Query_Url("127.0.0.1:8080"),
            "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=CF44K10");
}
