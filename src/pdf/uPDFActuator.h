#pragma once
// The actuator sheet of an item: the actuator and valve data, the force
// balance of the seven load cases and the drawings of the actuator closed and
// open, on one page.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

class xPDFCombo;

/// One cell of the force table as the item stores it.
struct rForceCell {
  std::string value;  ///< the force to 3 significant figures
  bool up = false;    ///< the arrow points up
  bool error = false;  ///< drawn in the error font
  bool visible = false;
};

class xPDFActuator {
 public:
  /// Reads the sheet of `item` (item number `itemNumber` of `quote`). Throws
  /// xError "Actuator needs resizing." or "Actuator needs recalculating."
  /// when the item says so, and when a stored number is not a number.
  xPDFActuator(pugi::xml_node quote, pugi::xml_node item);

  /// The page's content text; the drawings and the logo only when shown.
  std::string CreatePage(bool showClosed, bool showOpen, bool showLogo) const;

  /// Adds the page with the pictures that could be loaded; returns why the
  /// others were left off.
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;
  std::vector<std::string> MakePDF(const std::filesystem::path& file) const;

  std::array<std::string, 2> HeaderField, HeaderValue;
  /// A sentence for each header value shortened to fit its box.
  std::vector<std::string> Shortened;
  std::array<std::string, 14> GeneralField, GeneralValue;
  std::vector<std::string> SpecField, SpecValue;
  /// [load case 1 to 7][spring, air, packing, line, seat, nett]
  std::array<std::array<rForceCell, 6>, 7> Forces;
  std::string force, distance;
  std::string imgclosed, imgopen;
};

/// Adds the actuator sheet of item `itemNumber` to a quote's document.
/// Throws xError with the reason when the sheet cannot be printed, or, once
/// the page is added, naming the pictures left off.
void MakeActuatorDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                          int itemNumber);
