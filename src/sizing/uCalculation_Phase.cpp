#include "sizing/uCalculation_Phase.h"

#include <algorithm>
#include <cmath>

#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_8_4_2015.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Gas.h"
#include "sizing/uCalculation_Liquid.h"
#include "sizing/uCalculation_TwoPhase.h"
#include "item/uItemDocument.h"

namespace PhaseItem {

pugi::xml_node Process(const xPageArgs& Args) {
  const pugi::xml_node process = Args.Item.child("process");
  if (!process) throw xError("The item has no process section.");
  return process;
}

std::vector<pugi::xml_node> Conditions(pugi::xml_node process) {
  std::vector<pugi::xml_node> list;
  for (pugi::xml_node c : process.child("conditions").children("condition")) list.push_back(c);
  return list;
}

std::string Unit(pugi::xml_node process, const char* path) {
  return process.child("units").first_element_by_path(path).text().get();
}

void SetAtmosphere(const xPageArgs& Args, pugi::xml_node process) {
  if (ReadChildText(process, "atmpressure").empty())
    Args.Units.Pressure->SetAtmPress(CalcUnit::Pressure, 101.325);
  else
    Args.Units.Pressure->SetAtmPress(Unit(process, "pressure"),
                                     ReadChildFloat(process, "atmpressure"));
}

double PressureKPa(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node parent,
                   const char* name) {
  return Args.Units.Pressure->convert(Unit(process, "pressure"), CalcUnit::Pressure,
                                      ReadChildFloat(parent, name));
}

double PressureDifference(const xPageArgs& Args, pugi::xml_node process, double kPa) {
  return Args.Units.Pressure->convertDifferential(CalcUnit::Pressure, Unit(process, "pressure"),
                                                  kPa);
}

void CopyColumn(pugi::xml_node valve, const char* name, const xValue& value) {
  WriteText(FindOrAddChild(valve, name), value.AsString());
}

void CopyColumnOr(pugi::xml_node valve, const char* name, const xValue& value,
                  const std::string& fallback) {
  WriteText(FindOrAddChild(valve, name), value.IsNull() ? fallback : value.AsString());
}

void CopyCommonColumns(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node valve,
                       const xQuery& Valves, const char* diameterColumn) {
  static const std::pair<const char*, const char*> columns[] = {
      {"actualdiameter", "ActualDiameter"},
      {"fl", "Fl"},
      {"fd", "Fd"},
      {"fifactor", "FiFactor"},
      {"characteristic", "Characteristic"},
      {"stages", "Stages"},
      {"size", "VlvSizeDisplay"},
      {"maxcv", "MaxCv"},
      {"stdcv", "Cv"},
      {"combotrimcv", "ComboTrimCv"},
      {"name", "Name"},
      {"stdact", "StdAct"},
      {"stroke", "Stroke"},
      {"seatdia", "SeatDia"},
      {"stemdia", "StemDia"},
      {"pbstemdia", "PBStemDia"},
      {"pbsleevedia", "PBSleeveDia"}};
  CopyColumn(valve, "diameter", Valves.FieldByName(diameterColumn));
  for (const auto& [element, column] : columns)
    CopyColumn(valve, element, Valves.FieldByName(column));
  WriteFloat(FindOrAddChild(valve, "vc"),
             Args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, Unit(process, "vc"),
                                              Valves.FieldByName("MaxCv").AsFloat()));
  WriteBoolean(FindOrAddChild(valve, "bespoke"), false);
}

void CopyLiquidColumns(pugi::xml_node valve, const xQuery& Valves) {
  CopyColumn(valve, "liquidpower", Valves.FieldByName("LiquidPower"));
  CopyColumn(valve, "etaf", Valves.FieldByName("EtaF"));
  CopyColumn(valve, "deltalf", Valves.FieldByName("DeltaLF"));
}

std::string Characteristic(pugi::xml_node process, pugi::xml_node valve) {
  const std::string text = ReadChildText(valve, "characteristic");
  return text == "<user defined>" ? ReadChildText(process, "valvechar") : text;
}

