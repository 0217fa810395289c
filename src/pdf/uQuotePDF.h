#pragma once
// The documents an item can contribute to its quote's PDF, one per bit of the
// item's PDF options, in the order they are printed.
#include <pugixml.hpp>

#include <span>

class xPDFCombo;

/// Adds one document of item `itemNumber` (from 1) of `quote` to the combo.
/// Throws xError with the document's message when it cannot be made; the
/// pages added before stay.
using xQuoteDocumentMaker = void (*)(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                                     int itemNumber);

struct rQuoteDocument {
  /// The bit of the item's PDF options that switches the document on: 1
  /// valve, 2 actuator, 4 trim, 8 spec sheet, 16 installed performance.
  int Option;
  /// The boolean of `pdfoptions` that holds the switch.
  const char* Element;
  xQuoteDocumentMaker Make;
};

/// Every document of a quote's PDF in printing order.
std::span<const rQuoteDocument> QuoteDocuments();
