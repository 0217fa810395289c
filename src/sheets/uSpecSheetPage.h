// The specification sheet of an item as its page shows it: the stored
// choices read, the engineering rules applied, the reset step run, and the
// change rules that follow a choice of the user.
#pragma once

#include <string>
#include <vector>

#include "sheets/uSpecSheet.h"

class xDBConnection;
struct xPageArgs;

/// The sheet of the item as it stands now: fields from the reference
/// options, the stored section read and the rules applied, so the locked
/// fields follow the valve, trim and actuator the item now has.
xSpecSheet CurrentSpecSheet(const xPageArgs& args);

/// The sheet as its page opens it: the current sheet, and when the item's
/// rating was reset (or never set on the sheet) the flange rating follows the
/// valve's rating and the reset flag is cleared.
xSpecSheet LoadSpecSheet(const xPageArgs& args);

/// Writes the current sheet over the item's specsheet section (adding it when
/// missing) and returns the section. The reset flag is left for the page.
pugi::xml_node RefreshSpecSheet(const xPageArgs& args);

/// The page offers today's date for the revisions not yet in use.
void DateUnusedRevisions(xSpecSheet& sheet, long long today);

/// Writes the sheet to the item's specsheet section, adding it when missing.
void SaveSpecSheet(const xSpecSheet& sheet, const xPageArgs& args);

/// The user chose another option of field k of a tab: the fields that follow
/// from it are updated (face-to-face, flange material, positioner lists).
void SpecFieldChanged(const xDBConnection& db, xSpecSheet& sheet, const std::string& tab, int k);

/// The user ticked or cleared the custom text of a field: ticking starts the
/// text as the option's text.
void SetSpecCustomText(xSpecField& field, bool custom);

/// The entries of a revision list while `count` revisions are in use: the
/// empty entry, then "1" up to `count`.
std::vector<std::string> RevisionEntries(int count);
