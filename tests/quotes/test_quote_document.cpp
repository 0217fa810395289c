// Opening a quote file: its numbers come to use the user's decimal separator,
// and the quote counts as changed only when one did.
#include <gtest/gtest.h>

#include "SeparatorScope.h"
#include "TempFolder.h"
#include "item/uItemDocument.h"
#include "quotes/uQuoteDocument.h"

namespace {

constexpr const char* kCommaQuote =
    "<xml><quote><number>Q-7,2</number><items><item><tag>PV-101,2</tag><process><conditions>"
    "<condition><title>2,5</title><p1>25,5</p1><temp>393,15</temp></condition></conditions>"
    "</process></item></items></quote></xml>";

TEST(QuoteDocument, OpeningGivesTheNumbersTheUsersSeparatorAndCountsAsAChange) {
  SeparatorScope dot('.');
  xTempFolder temp;
  WriteFileText(temp / "comma.dqf", kCommaQuote);
  xQuoteDocument document;
  document.Load(temp / "comma.dqf");
  const pugi::xml_node quote = document.QuoteElement();
  const pugi::xml_node condition =
      quote.child("items").child("item").child("process").child("conditions").child("condition");
  EXPECT_EQ(ReadChildText(condition, "p1"), "25.5");
  EXPECT_EQ(ReadChildText(condition, "temp"), "393.15");
  // What the user typed as a name stays as typed.
  EXPECT_EQ(ReadChildText(condition, "title"), "2,5");
  EXPECT_EQ(ReadChildText(quote, "number"), "Q-7,2");
  EXPECT_EQ(ReadChildText(quote.child("items").child("item"), "tag"), "PV-101,2");
  EXPECT_TRUE(document.Modified());

  // Saved under the user's separator, it opens again without a change.
  document.Save();
  document.Load(temp / "comma.dqf");
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(ReadChildText(document.QuoteElement()
                              .child("items").child("item").child("process")
                              .child("conditions").child("condition"),
                          "p1"),
            "25.5");
}

}  // namespace
