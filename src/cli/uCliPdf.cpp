// dorvik pdf-sample: a sample document from the PDF engine.
#include <nlohmann/json.hpp>

#include <exception>
#include <ostream>
#include <string_view>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFCreator.h"
#include "pdf/uPDFSample.h"
#include "platform/uErrors.h"

int CliPdfSample(const std::vector<std::string>& args, xCliContext& context) {
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0)
    throw xError("Usage: dorvik pdf-sample OUT.pdf");
  MakeSamplePDF(args[0]);
  context.out << "Wrote " << args[0] << " (2 pages)\n";
  return 0;
}

// dorvik pdf: the PDF of a whole quote, as "Create PDF" writes it. The exit
// status tells a script what it got: 0 every ticked document printed cleanly,
// 1 the file was written but documents reported problems (on standard error,
// each with its item), 2 nothing was printable and no file was written.
int CliPdf(const std::vector<std::string>& args, xCliContext& context) {
  const rQuoteDocumentArgs request =
      ParseQuoteDocumentArgs(args, "Usage: dorvik pdf QUOTE.dqf OUT.pdf [--json]");
  const std::vector<std::string> files = {request.quoteFile, request.outFile};
  const bool json = request.json;
  pugi::xml_document doc;
  const pugi::xml_node quote = LoadQuoteElement(doc, files[0]);

  rQuotePDF made;
  try {
    made = xPDFCreator::MakeQuotePDF(quote, files[1]);
  } catch (const xError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw xError("The PDF " + files[1] + " could not be made: there is not enough memory.");
  } catch (const std::exception&) {
    // Status 1 means a written file: a failure of another kind must not pass
    // for it. The library's own words are no message for an engineer.
    throw xError("The PDF " + files[1] + " could not be made from what the quote holds.");
  }
  for (const std::string& problem : made.Problems) context.err << problem << "\n";
  if (json)
    context.out << CliJsonText({{"file", files[1]}, {"pages", made.Pages}, {"problems", made.Problems}})
                << "\n";
  else if (made.Pages > 0)
    context.out << "Wrote " << files[1] << " (" << made.Pages << " pages)\n";
  if (made.Pages == 0) {
    context.err << "Nothing could be printed; " << files[1] << " was not written.\n";
    return 2;
  }
  return made.Problems.empty() ? 0 : 1;
}