namespace {

/// The curve `text` held in `element`, refused with the element's name.
xBezierCurve CurveHeldIn(const std::string& text, const std::string& element) {
  const std::string name = "The valve characteristic (" + element + ")";
  if (text.empty()) throw xError(name + " is missing.");
  try {
    return xBezierCurve(text, cCurveFunction_x);
  } catch (const xError& error) {
    throw xError(name + " cannot be read: " + error.what());
  }
}

}  // namespace

xBezierCurve CharacteristicCurve(pugi::xml_node process, pugi::xml_node valve) {
  const bool own = ReadChildText(valve, "characteristic") == "<user defined>";
  return CurveHeldIn(Characteristic(process, valve), own ? "valvechar" : "valve/characteristic");
}

xBezierCurve ItemCharacteristicCurve(pugi::xml_node process) {
  return CurveHeldIn(ReadChildText(process, "valvechar"), "valvechar");
}

int Stages(pugi::xml_node valve) {
  const std::string text = ReadChildText(valve, "stages");
  return text.empty() ? 0 : static_cast<int>(TextToInteger(text));
}

bool NoiseIEC(pugi::xml_node process) {
  // The analysis page creates the switch as "true".
  return ReadChildText(process, "iecnoise").empty() || ReadChildBoolean(process, "iecnoise");
}

double MaxNoise(pugi::xml_node process) {
  // The process page creates the limit as 85 dBA.
  return ReadChildText(process, "maxnoise").empty() ? 85.0 : ReadChildFloat(process, "maxnoise");
}

std::string NoiseMethod(pugi::xml_node process, const char* edition) {
  return ReadChildText(process, "noisemethod") == edition ? std::string(edition) : std::string();
}

std::string NoiseMethodUsed(pugi::xml_node process, const std::string& phase) {
  if (phase == "Liquid") return NoiseMethod(process, IEC60534_8_4_2015::kMethodName);
  if (phase == "Gas") return NoiseMethod(process, IEC60534_8_3_2010::kMethodName);
  return {};
}

void WriteNoiseSpectrum(pugi::xml_node condition, const std::vector<rSpectrumBand>& spectrum) {
  if (spectrum.empty()) {
    condition.remove_child("noisespectrum");
    return;
  }
  std::string text;
  for (const auto& band : spectrum)
    text += FloatToTextC(band.f) + "\\" + FloatToTextC(band.LA) + "\\";
  FindOrAddChild(condition, "noisespectrum").text().set(text.c_str());
}

std::vector<rSpectrumBand> ReadNoiseSpectrum(pugi::xml_node condition) {
  const std::string text = ReadChildText(condition, "noisespectrum");
  std::vector<double> numbers;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\\', start);
    if (end == std::string::npos) return {};
    try {
      numbers.push_back(TextToFloat(std::string_view(text).substr(start, end - start), '.'));
    } catch (const xError&) {
      return {};
    }
    start = end + 1;
  }
  if (numbers.size() % 2 != 0) return {};
  std::vector<rSpectrumBand> bands;
  for (std::size_t i = 0; i < numbers.size(); i += 2) bands.push_back({numbers[i], numbers[i + 1]});
  return bands;
}

double NoiseDistance(pugi::xml_node process) {
  return static_cast<double>(ReadChildInteger(process, "noisedist"));
}

double NoiseAttenuation(pugi::xml_node process) {
  return ReadChildFloat(process, "noiseattenuation");
}

double PipeAtten(pugi::xml_node process) {
  return ReadChildFloat(process, "pipeatten");
}

double PlateMultiplier(pugi::xml_node plate) {
  return ReadChildText(plate, "cvmultiplier").empty() ? 1.0 : ReadChildFloat(plate, "cvmultiplier");
}

void WritePlate(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node plate,
                const xQuery& Diffusers, double cvModified, double maxPr, double maxNoise,
                double maxVelocity) {
  CopyColumn(plate, "size", Diffusers.FieldByName("Display"));
  CopyColumn(plate, "nominal", Diffusers.FieldByName("Nominal"));
  CopyColumn(plate, "vc", Diffusers.FieldByName("Cv"));
  CopyColumn(plate, "comment", Diffusers.FieldByName("Description"));
  WriteFloat(FindOrAddChild(plate, "cvmodified"), cvModified);
  WriteResult(FindOrAddChild(plate, "maxpr"), maxPr);
  WriteResult(FindOrAddChild(plate, "maxnoise"), maxNoise);
  WriteResult(
      FindOrAddChild(plate, "maxvelocity"),
      Args.Units.Velocity->convert(CalcUnit::Velocity, Unit(process, "velocity"), maxVelocity));
}

