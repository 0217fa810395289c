/*
 * Builds the mailto addresses for the support contact and the feedback mail, and decides which
 * links may be opened. Both address builders go through PercentEncode. IsOpenableLink accepts only
 * https and mailto links that hold no space or control character.
 */
#include "quotes/uFeedback.h"

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string PercentEncode(const std::string& text, const std::string& keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // A NUL byte is encoded even if `keep` holds one.
    if (IsUnreserved(c) || (c != '\0' && keep.find(ch) != std::string::npos)) {
      encoded.push_back(ch);
    } else {
      encoded.push_back('%');
      // The high nibble comes first, then the low one: a space, 0x20, becomes "%20".
      encoded.push_back(hex[c >> 4]);
      encoded.push_back(hex[c & 0xF]);
    }
  }
  return encoded;
}

std::string ContactMailAddress(const std::string& supportAddress) {
  // The address itself keeps its "@"; anything that could start a query
  // ("?", "&") or a second recipient (",") is encoded.
  return "mailto:" + PercentEncode(supportAddress, "@!$'()*+");
}

std::string FeedbackMailAddress(const std::string& supportAddress, const std::string& body) {
  return ContactMailAddress(supportAddress) + "?subject=" + PercentEncode(kFeedbackSubject) +
         "&body=" + PercentEncode(body);
}

bool IsOpenableLink(const std::string& link) {
  for (const char c : link)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  return StartsWith(link, "https://") || StartsWith(link, "mailto:");
}

