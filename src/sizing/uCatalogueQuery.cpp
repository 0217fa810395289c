#include "sizing/uCatalogueQuery.h"

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"
#include "item/uItemDocument.h"

namespace {

double ChildOr(pugi::xml_node process, const char* name, double fallback) {
  return ReadChildText(process, name).empty() ? fallback : ReadChildFloat(process, name);
}

}  // namespace

rValveSpecification ReadValveSpecification(pugi::xml_node process) {
  rValveSpecification spec;
  spec.vlvtype = ReadChildText(process, "vlvtype");
  spec.trim = ReadChildText(process, "trim");
  spec.flowdirn = ReadChildText(process, "flowdirn");
  spec.flowchar = ReadChildText(process, "flowchar");
  spec.prating = ReadChildText(process, "prating");
  spec.percentcv = ChildOr(process, "percentcv", 100);
  spec.factorcv = ChildOr(process, "factorcv", 1);
  spec.factorcc = ChildOr(process, "factorcc", 1);
  spec.combotrim = ReadChildBoolean(process, "combotrim");
  return spec;
}

std::string ValveCatalogueSQL(const std::string& phase, const rValveSpecification& spec) {
  const bool twoPhase = phase == "Two Phase" || phase == "TwoPhase";
  if (!twoPhase && phase != "Liquid" && phase != "Gas") throw xError("Unknown phase: " + phase);
  const std::string suitable = twoPhase ? "TwoPhaseSuitable" : phase + "Suitable";
  const std::string percent = FloatToTextC(spec.percentcv);
  const std::string fcv = FloatToTextC(spec.factorcv);
  const std::string fcc = FloatToTextC(spec.factorcc);

  std::string maxCv;
  if (twoPhase) {
    maxCv = std::string(spec.combotrim ? "Valves.ComboTrimCv" : "Valves.Cv") + " * " + percent +
            " / 100.0 * " + fcv;
  } else if (spec.combotrim) {
    // The combination trim limits the valve to the smaller of its two parts.
    maxCv = percent + " / 100.0 * MIN(Valves.Cv * " + fcv + ", Valves.ComboTrimCv * " + fcc + ")";
  } else {
    maxCv = "Valves.Cv * " + percent + " / 100.0 * " + fcv;
  }
  return "select Valves.*, " + maxCv + " as MaxCv, VlvSize.Display as VlvSizeDisplay, " +
         (twoPhase ? "" : "VlvSize.Nominal as VlvSizeNominal, ") +
         "VlvID.ID as ActualDiameter, ValveType.Actuator as Actuator"
         " from Valves"
         " join ValveType on Valves.VlvTypeID = ValveType.ID"
         " join ValveTrim on Valves.VlvTrimID = ValveTrim.ID"
         " join ValveFlowDirn on Valves.VlvFlowDirnID = ValveFlowDirn.ID"
         " join ValveObturator on Valves.VlvObturatorID = ValveObturator.ID"
         " join ValveChar on ValveChar.Obturator = ValveObturator.ID"
         " join PRating on Valves.PRatingID = PRating.ID"
         " join VlvSize on Valves.ValveSize = VlvSize.ID"
         " join VlvID on VlvID.VlvSize_Ref = Valves.ValveSize and VlvID.PRating_Ref = "
         "Valves.PRatingID"
         " where ValveType.Display = ? and ValveTrim.Display = ? and ValveFlowDirn.Display = ?"
         " and ValveChar.Display = ? and PRating.Display = ? and Valves." +
         suitable + " = 1 order by Valves.ValveSize, Valves.Cv ;";
}

void OpenValveCatalogue(xQuery& valves, const std::string& phase, const rValveSpecification& spec) {
  valves.SetSQL(ValveCatalogueSQL(phase, spec));
  valves.Parameters = {xValue(spec.vlvtype), xValue(spec.trim), xValue(spec.flowdirn),
                       xValue(spec.flowchar), xValue(spec.prating)};
  valves.Open();
}