rPlateCount PlateCount(pugi::xml_node process) {
  const pugi::xml_node plates = process.child("plates");
  const std::string stored = ReadChildText(plates, "number");
  if (stored.empty()) return {};
  const double number = ReadChildFloat(plates, "number");
  // Bounded before the conversion: 1e300 plates is no count an int holds.
  rPlateCount result{static_cast<int>(std::clamp(std::floor(number), 0.0, double(kMaxItemPlates))), {}};
  if (number != result.Count)
    result.Notice = "The plate count (plates/number) is " + stored + "; an item has 0 to " +
                    std::to_string(kMaxItemPlates) + " restriction plates, so " +
                    std::to_string(result.Count) + " are used.";
  return result;
}

bool PlatesFitted(pugi::xml_node process) {
  const pugi::xml_node plates = process.child("plates");
  return plates.child("number") && ReadChildFloat(plates, "number") != 0;
}

void WriteResultTo(pugi::xml_node condition, const char* name, double value, bool error) {
  WriteResult(FindOrAddChild(condition, name), value, error);
}

void WritePercentOpen(pugi::xml_node condition, double percentOpen) {
  if (percentOpen >= 100)
    WriteResult(FindOrAddChild(condition, "percentopen"), 100, true, ">100");
  else
    WriteResult(FindOrAddChild(condition, "percentopen"), percentOpen);
}

void WriteNoise(pugi::xml_node condition, double noise, double maxNoise) {
  const pugi::xml_node element = FindOrAddChild(condition, "noise");
  if (noise == 0)
    WriteResult(element, 0, false, "N/A");
  else if (noise < 70)
    WriteResult(element, 70, false, "<70");
  else
    WriteResult(element, noise, noise > maxNoise);
}

void WriteWarnings(pugi::xml_node condition, const std::vector<std::string>& warnings) {
  // Only the first three reach the item.
  const char* names[] = {"warning1", "warning2", "warning3"};
  for (std::size_t i = 0; i < 3; ++i) {
    const pugi::xml_node element = FindOrAddChild(condition, names[i]);
    WriteText(element, "");
    if (i < warnings.size()) WriteText(element, warnings[i]);
  }
}

void WriteCommonResults(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node condition,
                        double Cv, double percentOpen, double noise, double maxNoise, double dp) {
  WriteResultTo(condition, "vc",
                Args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, Unit(process, "vc"), Cv));
  WritePercentOpen(condition, percentOpen);
  WriteNoise(condition, noise, maxNoise);
  WriteResultTo(condition, "dp", PressureDifference(Args, process, dp));
}

void WritePressureKeepingAttributes(pugi::xml_node element, double value) {
  WriteFloat(element, value);
  pugi::xml_attribute sigfigs = element.attribute("sigfigs");
  if (!sigfigs) sigfigs = element.append_attribute("sigfigs");
  sigfigs.set_value("3");
}

pugi::xml_node PlateElement(pugi::xml_node process, int plate) {
  return FindOrAddChild(FindOrAddChild(process, "plates"), "plate" + std::to_string(plate));
}

std::string PlatePressureName(int k) {
  return "p" + std::to_string(k + 1);
}

std::string PlateOutletName(int Plates, int Plate) {
  return Plate == Plates ? "pout" : "p" + std::to_string(Plate + 2);
}

std::string ConstantCurve(double value) {
  const std::string v = FloatToTextC(value);
  return "0\\" + v + "\\0\\" + v + "\\1\\" + v + "\\1\\" + v + "\\";
}

}  // namespace PhaseItem

using namespace PhaseItem;

