#include "pdf/uQuotePDF.h"

#include "pdf/uPDFActuator.h"
#include "pdf/uPDFInstalled.h"
#include "pdf/uPDFSpecSheet.h"
#include "pdf/uPDFTrim.h"
#include "pdf/uPDFValve.h"

namespace {

constexpr rQuoteDocument kQuoteDocuments[] = {
    {1, "valve", MakeValveDatasheet},
    {2, "actuator", MakeActuatorDocument},
    {4, "trim", MakeTrimDocuments},
    {8, "specsheet", MakeSpecSheetDocument},
    {16, "installed", MakeInstalledDocument},
};

}  // namespace

std::span<const rQuoteDocument> QuoteDocuments() {
  return kQuoteDocuments;
}
