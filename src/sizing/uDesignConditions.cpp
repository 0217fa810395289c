#include "sizing/uDesignConditions.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "sizing/uCalculation_Phase.h"

rDesignConditions DesignFromConditions(const xPageArgs& Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  rDesignConditions d;
  d.maxp = d.maxt = -9999999;
  // The coldest design temperature is never above freezing: 0 °C in the
  // item's unit (0 K would make every material read too cold).
  d.mint = Args.Units.Temp->convert("°C", PhaseItem::Unit(process, "temp"), 0);
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    d.maxp = std::max(d.maxp, ReadChildFloat(condition, "p1"));
    const double temp = ReadChildFloat(condition, "temp");
    d.maxt = std::max(d.maxt, temp);
    d.mint = std::min(d.mint, temp);
  }
  return d;
}

rDesignConditions ItemDesignConditions(const xPageArgs& Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  if (!process.child("bodymaterial")) return DesignFromConditions(Args);
  return {ReadChildFloat(process, "maxp"), ReadChildFloat(process, "maxt"),
          ReadChildFloat(process, "mint")};
}

double DesignPressureKPa(const xPageArgs& Args, double maxp) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  PhaseItem::SetAtmosphere(Args, process);
  return Args.Units.Pressure->convert(PhaseItem::Unit(process, "pressure"), CalcUnit::Pressure,
                                      maxp);
}

double DesignTemperatureK(const xPageArgs& Args, double temperature) {
  return Args.Units.Temp->convert(PhaseItem::Unit(PhaseItem::Process(Args), "temp"),
                                  CalcUnit::Temp, temperature);
}
