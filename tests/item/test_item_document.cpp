#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "item/uItemDocument.h"
#include "SeparatorScope.h"

namespace {

pugi::xml_document Parse(const char* xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml));
  return doc;
}

struct SigFigCase {
  const char* name;
  int figures;
  double value;
  const char* dot;
};

class SigFigs : public testing::TestWithParam<SigFigCase> {};

TEST_P(SigFigs, RoundsStepByStep) {
  const auto& c = GetParam();
  SeparatorScope dot('.');
  EXPECT_EQ(SigFigText(c.figures, c.value), c.dot);
}

INSTANTIATE_TEST_SUITE_P(Values, SigFigs,
                         testing::Values(SigFigCase{"thousands", 3, 1234.5, "1230"},
                                         SigFigCase{"small_negative", 3, -0.0012345, "-0.00123"},
                                         SigFigCase{"two_figures", 2, 0.95, "0.95"},
                                         SigFigCase{"one_figure_carries", 1, 0.95, "1"},
                                         SigFigCase{"zero", 4, 0.0, "0"},
                                         SigFigCase{"hundredths", 2, 0.012345, "0.012"},
                                         SigFigCase{"half_to_even_down", 2, 1.25, "1.2"},
                                         SigFigCase{"half_to_even_up", 2, 1.35, "1.4"},
                                         SigFigCase{"exact_power_of_ten", 3, 100.0, "100"},
                                         SigFigCase{"large", 3, 98765432.1, "98800000"},
                                         SigFigCase{"tiny_scientific", 3, 1.23456e-7, "1.23E-7"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SigFigs, UsesTheUsersSeparatorAndSurvivesNonFiniteValues) {
  SeparatorScope comma(',');
  EXPECT_EQ(SigFigText(3, 101.325), "101");
  EXPECT_EQ(SigFigText(4, 101.325), "101,3");
  EXPECT_EQ(SigFigText(3, std::numeric_limits<double>::infinity()), "INF");
}

TEST(ItemReads, MissingElementsGiveTheirDefaults) {
  auto doc = Parse("<process><empty/><blank></blank></process>");
  const auto process = doc.child("process");
  for (const char* name : {"missing", "empty", "blank"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadChildText(process, name), "");
    EXPECT_EQ(ReadChildFloat(process, name), 0.0);
    EXPECT_EQ(ReadChildInteger(process, name), 1);
    EXPECT_FALSE(ReadChildBoolean(process, name));
    EXPECT_EQ(ReadChildDisplay(process, name), "");
  }
  const pugi::xml_node none;
  EXPECT_EQ(ReadChildText(none, "x"), "");
  EXPECT_EQ(ReadChildInteger(none, "noisedist"), 1);
  EXPECT_FALSE(FindOrAddChild(none, "x", -1));
}

TEST(ItemReads, BooleansReadTextOrNumbers) {
  auto doc = Parse("<m><a>true</a><b>FALSE</b><c>1</c><d>0</d><e>True</e><f>yes</f></m>");
  const auto m = doc.child("m");
  EXPECT_TRUE(ReadChildBoolean(m, "a"));
  EXPECT_FALSE(ReadChildBoolean(m, "b"));
  EXPECT_TRUE(ReadChildBoolean(m, "c"));
  EXPECT_FALSE(ReadChildBoolean(m, "d"));
  EXPECT_TRUE(ReadChildBoolean(m, "e"));
  EXPECT_THROW(ReadChildBoolean(m, "f"), xError);
}

TEST(ItemReads, NumbersThatAreNotNumbersFail) {
  SeparatorScope dot('.');
  auto doc = Parse("<c><p1>12,5</p1><n>3.5</n><t>abc</t></c>");
  const auto c = doc.child("c");
  EXPECT_THROW(ReadChildFloat(c, "p1"), xError);
  EXPECT_THROW(ReadChildInteger(c, "n"), xError);
  try {
    ReadChildFloat(c, "t");
    FAIL();
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "c/t holds 'abc', which is not a number.");
  }
}

TEST(ItemReads, AValueThatCannotBeReadIsNamedByItsPlaceInTheItem) {
  // The library's own "'NaN' is not a valid floating point value" leaves
  // the engineer to search nine conditions for it.
  SeparatorScope dot('.');
  auto doc = Parse(
      "<quote><items><item><process><valve><stages>six</stages></valve><conditions>"
      "<condition><p1>9</p1></condition><condition><p1>NaN</p1></condition></conditions>"
      "<checkboxes><lagged>maybe</lagged></checkboxes></process></item></items></quote>");
  const pugi::xml_node process = doc.child("quote").child("items").child("item").child("process");
  const pugi::xml_node second = process.child("conditions").child("condition").next_sibling();
  const struct {
    const char* name;
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {"float", [&] { ReadChildFloat(second, "p1"); },
       "process/conditions/condition[2]/p1 holds 'NaN', which is not a number."},
      {"integer", [&] { ReadChildInteger(process.child("valve"), "stages"); },
       "process/valve/stages holds 'six', which is not a whole number."},
      {"boolean", [&] { ReadChildBoolean(process.child("checkboxes"), "lagged"); },
       "process/checkboxes/lagged holds 'maybe', which is not true or false."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read();
      ADD_FAILURE() << "read without a word";
    } catch (const xError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ItemReads, DisplayShowsTheTextOrTheRoundedNumber) {
  SeparatorScope dot('.');
  auto doc = Parse(
      "<c><noise sigfigs=\"3\" text=\"N/A\">82.4567</noise><dp>1234.5678</dp><v "
      "sigfigs=\"2\">0.012345</v></c>");
  const auto c = doc.child("c");
  EXPECT_EQ(ReadChildDisplay(c, "noise"), "N/A");
  EXPECT_EQ(ReadChildDisplay(c, "dp"), "1235");
  EXPECT_EQ(ReadChildDisplay(c, "v"), "0.012");
}

TEST(ItemReads, AbsurdSignificantFiguresAreHeldToWhatADoubleCarries) {
  SeparatorScope dot('.');
  auto doc = Parse("<c><a sigfigs=\"2000000000\">1.5</a><b sigfigs=\"-7\">1234</b></c>");
  EXPECT_EQ(ReadChildDisplay(doc.child("c"), "a"), "1.5");
  EXPECT_EQ(ReadChildDisplay(doc.child("c"), "b"), "1000");
}

TEST(ItemWrites, FindOrAddChildInsertsWhereAsked) {
  auto doc = Parse("<process><conditions/><units/></process>");
  auto process = doc.child("process");
  EXPECT_EQ(FindOrAddChild(process, "units", 0), process.child("units"));
  FindOrAddChild(process, "phase", 0);
  FindOrAddChild(process, "management", -1);
  std::vector<std::string> order;
  for (auto child : process.children()) order.push_back(child.name());
  EXPECT_EQ(order, (std::vector<std::string>{"phase", "conditions", "units", "management"}));
}

/// The element printed as the wizard compares items.
std::string Printed(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

TEST(ItemWrites, AnEmptyValueLeavesTheElementAsAFileReadBackHasIt) {
  auto doc = Parse("<c><initials/><note>old</note></c>");
  auto c = doc.child("c");
  WriteText(c.child("initials"), "");
  WriteText(c.child("note"), "");
  EXPECT_EQ(Printed(c), "<c><initials/><note/></c>");
  WriteText(c.child("note"), "AB");
  EXPECT_EQ(ReadChildText(c, "note"), "AB");
}

TEST(ItemWrites, AMissingChildIsAddedOnlyForAValueItsAbsenceDoesNotGive) {
  const struct {
    const char* name;
    const char* before;
    const char* value;
    const char* missing;
    const char* after;
  } cases[] = {
      {"default into an older item", "<p/>", "false", "false", "<p/>"},
      {"empty into an older item", "<p/>", "", "", "<p/>"},
      {"a chosen value", "<p/>", "true", "false", "<p><enguser>true</enguser></p>"},
      {"a stored value is always written", "<p><enguser>true</enguser></p>", "false", "false",
       "<p><enguser>false</enguser></p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = Parse(c.before);
    WriteChildText(doc.child("p"), "enguser", c.value, c.missing);
    EXPECT_EQ(Printed(doc.child("p")), c.after);
  }
}

TEST(ItemWrites, ResultsReplaceAllAttributes) {
  SeparatorScope comma(',');
  auto doc = Parse("<c><noise sigfigs=\"5\" text=\"old\" error=\"true\">1</noise></c>");
  auto noise = doc.child("c").child("noise");
  WriteResult(noise, 85.25);
  EXPECT_STREQ(noise.text().get(), "85,25");
  EXPECT_STREQ(noise.attribute("sigfigs").value(), "3");
  EXPECT_FALSE(noise.attribute("text"));
  EXPECT_FALSE(noise.attribute("error"));
  WriteResult(noise, 120.0, true, "High");
  EXPECT_STREQ(noise.attribute("error").value(), "true");
  EXPECT_EQ(ReadChildDisplay(doc.child("c"), "noise"), "High");
}

TEST(IsNumberText, AcceptsOnlyNumberCharacters) {
  EXPECT_TRUE(IsNumberText(""));
  EXPECT_TRUE(IsNumberText("-1,5E-3"));
  EXPECT_TRUE(IsNumberText("1.234,5"));
  EXPECT_FALSE(IsNumberText("1.5e-3")) << "lower-case e is a letter";
  EXPECT_FALSE(IsNumberText("m³/hr"));
  EXPECT_FALSE(IsNumberText("12 "));
}

class Localise : public testing::Test {
 protected:
  pugi::xml_document LoadFixture() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(DORVIK_FIXTURES_DIR "/item_comma.xml"));
    return doc;
  }
};

TEST_F(Localise, CommaDocumentReadsUnderDotLocale) {
  SeparatorScope dot('.');
  auto doc = LoadFixture();
  LocaliseNumbers(doc.document_element());
  const auto item = doc.child("items").child("item");
  const auto process = item.child("process");
  const auto first = process.child("conditions").child("condition");
  EXPECT_DOUBLE_EQ(ReadChildFloat(first, "p1"), 25.5);
  EXPECT_DOUBLE_EQ(ReadChildFloat(first.child("liquid"), "flow"), 125.75);
  EXPECT_DOUBLE_EQ(ReadChildFloat(first.child("liquid"), "nu"), 2.5e-7);
  EXPECT_DOUBLE_EQ(ReadChildFloat(process, "atmpressure"), 1.01325);
  EXPECT_DOUBLE_EQ(ReadChildFloat(first.next_sibling("condition"), "p1"), -0.5);
  // A title is what the user typed, even when it looks like a number.
  EXPECT_EQ(ReadChildText(first.next_sibling("condition"), "title"), "2,5");
  // Texts with other letters are never touched; attributes are left alone.
  EXPECT_EQ(ReadChildText(item, "tag"), "FV-1021,5");
  EXPECT_EQ(ReadChildText(first, "title"), "Maximum flow");
  EXPECT_EQ(ReadChildText(process.child("units").child("flow"), "liquid"), "m³/hr");
  EXPECT_STREQ(first.child("noise").attribute("text").value(), "N/A");
  EXPECT_EQ(ReadChildInteger(process, "noisedist"), 2);
}

TEST_F(Localise, RoundTripBetweenCommaAndDotLocales) {
  auto doc = LoadFixture();
  {
    SeparatorScope dot('.');
    LocaliseNumbers(doc.document_element());
    auto first =
        doc.child("items").child("item").child("process").child("conditions").child("condition");
    WriteFloat(first.child("temp"), 393.15);
  }
  std::ostringstream saved;
  doc.save(saved);
  pugi::xml_document again;
  ASSERT_TRUE(again.load_string(saved.str().c_str()));
  SeparatorScope comma(',');
  LocaliseNumbers(again.document_element());
  const auto first =
      again.child("items").child("item").child("process").child("conditions").child("condition");
  EXPECT_EQ(ReadChildText(first, "temp"), "393,15");
  EXPECT_DOUBLE_EQ(ReadChildFloat(first, "temp"), 393.15);
  EXPECT_DOUBLE_EQ(ReadChildFloat(first, "p1"), 25.5);
}

TEST_F(Localise, IdentityAndFreeTextFieldsKeepWhatWasTyped) {
  SeparatorScope dot('.');
  for (const char* name : {"tag", "description", "title", "number", "enquiry", "project",
                           "customer", "contact", "tel", "fax", "name", "quotedby"}) {
    SCOPED_TRACE(name);
    pugi::xml_document doc;
    auto quote = doc.append_child("quote");
    quote.append_child(name).text().set("101,102");
    quote.append_child("p1").text().set("1,5");
    LocaliseNumbers(doc.document_element());
    EXPECT_EQ(ReadChildText(quote, name), "101,102");
    EXPECT_EQ(ReadChildText(quote, "p1"), "1.5") << "numbers beside it still change";
  }
}

TEST_F(Localise, ReportsWhetherAnyTextChanged) {
  SeparatorScope dot('.');
  auto doc = LoadFixture();
  EXPECT_TRUE(LocaliseNumbers(doc.document_element()));
  EXPECT_FALSE(LocaliseNumbers(doc.document_element())) << "already localised";
  SeparatorScope comma(',');
  EXPECT_TRUE(LocaliseNumbers(doc.document_element()));
}

TEST_F(Localise, CoversTheNodeItsFollowingSiblingsAndTheirSubtreesOnly) {
  SeparatorScope dot('.');
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<top><r><before>1,5</before><a><x>2,5</x></a><b><y><z>3,5</z></y>"
                              "</b></r><after>4,5</after></top>"));
  const pugi::xml_node r = doc.child("top").child("r");
  EXPECT_TRUE(LocaliseNumbers(r.child("a")));
  EXPECT_EQ(ReadChildText(r, "before"), "1,5");
  EXPECT_EQ(ReadChildText(doc.child("top"), "after"), "4,5");
  EXPECT_EQ(ReadChildText(r.child("a"), "x"), "2.5");
  EXPECT_EQ(ReadChildText(r.child("b").child("y"), "z"), "3.5");
  EXPECT_FALSE(LocaliseNumbers(r.child("b").child("y").child("z")));
  EXPECT_FALSE(LocaliseNumbers(pugi::xml_node()));
}

// Only a text that is its element's one child is a number; beside a comment
// or an element it is part of a text the user wrote.
TEST_F(Localise, OnlyATextAloneInItsElementChanges) {
  SeparatorScope dot('.');
  const struct {
    const char* xml;
    const char* localised;
  } cases[] = {
      {"<r><a>1,5</a></r>", "<r><a>1.5</a></r>"},
      {"<r><a><![CDATA[1,5]]></a></r>", "<r><a><![CDATA[1.5]]></a></r>"},
      {"<r><a>1,5<!--n--></a></r>", "<r><a>1,5<!--n--></a></r>"},
      {"<r><a><!--n-->1,5</a></r>", "<r><a><!--n-->1,5</a></r>"},
      {"<r><a>1,5<b/></a></r>", "<r><a>1,5<b/></a></r>"},
      {"<r><a><b/>1,5</a></r>", "<r><a><b/>1,5</a></r>"},
      {"<r><a><b>1,5</b>2,5</a></r>", "<r><a><b>1.5</b>2,5</a></r>"},
      {"<r><a><b><c>1,5</c></b></a><d>2,5</d></r>", "<r><a><b><c>1.5</c></b></a><d>2.5</d></r>"},
      {"<r>1,5</r>", "<r>1.5</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml, pugi::parse_default | pugi::parse_comments));
    LocaliseNumbers(doc);
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(text.str(), c.localised);
  }
}

TEST_F(Localise, WalksLongSiblingListsWithoutRecursing) {
  SeparatorScope dot('.');
  pugi::xml_document doc;
  auto root = doc.append_child("points");
  for (int i = 0; i < 200000; ++i) root.append_child("p").text().set("1,5");
  LocaliseNumbers(doc.document_element());
  EXPECT_STREQ(root.last_child().text().get(), "1.5");
}

}  // namespace
