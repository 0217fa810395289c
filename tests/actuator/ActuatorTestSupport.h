#pragma once
// What the actuator tests share: the reference database and converters, and
// a small liquid item with a sized valve and an actuator section.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"

/// 10 bar(a) in, 4 bar(a) out (pressures in bar(g) over a 1 bar atmosphere),
/// flow under the plug, 50 mm seat, 20 mm stem, no friction, springless.
inline const char* kActuatorItem = R"(<xml><item><process>
  <phase>Liquid</phase><flowdirn>Under</flowdirn><prating>ASME 300#</prating>
  <atmpressure>1</atmpressure><maxp>9</maxp><maxt>40</maxt>
  <conditions>
    <condition><p1>9</p1><p2>3</p2><temp>40</temp></condition>
  </conditions>
  <units><pressure>bar(g)</pressure><temp>°C</temp><force>N</force><distance>mm</distance>
    <airsupply>bar(g)</airsupply></units>
  <valve><name>G30-3x3</name><size>3"</size><stdact>PA-200</stdact><stroke>38</stroke>
    <seatdia>50</seatdia><stemdia>20</stemdia><pbstemdia>20</pbstemdia><pbsleevedia>56</pbsleevedia></valve>
  <management><actuatorreset>false</actuatorreset><actuatorrecalc>false</actuatorrecalc></management>
  <actuator>
    <failaction>Fail None</failaction><action>Double Acting</action>
    <pshutoff>0</pshutoff><psupply>5</psupply><balanced>false</balanced>
    <stemdia>20</stemdia><seatdia>50</seatdia><sleevedia>0</sleevedia><stroke>38</stroke>
    <areabelow>300</areabelow><areaabove>310</areaabove>
    <precompression>0</precompression><springrate>0</springrate>
    <packingfriction>0</packingfriction><seatloading>0</seatloading>
  </actuator>
</process></item></xml>)";

/// Copies the example quote with the feed water and steam items to `file`,
/// each item's actuator marked for resizing as Reset Sizing leaves it, so the
/// page starts again from the valve's standard actuator (the shipped example
/// holds the actuators Size Actuator chose).
inline void CopyExampleWithStandardActuators(const std::string& file) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(DORVIK_SOURCE_DIR "/examples/orbit-chemicals-Q-2024-017.dqf"));
  for (pugi::xml_node item : doc.document_element().child("quote").child("items").children("item"))
    WriteBoolean(FindOrAddChild(item.child("process").child("management"), "actuatorreset"), true);
  ASSERT_TRUE(doc.save_file(file.c_str()));
}

class ActuatorTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }

 protected:
  /// Loads `text` (default: the item above) and makes the page arguments.
  xPageArgs Load(const char* text = kActuatorItem) {
    EXPECT_TRUE(doc_.load_string(text));
    LocaliseNumbers(doc_.document_element());
    xPageArgs args;
    args.DBConnection = db_.get();
    args.Units = CreateUnits(*db_);
    args.Item = doc_.document_element().child("item");
    return args;
  }
  static pugi::xml_node Process(const xPageArgs& args) { return args.Item.child("process"); }
  static pugi::xml_node Actuator(const xPageArgs& args) { return Process(args).child("actuator"); }
  static void Set(pugi::xml_node parent, const char* path, const std::string& text) {
    pugi::xml_node node = parent;
    std::string rest = path;
    while (!rest.empty()) {
      const auto slash = rest.find('/');
      node = FindOrAddChild(node, rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    WriteText(node, text);
  }
  /// A force entry node of the item: group, row node, column node.
  static pugi::xml_node Entry(const xPageArgs& args, const char* group, const char* row,
                              const char* col) {
    return Actuator(args).child("forces").child(group).child(row).child(col);
  }

  static std::unique_ptr<xDBConnection> db_;
  pugi::xml_document doc_;
};

inline std::unique_ptr<xDBConnection> ActuatorTest::db_;
