#pragma once
// The valve specification page without its window: the cascading choice of
// valve type, trim, flow direction and characteristic among the combinations
// the catalogue offers for the phase, the body material and design
// conditions with the proposed pressure rating and its safety factor, and
// the recommended type and trim for the duty.
#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "sizing/uDesignConditions.h"
#include "sizing/uPRPredictor.h"
#include "sizing/uVlvSpecRecommendation.h"

inline constexpr const char* kNoPhaseInformation = "Error finding phase information.";
inline constexpr const char* kSuitable = "Suitable";
inline constexpr const char* kTooLow = "Too Low";
inline constexpr const char* kTooHigh = "Too High";

/// A drop-down list: its entries and the selected one (-1 for none).
struct xChoiceList {
  std::vector<std::string> Items;
  int Index = -1;
  std::string Text() const { return Index >= 0 ? Items[Index] : std::string(); }
  int Find(const std::string& text) const;
  /// Selects `text`, or the first entry when it is not listed.
  void SelectText(const std::string& text);
};

class xValveSpecsPage {
 public:
  /// Opens the lists' queries and the rating predictor, fills the materials
  /// and reads the phase. Throws "Error finding phase information." for an
  /// item without a phase of the three analysis types.
  explicit xValveSpecsPage(const xPageArgs& args);

  /// Fills every list from the catalogue and the item (design conditions from
  /// the item once a material was chosen, else from the operating
  /// conditions), then the recommendation.
  void Load();

  // The user's choices: each selects entry `index` and runs its handler.
  void SelectType(int index);
  void SelectTrim(int index);
  void SelectFlowDirn(int index);
  void SelectCharacteristic(int index);
  void SelectRating(int index);
  void SelectMaterial(int index);
  /// A typed design value: 0 maximum pressure, 1 maximum and 2 minimum temperature.
  void SetDesignValue(int cell, double value);
  /// "From Conditions": design conditions from the operating conditions.
  void FromConditions();
  /// Proposes the rating for the material at the design conditions.
  void RatePressure();
  /// The recommended rating's colour and the safety factor of the chosen one.
  void ShowSafety();
  /// Writes the choices into `process`.
  void SaveData();

  xPageArgs Args;
  /// "Liquid", "Gas" or "TwoPhase": the prefix of the suitability columns.
  std::string phase;
  xChoiceList Types, Trims, FlowDirns, Characteristics, Ratings, Materials;
  rDesignConditions Design;
  bool LinearActuator = false;
  bool Loading = false;

  // Pictures and descriptions: file names relative to the program folder,
  // empty for none.
  std::string TypePicture, TypeDescription, TrimPicture, TrimDescription;
  /// The characteristic's editor is offered ("···").
  bool CharEditable = false;

  std::string RecRating;  ///< proposed rating, or "Not Suitable"
  bool RecRatingRed = false;
  std::string MaxTempCheck, MinTempCheck;  ///< "Suitable", "Too Low" or "Too High"
  double Safety = 0;                       ///< [%]
  rVlvSpecRecommendation Recommendation;
  /// Why there is no recommendation; empty when there is one.
  std::string RecommendationNote;

 private:
  pugi::xml_node Process() const;
  /// Runs a list query with the phase's suitability column and `params`.
  void FillList(xChoiceList& list, const char* sql, const char* column,
                std::vector<xValue> params);
  void ChooseCharacteristic();
  std::string TemperatureCheck(double T);
  void SetStaleFlags();
  bool AutoRating() const;
  void SetAutoRating(bool value);

  std::unique_ptr<xPRPredictor> predictor_;
  std::unique_ptr<xQuery> query_;
};
