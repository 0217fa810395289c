#pragma once
// What every wizard page and calculation receives: copied by value, the
// references inside are shared.
#include <pugixml.hpp>

#include "reference/uConverters.h"

class xDBConnection;
class xPageManagement;
class xUserDialogs;

struct xPageArgs {
  /// The open, read-only reference database.
  const xDBConnection* DBConnection = nullptr;
  /// The `item` element being edited; shared, never copied.
  pugi::xml_node Item;
  /// The ten unit converters of the program.
  xUnits Units;
  /// The page-management object of the open wizard.
  xPageManagement* Management = nullptr;
  /// The computer is registered to an engineering user.
  bool EngUser = false;
  /// Where pages and calculations ask the user and show their messages.
  xUserDialogs* Dialogs = nullptr;
};
