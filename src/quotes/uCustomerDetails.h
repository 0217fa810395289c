#pragma once
// A customer's address, contact persons and notes, kept in the quote index
// in one `details` element right after the customer's `name`, ahead of its
// quotes, so that an index read by an older copy of the program still has
// the name first and the quotes after it.
#include <pugixml.hpp>

#include "pdf/uQuotation.h"

/// The details of a `customer` element of the index; its name from `name`.
xCustomerDetails ReadCustomerDetails(pugi::xml_node customer);
/// Replaces the details of `customer` (the name is left as it is). Contact
/// persons without a name, e-mail or telephone are not kept.
void WriteCustomerDetails(const xCustomerDetails& details, pugi::xml_node customer);
