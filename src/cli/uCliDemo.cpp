// dorvik demo: a short tour of what the core does, for `make run`.
#include <ostream>

#include "cli/uCli.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uVersionRecord.h"
#include "reference/uConverters.h"
#include "item/uItemDocument.h"

int CliDemo(const std::vector<std::string>& args, xCliContext& context) {
  // The demo takes no arguments; anything after it gives the usage text.
  if (!args.empty()) throw xError("Usage: dorvik demo");
  xDBConnection db(ReferenceDatabasePath());
  xUnits units = CreateUnits(db);
  auto& out = context.out;
  out << "Dorvik " << VersionText(BuiltVersion()) << " - reference database " << db.Path() << "\n\n";

  out << "A duty in plant units, converted to the calculation units:\n";
  // Each line converts a fixed sample value through the same converters that dorvik convert uses.
  out << "  inlet pressure   25 bar(g)     = "
      << FloatToText(units.Pressure->convert("bar(g)", "kPa(a)", 25)) << " kPa(a)\n";
  out << "  temperature      120 °C        = "
      << FloatToText(units.Temp->convert("°C", "Kelvin", 120)) << " K\n";
  out << "  water flow       450 US gpm    = "
      << FloatToText(units.Flow->convert("US gpm", "m³/hr", 450)) << " m³/hr\n";
  out << "  steam flow       12 t/hr       = "
      << FloatToText(units.Flow->convert("t/hr", "kg/hr", 12)) << " kg/hr\n";
  // The extra arguments follow the order of the full flow conversion in dorvik convert: density
  // 0.8 kg/m³, pressure 101.325 kPa(a), temperature 288.15 K.
  out << "  gas flow         2 MMSCFD      = "
      << FloatToText(units.Flow->convert("MMSCFD", "Sm³/hr", 2, 0.8, 101.325, 288.15))
      << " Sm³/hr\n";
  out << "  flow capacity    100 Kv        = "
      << FloatToText(units.FlowCapacity->convert("Kv", "Cv", 100)) << " Cv\n\n";

  out << "Significant figures as the results pages show them:\n";
  // Three values of very different size show FloatToText beside the three-figure SigFigText form.
  for (const double value : {1234.5, 0.0012345, 98765.4321})
    out << "  " << FloatToText(value) << " -> " << SigFigText(3, value) << " (3 figures)\n";
  out << "\nRun `dorvik --help` for the commands.\n";
  return 0;
}