namespace {

bool NoConditionFullyOpen(pugi::xml_node process) {
  for (pugi::xml_node condition : Conditions(process))
    if (ReadChildFloat(condition, "percentopen") == 100) return false;
  return true;
}

/// Fraction of the valve's drop that plate `Plate` of `Plates` aims to take.
double PlateFraction(int Plates, int Plate) {
  static const double f[3][3] = {{0.3, 0, 0}, {0.4, 0.15, 0}, {0.5, 0.2, 0.07}};
  if (Plates < 1 || Plates > 3 || Plate < 1 || Plate > Plates)
    throw xError("Plate " + std::to_string(Plate) + " of " + std::to_string(Plates) +
                 " does not exist.");
  return f[Plates - 1][Plate - 1];
}

}  // namespace

void xCalculation_Phase::SizeValveInPasses(const xPageArgs& Args, xQuery& Valves,
                                           const Acceptance& secondPass) {
  const pugi::xml_node process = Process(Args);
  int lastCalculated = -1;
  auto calculate = [&] {
    SelectValve(Args, Valves);
    lastCalculated = Valves.RecNo();
  };

  Valves.First();
  // First pass: the smallest preferred valve that passes the flow.
  for (; !Valves.Eof(); Valves.Next()) {
    if (!Valves.FieldByName("UpStop").AsBoolean()) continue;
    calculate();
    if (NoConditionFullyOpen(process)) break;
  }
  // Second pass: from there on, the first valve that is also not too fast.
  for (; !Valves.Eof(); Valves.Next()) {
    calculate();
    if (NoConditionFullyOpen(process) && secondPass(process)) return;
  }
  // None qualifies: the item keeps the last valve calculated, and so does the cursor.
  if (lastCalculated >= 0) Valves.MoveTo(lastCalculated);
}

void xCalculation_Phase::SelectNoDiffuser(const xPageArgs& Args) {
  for (pugi::xml_node condition : Conditions(Process(Args)))
    WriteText(FindOrAddChild(condition, "p2"), ReadChildText(condition, "pout"));
}

void xCalculation_Phase::SizeDiffuserByPressure(const xPageArgs& Args, xQuery& Diffusers,
                                                std::uint8_t Plates, std::uint8_t Plate) {
  const pugi::xml_node process = Process(Args);
  const double f = PlateFraction(Plates, Plate);
  Diffusers.First();
  const std::vector<pugi::xml_node> conditions = Conditions(process);
  if (conditions.empty() || Diffusers.Eof()) return;
  const pugi::xml_node first = conditions.front();
  SetAtmosphere(Args, process);
  const std::string unit = Unit(process, "pressure");
  auto& pressure = *Args.Units.Pressure;

  // Target inlet pressure of the plate, at most 4.5 times its outlet pressure.
  const double pout = ReadChildFloat(first, "pout");
  double target = pout + f * (ReadChildFloat(first, "p1") - pout);
  const double outletKPa = pressure.convert(
      unit, CalcUnit::Pressure, ReadChildFloat(first, PlateOutletName(Plates, Plate).c_str()));
  if (pressure.convert(unit, CalcUnit::Pressure, target) / outletKPa > 4.5)
    target = pressure.convert(CalcUnit::Pressure, unit, 4.5 * outletKPa);

  const std::string inletName = PlatePressureName(Plate);
  double previous = 1e8;
  double difference = 0, lastDifference = 0;
  int calculated = 0;
  while (previous > target && !Diffusers.Eof()) {
    lastDifference = difference;
    SelectDiffuser(Args, Diffusers, Plates, Plate);
    previous = ReadChildFloat(first, inletName);
    difference = target - previous;
    ++calculated;
    Diffusers.Next();
  }
  // Of the last two plates, keep the one whose inlet pressure is nearer the target.
  const int last = Diffusers.RecNo() - 1;
  if (calculated >= 2 && std::fabs(difference) > std::fabs(lastDifference)) {
    Diffusers.MoveTo(last - 1);
    SelectDiffuser(Args, Diffusers, Plates, Plate);
  } else {
    Diffusers.MoveTo(last);
  }
}

std::unique_ptr<xCalculation_Phase> CreatePhaseCalculation(const std::string& phase) {
  if (phase == "Liquid") return std::make_unique<xCalculation_Liquid>();
  if (phase == "Gas") return std::make_unique<xCalculation_Gas>();
  if (phase == "Two Phase" || phase == "TwoPhase") return std::make_unique<xCalculation_TwoPhase>();
  throw xError("Unknown phase: " + phase);
}
