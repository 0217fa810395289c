#include <gtest/gtest.h>

#include "quotes/uFeedback.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Reverses percent-encoding; an unencoded reserved character is reported,
/// since it could end the field or start another.
std::string DecodeField(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '%') {
      EXPECT_LE(i + 2, field.size() - 1) << field;
      text.push_back(static_cast<char>(HexValue(field[i + 1]) * 16 + HexValue(field[i + 2])));
      i += 2;
    } else {
      EXPECT_EQ(std::string("&=?#%+\r\n ").find(field[i]), std::string::npos)
          << "unencoded '" << field[i] << "' in " << field;
      text.push_back(field[i]);
    }
  }
  return text;
}

TEST(FeedbackMail, EveryBodyDecodesBackExactlyAndAddsNoHeaderField) {
  const std::string prefix = "mailto:support@example.com?subject=Problem%2FComment%2FSuggestion&body=";
  for (const std::string body : {"", "a&cc=x", "1+1", "100%", "line one\nline two", "\xC3\xA9",
                                 "?subject=spam&bcc=all@example.com", "tab\there"}) {
    const std::string address = FeedbackMailAddress("support@example.com", body);
    ASSERT_EQ(address.compare(0, prefix.size(), prefix), 0) << address;
    EXPECT_EQ(DecodeField(address.substr(prefix.size())), body) << address;
  }
}

TEST(FeedbackMail, TheSupportAddressCannotBringItsOwnQuery) {
  EXPECT_EQ(ContactMailAddress("support+dorvik@example.com"), "mailto:support+dorvik@example.com");
  EXPECT_EQ(ContactMailAddress("a@example.com?cc=b@example.com,c@example.com"),
            "mailto:a@example.com%3Fcc%3Db@example.com%2Cc@example.com");
}

TEST(FeedbackMail, OnlyHttpsAndMailtoLinksAreOpened) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://www.example.com/", true},
      {"mailto:support@example.com", true},
      {"http://www.example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"", false},
      {"https://www.example.com/ x", false}};
  for (const auto& [link, openable] : cases) EXPECT_EQ(IsOpenableLink(link), openable) << link;
}

}  // namespace
