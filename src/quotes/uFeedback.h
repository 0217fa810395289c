#pragma once
// The quality feedback mail and the Help menu's links. Everything the user
// types is percent-encoded into the mailto address, so a pasted text cannot
// add header fields or recipients; only https and mailto links are opened.
#include <string>

inline constexpr const char* kFeedbackSubject = "Problem/Comment/Suggestion";

/// Every byte except the unreserved characters (letters, digits, "-._~")
/// written as %XX, upper-case hex. `keep` lists further characters left as
/// they are.
std::string PercentEncode(const std::string& text, const std::string& keep = "");
/// "mailto:" + address + "?subject=...&body=..." with the feedback subject.
std::string FeedbackMailAddress(const std::string& supportAddress, const std::string& body);
/// "mailto:" + address, for the about box's contact link.
std::string ContactMailAddress(const std::string& supportAddress);
/// True for the links the Help menu may hand to the desktop: https and mailto.
bool IsOpenableLink(const std::string& link);

