// The actuator reference data: every row the page looks up is there, and the
// drawings it names are real JPEG files in the program folder.
#include <filesystem>
#include <fstream>

#include "ActuatorTestSupport.h"

namespace {

class ActuatorData : public ActuatorTest {
 protected:
  int Count(const std::string& sql) {
    xQuery q(*db_, sql);
    q.Open();
    return static_cast<int>(q.FieldByName("n").AsInteger());
  }
};

TEST_F(ActuatorData, EveryRatingAndValveSizeHasItsActuatorFactors) {
  EXPECT_EQ(Count("select count(*) as n from PRating where ID not in (select ID from Act_PRating)"), 0);
  EXPECT_EQ(Count("select count(*) as n from VlvSize where ID not in (select ID from Act_VlvSize)"), 0);
}

TEST_F(ActuatorData, EveryCatalogueActuatorHasASizeAndADrawingForItsTypeAndFailAction) {
  EXPECT_EQ(Count("select count(*) as n from Actuators where ActSizeId is null or ActSizeId not in "
                  "(select ID from Act_Sizes)"),
            0);
  EXPECT_EQ(Count("select count(*) as n from (select distinct ActTypeId, FailActionId from Actuators) a "
                  "where not exists (select 1 from Act_Images i where i.ActTypeID = a.ActTypeId and "
                  "i.FailActionID = a.FailActionId)"),
            0);
}

TEST_F(ActuatorData, EveryStandardActuatorOfTheValveCatalogueIsOfferedForEachFailAction) {
  EXPECT_EQ(Count("select count(*) as n from (select distinct StdAct from Valves v join Act_Sizes s "
                  "on s.Display = v.StdAct) std, Act_FailAction f where not exists (select 1 from "
                  "Actuators a join Act_Sizes s on a.ActSizeId = s.ID where s.Display = std.StdAct "
                  "and a.FailActionId = f.ID)"),
            0);
}

TEST_F(ActuatorData, TheDrawingsAreJpegFilesOfTheProgramFolder) {
  xQuery q(*db_, "select Location from Act_Pictures");
  q.Open();
  ASSERT_GT(q.RecordCount(), 0);
  for (; !q.Eof(); q.Next()) {
    const std::string location = q.FieldByName("Location").AsString();
    SCOPED_TRACE(location);
    std::ifstream in(std::filesystem::path(DORVIK_BIN_DIR) / location, std::ios::binary);
    ASSERT_TRUE(in);
    unsigned char head[3] = {};
    in.read(reinterpret_cast<char*>(head), 3);
    EXPECT_EQ(head[0], 0xFF);
    EXPECT_EQ(head[1], 0xD8);
    EXPECT_EQ(head[2], 0xFF);
  }
}

}  // namespace
