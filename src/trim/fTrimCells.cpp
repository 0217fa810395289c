#include "trim/fTrimCells.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "wizard/fCellGrid.h"

std::unique_ptr<xGridObj> NodeCell(pugi::xml_node parent, const char* name, bool editable,
                                   bool showchanged) {
  auto cell = std::make_unique<xGridObj>(editable, showchanged);
  const pugi::xml_node element = parent.child(name);
  cell->SetValue(ReadChildFloat(parent, name));
  cell->SetSigFigs(element.attribute("sigfigs").as_int(3));
  cell->text = element.attribute("text").value();
  cell->error = element.attribute("error").as_bool();
  cell->changed = element.attribute("changed").as_bool();
  return cell;
}

TCellGrid* ColumnGrid(QWidget* parent, const char* name, const QStringList& rows) {
  auto* grid = new TCellGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setRowCount(static_cast<int>(rows.size()));
  grid->setColumnCount(2);
  for (int row = 0; row < grid->rowCount(); ++row) grid->SetHeading(row, 0, rows[row]);
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  grid->setColumnWidth(0, 130);
  grid->setColumnWidth(kValueColumn, 80);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int height = 2 * grid->frameWidth();
  for (int row = 0; row < grid->rowCount(); ++row) height += grid->rowHeight(row);
  grid->setFixedHeight(height);
  grid->setFixedWidth(130 + 80 + 2 * grid->frameWidth());
  return grid;
}

QLabel* UnitLabel(QWidget* parent, const char* name, const std::string& unit) {
  auto* label = new QLabel(QString::fromStdString(unit), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QVBoxLayout* UnitsBeside(const TCellGrid* grid, const std::vector<QLabel*>& units) {
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->setContentsMargins(0, grid->frameWidth(), 0, 0);
  for (std::size_t row = 0; row < units.size(); ++row) {
    const int height = grid->rowHeight(static_cast<int>(row));
    if (units[row]) {
      units[row]->setFixedHeight(height);
      column->addWidget(units[row]);
    } else {
      column->addSpacing(height);
    }
  }
  column->addStretch(1);
  return column;
}
