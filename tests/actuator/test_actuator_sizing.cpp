// Actuator sizing of an item: the governing condition, unit handling of the
// force-per-distance values, the atmosphere, and what is written back.
#include "ActuatorTestSupport.h"
#include "actuator/uCalculation_Actuator.h"
#include "platform/uErrors.h"

namespace {

class ActuatorSizing : public ActuatorTest {};

TEST_F(ActuatorSizing, GoverningConditionIsTheLargestDropAndTheFirstOfEquals) {
  struct Case {
    const char* name;
    const char* conditions;
    double p1, p2;
  } cases[] = {
      {"largest drop", "<c><condition><p1>9</p1><p2>5</p2></condition>"
                       "<condition><p1>8</p1><p2>2</p2></condition></c>", 8, 2},
      {"tie goes to the first", "<c><condition><p1>9</p1><p2>3</p2></condition>"
                                "<condition><p1>12</p1><p2>6</p2></condition></c>", 9, 3},
      {"no positive drop gives 0 and 0", "<c><condition><p1>5</p1><p2>5</p2></condition>"
                                         "<condition><p1>4</p1><p2>6</p2></condition></c>", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.conditions));
    const rGoverningPressures g = GoverningCondition(doc.first_child().child("condition"));
    EXPECT_DOUBLE_EQ(g.p1, c.p1);
    EXPECT_DOUBLE_EQ(g.p2, c.p2);
  }
}

TEST_F(ActuatorSizing, SeatLoadingRoundTripThroughAnInchOf25_4mm) {
  const xPageArgs args = Load();
  // 25.4 N per inch is 1 N/mm, and back.
  EXPECT_NEAR(RateToNPerMm(args.Units, "N", "in", 25.4), 1.0, 1e-12);
  EXPECT_NEAR(RateFromNPerMm(args.Units, "N", "in", 1.0), 25.4, 1e-12);
  EXPECT_EQ(RateToNPerMm(args.Units, "N", "in", 0), 0);
  EXPECT_NEAR(RateToNPerMm(args.Units, "N", "mm", 7.5), 7.5, 1e-12);
}

TEST_F(ActuatorSizing, HandCheckClosedFlowUnderLineForceInTheUsersUnits) {
  // 6 bar × 19.635 cm² + 4 bar × 3.1416 cm² = 1303.76 N upward, written in lbf
  // (÷ 4.44822): 293.10 lbf.
  const xPageArgs args = Load();
  Set(Process(args), "units/force", "lbf");
  xCalculation_Actuator().SizeActuator(args);
  const pugi::xml_node line = Entry(args, "closed", "airfailure", "line");
  EXPECT_NEAR(ReadChildFloat(line.parent(), "line"), 1303.76 / 4.4482216, 0.01);
  EXPECT_STREQ(line.attribute("dirn").value(), "up");
  EXPECT_STREQ(line.attribute("colour").value(), "normal");
  EXPECT_STREQ(line.attribute("visible").value(), "true");
  EXPECT_NEAR(ReadChildFloat(Actuator(args), "thrust"), 1303.76 / 4.4482216, 0.01);
}

TEST_F(ActuatorSizing, GaugePressuresUseTheItemsAtmosphereNotTheLastOne) {
  const xPageArgs args = Load();
  // Whatever atmosphere the converter kept from another item, this item's 1 bar applies.
  for (double leftOver : {50.0, 101.325, 200.0}) {
    SCOPED_TRACE(leftOver);
    args.Units.Pressure->SetAtmPress("kPa(a)", leftOver);
    const rActuatorData data = ReadActuatorData(args);
    EXPECT_NEAR(data.P1, 1000, 1e-9);
    EXPECT_NEAR(data.P2, 400, 1e-9);
  }
}

TEST_F(ActuatorSizing, SeatEntriesAreWrittenPerUnitDistanceAndZeroAsTheInteger0) {
  xPageArgs args = Load();
  Set(Process(args), "units/distance", "in");
  // The same geometry in inches.
  for (const char* name : {"stemdia", "seatdia", "stroke"})
    Set(Actuator(args), name, SigFigText(15, ReadChildFloat(Actuator(args), name) / 25.4));
  Set(Actuator(args), "failaction", "Fail Closed");
  Set(Actuator(args), "action", "Single Acting");
  Set(Actuator(args), "precompression", "10000");
  xCalculation_Actuator().SizeActuator(args);
  // Row 6 (fail closed, air failure): nett 10000 − 1303.76 = 8696.24 N over
  // π × 50 mm = 55.36 N/mm, written per inch: 1406.2.
  const pugi::xml_node seat = Entry(args, "open", "airfailure", "seat");
  EXPECT_NEAR(ReadChildFloat(seat.parent(), "seat"), 8696.24 / (3.14159265 * 50) * 25.4, 0.05);
  // Row 1 has no seat entry.
  EXPECT_EQ(std::string(Entry(args, "closed", "airfailure", "seat").text().get()), "0");
  EXPECT_STREQ(Entry(args, "closed", "airfailure", "seat").attribute("visible").value(), "false");
}

TEST_F(ActuatorSizing, AnUnknownFailActionTextSizesWithoutASpring) {
  for (const char* text : {"", "Fail None", "Fail Last"}) {
    SCOPED_TRACE(text);
    xPageArgs args = Load();
    Set(Actuator(args), "failaction", text);
    Set(Actuator(args), "precompression", "5000");
    xCalculation_Actuator().SizeActuator(args);
    EXPECT_STREQ(Entry(args, "closed", "opening", "spring").attribute("visible").value(), "false");
    EXPECT_STREQ(Entry(args, "open", "airfailure", "nett").attribute("visible").value(), "false");
  }
}

TEST_F(ActuatorSizing, AMissingActuatorSectionIsAnErrorAndWritesNothing) {
  xPageArgs args = Load();
  Process(args).remove_child("actuator");
  EXPECT_THROW(xCalculation_Actuator().SizeActuator(args), xError);
  EXPECT_FALSE(Process(args).child("actuator"));
}

}  // namespace
