#include "item/uTrimTypes.h"

#include "item/uItemDocument.h"

std::vector<std::string> TrimSectionTypes(bool cctrim, bool edtrim, bool zztrim, long long combotrim,
                                          int sections) {
  std::vector<std::string> types;
  for (int i = 1; i <= sections; ++i) {
    std::string type;
    if (edtrim) type = "ed";
    if (zztrim) type = "zz";
    if (cctrim || (combotrim != 0 && i >= combotrim)) type = "cc";
    types.push_back(type);
  }
  return types;
}

std::vector<std::string> TrimSectionTypesOf(pugi::xml_node process, int sections) {
  return TrimSectionTypes(
      ReadChildBoolean(process, "cctrim"), ReadChildBoolean(process, "edtrim"),
      ReadChildBoolean(process, "zztrim"),
      ReadChildText(process, "combotrim").empty() ? 0 : ReadChildInteger(process, "combotrim"), sections);
}
