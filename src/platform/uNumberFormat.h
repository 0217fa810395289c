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
