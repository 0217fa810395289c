// The standard actuator sizes the valve catalogue refers to.
#include <gtest/gtest.h>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"

namespace {

class ActSizes : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }
  static inline std::unique_ptr<xDBConnection> db_;
};

// The actuator page offers only actuators whose MaxStroke covers the valve's
// stroke, and the default actuator is the valve's StdAct: a standard size that
// is missing or too short would leave a catalogue valve without an actuator.
TEST_F(ActSizes, EveryLinearValveStandardActuatorExistsAndCoversItsStroke) {
  xQuery q(*db_,
           "select Valves.Name, Valves.Stroke, Act_Sizes.MaxStroke from Valves "
           "join ValveType on Valves.VlvTypeID = ValveType.ID "
           "left join Act_Sizes on Act_Sizes.Display = Valves.StdAct "
           "where ValveType.Actuator = 'Linear' ;");
  q.Open();
  ASSERT_GT(q.RecordCount(), 0);
  for (; !q.Eof(); q.Next()) {
    ASSERT_FALSE(q.FieldByName("MaxStroke").IsNull()) << q.FieldByName("Name").AsString();
    EXPECT_GE(q.FieldByName("MaxStroke").AsFloat(), q.FieldByName("Stroke").AsFloat())
        << q.FieldByName("Name").AsString();
  }
}

// Listed in ID order the sizes grow: stroke and piston area both rise, so
// "a larger actuator" means the same thing on every column.
TEST_F(ActSizes, SizesGrowInStrokeAndPistonAreaAlongTheList) {
  xQuery q(*db_, "select * from Act_Sizes order by ID ;");
  q.Open();
  ASSERT_EQ(q.FieldByName("Display").AsString(), "PA-100");
  double stroke = 0, area = 0;
  for (; !q.Eof(); q.Next()) {
    EXPECT_GT(q.FieldByName("MaxStroke").AsFloat(), stroke) << q.FieldByName("Display").AsString();
    EXPECT_GT(q.FieldByName("PistonArea").AsFloat(), area) << q.FieldByName("Display").AsString();
    stroke = q.FieldByName("MaxStroke").AsFloat();
    area = q.FieldByName("PistonArea").AsFloat();
  }
  EXPECT_EQ(stroke, 203.0);
}

}  // namespace
