#include "wizard/uValveSummary.h"

#include "item/uItemDocument.h"
#include "models/uCurves.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"

namespace {

constexpr const char* kSizesSQL =
    "select VlvSize.*, VlvID.ID as ValveID from VlvSize, VlvID, PRating "
    "where VlvID.VlvSize_Ref = VlvSize.ID and PRating.ID = VlvID.PRating_Ref "
    "and PRating.Display = ? order by VlvSize.ID ;";

xQuery SizesOfRating(const xPageArgs& args, pugi::xml_node process) {
  xQuery q(*args.DBConnection, kSizesSQL);
  q.Parameters = {xValue(ReadChildText(process, "prating"))};
  q.Open();
  return q;
}

std::string StagesText(pugi::xml_node valve) {
  const long long stages = ReadChildInteger(valve, "stages");
  if (stages == 0) return "Standard";
  if (stages == 255) return "Multistage";
  return std::to_string(stages) + " stage";
}

bool IsLiquid(const std::string& phase) { return phase == "Liquid"; }

}  // namespace

rValveSummary LoadValveSummary(const xPageArgs& args) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const pugi::xml_node valve = process.child("valve");
  rValveSummary s;
  s.Phase = ReadChildText(process, "phase");
  s.Bespoke = ReadChildBoolean(valve, "bespoke");
  s.ComboTrim = ReadChildBoolean(process, "combotrim");
  s.Model = ReadChildText(valve, "name");
  s.Size = ReadChildText(valve, "size");
  for (xQuery q = SizesOfRating(args, process); !q.Eof(); q.Next())
    s.Sizes.push_back(q.FieldByName("Display").AsString());
  s.Stages = StagesText(valve);
  s.StdActuator = ReadChildText(valve, "stdact");
  xQuery actuators(*args.DBConnection, "SELECT Display FROM Act_Sizes ;");
  for (actuators.Open(); !actuators.Eof(); actuators.Next())
    s.Actuators.push_back(actuators.FieldByName("Display").AsString());

  s.CvUnit = PhaseItem::Unit(process, "vc");
  s.DistanceUnit = PhaseItem::Unit(process, "distance");
  s.PowerUnit = PhaseItem::Unit(process, "power");
  const auto cv = [&](const char* name) {
    return args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, s.CvUnit,
                                            ReadChildFloat(valve, name));
  };
  const auto mm = [&](const char* name) {
    return args.Units.Distance->convert(CalcUnit::Distance, s.DistanceUnit,
                                        ReadChildFloat(valve, name));
  };
  s.StandardCv = cv("stdcv");
  s.ComboTrimCv = cv("combotrimcv");
  s.ActualCv = cv("maxcv");
  s.Stroke = mm("stroke");
  s.SeatDia = mm("seatdia");
  s.StemDia = mm("stemdia");
  s.PBStemDia = mm("pbstemdia");
  s.PBSleeveDia = mm("pbsleevedia");
  s.MaxPower = args.Units.Power->convert(
      CalcUnit::Power, s.PowerUnit,
      ReadChildFloat(valve, IsLiquid(s.Phase) ? "liquidpower" : "gaspower"));
  s.FiFactor = ReadChildFloat(valve, "fifactor");
  s.AcousticEfficiency = ReadChildFloat(valve, "etaf");
  return s;
}

double ActualCv(const xPageArgs& args, double standard, double comboTrim) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const double p = ReadChildFloat(process, "percentcv") / 100;
  const double fcv = ReadChildFloat(process, "factorcv");
  const double fcc = ReadChildFloat(process, "factorcc");
  if (!ReadChildBoolean(process, "combotrim")) return standard * fcv * p;
  return comboTrim * fcc > standard * fcv ? p * standard * fcv : p * comboTrim * fcc;
}

rCurvePoints ValveCurve(const xPageArgs& args, const std::string& name) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const pugi::xml_node valve = process.child("valve");
  const bool characteristic = name == "characteristic";
  const std::string text = characteristic ? PhaseItem::Characteristic(process, valve)
                                          : ReadChildText(valve, name);
  const xBezierCurve curve(text, cCurveFunction_x);
  rCurvePoints points;
  for (int i = 0; i <= 10; ++i) {
    points.Open.push_back(10.0 * i);
    const double value = curve.Lookup(i / 10.0);
    points.Value.push_back(characteristic ? 100 * value : value);
  }
  return points;
}

void WriteBespoke(const xPageArgs& args, const rValveSummary& s) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const pugi::xml_node valve = FindOrAddChild(process, "valve");
  if (!ReadChildBoolean(valve, "bespoke")) return;
  // A bespoke valve must still pass flow and carry seat and stem loads.
  if (!(s.StandardCv > 0) || !(s.ActualCv > 0) || (s.ComboTrim && !(s.ComboTrimCv > 0)))
    throw xError("The flow coefficients of a bespoke valve must be greater than 0.");
  if (!(s.SeatDia > 0) || !(s.StemDia > 0))
    throw xError("The seat and stem diameters of a bespoke valve must be greater than 0.");
  // The bore of the size at the item's own rating: a heavier body has a smaller bore.
  xQuery sizes = SizesOfRating(args, process);
  if (!sizes.Locate("Display", {xValue(s.Size)}))
    throw xError("Size " + s.Size + " is not offered for " + ReadChildText(process, "prating") + ".");

  const auto toCv = [&](double v) {
    return args.Units.FlowCapacity->convert(s.CvUnit, CalcUnit::FlowCapacity, v);
  };
  const auto toMm = [&](double v) {
    return args.Units.Distance->convert(s.DistanceUnit, CalcUnit::Distance, v);
  };
  const auto write = [&](const char* name, double v) { WriteFloat(FindOrAddChild(valve, name), v); };
  WriteText(FindOrAddChild(valve, "name"), s.Model);
  WriteText(FindOrAddChild(valve, "size"), s.Size);
  write("diameter", sizes.FieldByName("Nominal").AsFloat());
  write("actualdiameter", sizes.FieldByName("ValveID").AsFloat());
  write("stdcv", toCv(s.StandardCv));
  write("combotrimcv", toCv(s.ComboTrimCv));
  write("vc", s.ActualCv);
  write("maxcv", toCv(s.ActualCv));
  const double kW = args.Units.Power->convert(s.PowerUnit, CalcUnit::Power, s.MaxPower);
  if (IsLiquid(s.Phase)) {
    write("fifactor", s.FiFactor);
    write("liquidpower", kW);
    write("etaf", s.AcousticEfficiency);
  } else {
    write("gaspower", kW);
  }
  WriteText(FindOrAddChild(valve, "stdact"), s.StdActuator);
  write("stroke", toMm(s.Stroke));
  write("seatdia", toMm(s.SeatDia));
  write("stemdia", toMm(s.StemDia));
  write("pbstemdia", toMm(s.PBStemDia));
  write("pbsleevedia", toMm(s.PBSleeveDia));
}
