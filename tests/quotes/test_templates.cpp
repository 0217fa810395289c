// The two templates shipped in the program folder.
#include <gtest/gtest.h>

#include "platform/uXmlFile.h"
#include "reference/uConverters.h"
#include "item/uItemDocument.h"
#include "wizard/uPageSequence.h"

namespace {

pugi::xml_node Load(const char* name, pugi::xml_document& document) {
  EXPECT_TRUE(LoadXmlFile(std::filesystem::path(DORVIK_BIN_DIR) / name, document)) << name;
  return document.document_element();
}

}  // namespace

TEST(TemplateTest, TheBlankQuoteHasEveryHeaderField) {
  pugi::xml_document document;
  const pugi::xml_node quote = Load("blankquote.xml", document).child("quote");
  ASSERT_TRUE(quote);
  for (const char* field :
       {"number", "date", "customer", "enquiry", "project", "quotedby", "contact", "tel", "fax"}) {
    SCOPED_TRACE(field);
    EXPECT_TRUE(quote.child(field));
    EXPECT_EQ(ReadChildText(quote, field), "");
  }
}

TEST(TemplateTest, TheDefaultItemIsAValidNewItem) {
  pugi::xml_document document;
  const pugi::xml_node item = Load("defaultitem.xml", document).child("item");
  ASSERT_TRUE(item);
  const pugi::xml_node process = item.child("process");
  EXPECT_EQ(ReadChildText(process, "phase"), "Liquid");
  EXPECT_EQ(ReadChildInteger(process.child("management"), "pagecount"), 1);
  EXPECT_EQ(NavigationPages(item).size(), 1u);
  for (const char* flag : {"valve", "actuator", "trim", "specsheet"})
    EXPECT_TRUE(item.child("pdfoptions").child(flag));
  for (const char* section : {"actuator", "pricebuildup"})
    EXPECT_TRUE(process.child(section)) << section;
  EXPECT_TRUE(ReadChildBoolean(process, "iecnoise"));
  EXPECT_DOUBLE_EQ(ReadChildFloat(process, "maxnoise"), 85);
  EXPECT_EQ(ReadChildInteger(process, "noisedist"), 1);

  // Every unit is a name of its converter's table; the atmosphere is 101.325 kPa in it.
  xDBConnection connection(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  const xUnits units = CreateUnits(connection);
  const pugi::xml_node stored = process.child("units");
  const struct {
    const char* element;
    xConverter* converter;
  } quantities[] = {{"pressure", units.Pressure.get()}, {"temp", units.Temp.get()},
                    {"rho", units.Rho.get()},           {"nu", units.Nu.get()},
                    {"vc", units.FlowCapacity.get()},   {"power", units.Power.get()},
                    {"velocity", units.Velocity.get()}, {"force", units.Force.get()},
                    {"distance", units.Distance.get()}, {"airsupply", units.Pressure.get()}};
  for (const auto& quantity : quantities) {
    SCOPED_TRACE(quantity.element);
    const std::string unit = ReadChildText(stored, quantity.element);
    EXPECT_NO_THROW(quantity.converter->convert(unit, unit, 1));
  }
  for (const char* flow : {"liquid", "gas"}) {
    const std::string unit = ReadChildText(stored.child("flow"), flow);
    EXPECT_NO_THROW(units.Flow->convert(unit, unit, 1, 1000)) << flow;
  }
  const std::string pressure = ReadChildText(stored, "pressure");
  EXPECT_EQ(ReadChildText(stored, "pressuredrop"), units.Pressure->getDisplay(pressure));
  EXPECT_NEAR(units.Pressure->convertDifferential(pressure, "kPa(a)",
                                                  ReadChildFloat(process, "atmpressure")),
              101.325, 1e-9);
}
