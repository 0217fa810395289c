#pragma once
// The reference database the documents read (unit converters, the options of
// the spec sheet), opened once per database path of the program folder.
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

/// The program's reference database. Throws xError when it cannot be opened.
const xDBConnection& DocumentReferenceDatabase();
/// The unit converters read from it.
const xUnits& ReferenceUnits();
