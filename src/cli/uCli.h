#pragma once
// The dorvik command: model runs, conversions, listings and documents from the
// command line, on the same core as the desktop program.
#include <iosfwd>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

/// What a command reads and writes.
struct xCliContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

/// Runs one command line (without the program name). Returns the exit status:
/// 0 done, 2 bad input (the message is on `err`), 1 any other failure.
int RunDorvik(const std::vector<std::string>& args, xCliContext& context);

/// The items of a quote file (quote/items/item), of an item list (items/item)
/// or of an item document (item under the document element).
std::vector<pugi::xml_node> CliItemsOf(const pugi::xml_document& doc);

/// A number with full precision and "." as separator.
std::string CliNumber(double value);
/// Reads a number argument written with "."; throws xError naming the argument.
double CliArgumentNumber(const std::string& text, const std::string& what);

// Commands, each given the arguments after its own name.
int CliConvert(const std::vector<std::string>& args, xCliContext& context);
int CliUnits(const std::vector<std::string>& args, xCliContext& context);
int CliDemo(const std::vector<std::string>& args, xCliContext& context);
int CliPdfSample(const std::vector<std::string>& args, xCliContext& context);
int CliSize(const std::vector<std::string>& args, xCliContext& context);
int CliModel(const std::vector<std::string>& args, xCliContext& context);
int CliFluid(const std::vector<std::string>& args, xCliContext& context);
int CliPrice(const std::vector<std::string>& args, xCliContext& context);

// Subcommands of `model`, reading their JSON input from `context.in`.
int CliModelGas(xCliContext& context);
int CliModelTwoPhase(xCliContext& context);
