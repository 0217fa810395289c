#pragma once
// The process-wide number and date format of the user (decimal separator and
// short date format), and the number texts that depend on it.
#include <string>
#include <string_view>

struct xFormatSettings {
  char DecimalSeparator = '.';
  /// strftime pattern of the short date, four-digit year.
  std::string ShortDateFormat = "%d/%m/%Y";
};

/// The current process-wide format.
const xFormatSettings& FormatSettings();
/// Replaces the process-wide format (start-up and tests).
void SetFormatSettings(const xFormatSettings& settings);
/// The format of the environment's locale (LC_NUMERIC, LC_TIME), without
/// changing the global C locale.
xFormatSettings FormatSettingsFromEnvironment();

/// A number in the storage format: up to 15 significant digits, trailing zeros
/// dropped, the given decimal separator, fixed notation from 0.0001 upwards
/// with up to 15 integer digits, otherwise scientific with "E" and a bare
/// exponent ("1.5E-5", "1E20").
std::string FloatToText(double value, char decimalSeparator);
/// FloatToText with the process-wide separator: how numbers go into item documents.
std::string FloatToText(double value);
/// The same number with "." whatever the user's separator (SQL, curve texts, files).
std::string FloatToTextC(double value);

/// Reads a number written with the given separator; surrounding blanks are
/// allowed. Throws xError "'%s' is not a valid floating point value".
double TextToFloat(std::string_view text, char decimalSeparator);
/// TextToFloat with the process-wide separator.
double TextToFloat(std::string_view text);
/// As TextToFloat, false instead of throwing.
bool TryTextToFloat(std::string_view text, double& value);
/// A number the user typed, or why the text is not one.
struct xTypedNumber {
  double value = 0;
  /// Empty when the text is a number; else the reason, in a few words
  /// ("'4o' is not a number").
  std::string refusal;
  bool IsNumber() const { return refusal.empty(); }
};
/// Reads a number typed into a cell or box: blanks around it, a sign, digits
/// with at most one decimal separator (the given one), and an exponent
/// ("1e3"). Nothing typed, a word, infinity, NaN, the other separator and a
/// value beyond the range of a double are refused with their reason; "-0"
/// reads as 0.
xTypedNumber ReadTypedNumber(std::string_view text, char decimalSeparator);
/// ReadTypedNumber with the process-wide separator.
xTypedNumber ReadTypedNumber(std::string_view text);
/// The message for a refused number: names the entry, gives the reason and
/// what the entry keeps (`kept` empty: it holds no value yet), e.g.
/// "Pressure In, Maximum: '4o' is not a number. The value stays 9."
std::string RefusedNumberMessage(const std::string& entryName, const std::string& refusal,
                                 const std::string& kept);

/// Reads a whole number. Throws xError "'%s' is not a valid integer value".
long long TextToInteger(std::string_view text);

/// Rounds half to the even neighbour, as the system rounds displayed values.
double RoundHalfEven(double value);

/// A number as PDF text: "." as decimal separator whatever the user's format,
/// never an exponent, whole numbers without a decimal point ("596"), others
/// rounded to at most six decimals with trailing zeros dropped ("14.25").
/// Throws xError for infinity and NaN, which PDF cannot hold.
std::string PDFNumberText(double value);

/// Whole days since 30 December 1899 of today's local date.
int DayNumberToday();
/// Whole days since 30 December 1899 of a calendar date.
int DayNumberFromDate(int year, int month, int day);
/// The day numbers of 1 January 1 and 31 December 9999: the calendar a date
/// box shows.
inline constexpr int kFirstDayNumber = -693593;
inline constexpr int kLastDayNumber = 2958465;
/// Reads a day number (its whole part); false for a text that is not a number
/// or a day outside kFirstDayNumber to kLastDayNumber.
bool TryTextToDayNumber(std::string_view text, int& dayNumber);
/// A day number written in the user's short date format.
std::string FormatShortDate(int dayNumber);

/// A round step for an axis over `span` in at most `divisions` steps: the
/// smallest of 1, 2, 2.5 and 5 times a power of ten that does it (a span of
/// 3.75 in 6 steps: 1, not 0.625). 1 for a span that is not a positive number
/// or fewer than one division.
double NiceAxisStep(double span, int divisions);
