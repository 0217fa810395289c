#include "actuator/uCalculation_Actuator.h"

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

namespace {

struct rSections {
  pugi::xml_node process, units, actuator;
};

rSections Sections(const xPageArgs& Args) {
  rSections s;
  s.process = PhaseItem::Process(Args);
  s.units = s.process.child("units");
  if (!s.units) throw xError("The item has no units section.");
  s.actuator = s.process.child("actuator");
  if (!s.actuator) throw xError("The item has no actuator section.");
  return s;
}

std::string Unit(pugi::xml_node units, const char* name) { return ReadChildText(units, name); }

}  // namespace

rGoverningPressures GoverningCondition(pugi::xml_node first) {
  rGoverningPressures governing;
  double largest = 0;
  for (pugi::xml_node c = first; c; c = c.next_sibling("condition")) {
    const double p1 = ReadChildFloat(c, "p1"), p2 = ReadChildFloat(c, "p2");
    if (p1 - p2 > largest) {
      largest = p1 - p2;
      governing = {p1, p2};
    }
  }
  return governing;
}

double RateToNPerMm(const xUnits& units, const std::string& forceUnit,
                    const std::string& distanceUnit, double value) {
  if (value == 0) return 0;
  const double perMm = units.Distance->convert(distanceUnit, CalcUnit::Distance, 1.0 / value);
  return units.Force->convert(forceUnit, CalcUnit::Force, 1.0 / perMm);
}

double RateFromNPerMm(const xUnits& units, const std::string& forceUnit,
                      const std::string& distanceUnit, double value) {
  if (value == 0) return 0;
  const double z = units.Distance->convert(CalcUnit::Distance, distanceUnit, 1.0 / value);
  return units.Force->convert(CalcUnit::Force, forceUnit, 1.0 / z);
}

rActuatorData ReadActuatorData(const xPageArgs& Args) {
  const rSections s = Sections(Args);
  // Gauge pressures are taken over this item's atmosphere, not whichever
  // item the converters served last.
  PhaseItem::SetAtmosphere(Args, s.process);
  const pugi::xml_node conditions = FindOrAddChild(s.process, "conditions");
  const rGoverningPressures governing = GoverningCondition(FindOrAddChild(conditions, "condition"));

  const xUnits& u = Args.Units;
  const std::string pressure = Unit(s.units, "pressure"), distance = Unit(s.units, "distance"),
                    force = Unit(s.units, "force");
  const pugi::xml_node a = s.actuator;
  auto mm = [&](const char* name) {
    return u.Distance->convert(distance, CalcUnit::Distance, ReadChildFloat(a, name));
  };
  auto newton = [&](const char* name) {
    return u.Force->convert(force, CalcUnit::Force, ReadChildFloat(a, name));
  };
  rActuatorData d;
  d.P1 = u.Pressure->convert(pressure, CalcUnit::Pressure, governing.p1);
  d.P2 = u.Pressure->convert(pressure, CalcUnit::Pressure, governing.p2);
  d.maxDP = u.Pressure->convertDifferential(pressure, CalcUnit::Pressure,
                                            ReadChildFloat(a, "pshutoff"));
  d.FlowOver = ReadChildText(s.process, "flowdirn") == "Over";
  d.PressBal = ReadChildBoolean(a, "balanced");
  d.SupplyPress = u.Pressure->convert(Unit(s.units, "airsupply"), "bar(g)",
                                      ReadChildFloat(a, "psupply"));
  d.StemDia = mm("stemdia");
  d.SeatDia = mm("seatdia");
  d.SleeveDia = mm("sleevedia");
  d.Stroke = mm("stroke");
  d.CylinderAreaUnder = ReadChildFloat(a, "areabelow");
  d.CylinderAreaOver = ReadChildFloat(a, "areaabove");
  d.Precompression = newton("precompression");
  d.PackingFriction = newton("packingfriction");
  d.SeatLoading = RateToNPerMm(u, force, distance, ReadChildFloat(a, "seatloading"));
  d.SpringRate = RateToNPerMm(u, force, distance, ReadChildFloat(a, "springrate"));
  d.DoubleActing = ReadChildText(a, "action") == "Double Acting";
  return d;
}

void xCalculation_Actuator::SizeActuator(const xPageArgs& Args) {
  const rActuatorData data = ReadActuatorData(Args);
  const rSections s = Sections(Args);
  const auto model = CreateLinearActuator(ReadChildText(s.actuator, "failaction"), data);
  model->Calculate();

  const std::string force = Unit(s.units, "force"), distance = Unit(s.units, "distance");
  const pugi::xml_node forces = FindOrAddChild(s.actuator, "forces");
  for (const rForceRowNode& r : kForceRowNodes) {
    const pugi::xml_node rowNode = FindOrAddChild(FindOrAddChild(forces, r.group), r.node);
    for (int col = 1; col <= ForceCol::Count; ++col) {
      const xForceAttrib& entry = model->Force(r.row, col);
      pugi::xml_node node = FindOrAddChild(rowNode, kForceColumnNodes[col - 1]);
      static const char* const colours[] = {"normal", "solution", "error"};
      auto attribute = [&](const char* name) {
        pugi::xml_attribute at = node.attribute(name);
        return at ? at : node.append_attribute(name);
      };
      attribute("dirn").set_value(entry.direction == 0 ? "up" : "down");
      attribute("colour").set_value(colours[entry.colour]);
      attribute("visible").set_value(entry.visible ? "true" : "false");
      if (col != ForceCol::Seat)
        WriteFloat(node, Args.Units.Force->convert(CalcUnit::Force, force, entry.value));
      else if (entry.value == 0)
        WriteText(node, "0");
      else
        WriteFloat(node, RateFromNPerMm(Args.Units, force, distance, entry.value));
    }
  }
  WriteFloat(FindOrAddChild(s.actuator, "thrust"),
             Args.Units.Force->convert(CalcUnit::Force, force, model->RequiredThrust));
}
