// The trim disk table against the valve catalogue it serves: every valve size
// offered with an ED or ZZ trim has a row whose disks fit the body.
#include "TrimTestSupport.h"

class TrimDiskTable : public TrimTest {};

TEST_F(TrimDiskTable, EveryDiskTrimSizeHasDisksThatFitItsBody) {
  xQuery sizes(*db_,
               "select v.ValveSize, max(v.SeatDia) as Seat, max(v.Stroke) as Stroke, "
               "min(v.Stroke) as ShortStroke, s.Display from Valves v, VlvSize s "
               "where v.ValveSize = s.ID and v.VlvTrimID in (6, 7) group by v.ValveSize");
  sizes.Open();
  ASSERT_GT(sizes.RecordCount(), 0);
  for (; !sizes.Eof(); sizes.Next()) {
    const std::string size = sizes.FieldByName("Display").AsString();
    SCOPED_TRACE(size);
    xQuery disk(*db_,
                "select * from Trim_EDDisk, VlvSize where Trim_EDDisk.VlvSize_Id=VlvSize.Id and "
                "VlvSize.Display=?");
    disk.Parameters = {size};
    disk.Open();
    ASSERT_EQ(disk.RecordCount(), 1);
    xQuery bore(*db_, "select max(ID) as Bore from VlvID where VlvSize_Ref = ?");
    bore.Parameters = {sizes.FieldByName("ValveSize")};
    bore.Open();
    const double od = disk.FieldByName("OD").AsFloat();
    EXPECT_GT(od, sizes.FieldByName("Seat").AsFloat());
    EXPECT_LT(od, bore.FieldByName("Bore").AsFloat());
    const double thickness = disk.FieldByName("DefaultThickness").AsFloat();
    EXPECT_GE(sizes.FieldByName("ShortStroke").AsFloat() / thickness, 1);
    EXPECT_LE(sizes.FieldByName("Stroke").AsFloat() / thickness, 100);
    const long long passages = disk.FieldByName("DefaultPassage").AsInteger();
    EXPECT_EQ(passages % 2, 0);
    EXPECT_GE(passages, disk.FieldByName("MinPassage").AsInteger());
    EXPECT_LE(passages, disk.FieldByName("MaxPassage").AsInteger());
    EXPECT_GE(disk.FieldByName("MinPassage").AsInteger(), 4);
    EXPECT_LE(disk.FieldByName("MaxPassage").AsInteger(), 20);
    EXPECT_EQ(disk.FieldByName("Ratio1").AsFloat(), 35);
  }
}
