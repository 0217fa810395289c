#include "pdf/uPDFReference.h"

#include <memory>
#include <string>

namespace {

struct xOpenReference {
  std::string path;
  std::unique_ptr<xDBConnection> db;
  xUnits units;
};

// Opened again when a test points the program folder elsewhere.
xOpenReference& Reference() {
  static xOpenReference open;
  const std::string wanted = ReferenceDatabasePath();
  if (!open.db || open.path != wanted) {
    auto opened = std::make_unique<xDBConnection>(wanted);
    open.units = CreateUnits(*opened);
    open.db = std::move(opened);
    open.path = wanted;
  }
  return open;
}

}  // namespace

const xDBConnection& DocumentReferenceDatabase() { return *Reference().db; }

const xUnits& ReferenceUnits() { return Reference().units; }
