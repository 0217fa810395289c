// The quote manager window, drawn off screen: the tree, the three panels, the
// item grid, the header boxes and the PDF options dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

#include "QuoteManagerDesk.h"
#include "TypedKeys.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/fItemGrid.h"
#include "quotes/fPDFOptions.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uItemRows.h"
#include "quotes/uStartup.h"

namespace {
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

/// A double click as the user makes it: a press and release, then the double
/// click (QTest sends a widget only the last).
void DoubleClick(QWidget* widget, const QPoint& at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}
}  // namespace

class TestQuoteManager : public QObject, xQuoteManagerDesk {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void treeAndPanelsFollowTheSelection();
  void itemGridShowsTheItems();
  void statusModelCvAndPriceAtAGlance();
  void tabGoesAlongTheTypedCells();
  void typingIsKeptHoweverTheCellIsLeft_data();
  void typingIsKeptHoweverTheCellIsLeft();
  void onlyDescriptionAndTagCanBeTyped();
  void changePdfOptionsWritesTheSelectedRows();
  void draggingARowMovesTheItem();
  void headerBoxesWriteTheQuote();
  void editItemReloadsTheQuote();
  void cancellingTheCloseQuestionKeepsTheWindowAndTheTyping();
  void closingAsksToSaveAModifiedQuote();
  void ctrlNAddsAnItemAndCtrlSSavesTheQuote();
  void f1OpensTheUserGuideBesideTheProgram();
  void theMenusOpenFromTheKeyboard();
  void editIsDisabledWithoutASelection();
  void duplicateTagsAreMarked();
  void pdfOptionsDialog();
  void screenshot();

 public slots:
  void captureFile(const QUrl& url) { opened << url; }

 private:
  QList<QUrl> opened;
  /// Imports the sample quote through the customer panel's tool bar.
  void ImportExample();
  QTreeWidgetItem* TreeItem(const QStringList& path);
  QString Cell(int row, int column) { return window->griditems->item(row, column)->text(); }
  QRect CellRect(int row, int column) {
    return window->griditems->visualRect(window->griditems->model()->index(row, column));
  }

  std::filesystem::path example;
};

void TestQuoteManager::init() {
  opened.clear();
  PrepareFolders();
  example = *temp / kExample;
  std::filesystem::copy_file(std::filesystem::path(DORVIK_EXAMPLES_DIR) / kExample, example);
  QVERIFY(ShowWindow());
}

void TestQuoteManager::cleanup() { Close(); }

void TestQuoteManager::ImportExample() {
  scripted->Choose(example.string());
  Act("actImportQuotes")->trigger();
}

QTreeWidgetItem* TestQuoteManager::TreeItem(const QStringList& path) {
  QTreeWidgetItem* item = window->TreeView->topLevelItem(0);
  for (const QString& text : path) {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; item && i < item->childCount(); ++i)
      if (item->child(i)->text(0) == text) found = item->child(i);
    item = found;
  }
  return item;
}

