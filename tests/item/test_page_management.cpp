#include <gtest/gtest.h>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"

namespace {

/// The wizard's button bar reduced to a count.
class ButtonBar : public xNavigationButtons {
 public:
  explicit ButtonBar(int count) : count_(count) {}
  int Count() const override { return count_; }
  void RemoveAfter(int keep) override {
    if (count_ > keep) count_ = keep;
  }

 private:
  int count_;
};

class PageManagement : public testing::Test {
 protected:
  void Load(const char* management) {
    const std::string xml =
        std::string("<item><process><phase>Liquid</phase>") + management + "</process></item>";
    ASSERT_TRUE(doc_.load_string(xml.c_str()));
  }
  pugi::xml_node Management() { return doc_.child("item").child("process").child("management"); }
  pugi::xml_document doc_;
};

TEST_F(PageManagement, CreatesItsSectionsAndReadsMissingFlagsAsSet) {
  Load("");
  ButtonBar buttons(1);
  xPageManagement m(doc_.child("item"), &buttons);
  EXPECT_TRUE(Management());
  EXPECT_TRUE(doc_.child("item").child("process").child("valve"));
  EXPECT_FALSE(m.bespoke);
  EXPECT_TRUE(m.ValveRecalc());
  EXPECT_TRUE(m.SpecSheetReset());
  EXPECT_EQ(m.Pages(), 1);
  // The plain reader, unlike the flags, reads a missing boolean as false.
  EXPECT_FALSE(ReadChildBoolean(Management(), "valverecalc"));
}

TEST_F(PageManagement, ReadsBespokeAndStoredFlags) {
  ASSERT_TRUE(
      doc_.load_string("<item><process><valve><bespoke>true</bespoke></"
                       "valve><management><valverecalc>false</valverecalc>"
                       "<pagecount>6</pagecount></management></process></item>"));
  xPageManagement m(doc_.child("item"), nullptr);
  EXPECT_TRUE(m.bespoke);
  EXPECT_FALSE(m.ValveRecalc());
  EXPECT_EQ(m.Pages(), 6);
}

TEST_F(PageManagement, ValveResetCascadesToLaterStagesAndCutsBackToResults) {
  Load("<management><pagecount>8</pagecount></management>");
  ButtonBar buttons(8);
  xPageManagement m(doc_.child("item"), &buttons);
  for (auto set : {&xPageManagement::SetActuatorReset, &xPageManagement::SetTrimReset,
                   &xPageManagement::SetSpecSheetReset})
    (m.*set)(false);
  m.SetValveReset(true);
  EXPECT_EQ(buttons.Count(), 5);
  EXPECT_EQ(m.Pages(), 5);
  for (const char* flag : {"valvereset", "actuatorreset", "trimreset", "specsheetreset"})
    EXPECT_EQ(ReadChildText(Management(), flag), "true") << flag;
  EXPECT_TRUE(m.VlvReset && m.ActReset && m.TrReset && m.SSReset);
}

struct CascadeCase {
  const char* name;
  void (xPageManagement::*set)(bool);
  int buttonsAfter;  // from eight buttons and pagecount 8
};

class Cascade : public PageManagement, public testing::WithParamInterface<CascadeCase> {};

TEST_P(Cascade, CutsTheButtonsBackToItsPage) {
  Load("<management><pagecount>8</pagecount></management>");
  ButtonBar buttons(8);
  xPageManagement m(doc_.child("item"), &buttons);
  (m.*GetParam().set)(true);
  EXPECT_EQ(buttons.Count(), GetParam().buttonsAfter);
  EXPECT_EQ(m.Pages(), GetParam().buttonsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Cascade,
    testing::Values(CascadeCase{"ValveRecalc", &xPageManagement::SetValveRecalc, 5},
                    CascadeCase{"DiffuserRecalc", &xPageManagement::SetDiffuserRecalc, 4},
                    CascadeCase{"DiffuserReset", &xPageManagement::SetDiffuserReset, 4},
                    CascadeCase{"ActuatorReset", &xPageManagement::SetActuatorReset, 6},
                    CascadeCase{"TrimReset", &xPageManagement::SetTrimReset, 7},
                    CascadeCase{"ActuatorRecalc", &xPageManagement::SetActuatorRecalc, 8},
                    CascadeCase{"TrimRecalc", &xPageManagement::SetTrimRecalc, 8},
                    CascadeCase{"SpecSheetReset", &xPageManagement::SetSpecSheetReset, 8}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PageManagement, CascadeNeverRaisesThePageCount) {
  Load("<management><pagecount>3</pagecount></management>");
  ButtonBar buttons(3);
  xPageManagement m(doc_.child("item"), &buttons);
  m.SetDiffuserRecalc(true);
  EXPECT_EQ(buttons.Count(), 3);
  EXPECT_EQ(m.Pages(), 3);
}

TEST_F(PageManagement, ClearingAFlagTouchesOnlyItself) {
  Load("<management><pagecount>8</pagecount></management>");
  ButtonBar buttons(8);
  xPageManagement m(doc_.child("item"), &buttons);
  m.SetValveReset(false);
  EXPECT_EQ(buttons.Count(), 8);
  EXPECT_EQ(ReadChildText(Management(), "valvereset"), "false");
  EXPECT_FALSE(Management().child("actuatorreset"));
}

TEST_F(PageManagement, ResetAllPagesKeepsTheFirstButton) {
  Load("<management><pagecount>6</pagecount></management>");
  ButtonBar buttons(6);
  xPageManagement m(doc_.child("item"), &buttons);
  m.ResetAllPages();
  EXPECT_EQ(buttons.Count(), 1);
  EXPECT_EQ(m.Pages(), 1);
}

}  // namespace
