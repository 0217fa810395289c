// dorvik store: the team quote store on a PostgreSQL server from the command
// line, and the moves of a data folder into it and back. A save names the revision it was based on and is refused, with exit
// status 3, when someone has saved the quote since.
#include <nlohmann/json.hpp>

#include <exception>
#include <ostream>

#include "cli/uCli.h"
#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uStartup.h"
#include "quotes/uTeamStore.h"

namespace {

constexpr int kSaved = 0;
constexpr int kStale = 3;
constexpr int kFailed = 2;

constexpr const char* kUsage =
    "Usage: dorvik store init URL\n"
    "       dorvik store put URL CUSTOMER QUOTE FILE.dqf --revision N [--comment TEXT]\n"
    "       dorvik store get URL CUSTOMER QUOTE OUT.dqf [--revision N]\n"
    "       dorvik store list URL [--json]\n"
    "       dorvik store history URL CUSTOMER QUOTE [--json]\n"
    "       dorvik store import URL DATAFOLDER\n"
    "       dorvik store export URL DATAFOLDER";

struct rStoreArgs {
  std::vector<std::string> words;
  std::optional<int> revision;
  std::string comment;
  bool json = false;
};

rStoreArgs ParseStoreArgs(const std::vector<std::string>& args) {
  rStoreArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      out.json = true;
    } else if (arg == "--revision" || arg == "--comment") {
      if (i + 1 >= args.size()) throw xError("Missing value after " + arg);
      const std::string& value = args[++i];
      if (arg == "--comment") {
        out.comment = value;
        continue;
      }
      const double number = CliArgumentNumber(value, "--revision");
      if (number < 0 || number != static_cast<int>(number))
        throw xError("--revision takes a whole number from 0: " + value);
      out.revision = static_cast<int>(number);
    } else if (arg.starts_with("--")) {
      throw xError(std::string("Unknown option ") + arg + "\n" + kUsage);
    } else {
      out.words.push_back(arg);
    }
  }
  return out;
}

void Expect(const rStoreArgs& args, std::size_t words) {
  if (args.words.size() != words) throw xError(kUsage);
}

/// The store a command names: a PostgreSQL connection URI only, so that a
/// mistyped URI never becomes a new data folder.
const std::string& TeamUri(const std::string& uri) {
  if (!IsTeamStoreSetting(uri))
    throw xError("Not a PostgreSQL connection URI: " + RedactedStoreUri(uri) +
                 " (expected postgresql://host:port/database)");
  return uri;
}

std::unique_ptr<xQuoteBackend> OpenStore(const std::string& uri) {
  return OpenQuoteBackend(TeamUri(uri), {});
}

int Init(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 2);
  const int version = xTeamStore::Initialise(TeamUri(args.words[1]));
  context.out << "The quote store at " << RedactedStoreUri(args.words[1])
              << " is at schema version " << version << ".\n";
  return kSaved;
}

int Put(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 5);
  if (!args.revision) throw xError("dorvik store put needs --revision N (0 for a new quote)");
  pugi::xml_document document;
  LoadXmlFileOrThrow(args.words[4], document);
  if (!document.document_element().child("quote"))
    throw xError("Not a quote file: " + args.words[4]);
  const auto store = OpenStore(args.words[1]);
  const xSaveOutcome outcome =
      store->Save(args.words[2], args.words[3], document, *args.revision, args.comment);
  if (!outcome.Saved) {
    context.err << StaleSaveMessage(args.words[3], outcome) << "\n";
    return kStale;
  }
  context.out << "Saved " << args.words[3] << " as revision " << outcome.Revision << ".\n";
  return kSaved;
}

int Get(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 5);
  const auto store = OpenStore(args.words[1]);
  const xOpenedQuote quote = store->Open(args.words[2], args.words[3], args.revision.value_or(0));
  WriteFileAtomic(args.words[4], quote.Xml);
  context.out << quote.Revision << "\n";
  return kSaved;
}

int List(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 2);
  const auto store = OpenStore(args.words[1]);
  nlohmann::json rows = nlohmann::json::array();
  for (const xStoredQuote& quote : store->Quotes()) {
    if (!args.json) {
      context.out << quote.Customer << "\t" << quote.Number << "\t" << quote.Revision << "\t"
                  << quote.Items << "\t" << quote.SavedBy << "\t" << SavedAtText(quote.SavedAt)
                  << "\n";
      continue;
    }
    rows.push_back({{"customer", quote.Customer},
                    {"quote", quote.Number},
                    {"revision", quote.Revision},
                    {"items", quote.Items},
                    {"savedby", quote.SavedBy},
                    {"savedat", SavedAtIso(quote.SavedAt)}});
  }
  if (args.json) context.out << rows.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return kSaved;
}

int History(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 4);
  const auto store = OpenStore(args.words[1]);
  nlohmann::json rows = nlohmann::json::array();
  for (const xQuoteRevision& revision : store->History(args.words[2], args.words[3])) {
    if (!args.json) {
      context.out << revision.Revision << "\t" << revision.SavedBy << "\t"
                  << SavedAtText(revision.SavedAt) << "\t" << revision.Comment << "\n";
      continue;
    }
    rows.push_back({{"revision", revision.Revision},
                    {"savedby", revision.SavedBy},
                    {"savedat", SavedAtIso(revision.SavedAt)},
                    {"comment", revision.Comment}});
  }
  if (args.json) context.out << rows.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return kSaved;
}

/// Prints what a copy did; clashes make status 3, as nothing was overwritten.
int ReportCopy(const xStoreCopy& copy, const std::string& what, xCliContext& context) {
  for (const std::string& clash : copy.Clashes) context.err << clash << "\n";
  context.out << what << " " << copy.Copied << (copy.Copied == 1 ? " quote" : " quotes");
  if (!copy.Clashes.empty()) context.out << "; " << copy.Clashes.size() << " left as they were";
  context.out << ".\n";
  return copy.Clashes.empty() ? kSaved : kStale;
}

int Import(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 3);
  const std::filesystem::path folder = args.words[2];
  if (!std::filesystem::is_regular_file(folder / "projman.xml"))
    throw xError("No quote index (projman.xml) in the data folder " + folder.string());
  xDataFolderStore from(folder);
  const auto to = OpenStore(args.words[1]);
  return ReportCopy(CopyStore(from, *to, "imported from " + folder.string()), "Imported",
                    context);
}

int Export(const rStoreArgs& args, xCliContext& context) {
  Expect(args, 3);
  const auto from = OpenStore(args.words[1]);
  const std::filesystem::path folder = args.words[2];
  PrepareDataFolder(folder);
  xDataFolderStore to(folder);
  return ReportCopy(CopyStore(*from, to, ""), "Exported", context);
}

}  // namespace

int CliStore(const std::vector<std::string>& args, xCliContext& context) {
  // Any failure, from a bad file to a server that cannot be reached, is
  // status 2; only a save refused for a newer revision is status 3.
  try {
    const rStoreArgs parsed = ParseStoreArgs(args);
    const std::string verb = parsed.words.empty() ? "" : parsed.words[0];
    if (verb == "init") return Init(parsed, context);
    if (verb == "put") return Put(parsed, context);
    if (verb == "get") return Get(parsed, context);
    if (verb == "list") return List(parsed, context);
    if (verb == "history") return History(parsed, context);
    if (verb == "import") return Import(parsed, context);
    if (verb == "export") return Export(parsed, context);
    throw xError(kUsage);
  } catch (const std::exception& failure) {
    context.err << failure.what() << "\n";
    return kFailed;
  }
}