void TestQuoteManager::treeAndPanelsFollowTheSelection() {
  QCOMPARE(window->TreeView->topLevelItemCount(), 1);
  QCOMPARE(window->TreeView->topLevelItem(0)->text(0), QStringLiteral("Customers"));
  QCOMPARE(window->panels->currentWidget(), window->panelCustomer);

  ImportExample();
  QTreeWidgetItem* quote = TreeItem({"Orbit Chemicals", "Q-2024-017"});
  QVERIFY(quote);
  QCOMPARE(window->TreeView->currentItem(), quote);
  QCOMPARE(window->panels->currentWidget(), window->panelItems);
  QCOMPARE(window->panelListHeader->text(), QStringLiteral("  Orbit Chemicals - Q-2024-017"));
  QVERIFY(window->btnEdit->isEnabled());
  QCOMPARE(window->griditems->rowCount(), 3);

  window->TreeView->setCurrentItem(window->TreeView->topLevelItem(0));
  QCOMPARE(window->panels->currentWidget(), window->panelCustomer);
  QCOMPARE(window->panelListHeader->text(), QStringLiteral("Customers"));
  QVERIFY(!window->btnEdit->isEnabled());
  QCOMPARE(window->CustomerView->topLevelItemCount(), 1);
  QCOMPARE(window->CustomerView->topLevelItem(0)->text(0), QStringLiteral("Orbit Chemicals"));

  window->TreeView->setCurrentItem(TreeItem({"Orbit Chemicals"}));
  QCOMPARE(window->panels->currentWidget(), window->panelQuote);
  QCOMPARE(window->panelListHeader->text(), QStringLiteral("  Orbit Chemicals"));
  QCOMPARE(window->QuoteView->topLevelItemCount(), 1);
  QTreeWidgetItem* row = window->QuoteView->topLevelItem(0);
  QCOMPARE(row->text(0), QStringLiteral("Q-2024-017"));
  QCOMPARE(row->text(1), QStringLiteral("ENQ-5521"));
  QCOMPARE(row->text(2), QStringLiteral("Utilities upgrade, plant 2"));
  QCOMPARE(row->text(3), Q(FormatShortDate(45401)));
  QCOMPARE(row->text(5), QStringLiteral("M. Fischer"));

  // A double click in the quote list selects that quote in the tree.
  DoubleClick(window->QuoteView->viewport(), window->QuoteView->visualItemRect(row).center());
  QCOMPARE(window->TreeView->currentItem(), TreeItem({"Orbit Chemicals", "Q-2024-017"}));
  QCOMPARE(window->panels->currentWidget(), window->panelItems);
  QCOMPARE(scripted->Log(),
           std::vector<std::string>{"Open: Import Quotes | Dorvik Quote File|*.dqf"});
}

void TestQuoteManager::itemGridShowsTheItems() {
  ImportExample();
  auto* grid = window->griditems;
  QCOMPARE(grid->columnCount(), 11);
  const QStringList headings = {"Items",       "Description",   "Tag",         "Status",
                                "Fluid",       "Valve Type",    "Valve Model", "Valve Size",
                                "Required Cv", "Selling Price", "PDF Options"};
  const int widths[] = {40, 133, 63, 120, 66, 71, 90, 78, 80, 95, 205};
  for (int column = 0; column < 11; ++column) {
    QCOMPARE(grid->horizontalHeaderItem(column)->text(), headings[column]);
    QCOMPARE(grid->columnWidth(column), widths[column]);
  }
  QCOMPARE(grid->rowHeight(0), 18);
  const QStringList numbers = {Cell(0, 0), Cell(1, 0), Cell(2, 0)};
  QCOMPARE(numbers, QStringList({"1", "2", "3"}));
  QCOMPARE(Cell(0, ItemColumn::Description), QStringLiteral("Boiler feed water bypass"));
  QCOMPARE(Cell(0, ItemColumn::Tag), QStringLiteral("FV-1201"));
  QCOMPARE(Cell(0, ItemColumn::Fluid), QStringLiteral("Water"));
  QCOMPARE(Cell(1, ItemColumn::Fluid), QStringLiteral("Saturated Steam"));
  QCOMPARE(Cell(2, ItemColumn::Fluid), QStringLiteral("Water/Air"));
  // The example's items are sized and tick every document.
  QCOMPARE(Cell(0, ItemColumn::ValveType), QStringLiteral("Globe"));
  QCOMPARE(Cell(0, ItemColumn::ValveSize), QStringLiteral("3\""));
  for (int row = 0; row < 3; ++row)
    QCOMPARE(Cell(row, ItemColumn::PdfOptions),
             QStringLiteral("Valve | Actuator | Trim | SpecSheet"));
  QCOMPARE(window->headerBoxes[0]->text(), QStringLiteral("Q-2024-017"));
  QCOMPARE(window->headerBoxes[2]->text(), QStringLiteral("Utilities upgrade, plant 2"));
  QCOMPARE(window->edtDate->date(), QDate(2024, 4, 19));
}

