// The valve specification page and the characteristic editor, drawn off
// screen on the liquid sizing fixture.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

#include "ScriptedDialogs.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "quotes/uStartup.h"
#include "wizard/fCellGrid.h"
#include "wizard/fCharEdit.h"
#include "wizard/fValveSpecsPage.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void Screenshot(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(widget.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QLatin1String(name)));
}

}  // namespace

class TestValveSpecs : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void pageShowsTheItemsChoicesWithPicturesAndDescriptions();
  void higherDesignPressureMovesTheRating();
  void anotherTypeRefillsTheListsAndTheEditorButton();
  void editorShowsTurningPointsAndBoxes();
  void draggingMovesAPointAndCancelWritesNothing();
  void okRefusesSectionsThatDoNotRise();
  void okWritesTheCurveAndFactors();
  void screenshots();

 private:
  std::unique_ptr<TValveSpecsPage> OpenPage();
  /// Makes the item a ZZ trim with the three-section characteristic.
  void UseThreeSections();
  std::unique_ptr<TfrmCharEdit> OpenEditor();
  pugi::xml_node Process() { return args.Item.child("process"); }

  xReferenceData reference;
  pugi::xml_document document;
  xScriptedDialogs dialogs;
  std::unique_ptr<xPageManagement> management;
  xPageArgs args;
};

void TestValveSpecs::initTestCase() {
  SetProgramFolder(DORVIK_BIN_DIR);
  reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
}

void TestValveSpecs::init() {
  QVERIFY(document.load_file(DORVIK_FIXTURES_DIR "/sizing_liquid.xml"));
  LocaliseNumbers(document.document_element());
  args = {};
  args.Item = document.document_element().child("item");
  args.DBConnection = reference.DBConnection.get();
  args.Units = reference.Units;
  args.Dialogs = &dialogs;
  management = std::make_unique<xPageManagement>(args.Item, nullptr);
  args.Management = management.get();
  management->SetValveReset(false);
  dialogs.Take();
}

std::unique_ptr<TValveSpecsPage> TestValveSpecs::OpenPage() {
  auto page = std::make_unique<TValveSpecsPage>(nullptr, args);
  page->resize(1000, 640);
  page->show();
  if (!QTest::qWaitForWindowExposed(page.get())) qWarning("page not exposed");
  return page;
}

void TestValveSpecs::pageShowsTheItemsChoicesWithPicturesAndDescriptions() {
  const auto page = OpenPage();
  QCOMPARE(page->listValveType->currentText(), QStringLiteral("Globe"));
  QCOMPARE(page->listFlowDirection->currentText(), QStringLiteral("Under"));
  QCOMPARE(page->listCharacteristic->currentText(), QStringLiteral("Equal Percentage"));
  QCOMPARE(page->listPRating->currentText(), QStringLiteral("ASME 150#"));
  QCOMPARE(page->listMaterial->currentText(), QStringLiteral("A216 WCB"));
  QCOMPARE(page->RecomVlvType->text(), QStringLiteral("Globe"));
  QCOMPARE(page->RecomVlvTrim->text(), QStringLiteral("Standard"));
  QCOMPARE(page->labelRecPRating->text(), QStringLiteral("ASME 150#"));
  QCOMPARE(page->edtMaxTempSuitable->text(), QStringLiteral("Suitable"));
  QCOMPARE(page->gridDesign->item(0, 1)->text(), QStringLiteral("10.3"));
  QCOMPARE(page->gridDesign->item(0, 2)->text(), QStringLiteral("bar(g)"));
  QVERIFY(page->ImgValveType->isVisible());
  QVERIFY(!page->ImgValveType->pixmap().isNull());
  QVERIFY(page->ImgValveTrim->isVisible());
  QVERIFY(page->TextValveType->toPlainText().contains(QStringLiteral("globe valve")));
  QVERIFY(page->TextValveTrim->toPlainText().contains(QStringLiteral("contoured plug")));
  QVERIFY(!page->btnCharacteristic->isVisible());
  QVERIFY(!management->ValveReset());
}

void TestValveSpecs::higherDesignPressureMovesTheRating() {
  const auto page = OpenPage();
  page->gridDesign->StoreTyped(0, 1, QStringLiteral("40"));
  QCOMPARE(page->listPRating->currentText(), QStringLiteral("ASME 300#"));
  QCOMPARE(page->labelRecPRating->text(), QStringLiteral("ASME 300#"));
  QVERIFY(management->ValveReset());
  Choose(page->listPRating, QStringLiteral("ASME 150#"));
  // A lower rating than proposed: the proposal turns red and there is no margin.
  QVERIFY(page->labelRecPRating->styleSheet().contains(QStringLiteral("red")));
  QCOMPARE(page->GridSafety->item(0, 1)->text(), QStringLiteral("0"));
  page->SaveData();
  QCOMPARE(Q(ReadChildText(Process(), "prating")), QStringLiteral("ASME 150#"));
  QCOMPARE(Q(ReadChildText(Process(), "autoprating")), QStringLiteral("false"));
}

void TestValveSpecs::anotherTypeRefillsTheListsAndTheEditorButton() {
  const auto page = OpenPage();
  Choose(page->listValveType, QStringLiteral("Butterfly"));
  QCOMPARE(page->listFlowDirection->currentText(), QStringLiteral("Either"));
  QCOMPARE(page->listValveTrim->count(), 1);
  Choose(page->listValveType, QStringLiteral("Globe"));
  Choose(page->listValveTrim, QStringLiteral("ZZ"));
  QVERIFY(page->btnCharacteristic->isVisible());
  QVERIFY(page->TextValveTrim->toPlainText().contains(QStringLiteral("right angles")));
  page->SaveData();
  QCOMPARE(Q(ReadChildText(Process(), "zztrim")), QStringLiteral("true"));
  QCOMPARE(Q(ReadChildText(Process(), "edtrim")), QStringLiteral("false"));
}

