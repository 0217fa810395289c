#pragma once
// The quotation a customer receives: who is quoted, for what, at what price
// and until when. Worked out from the quote's items as their price build-ups
// stand now, and from the quote's commercial terms; the internal figures of
// the build-ups (discount, freight, duty, markup, landed cost) stay behind.
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "sheets/uPriceBuildUp.h"

class xDBConnection;

/// The commercial terms of a quote, kept as optional children of `quote`:
/// `currency`, `validity` (days), `deliverytime`, `paymentterms`,
/// `deliveryterms` and `note`. A quote without them has the defaults.
struct xQuoteTerms {
  std::string currency;  ///< symbol; empty: the currency the items are priced in
  int validityDays = 30;
  std::string deliveryTime, paymentTerms, deliveryTerms, note;
};

/// The longest validity a quote may state, in days.
constexpr int kMaxValidityDays = 3650;

/// The terms stored in `quote`; a validity that is not a whole number of
/// days from 1 to kMaxValidityDays is taken as the default.
xQuoteTerms ReadQuoteTerms(pugi::xml_node quote);
/// Writes the terms into `quote`, each element added when missing.
void WriteQuoteTerms(const xQuoteTerms& terms, pugi::xml_node quote);

/// A contact person of a customer.
struct xContactPerson {
  std::string name, email, telephone;
};

/// What the quote index holds of a customer beside the name.
struct xCustomerDetails {
  std::string name;
  std::string address;  ///< lines separated by "\n"
  std::vector<xContactPerson> contacts;
  std::string notes;
};

/// The company quoting: the letterhead of the quotation.
struct xLetterhead {
  std::string company;
  std::string address;  ///< lines separated by "\n"
  std::string telephone, email, website;
};

struct xQuotationLine {
  int item = 0;  ///< from 1, the item's place in the quote
  std::string tag, description, model, size;
  int quantity = 1;
  /// The selling price of one; nothing: "Price on request".
  std::optional<xMoney> unitPrice;
  xMoney extended = 0;
  /// Why the item is not priced (empty when it is).
  std::string reason;
};

struct xQuotation {
  std::string customer, number, enquiry, project, contact, telephone;
  int date = 0;        ///< day number
  int validUntil = 0;  ///< day number
  bool dated = false;  ///< the quote has a date
  xQuoteTerms terms;
  std::string currency;  ///< the currency of every price on it
  std::vector<xQuotationLine> lines;
  xMoney total = 0;  ///< the priced lines only
  /// One text per item left out of the total.
  std::vector<std::string> unpriced;
};

/// The quotation of `quote` (its `quote` element). Every item is priced as
/// its page prices it now (the item documents are brought up to date in
/// memory, as the page would). The unit price is the item's selling price, or
/// its foreign selling price when the item is priced in the quote's foreign
/// currency; an item priced in neither currency, or with a price line the
/// list has no price for, or no price at all, is "Price on request".
xQuotation BuildQuotation(pugi::xml_node quote, const xDBConnection& db);