void TestQuoteManager::statusModelCvAndPriceAtAGlance() {
  ImportExample();
  auto* grid = window->griditems;
  // Item 1 stores two conditions: drops 10 - 4 = 6 and 10.5 - 4 = 6.5 bar;
  // the second governs, its required Cv is 36.0477 (3 figures: 36).
  const struct {
    const char* status;
    const char* model;
    const char* cv;
    const char* price;
  } rows[] = {{"Sized", "G10-3x3", "36", "R 34,336"},
              {"Sized", "G10-3x3", "60.1", "R 39,962"},
              {"Sized", "A10-3x2", "39.8", "R 34,666"}};
  for (int row = 0; row < 3; ++row) {
    QCOMPARE(Cell(row, ItemColumn::Status), QLatin1String(rows[row].status));
    QCOMPARE(Cell(row, ItemColumn::ValveModel), QLatin1String(rows[row].model));
    QCOMPARE(Cell(row, ItemColumn::RequiredCv), QLatin1String(rows[row].cv));
    QCOMPARE(Cell(row, ItemColumn::SellingPrice), QLatin1String(rows[row].price));
  }
  const QColor sized = grid->item(0, ItemColumn::Status)->background().color();

  // The flags of the stored items change the words and the colour; a new
  // item is neither sized nor priced.
  const auto process = [this](int row) { return store->Items()[row].Item.child("process"); };
  WriteBoolean(process(1).child("management").child("valvereset"), true);
  WriteBoolean(process(2).child("management").child("actuatorreset"), true);
  store->Quote().Save();
  window->TreeView->setCurrentItem(window->TreeView->topLevelItem(0));
  window->TreeView->setCurrentItem(TreeItem({"Orbit Chemicals", "Q-2024-017"}));
  Act("actNewItem")->trigger();
  QCOMPARE(grid->rowCount(), 4);
  QCOMPARE(Cell(1, ItemColumn::Status), QStringLiteral("Needs resizing"));
  QCOMPARE(Cell(2, ItemColumn::Status), QStringLiteral("Actuator to revisit"));
  QCOMPARE(Cell(3, ItemColumn::Status), QStringLiteral("Not sized"));
  QCOMPARE(Cell(3, ItemColumn::RequiredCv), QString());
  QCOMPARE(Cell(3, ItemColumn::SellingPrice), QString());
  const auto colour = [grid](int row) {
    return grid->item(row, ItemColumn::Status)->background().color();
  };
  QCOMPARE(colour(0), sized);
  QVERIFY(colour(1) != sized && colour(2) != sized && colour(2) != colour(1));
  QCOMPARE(colour(3), colour(1));
  grid->selectRow(2);
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(window->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/quote_manager_status.png")));
}

void TestQuoteManager::tabGoesAlongTheTypedCells() {
  ImportExample();
  scripted->Take();
  auto* grid = window->griditems;
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  grid->setCurrentCell(0, ItemColumn::Description);
  grid->setFocus();
  const auto at = [grid](int row, int column, bool editing) {
    return grid->currentRow() == row && grid->currentColumn() == column &&
           grid->Editing() == editing;
  };
  // Typing over the description, then Tab: the tag opens, its text selected.
  TypeKeys(QStringLiteral("Bypass A"));
  PressKey(Qt::Key_Tab);
  QVERIFY(at(0, ItemColumn::Tag, true));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  QCOMPARE(editor->selectedText(), QStringLiteral("FV-1201"));
  TypeKeys(QStringLiteral("FV-9"));
  // On across the rows, and back.
  PressKey(Qt::Key_Tab);
  QVERIFY(at(1, ItemColumn::Description, true));
  PressKey(Qt::Key_Backtab);
  QVERIFY(at(0, ItemColumn::Tag, true));
  PressKey(Qt::Key_Backtab);
  QVERIFY(at(0, ItemColumn::Description, true));
  PressKey(Qt::Key_Escape);
  QVERIFY(at(0, ItemColumn::Description, false));
  const auto item = [this](int row) { return store->Items()[static_cast<std::size_t>(row)].Item; };
  QCOMPARE(Q(ReadChildText(item(0), "description")), QStringLiteral("Bypass A"));
  QCOMPARE(Q(ReadChildText(item(0), "tag")), QStringLiteral("FV-9"));
  QCOMPARE(Cell(0, ItemColumn::Tag), QStringLiteral("FV-9"));

  // Tab from a description that is not open opens the tag as well.
  PressKey(Qt::Key_Tab);
  QVERIFY(at(0, ItemColumn::Tag, true));
  PressKey(Qt::Key_Escape);
  // Past the last tag the keys leave the grid, with the tag kept.
  grid->setCurrentCell(2, ItemColumn::Tag);
  TypeKeys(QStringLiteral("LV-3"));
  PressKey(Qt::Key_Tab);
  QVERIFY(!grid->hasFocus() && !grid->Editing());
  QCOMPARE(Q(ReadChildText(item(2), "tag")), QStringLiteral("LV-3"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestQuoteManager::typingIsKeptHoweverTheCellIsLeft_data() {
  QTest::addColumn<QString>("how");
  for (const char* how : {"Tab", "Enter", "a click on another cell", "a click in the tree",
                          "Save Quote", "Change PDF Options"})
    QTest::newRow(how) << QString::fromLatin1(how);
}

void TestQuoteManager::typingIsKeptHoweverTheCellIsLeft() {
  QFETCH(QString, how);
  ImportExample();
  auto* grid = window->griditems;
  window->PdfOptionsDialog = [](int&) { return false; };
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  grid->setCurrentCell(1, ItemColumn::Description);
  grid->setFocus();
  TypeKeys(QStringLiteral("Typed on the keys"));
  QVERIFY(grid->Editing());
  if (how == "Tab") PressKey(Qt::Key_Tab);
  if (how == "Enter") PressKey(Qt::Key_Return);
  if (how == "a click on another cell")
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      CellRect(2, ItemColumn::Fluid).center());
  if (how == "a click in the tree") {
    const QTreeWidgetItem* quote = TreeItem({"Orbit Chemicals", "Q-2024-017"});
    QTest::mouseClick(window->TreeView->viewport(), Qt::LeftButton, {},
                      window->TreeView->visualItemRect(quote).center());
  }
  if (how == "Save Quote") Act("actSaveQuote")->trigger();
  if (how == "Change PDF Options") Act("actChangePDFOptions")->trigger();
  QCoreApplication::processEvents();
  QCOMPARE(Q(ReadChildText(store->Items()[1].Item, "description")),
           QStringLiteral("Typed on the keys"));
  QCOMPARE(Cell(1, ItemColumn::Description), QStringLiteral("Typed on the keys"));
  QCOMPARE(ReadFileText(example).find("Typed on the keys") != std::string::npos,
           how == "Save Quote");
}

void TestQuoteManager::onlyDescriptionAndTagCanBeTyped() {
  ImportExample();
  for (int column = 0; column < window->griditems->columnCount(); ++column) {
    const bool editable = window->griditems->item(1, column)->flags().testFlag(Qt::ItemIsEditable);
    QCOMPARE(editable, column == ItemColumn::Description || column == ItemColumn::Tag);
  }
  window->griditems->item(1, ItemColumn::Tag)->setText(QStringLiteral("PV-2210A"));
  const auto item = store->Items()[1].Item;
  QCOMPARE(Q(ReadChildText(item, "tag")), QStringLiteral("PV-2210A"));
  QVERIFY(store->Quote().Modified());
}

void TestQuoteManager::changePdfOptionsWritesTheSelectedRows() {
  ImportExample();
  window->griditems->clearSelection();
  window->griditems->setSelectionMode(QAbstractItemView::MultiSelection);
  window->griditems->selectRow(0);
  window->griditems->selectRow(1);
  int offered = -1;
  window->PdfOptionsDialog = [&](int& options) {
    offered = options;
    options = PdfOption::SpecSheet;
    return true;
  };
  // The top selected row's options are offered; the third row keeps its own.
  WriteBoolean(store->Items()[0].Item.child("pdfoptions").child("actuator"), false);
  Act("actChangePDFOptions")->trigger();
  QCOMPARE(offered, PdfOption::Valve | PdfOption::Trim | PdfOption::SpecSheet);
  QCOMPARE(Cell(0, ItemColumn::PdfOptions), QStringLiteral("SpecSheet"));
  QCOMPARE(Cell(1, ItemColumn::PdfOptions), QStringLiteral("SpecSheet"));
  QCOMPARE(Cell(2, ItemColumn::PdfOptions), QStringLiteral("Valve | Actuator | Trim | SpecSheet"));

  window->griditems->selectRow(0);
  window->griditems->selectRow(1);
  window->griditems->selectRow(2);
  window->PdfOptionsDialog = [](int& options) {
    options = 0;
    return false;
  };
  Act("actChangePDFOptions")->trigger();
  QCOMPARE(Cell(2, ItemColumn::PdfOptions),
           QStringLiteral("Valve | Actuator | Trim | SpecSheet"));  // cancel changes nothing
}

void TestQuoteManager::draggingARowMovesTheItem() {
  ImportExample();
  QWidget* viewport = window->griditems->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, CellRect(2, 0).center());
  QTest::mouseMove(viewport, CellRect(1, 0).center());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, CellRect(0, 0).center());
  QCOMPARE(Cell(0, 1), QStringLiteral("Separator level control"));
  QCOMPARE(Cell(1, 1), QStringLiteral("Boiler feed water bypass"));
  QCOMPARE(Cell(2, 1), QStringLiteral("Steam letdown to header"));
  QCOMPARE(QStringList({Cell(0, 0), Cell(1, 0), Cell(2, 0)}), QStringList({"1", "2", "3"}));
  QCOMPARE(Q(ReadChildText(store->Quote().QuoteElement().child("items").first_child(), "tag")),
           QStringLiteral("LV-3105"));

  // Pressing elsewhere than on a row's number selects; it does not drag.
  QTest::mousePress(viewport, Qt::LeftButton, {}, CellRect(2, 3).center());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, CellRect(0, 3).center());
  QCOMPARE(Cell(0, 1), QStringLiteral("Separator level control"));
}