void TestValveSpecs::UseThreeSections() {
  WriteText(Process().child("trim"), "ZZ");
  WriteText(Process().child("flowdirn"), "Over");
  WriteText(Process().child("flowchar"), "Characterised - 3 Section");
  WriteText(FindOrAddChild(Process(), "valvechar"),
            "0\\0\\0\\0\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.5\\0.25\\0.5\\0.25\\0.5\\0."
            "25\\0.5\\0.25\\1\\1\\1\\1\\");
  WriteText(FindOrAddChild(Process(), "combotrim"), "3");
  WriteText(FindOrAddChild(Process(), "factorcv"), "1.5");
}

std::unique_ptr<TfrmCharEdit> TestValveSpecs::OpenEditor() {
  auto editor = std::make_unique<TfrmCharEdit>(nullptr, args);
  editor->show();
  if (!QTest::qWaitForWindowExposed(editor.get())) qWarning("editor not exposed");
  return editor;
}

void TestValveSpecs::editorShowsTurningPointsAndBoxes() {
  UseThreeSections();
  const auto editor = OpenEditor();
  QCOMPARE(editor->windowTitle(), QStringLiteral("Characteristic"));
  QCOMPARE(editor->gridPoints->rowCount(), 3);
  QCOMPARE(editor->gridPoints->item(1, 0)->text(), QStringLiteral("TP1"));
  QCOMPARE(editor->gridPoints->item(2, 1)->text(), QStringLiteral("50"));
  QCOMPARE(editor->gridPoints->item(2, 2)->text(), QStringLiteral("25"));
  QCOMPARE(editor->gridPercentCv->item(0, 0)->text(), QStringLiteral("100"));
  QVERIFY(editor->chkCC1->isVisible() && editor->chkCC2->isVisible());
  QVERIFY(!editor->chkCC1->isChecked());
  QVERIFY(editor->chkCC2->isChecked());
  editor->chkCC1->click();
  QVERIFY(editor->chkCC2->isChecked());
  editor->chkCC2->click();
  QVERIFY(!editor->chkCC1->isChecked());
  editor->gridPercentCv->StoreTyped(0, 0, QStringLiteral("5"));
  QCOMPARE(editor->gridPercentCv->item(0, 0)->text(), QStringLiteral("10"));
}

void TestValveSpecs::draggingMovesAPointAndCancelWritesNothing() {
  UseThreeSections();
  const std::string before = ReadChildText(Process(), "valvechar");
  const auto editor = OpenEditor();
  const QPoint tp1 = editor->ValueToPixel({20, 5}).toPoint();
  editor->PointerMoved(tp1 + QPoint(3, -2));
  QCOMPARE(editor->movingPoint, 1);
  editor->PointerPressed(tp1);
  // Far to the right and up: stopped by the second point, (50, 25).
  editor->PointerMoved(tp1 + QPoint(500, -300));
  editor->PointerReleased();
  QCOMPARE(editor->State.Points[0].Open, 50.0);
  QCOMPARE(editor->State.Points[0].Cv, 25.0);
  QCOMPARE(editor->gridPoints->item(1, 1)->text(), QStringLiteral("50"));
  editor->btnCancel->click();
  QCOMPARE(editor->result(), int(QDialog::Rejected));
  QCOMPARE(ReadChildText(Process(), "valvechar"), before);
  QCOMPARE(Q(ReadChildText(Process(), "factorcv")), QStringLiteral("1.5"));
}

void TestValveSpecs::okRefusesSectionsThatDoNotRise() {
  UseThreeSections();
  const std::string before = ReadChildText(Process(), "valvechar");
  const auto editor = OpenEditor();
  editor->gridPoints->StoreTyped(1, 1, QStringLiteral("60"));  // TP1 beyond TP2
  editor->btnOk->click();
  QCOMPARE(dialogs.Take(), std::vector<std::string>{std::string("Error: ") + kBadTurningPoints});
  QVERIFY(editor->isVisible());
  QCOMPARE(ReadChildText(Process(), "valvechar"), before);
}

void TestValveSpecs::okWritesTheCurveAndFactors() {
  UseThreeSections();
  const auto editor = OpenEditor();
  editor->gridPoints->StoreTyped(2, 1, QStringLiteral("60"));  // TP2 to (60, 25)
  editor->btnOk->click();
  QCOMPARE(editor->result(), int(QDialog::Accepted));
  QCOMPARE(Q(ReadChildText(Process(), "valvechar")),
           QStringLiteral("0\\0\\0\\0\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.6\\0.25\\0.6\\0."
                          "25\\0.6\\0.25\\0.6\\0.25\\1\\1\\1\\1\\"));
  // Slopes 0.25, 0.5, 1.875; the last is cavitation control.
  QCOMPARE(Q(ReadChildText(Process(), "combotrim")), QStringLiteral("3"));
  QCOMPARE(ReadChildFloat(Process(), "factorcv"), 2.0);
  QCOMPARE(ReadChildFloat(Process(), "factorcc"), 1 / 1.875);
}

void TestValveSpecs::screenshots() {
  {
    const auto page = OpenPage();
    Screenshot(*page, "valve_specs.png");
  }
  UseThreeSections();
  const auto editor = OpenEditor();
  Screenshot(*editor, "characteristic_editor.png");
}

QTEST_MAIN(TestValveSpecs)
#include "test_valve_specs.moc"
