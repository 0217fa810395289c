#include "cli/uCli.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <exception>
#include <filesystem>
#include <new>
#include <ostream>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uVersionRecord.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>&, xCliContext&);
};

const Command kCommands[] = {
    {"convert",
     "convert QUANTITY FROM TO VALUE [--rho R] [--p P] [--t T] [--atm VALUE UNIT]   (VALUE in\n"
     "           unit FROM, printed in unit TO; R in kg/m³, P in kPa(a), T in K; --atm VALUE in UNIT)",
     CliConvert},
    {"units", "units QUANTITY [--liquid|--gas]", CliUnits},
    {"demo", "demo", CliDemo},
    {"pdf-sample", "pdf-sample OUT.pdf", CliPdfSample},
    {"pdf", "pdf QUOTE.dqf OUT.pdf [--json]", CliPdf},
    {"quotation", "quotation QUOTE.dqf OUT.pdf [--json]", CliQuotation},
    {"model", "model liquid|liquid-noise|gas|twophase < INPUT.json   (in calculation units)",
     CliModel},
    {"fluid", "fluid liquid NAME T | fluid gas NAME T P   (T in K, P in kPa(a))", CliFluid},
    {"size",
     "size FILE [--item N] [--size TEXT [--cv VALUE]] [--write] [--json]   (TEXT a valve size\n"
     "           as the valve list writes it, e.g. 3\"; VALUE in the item's flow-coefficient unit)",
     CliSize},
    {"price", "price FILE [--item N] [--pdf OUT.pdf] [--json] [--write] [--reprice]", CliPrice},
    {"prices", "prices export FILE.csv|FILE.xlsx | prices import FILE [--name TEXT]", CliPrices},
    {"characteristic", "characteristic FILE [--item N] --svg OUT.svg [--json]", CliCharacteristic},
    {"actuator", "actuator FILE [--item N] [--size] [--write] [--json]", CliActuator},
    {"trim", "trim FILE [--item N] [--write] [--json] [--svg DIR]", CliTrim},
    {"specsheet", "specsheet FILE [--item N] [--write] [--json]", CliSpecSheet},
    {"rating", "rating MATERIAL T P [--json]   (T in K, P in kPa(a))", CliRating},
    {"recommend", "recommend FILE [--item N] [--json]", CliRecommend},
    {"import-duties", "import-duties QUOTE.dqf SHEET.xlsx|SHEET.csv [--sheet NAME] [--write]",
     CliImportDuties},
    {"export", "export QUOTE.dqf OUT.xlsx|OUT.csv", CliExport},
    {"installed",
     "installed < INPUT.json | installed FILE [--item N] [--json] [--csv OUT] [--svg DIR]\n"
     "           | installed rules show|set|reset",
     CliInstalled},
    {"store",
     "store init|put|get|list|history|import|export URL ... [--revision N] [--comment TEXT]\n"
     "           [--json]   (the team quote store; N a revision number)",
     CliStore},
};

void PrintHelp(std::ostream& out) {
  out << "dorvik " << VersionText(BuiltVersion()) << ": control valve sizing from the command line\n\nUsage:\n";
  for (const auto& command : kCommands) out << "  dorvik " << command.usage << "\n";
  out << "  dorvik --help | --version | --bash-completion\n\n"
         "Quantities: temperature, pressure, pressure-difference, flow, density, viscosity,\n"
         "power, velocity, flow-capacity, distance, force.\n\n"
         "Numbers: N after --item is an item's place in the file, counted from 1; after\n"
         "--revision, a revision of the team store. JSON input and --json output are in\n"
         "calculation units unless the command names others: temperature K, pressure\n"
         "kPa(a), pressure difference kPa, liquid flow m³/hr, mass flow kg/hr, density\n"
         "kg/m³, kinematic viscosity m²/s, power kW, velocity m/s, flow coefficient Cv,\n"
         "distance mm, force N. Files are in the item's own units.\n\n"
         "Errors go to standard error with exit status 2.\n";
}

std::vector<xCliUsage> CommandUsages() {
  std::vector<xCliUsage> usages;
  for (const auto& command : kCommands) usages.push_back({command.name, command.usage});
  return usages;
}

}  // namespace

std::string CliNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double CliArgumentNumber(const std::string& text, const std::string& what) {
  // As numbers in item documents are read (the user's separator, a leading
  // "+"), and with "." whatever the separator, as scripts write them.
  double value = 0;
  bool read = TryTextToFloat(text, value);
  if (!read) {
    const std::string_view digits =
        !text.empty() && text.front() == '+' ? std::string_view(text).substr(1) : text;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    read = !digits.empty() && result.ec == std::errc() &&
           result.ptr == digits.data() + digits.size() &&
           !(text.front() == '+' && digits.front() == '-');
  }
  if (!read || !std::isfinite(value)) throw xError("Not a number for " + what + ": " + text);
  return value;
}

int RunDorvik(const std::vector<std::string>& args, xCliContext& context) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(args.empty() ? context.err : context.out);
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--bash-completion") {
    context.out << BashCompletionScript(CommandUsages());
    return 0;
  }
  if (args[0] == "--version") {
    context.out << "dorvik " << VersionText(BuiltVersion()) << "\n";
    return 0;
  }
  for (const auto& command : kCommands) {
    if (args[0] != command.name) continue;
    try {
      return command.run({args.begin() + 1, args.end()}, context);
    } catch (const xError& error) {
      context.err << error.what() << "\n";
      return 2;
    } catch (const std::filesystem::filesystem_error& error) {
      context.err << "Cannot use " << error.path1().string() << ": "
                  << FileErrorText(error.code().value()) << "\n";
      return 2;
    } catch (const std::bad_alloc&) {
      context.err << "dorvik " << command.name << " ran out of memory and stopped.\n";
      return 1;
    } catch (const std::exception&) {
      // A library's own words ("vector::_M_range_check") are no message for
      // an engineer; the commands name the item and field wherever they can.
      context.err << "dorvik " << command.name
                  << " stopped on a fault of its own; its input was not changed.\n";
      return 1;
    }
  }
  context.err << "Unknown command: " << args[0] << "\n";
  PrintHelp(context.err);
  return 2;
}