void TestQuoteManager::headerBoxesWriteTheQuote() {
  ImportExample();
  const auto quote = [&] { return store->Quote().QuoteElement(); };
  QLineEdit* project = window->headerBoxes[2];
  project->setFocus();
  project->end(false);
  QTest::keyClicks(project, QStringLiteral(" phase B"));
  QCOMPARE(Q(ReadChildText(quote(), "project")),
           QStringLiteral("Utilities upgrade, plant 2 phase B"));
  QVERIFY(store->Quote().Modified());

  window->edtDate->setDate(QDate(2024, 5, 2));
  QCOMPARE(Q(ReadChildText(quote(), "date")), QString::number(DayNumberFromDate(2024, 5, 2)));

  QLineEdit* number = window->headerBoxes[0];
  number->setFocus();
  number->selectAll();
  QTest::keyClicks(number, QStringLiteral("Q-2024-017A"));
  QTest::keyClick(number, Qt::Key_Return);
  QVERIFY(TreeItem({"Orbit Chemicals", "Q-2024-017A"}));
  QCOMPARE(Q(ReadChildText(quote(), "number")), QStringLiteral("Q-2024-017A"));
}

void TestQuoteManager::editItemReloadsTheQuote() {
  ImportExample();
  pugi::xml_node edited;
  window->ItemEditor = [&](pugi::xml_node item) {
    edited = item;
    WriteText(FindOrAddChild(item, "description"), "Steam letdown, resized");
    store->SaveQuote();
  };
  DoubleClick(window->griditems->viewport(), CellRect(1, 3).center());
  QVERIFY(edited);
  QCOMPARE(Cell(1, 1), QStringLiteral("Steam letdown, resized"));

  window->ItemEditor = [](pugi::xml_node) { throw std::runtime_error("page failed"); };
  window->griditems->clearSelection();
  window->griditems->selectRow(0);
  QTest::mouseClick(window->btnEdit, Qt::LeftButton);
  QCOMPARE(scripted->Log().back(),
           std::string("Error: An error has occured.  The program cannot continue."));
  QVERIFY(window->btnEdit->isEnabled());
}

