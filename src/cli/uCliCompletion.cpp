/*
 * Builds a bash completion script from the program's command table by reading each command's usage
 * line for the words a user types literally. WordsOf takes every --option with one regex. It then
 * splits the line at " | " and, in each alternative, takes the word after the command name as a
 * set of subcommands when it is lower-case words joined by '|'. Joined flattens each set into a
 * space-separated list. BashCompletionScript writes one case arm per command, so the script
 * completes command names at the first word, subcommands at the second, and options on any word
 * starting with '-'.
 */
#include <cstddef>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/uCli.h"

namespace {

/// The words of a usage line a user can type as they are: the subcommands
/// (lower-case words, "a|b|c", right after the command name in any
/// alternative of the line) and the options ("--name").
struct xCommandWords {
  std::set<std::string> subcommands;
  std::set<std::string> options;
};

xCommandWords WordsOf(const xCliUsage& command) {
  xCommandWords words;
  static const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(command.usage.begin(), command.usage.end(), option);
       it != std::sregex_iterator(); ++it)
    words.options.insert(it->str());
  static const std::regex subcommand("[a-z][a-z-]*(\\|[a-z][a-z-]*)*");
  // "fluid liquid NAME T | fluid gas NAME T P": the word after the name in
  // each alternative of the line.
  const std::string separator = " | ";
  // Each pass reads one alternative up to the next " | " or the end of the line. from then jumps
  // past the separator, which puts it beyond the end after the last alternative and ends the loop.
  for (std::size_t from = 0; from <= command.usage.size();) {
    std::size_t to = command.usage.find(separator, from);
    if (to == std::string::npos) to = command.usage.size();
    std::istringstream tokens(command.usage.substr(from, to - from));
    from = to + separator.size();
    std::string first, second;
    tokens >> first >> second;
    // An alternative may start with the command name or straight at the next word. With the name
    // fluid, "fluid gas NAME T P" yields gas.
    const std::string& word = first == command.name ? second : first;
    // Placeholders such as NAME or FILE fail the lower-case pattern and add no subcommand.
    if (!std::regex_match(word, subcommand)) continue;
    std::istringstream choices(word);
    for (std::string choice; std::getline(choices, choice, '|');) words.subcommands.insert(choice);
  }
  return words;
}

std::string Joined(const std::set<std::string>& words) {
  std::string text;
  // A std::set iterates in sorted order, so each list comes out alphabetical and without
  // duplicates.
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::string BashCompletionScript(const std::vector<xCliUsage>& commands) {
  std::string names;
  std::string cases;
  for (const xCliUsage& command : commands) {
    names += command.name + " ";
    const xCommandWords words = WordsOf(command);
    cases += "    " + command.name + ") subcommands=\"" + Joined(words.subcommands) +
             "\"; options=\"" + Joined(words.options) + "\" ;;\n";
  }
  return "# bash completion of dorvik, written by `dorvik --bash-completion` from the\n"
         "# program's own command table.\n"
         "_dorvik() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
         "    COMPREPLY=($(compgen -W \"" + names + "--help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  local subcommands=\"\" options=\"\"\n"
         "  case ${COMP_WORDS[1]} in\n" + cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "  elif [[ $COMP_CWORD -eq 2 && -n $subcommands ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=()  # file names, through -o default\n"
         "  fi\n"
         "}\n"
         "complete -o default -F _dorvik dorvik\n";
}
