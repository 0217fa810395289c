#pragma once
// The dorvik command: model runs, conversions, listings and documents from the
// command line, on the same core as the desktop program.
#include <pugixml.hpp>

#include <iosfwd>
#include <string>
#include <vector>

/// What a command reads and writes.
struct xCliContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

/// Runs one command line (without the program name). Returns the exit status:
/// 0 done, 2 bad input (the message is on `err`), 1 any other failure.
int RunDorvik(const std::vector<std::string>& args, xCliContext& context);

/// A command of the command table: its name and its usage line in the help.
struct xCliUsage {
  std::string name;
  std::string usage;
};
/// The bash completion script of dorvik: the command names, and for each
/// command the subcommands and options its usage line names.
std::string BashCompletionScript(const std::vector<xCliUsage>& commands);

/// A number with full precision and "." as separator.
std::string CliNumber(double value);
/// Reads a number argument written with "."; throws xError naming the argument.
double CliArgumentNumber(const std::string& text, const std::string& what);
/// Loads a quote file (quote/items/item), an item list (items/item) or an
/// item document (item under the document element) into `doc`, numbers in
/// the user's format, and returns its items. Throws xError for a missing or
/// malformed file and for a file without items.
std::vector<pugi::xml_node> CliLoadItems(const std::string& file, pugi::xml_document& doc);

// Commands, each given the arguments after its own name.
int CliConvert(const std::vector<std::string>& args, xCliContext& context);
int CliUnits(const std::vector<std::string>& args, xCliContext& context);
int CliDemo(const std::vector<std::string>& args, xCliContext& context);
int CliPdfSample(const std::vector<std::string>& args, xCliContext& context);
int CliPdf(const std::vector<std::string>& args, xCliContext& context);
int CliQuotation(const std::vector<std::string>& args, xCliContext& context);
int CliSize(const std::vector<std::string>& args, xCliContext& context);
int CliCharacteristic(const std::vector<std::string>& args, xCliContext& context);
int CliModel(const std::vector<std::string>& args, xCliContext& context);
int CliFluid(const std::vector<std::string>& args, xCliContext& context);
int CliPrice(const std::vector<std::string>& args, xCliContext& context);
int CliPrices(const std::vector<std::string>& args, xCliContext& context);
int CliActuator(const std::vector<std::string>& args, xCliContext& context);
int CliTrim(const std::vector<std::string>& args, xCliContext& context);
int CliSpecSheet(const std::vector<std::string>& args, xCliContext& context);
int CliRating(const std::vector<std::string>& args, xCliContext& context);
int CliRecommend(const std::vector<std::string>& args, xCliContext& context);
int CliImportDuties(const std::vector<std::string>& args, xCliContext& context);
int CliExport(const std::vector<std::string>& args, xCliContext& context);
int CliInstalled(const std::vector<std::string>& args, xCliContext& context);
int CliStore(const std::vector<std::string>& args, xCliContext& context);

// Subcommands of `model`, reading their JSON input from `context.in`.
int CliModelGas(xCliContext& context);
int CliModelTwoPhase(xCliContext& context);