void TestQuoteManager::ctrlNAddsAnItemAndCtrlSSavesTheQuote() {
  ImportExample();
  scripted->Take();
  const auto items = [this] {
    pugi::xml_document saved;
    saved.load_string(ReadFileText(example).c_str());
    return saved.document_element().child("quote").child("items").select_nodes("item").size();
  };
  const std::size_t before = items();
  QCOMPARE(before, std::size_t(3));
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  window->griditems->setFocus();
  QTest::keyClick(window->griditems, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(window->griditems->rowCount(), 4);
  QVERIFY(store->Quote().Modified());
  QCOMPARE(items(), before);
  QTest::keyClick(window->griditems, Qt::Key_S, Qt::ControlModifier);
  QVERIFY(!store->Quote().Modified());
  QCOMPARE(items(), before + 1);
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestQuoteManager::duplicateTagsAreMarked() {
  ImportExample();
  const QBrush plain = window->griditems->item(0, 2)->background();
  // Typed into the Tag cell of row 3: the tag of row 1.
  const QString first = Cell(0, 2);
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  window->griditems->setCurrentCell(2, 2);
  window->griditems->setFocus();
  QTest::keyClick(window->griditems, Qt::Key_F2);
  auto* editor = window->griditems->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, first);
  // Saved with the cell still open: what was typed is committed first, then
  // the duplicate is asked about.
  scripted->Answer(xDialogButton::No);
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(Cell(2, 2), first);
  QCOMPARE(scripted->Take().back(), "Warning: Items share a tag:\n" + first.toStdString() +
                                        ": items 1 and 3\nSave the quote anyway?");
  for (const int row : {0, 2}) {
    QVERIFY(window->griditems->item(row, 2)->background() != plain);
    QCOMPARE(window->griditems->item(row, 2)->toolTip(),
             QStringLiteral("Item %1 has the same tag.").arg(row == 0 ? 3 : 1));
  }
  QCOMPARE(window->griditems->item(1, 2)->background(), plain);
  QVERIFY(window->griditems->item(1, 2)->toolTip().isEmpty());
}

void TestQuoteManager::editIsDisabledWithoutASelection() {
  ImportExample();
  QVERIFY(window->btnEdit->isEnabled());
  window->griditems->setFocus();
  window->griditems->clearSelection();
  QVERIFY(!window->btnEdit->isEnabled());
  QTest::keyClick(window->griditems, Qt::Key_Down);  // the keyboard selects the next row
  QCOMPARE(window->griditems->SelectedRows(), std::vector<int>{2});
  QVERIFY(window->btnEdit->isEnabled());
  QTest::keyClick(window->griditems, Qt::Key_Down, Qt::ShiftModifier);  // two rows: which one?
  QVERIFY(!window->btnEdit->isEnabled());
}

void TestQuoteManager::f1OpensTheUserGuideBesideTheProgram() {
  SetProgramFolder(DORVIK_BIN_DIR);
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "captureFile");
  QTest::keyClick(window.get(), Qt::Key_F1);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  const auto guide = std::filesystem::path(DORVIK_BIN_DIR) / "doc" / "user-guide.md";
  QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(Q(guide.string()))});
  QVERIFY(std::filesystem::exists(guide.parent_path() / "images" /
                                  "walkthrough_01_quote_manager.png"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestQuoteManager::theMenusOpenFromTheKeyboard() {
  // Each caption keeps its text; the letter after "&" answers to Alt or,
  // in the open menu, alone.
  const struct {
    const char* name;
    const char* caption;
  } captions[] = {{"actImportPriceList", "&Import Price List…"},
                  {"actExportPriceList", "&Export Price List…"},
                  {"actUserGuide", "&User Guide"},
                  {"actCheckForUpdate", "&Check for update"},
                  {"actFeedback", "&Quality Feedback Form"},
                  {"actOpenDataFolder", "&Open Data Folder"},
                  {"actAbout", "&About..."},
                  {"actQuoteHistory", "Quote &History..."},
                  {"actRestoreRevision", "&Restore This Revision"},
                  {"actStoreSetting", "Quote &Store Setting..."}};
  for (const auto& c : captions) QCOMPARE(Act(c.name)->text(), QString::fromUtf8(c.caption));
  QStringList menus;
  for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
  QCOMPARE(menus, (QStringList{QStringLiteral("&Store"), QStringLiteral("&Reference Data"),
                               QStringLiteral("&Help")}));
  QCOMPARE(Act("actAbout")->toolTip(), QStringLiteral("About..."));

  SetProgramFolder(DORVIK_BIN_DIR);
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "captureFile");
  QVERIFY(ChooseFromMenu(window.get(), Qt::Key_H, {Qt::Key_U}));  // Help › User Guide
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  const auto guide = std::filesystem::path(DORVIK_BIN_DIR) / "doc" / "user-guide.md";
  QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(Q(guide.string()))});
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestQuoteManager::cancellingTheCloseQuestionKeepsTheWindowAndTheTyping() {
  ImportExample();
  const std::string before = ReadFileText(example);
  window->griditems->item(0, 1)->setText(QStringLiteral("Still typing"));
  scripted->Answer(xDialogButton::Cancel);
  QVERIFY(!window->close());
  QCOMPARE(window->griditems->item(0, 1)->text(), QStringLiteral("Still typing"));
  QCOMPARE(ReadFileText(example), before);
  scripted->Answer(xDialogButton::Discard);
  QVERIFY(window->close());
  QCOMPARE(ReadFileText(example), before);
}

