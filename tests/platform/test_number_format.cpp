/*
 * Pins down the number and date text helpers. FloatToText and TextToFloat handle stored values
 * with an explicit separator. ReadTypedNumber handles what a user typed and gives a refusal text
 * instead of throwing. The one-argument forms read the process-wide xFormatSettings, so each test
 * that changes them saves them first and restores them at the end, because later tests in the same
 * process see the same setting. Day numbers count whole days from a fixed zero day and are written
 * through the short date format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"

namespace {

struct StorageCase {
  const char* name;
  double value;
  const char* dot;
};

class StorageFormat : public testing::TestWithParam<StorageCase> {};

// Each row lists only the point form; the comma form is made by swapping each '.', which works
// because no expected text holds a comma or a grouping separator.
TEST_P(StorageFormat, WritesFifteenDigitsWithTheGivenSeparator) {
  const auto& c = GetParam();
  EXPECT_EQ(FloatToText(c.value, '.'), c.dot);
  std::string comma = c.dot;
  for (char& ch : comma)
    if (ch == '.') ch = ',';
  EXPECT_EQ(FloatToText(c.value, ','), comma);
}

// At fifteen significant digits, 0.1 + 0.2 (binary 0.30000000000000004) prints as 0.3; fixed
// notation runs from 0.0001 up to fifteen integer digits, and 999999999999999.9 rounds to sixteen
// digits, so the exponent form is chosen after rounding.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StorageFormat,
    testing::Values(StorageCase{"zero", 0.0, "0"}, StorageCase{"whole", 40700.0, "40700"},
                    StorageCase{"fraction", 101.325, "101.325"},
                    StorageCase{"negative", -0.5, "-0.5"},
                    StorageCase{"binary_noise_cut_at_15_digits", 0.1 + 0.2, "0.3"},
                    StorageCase{"one_third", 1.0 / 3.0, "0.333333333333333"},
                    StorageCase{"smallest_fixed", 0.0001, "0.0001"},
                    StorageCase{"below_fixed_range", 0.00009, "9E-5"},
                    StorageCase{"small_scientific", -1.5e-7, "-1.5E-7"},
                    StorageCase{"fifteen_integer_digits", 123456789012345.0, "123456789012345"},
                    StorageCase{"sixteen_integer_digits", 1234567890123456.0,
                                "1.23456789012346E15"},
                    StorageCase{"rounds_up_into_scientific", 999999999999999.9, "1E15"},
                    StorageCase{"large", 2.5e20, "2.5E20"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StorageFormat, ReadsBackEveryWrittenNumber) {
  for (const char separator : {'.', ','}) {
    for (const double value : {0.0, 1.0 / 3.0, -2.5e-9, 6.02214076e23, 101.325, 273.15}) {
      // The tolerance is 1e-14 × |value|, which is zero for 0.0, so zero must read back exactly.
      SCOPED_TRACE(FloatToText(value, separator));
      // Fifteen significant digits keep the value to 1 part in 1e14.
      EXPECT_NEAR(TextToFloat(FloatToText(value, separator), separator), value,
                  1e-14 * std::fabs(value));
    }
  }
}

TEST(TextToFloat, AcceptsOnlyTheUsersSeparator) {
  EXPECT_DOUBLE_EQ(TextToFloat("1,5", ','), 1.5);
  EXPECT_DOUBLE_EQ(TextToFloat(" 2.5E3 ", '.'), 2500.0);
  EXPECT_DOUBLE_EQ(TextToFloat("-1e-2", '.'), -0.01);
  EXPECT_DOUBLE_EQ(TextToFloat("+7", '.'), 7.0);
  // With ',' as the separator "1.5" is refused rather than read as 1.5, a second separator or an
  // inner blank is refused, and outer blanks (as in " 2.5E3 ") are trimmed.
  for (const char* bad : {"1.5", "", "abc", "1,5,0", "E5", "1E", "--1", "1 2"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToFloat(bad, ','), xError);
  }
  try {
    TextToFloat("12a", '.');
    FAIL();
  } catch (const xError& e) {
    // The message quotes the text exactly as it was given, with the prefix and suffix shown.
    EXPECT_STREQ(e.what(), "'12a' is not a valid floating point value");
  }
}

// What a typed text reads as, with each of the two decimal separators: a
// number, or the reason it is refused.
struct TypedCase {
  const char* name;
  const char* typed;
  char separator;
  double value;         // when refused: unused
  const char* refusal;  // "" for a number
};

class TypedNumber : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumber, ReadsTheNumberOrSaysWhyNot) {
  const TypedCase& c = GetParam();
  SCOPED_TRACE(std::string("'") + c.typed + "' with '" + c.separator + "'");
  // A refusal comes back as text in the result rather than as an exception, and IsNumber must
  // agree with whether that text is empty.
  const xTypedNumber read = ReadTypedNumber(c.typed, c.separator);
  EXPECT_EQ(read.refusal, c.refusal);
  EXPECT_EQ(read.IsNumber(), std::string(c.refusal).empty());
  if (read.IsNumber()) {
    EXPECT_DOUBLE_EQ(read.value, c.value);
    // EXPECT_DOUBLE_EQ treats -0.0 as equal to 0, so the sign bit is checked separately for the
    // "-0" row.
    EXPECT_FALSE(std::signbit(read.value) && read.value == 0) << "no negative zero is stored";
  }
}

// The separator hint in parentheses appears where the text holds the other separator, while
// "1.2.3" repeats its own and gets the plain refusal. Blanks are trimmed before quoting, so " x "
// is quoted as 'x'. "1e999" overflows a double and is called out of range, not "not a number".
INSTANTIATE_TEST_SUITE_P(
    Typed, TypedNumber,
    testing::Values(TypedCase{"whole", "40", '.', 40, ""},
                    TypedCase{"blanks_around", " 12 ", '.', 12, ""},
                    TypedCase{"exponent", "1e3", '.', 1000, ""},
                    TypedCase{"signed_exponent", "-2.5E-2", '.', -0.025, ""},
                    TypedCase{"plus_sign", "+7", '.', 7, ""},
                    TypedCase{"no_leading_digit", ".5", '.', 0.5, ""},
                    TypedCase{"negative_zero_is_zero", "-0", '.', 0, ""},
                    TypedCase{"decimal_comma_where_the_system_uses_it", "4,5", ',', 4.5, ""},
                    TypedCase{"comma_locale_exponent", "1,5e3", ',', 1500, ""},
                    TypedCase{"letter_o_for_zero", "4o", '.', 0, "'4o' is not a number"},
                    TypedCase{"word", "abc", '.', 0, "'abc' is not a number"},
                    TypedCase{"number_in_words", "sixty", '.', 0, "'sixty' is not a number"},
                    TypedCase{"decimal_comma_where_the_system_uses_a_point", "4,5", '.', 0,
                              "'4,5' is not a number (the decimal separator is '.')"},
                    TypedCase{"thousands_comma_is_not_guessed", "1,000", '.', 0,
                              "'1,000' is not a number (the decimal separator is '.')"},
                    TypedCase{"decimal_point_where_the_system_uses_a_comma", "4.5", ',', 0,
                              "'4.5' is not a number (the decimal separator is ',')"},
                    TypedCase{"two_separators", "1.2.3", '.', 0, "'1.2.3' is not a number"},
                    TypedCase{"infinity", "inf", '.', 0, "'inf' is not a number"},
                    TypedCase{"not_a_number", "nan", '.', 0, "'nan' is not a number"},
                    TypedCase{"nothing", "", '.', 0, "a number is needed"},
                    TypedCase{"only_blanks", "   ", ',', 0, "a number is needed"},
                    TypedCase{"with_a_unit", "40 bar", '.', 0, "'40 bar' is not a number"},
                    TypedCase{"beyond_a_double", "1e999", '.', 0, "'1e999' is out of range"},
                    TypedCase{"quoted_without_the_blanks", " x ", '.', 0, "'x' is not a number"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TypedNumber, FollowsTheProcessWideSeparator) {
  const xFormatSettings saved = FormatSettings();
  // Only the separator changes; the saved date format is passed through so the date setting stays
  // as it was.
  SetFormatSettings({',', saved.ShortDateFormat});
  EXPECT_DOUBLE_EQ(ReadTypedNumber("4,5").value, 4.5);
  EXPECT_FALSE(ReadTypedNumber("4.5").IsNumber());
  SetFormatSettings({'.', saved.ShortDateFormat});
  EXPECT_DOUBLE_EQ(ReadTypedNumber("4.5").value, 4.5);
  EXPECT_FALSE(ReadTypedNumber("4,5").IsNumber());
  SetFormatSettings(saved);
}

TEST(TypedNumber, RefusalMessageNamesTheEntryAndWhatItKeeps) {
  // A nonempty kept value gives "The value stays", an empty one "Nothing was stored", and an empty
  // entry name drops the prefix and capitalises the reason.
  EXPECT_EQ(RefusedNumberMessage("Pressure In, Maximum", "'4o' is not a number", "9"),
            "Pressure In, Maximum: '4o' is not a number. The value stays 9.");
  EXPECT_EQ(RefusedNumberMessage("Pressure In, Minimum", "'abc' is not a number", ""),
            "Pressure In, Minimum: 'abc' is not a number. Nothing was stored.");
  EXPECT_EQ(RefusedNumberMessage("", "a number is needed", "1.01"),
            "A number is needed. The value stays 1.01.");
}

TEST(TextToInteger, ReadsWholeNumbersOnly) {
  EXPECT_EQ(TextToInteger("3"), 3);
  EXPECT_EQ(TextToInteger("-12"), -12);
  EXPECT_EQ(TextToInteger(" 40700 "), 40700);
  // The long digit string exceeds the integer range and must throw rather than wrap or clamp;
  // "1.5" shows a fraction is refused, not truncated.
  for (const char* bad : {"", "1.5", "x", "+-1", "9999999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToInteger(bad), xError);
  }
}

// Only exact halves go to the even neighbour; 2.4999 and 2.5001 show ordinary rounding otherwise,
// and negative halves mirror positive ones.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0.0);
  EXPECT_EQ(RoundHalfEven(1.5), 2.0);
  EXPECT_EQ(RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
  EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
  EXPECT_EQ(RoundHalfEven(2.4999), 2.0);
  EXPECT_EQ(RoundHalfEven(2.5001), 3.0);
}

TEST(DayNumbers, CountFromThirtiethOfDecember1899) {
  EXPECT_EQ(DayNumberFromDate(1899, 12, 30), 0);
  // Two days to the new year, 31 for January and 28 for February give 61, so no leap day is
  // counted in 1900.
  EXPECT_EQ(DayNumberFromDate(1900, 3, 1), 61);
  EXPECT_EQ(DayNumberFromDate(2011, 6, 6), 40700);
  // Today is only compared with a fixed earlier day, so the check holds on any later run.
  EXPECT_GT(DayNumberToday(), DayNumberFromDate(2020, 1, 1));
}

TEST(DayNumbers, ShortDateFollowsTheFormatSetting) {
  const xFormatSettings saved = FormatSettings();
  SetFormatSettings({',', "%d.%m.%Y"});
  // The same day number in both formats shows the format string alone decides the order of day and
  // month; 40701 is the following day.
  EXPECT_EQ(FormatShortDate(40700), "06.06.2011");
  SetFormatSettings({'.', "%m/%d/%Y"});
  EXPECT_EQ(FormatShortDate(40700), "06/06/2011");
  EXPECT_EQ(FormatShortDate(40701), "06/07/2011");
  SetFormatSettings(saved);
}

TEST(FormatSettings, EnvironmentLocaleGivesSeparatorAndFourDigitYears) {
  const char* saved = std::getenv("LC_ALL");
  const std::string old = saved ? saved : "";
  ::setenv("LC_ALL", "C", 1);
  const xFormatSettings settings = FormatSettingsFromEnvironment();
  if (saved)
    ::setenv("LC_ALL", old.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  EXPECT_EQ(settings.DecimalSeparator, '.');
  // The C locale writes dates as %m/%d/%y; a quote date keeps its century.
  EXPECT_EQ(settings.ShortDateFormat, "%m/%d/%Y");
}

TEST(FormatSettings, ProcessWideSeparatorDrivesTheShortForms) {
  const xFormatSettings saved = FormatSettings();
  SetFormatSettings({',', saved.ShortDateFormat});
  EXPECT_EQ(FloatToText(1.25), "1,25");
  // FloatToTextC keeps '.' while the process separator is ','.
  EXPECT_EQ(FloatToTextC(1.25), "1.25");
  EXPECT_DOUBLE_EQ(TextToFloat("1,25"), 1.25);
  SetFormatSettings(saved);
}

TEST(NiceAxisStep, TheSmallestRoundStepThatCoversTheSpan) {
  struct Case {
    double span;
    int divisions;
    double step;
  };
  // Span ÷ divisions, rounded up to 1, 2, 2.5 or 5 × 10^n.
  const Case cases[] = {
      {3.75, 6, 1},        // 0.625 → 1 (not 0.625 as the axis showed it)
      {3.75, 8, 0.5},      // 0.469 → 0.5
      {12, 5, 2.5},        // 2.4 → 2.5
      {7, 4, 2},           // 1.75 → 2
      {100, 10, 10},       // exactly 10
      {0.03, 6, 0.005},    // 0.005 exactly
      {1e6, 4, 250000},    // 2.5 × 10⁵
      {0, 5, 1},           // nothing to span
      {std::nan(""), 5, 1},
      {5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.span << " in " << c.divisions);
    // The degenerate rows (zero span, NaN span, no divisions) all expect a step of 1 rather than a
    // division by zero or a NaN.
    EXPECT_DOUBLE_EQ(NiceAxisStep(c.span, c.divisions), c.step);
  }
}

}  // namespace
