// dorvik recommend: the valve type and trim recommended for an item's duty,
// and the pressure rating each body material needs at its design conditions,
// as the valve specification page shows them.
#include <nlohmann/json.hpp>

#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uDesignConditions.h"
#include "sizing/uPRPredictor.h"
#include "sizing/uVlvSpecRecommendation.h"
#include "item/uItemDocument.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik recommend FILE [--item N] [--json]";

nlohmann::json RecommendItem(const xPageArgs& args, xPRPredictor& predictor) {
  rVlvSpecRecommendation rec;
  xVlvSpecRecommendation().Recommend(args, rec);
  const rDesignConditions design = ItemDesignConditions(args);
  const double P = DesignPressureKPa(args, design.maxp);
  const double T = DesignTemperatureK(args, design.maxt);
  std::vector<std::string> materials;
  predictor.getList(materials);
  nlohmann::json ratings = nlohmann::json::array();
  for (const std::string& material : materials) {
    const std::string rating = predictor.GetPrediction(material, T, P);
    ratings.push_back({{"material", material},
                       {"rating", rating},
                       {"safety", predictor.GetSafetyFactor(material, rating, T, P)}});
  }
  return {{"vlvtype", rec.vlvtype}, {"vlvtrim", rec.vlvtrim}, {"ratings", ratings}};
}

void PrintItem(std::ostream& out, int number, const nlohmann::json& item) {
  out << "Item " << number << ": " << item["vlvtype"].get<std::string>() << ", trim "
      << item["vlvtrim"].get<std::string>() << "\n";
  for (const auto& rating : item["ratings"])
    out << "  " << rating["material"].get<std::string>() << ": "
        << rating["rating"].get<std::string>() << ", safety factor "
        << CliPercent(rating["safety"].get<double>()) << " %\n";
}

}  // namespace

int CliRecommend(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, {kUsage, false, {}});
  const std::string& file = request.file;
  const std::optional<int> only = request.item;
  const bool json = request.json;

  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = LoadItems(doc, file, only);
  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  xPRPredictor predictor(db);

  nlohmann::json all = nlohmann::json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (only && *only != number) continue;
    pageArgs.Item = items[i];
    CheckConditionCount(items[i], number);
    nlohmann::json one = WorkOnItem(number, [&] { return RecommendItem(pageArgs, predictor); });
    if (!json) PrintItem(context.out, number, one);
    // The item first, as in every command's items.
    nlohmann::json item = {{"item", number}};
    item.update(one);
    all.push_back(item);
  }
  // One form for one item or many, so that a script reads every run alike.
  if (json) context.out << CliJsonText({{"file", file}, {"items", all}}) << "\n";
  return 0;
}