void TestQuoteManager::closingAsksToSaveAModifiedQuote() {
  ImportExample();
  window->griditems->item(0, 1)->setText(QStringLiteral("Changed before closing"));
  scripted->Answer(xDialogButton::Save);
  QVERIFY(window->close());
  QCOMPARE(
      scripted->Log().back(),
      std::string(
          "Confirmation: The current quote has been modified.  Do you want to save the changes?"));
  QVERIFY(ReadFileText(example).find("Changed before closing") != std::string::npos);
  QVERIFY(ReadFileText(store->IndexFile()).find("selected=\"true\"") != std::string::npos);
}

void TestQuoteManager::pdfOptionsDialog() {
  TPDFOptions dialog;
  dialog.Options = PdfOption::Valve | PdfOption::Trim;
  dialog.show();
  QVERIFY(dialog.chkInclude->isChecked());
  QVERIFY(dialog.chkValve->isChecked() && dialog.chkValve->isEnabled());
  QVERIFY(!dialog.chkActuator->isChecked());
  QVERIFY(dialog.chkTrim->isChecked());
  QVERIFY(!dialog.chkSpecSheet->isChecked());
  QTest::mouseClick(dialog.chkInclude, Qt::LeftButton);
  QVERIFY(!dialog.chkValve->isEnabled());
  QTest::mouseClick(dialog.chkInclude, Qt::LeftButton);
  QVERIFY(dialog.chkActuator->isChecked() && dialog.chkSpecSheet->isChecked());
  // The installed-performance page is asked for on its own, not with the rest.
  QVERIFY(dialog.chkInstalled->isEnabled() && !dialog.chkInstalled->isChecked());
  QTest::mouseClick(dialog.chkTrim, Qt::LeftButton);
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Options, PdfOption::Valve | PdfOption::Actuator | PdfOption::SpecSheet);

  TPDFOptions installed;
  installed.Options = PdfOption::Valve | PdfOption::Installed;
  installed.show();
  QVERIFY(installed.chkInstalled->isChecked() && installed.chkInstalled->isEnabled());
  QCOMPARE(installed.chkInstalled->text(), QStringLiteral("Installed Performance"));
  QTest::mouseClick(installed.chkValve, Qt::LeftButton);
  QTest::mouseClick(installed.OKBtn, Qt::LeftButton);
  QCOMPARE(installed.Options, PdfOption::Installed);

  TPDFOptions none;
  none.Options = 0;
  none.show();
  QVERIFY(!none.chkInclude->isChecked());
  QVERIFY(!none.chkValve->isEnabled());
  QTest::mouseClick(none.chkInclude, Qt::LeftButton);
  QTest::mouseClick(none.chkInclude, Qt::LeftButton);
  QTest::mouseClick(none.OKBtn, Qt::LeftButton);
  QCOMPARE(none.Options, 0);  // ticked boxes count only with "Include Item"

  TPDFOptions cancelled;
  cancelled.Options = PdfOption::Trim;
  cancelled.show();
  QTest::mouseClick(cancelled.chkInclude, Qt::LeftButton);
  QTest::mouseClick(cancelled.CancelBtn, Qt::LeftButton);
  QCOMPARE(cancelled.Options, PdfOption::Trim);
}

void TestQuoteManager::screenshot() {
  ImportExample();
  window->griditems->selectRow(1);
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/quote_manager.png");
  const QPixmap shot = window->grab();
  QVERIFY(!shot.isNull());
  QVERIFY(shot.save(file));
  QVERIFY(QFileInfo(file).size() > 0);
}

QTEST_MAIN(TestQuoteManager)
#include "test_quote_manager.moc"
