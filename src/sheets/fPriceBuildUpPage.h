#pragma once
// The price build-up page, the last of the sizing wizard: the price lines of
// the chosen specification options with the user's prices and extra lines,
// and the inputs that make a selling price of them. The prices and their
// arithmetic are in uPricePage; this window shows them and passes the user's
// changes on.
#include <functional>
#include <string>
#include <vector>

#include "sheets/uPricePage.h"
#include "wizard/fFramePage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TCellGrid;
class xGridPriceObj;

class TPriceBuildUpPage : public TFramePage {
  Q_OBJECT

 public:
  TPriceBuildUpPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnPrev(int& Action) override;

  /// The build-up as the page holds it.
  xPriceBuildUp& Price() { return price_; }

  /// Line actions of the pop-up menu, for the line at `row`.
  void EditLine(int row);
  void AddLine();
  void RemoveLine(int row);
  /// The pop-up menu of the selected line; nullptr when no line is selected.
  QMenu* PrepareLineMenu();
  /// Saves the build-up and writes its price sheet to a file the user
  /// chooses, then opens it.
  void CreatePdf();
  /// Prices the item again from the price list in use, typed prices kept.
  void RepriceItem();
  /// Opens a written document for the user; tests put a recorder here.
  std::function<void(const std::string& path)> OpenDocument;

  QLabel* lblPriceList = nullptr;
  QTreeWidget* lvBuildUp = nullptr;
  TCellGrid* gridTotal = nullptr;
  TCellGrid* gridInput = nullptr;
  QComboBox* listLocalCurrency = nullptr;
  QComboBox* listForeignCurrency = nullptr;
  QCheckBox* chkForeign = nullptr;
  TCellGrid* gridForeign = nullptr;
  QSpinBox* spinQuantity = nullptr;
  TCellGrid* gridResults = nullptr;
  TCellGrid* gridForeignResults = nullptr;
  QLabel* lblWarnings = nullptr;
  QPushButton* btnResetDefaults = nullptr;
  QPushButton* btnReprice = nullptr;
  QPushButton* btnCreatePdf = nullptr;
  QMenu* menuLine = nullptr;
  QAction* actEdit = nullptr;
  QAction* actAdd = nullptr;
  QAction* actRemove = nullptr;

 private:
  QWidget* BuildLinesPanel();
  QWidget* BuildInputsPanel();
  TCellGrid* NewGrid(const char* name, const QStringList& rows, int columns);
  QComboBox* NewCurrencyList(const char* name);
  void InputEdited(int row);
  void ForeignEdited();
  /// Shows a refusal or an error of the change, then the state.
  void Done(const xRefusal& refusal);
  void ShowState();
  void ShowLines();
  void ShowMoney(TCellGrid* grid, int row, int col, xMoney value, const std::string& symbol);

  xPriceBuildUp price_;
  std::vector<xCurrency> currencies_;
  pugi::xml_node section_;
};
