#include "platform/uNumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/uErrors.h"

namespace {

xFormatSettings& CurrentSettings() {
  static xFormatSettings settings = FormatSettingsFromEnvironment();
  return settings;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Rewrites a number of the user's form into the form from_chars reads, or
/// returns false when the text is not a plain decimal number.
bool ToPlainNumber(std::string_view text, char separator, std::string& plain) {
  plain.clear();
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  if (i < text.size() && text[i] == separator) {
    plain += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

enum class xParse { Number, NotANumber, OutOfRange };

xParse Parse(std::string_view text, char separator, double& value) {
  std::string plain;
  if (!ToPlainNumber(Trim(text), separator, plain)) return xParse::NotANumber;
  double parsed = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (ec == std::errc::result_out_of_range) return xParse::OutOfRange;
  if (ec != std::errc() || end != plain.data() + plain.size()) return xParse::NotANumber;
  value = parsed;
  return xParse::Number;
}

bool ParseFloat(std::string_view text, char separator, double& value) {
  return Parse(text, separator, value) == xParse::Number;
}

std::chrono::sys_days DayZero() {
  using namespace std::chrono;
  return sys_days{year{1899} / December / 30};
}

}  // namespace

const xFormatSettings& FormatSettings() {
  return CurrentSettings();
}

void SetFormatSettings(const xFormatSettings& settings) {
  CurrentSettings() = settings;
}

xFormatSettings FormatSettingsFromEnvironment() {
  xFormatSettings settings;
  locale_t env = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (env == static_cast<locale_t>(nullptr)) return settings;
  const char* radix = nl_langinfo_l(RADIXCHAR, env);
  if (radix && (radix[0] == ',' || radix[0] == '.')) settings.DecimalSeparator = radix[0];
  std::string dateFormat = nl_langinfo_l(D_FMT, env) ? nl_langinfo_l(D_FMT, env) : "";
  freelocale(env);
  // Quotes live for years: a two-digit year is never wanted on a datasheet.
  for (auto at = dateFormat.find("%y"); at != std::string::npos; at = dateFormat.find("%y", at))
    dateFormat[at + 1] = 'Y';
  if (!dateFormat.empty()) settings.ShortDateFormat = dateFormat;
  return settings;
}

std::string FloatToText(double value, char decimalSeparator) {
  if (value == 0 || !std::isfinite(value)) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return "0";
  }
  // 15 significant digits: d.dddddddddddddde±x
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const bool negative = text.front() == '-';
  const std::size_t start = negative ? 1 : 0;
  const auto ePos = text.find('e');
  std::string digits;
  for (std::size_t i = start; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = 0;
  std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerDigits) {
        out += digits + std::string(integerDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
      }
    } else {
      out += std::string("0") + decimalSeparator +
             std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
    out += 'E' + std::to_string(exponent);
  }
  return out;
}

std::string FloatToText(double value) {
  return FloatToText(value, FormatSettings().DecimalSeparator);
}

std::string FloatToTextC(double value) {
  return FloatToText(value, '.');
}

double TextToFloat(std::string_view text, char decimalSeparator) {
  double value = 0;
  if (!ParseFloat(text, decimalSeparator, value))
    throw xError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

double TextToFloat(std::string_view text) {
  return TextToFloat(text, FormatSettings().DecimalSeparator);
}

bool TryTextToFloat(std::string_view text, double& value) {
  return ParseFloat(text, FormatSettings().DecimalSeparator, value);
}

xTypedNumber ReadTypedNumber(std::string_view text, char decimalSeparator) {
  xTypedNumber typed;
  const std::string quoted = "'" + std::string(Trim(text)) + "'";
  if (Trim(text).empty()) {
    typed.refusal = "a number is needed";
    return typed;
  }
  switch (Parse(text, decimalSeparator, typed.value)) {
    case xParse::Number:
      typed.value += 0.0;  // "-0" is stored as 0
      return typed;
    case xParse::OutOfRange:
      typed.refusal = quoted + " is out of range";
      return typed;
    case xParse::NotANumber:
      break;
  }
  // "4,5" where the separator is ".": say which one is meant rather than
  // guess, since "1,000" may as well be a thousand.
  const char other = decimalSeparator == '.' ? ',' : '.';
  double ignored = 0;
  if (Parse(text, other, ignored) == xParse::Number && text.find(other) != std::string_view::npos)
    typed.refusal = quoted + " is not a number (the decimal separator is '" +
                    std::string(1, decimalSeparator) + "')";
  else
    typed.refusal = quoted + " is not a number";
  return typed;
}

xTypedNumber ReadTypedNumber(std::string_view text) {
  return ReadTypedNumber(text, FormatSettings().DecimalSeparator);
}

std::string RefusedNumberMessage(const std::string& entryName, const std::string& refusal,
                                 const std::string& kept) {
  std::string message = entryName.empty() ? refusal : entryName + ": " + refusal;
  if (entryName.empty() && !message.empty() && message[0] >= 'a' && message[0] <= 'z')
    message[0] = static_cast<char>(message[0] - 'a' + 'A');
  message += ".";
  message += kept.empty() ? " Nothing was stored." : " The value stays " + kept + ".";
  return message;
}

long long TextToInteger(std::string_view text) {
  const auto trimmed = Trim(text);
  std::string_view digits = trimmed;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      (digits.front() == '-' && trimmed.front() == '+'))
    throw xError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int DayNumberToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayNumberFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int DayNumberFromDate(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<int>((date - DayZero()).count());
}

std::string FormatShortDate(int dayNumber) {
  using namespace std::chrono;
  const year_month_day date{DayZero() + days{dayNumber}};
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  char buffer[64];
  const auto length =
      std::strftime(buffer, sizeof buffer, FormatSettings().ShortDateFormat.c_str(), &tm);
  return std::string(buffer, length);
}

bool TryTextToDayNumber(std::string_view text, int& dayNumber) {
  double day = 0;
  if (!TryTextToFloat(text, day) || !std::isfinite(day)) return false;
  const double whole = std::floor(day);
  if (whole < kFirstDayNumber || whole > kLastDayNumber) return false;
  dayNumber = static_cast<int>(whole);
  return true;
}

std::string PDFNumberText(double value) {
  if (!std::isfinite(value)) throw xError("Invalid number in PDF output.");
  // Fixed notation of a double needs at most 309 integer digits.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text(buffer, result.ptr);
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

double NiceAxisStep(double span, int divisions) {
  if (!(std::isfinite(span) && span > 0) || divisions < 1) return 1;
  const double raw = span / divisions;
  double decade = std::pow(10.0, std::floor(std::log10(raw)));
  // Rounding in the logarithm may leave the decade one too high.
  if (decade > raw) decade /= 10;
  for (int guard = 0; guard < 3; ++guard, decade *= 10)
    for (const double m : {1.0, 2.0, 2.5, 5.0})
      if (m * decade >= raw * (1 - 1e-12)) return m * decade;
  return 10 * decade;
}
