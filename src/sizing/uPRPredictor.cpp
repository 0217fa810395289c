#include "sizing/uPRPredictor.h"

#include <limits>

#include "models/uCurves.h"

namespace {

constexpr const char* kRatingJoin =
    " from BodyMaterial, BodyMatRating, PRating"
    " where BodyMaterial.BodyMatGroup_Ref = BodyMatRating.BodyMatGroup_Ref"
    " and PRating.ID = BodyMatRating.PRating_Ref and BodyMaterial.Name = ?";

double AllowedPressure(const xQuery& row, double T) {
  return xInterpolateCurve(row.FieldByName("Curve").AsString(), cCurveFunction_x).Lookup(T);
}

}  // namespace

xPRPredictor::xPRPredictor(const xDBConnection& connection)
    : query_(std::make_unique<xQuery>(connection)) {}

std::string xPRPredictor::GetPrediction(const std::string& material, double T, double P) {
  // The first adequate rating wins, so the rows must come weakest first.
  query_->SetSQL(std::string("select PRating.Display, BodyMatRating.Curve") + kRatingJoin +
                 " order by PRating.ID;");
  query_->Parameters = {material};
  query_->Open();
  for (; !query_->Eof(); query_->Next())
    if (AllowedPressure(*query_, T) > P) return query_->FieldByName("Display").AsString();
  return kNotSuitable;
}

double xPRPredictor::GetSafetyFactor(const std::string& material, const std::string& rating,
                                     double T, double P) {
  query_->SetSQL(std::string("select BodyMatRating.Curve") + kRatingJoin +
                 " and PRating.Display = ?;");
  query_->Parameters = {material, rating};
  query_->Open();
  if (query_->RecordCount() != 1) return 0;
  const double A = AllowedPressure(*query_, T);
  return P < A ? (A - P) / P * 100 : 0;
}

void xPRPredictor::getList(std::vector<std::string>& list) {
  list.clear();
  query_->SetSQL("select Name from BodyMaterial order by ID;");
  query_->Parameters.clear();
  query_->Open();
  for (; !query_->Eof(); query_->Next()) list.push_back(query_->FieldByName("Name").AsString());
}

double xPRPredictor::GetMaxTemp(const std::string& material) {
  query_->SetSQL("select MaxTemp from BodyMaterial where Name = ?;");
  query_->Parameters = {material};
  query_->Open();
  if (query_->Eof()) return -std::numeric_limits<double>::infinity();
  return query_->FieldByName("MaxTemp").AsFloat();
}

double xPRPredictor::GetMinTemp(const std::string& material) {
  query_->SetSQL("select MinTemp from BodyMaterial where Name = ?;");
  query_->Parameters = {material};
  query_->Open();
  if (query_->Eof()) return std::numeric_limits<double>::infinity();
  return query_->FieldByName("MinTemp").AsFloat();
}
