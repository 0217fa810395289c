#pragma once
// Cells and small grids shared by the trim section pages.
#include <QStringList>

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "item/uGridObj.h"

class QLabel;
class QVBoxLayout;
class QWidget;
class TCellGrid;

/// A cell showing the numeric element `name` of `parent`: its value, its
/// `sigfigs` (3 when absent), its `text` and `error`, and `changed`.
std::unique_ptr<xGridObj> NodeCell(pugi::xml_node parent, const char* name, bool editable,
                                   bool showchanged);
/// Column of the values in a ColumnGrid (captions are in column 0).
inline constexpr int kValueColumn = 1;
/// A grid of captions `rows` and one value column.
TCellGrid* ColumnGrid(QWidget* parent, const char* name, const QStringList& rows);
/// A label for a unit name.
QLabel* UnitLabel(QWidget* parent, const char* name, const std::string& unit);
/// The labels `units` each beside its row of `grid`, from the top; a null
/// label leaves its row's place empty.
QVBoxLayout* UnitsBeside(const TCellGrid* grid, const std::vector<QLabel*>& units);
