// The trim design page and its ZZ, ED and cavitation-control section pages,
// drawn off screen on the trim fixture item.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <memory>

#include "ScriptedDialogs.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "quotes/uStartup.h"
#include "trim/fCCDesign.h"
#include "trim/fDiskStackDesignPage.h"
#include "trim/fTrimDesignPage.h"
#include "trim/uTrimSection.h"
#include "wizard/fCellGrid.h"
#include "wizard/fPictureView.h"

class TestTrimDesign : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void zzSectionWithCavitationControlAfterIt();
  void edSectionShowsItsRatiosAgainstTheirLimits();
  void aSectionThatCannotBeMadeLeavesTheAreaEmpty();

 private:
  TTrimDesignPage& Open(bool engineer);
  void Screenshot(const char* name);
  pugi::xml_node Process() { return document.document_element().child("item").child("process"); }
  static void Set(pugi::xml_node parent, const char* name, const char* text) {
    WriteText(FindOrAddChild(parent, name), text);
  }

  std::unique_ptr<xScriptedDialogs> scripted;
  xReferenceData reference;
  pugi::xml_document document;
  std::unique_ptr<QWidget> frame;
  TTrimDesignPage* page = nullptr;
};

void TestTrimDesign::init() {
  scripted = std::make_unique<xScriptedDialogs>();
  reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  QVERIFY(document.load_file(DORVIK_EXAMPLES_DIR "/../tests/fixtures/trim_liquid.xml"));
  LocaliseNumbers(document.document_element());
}

void TestTrimDesign::cleanup() {
  page = nullptr;
  frame.reset();
}

TTrimDesignPage& TestTrimDesign::Open(bool engineer) {
  xPageArgs args;
  args.DBConnection = reference.DBConnection.get();
  args.Units = reference.Units;
  args.Item = document.document_element().child("item");
  args.EngUser = engineer;
  args.Dialogs = scripted.get();
  frame = std::make_unique<QWidget>();
  frame->resize(1200, 760);
  page = new TTrimDesignPage(frame.get(), args);
  page->resize(frame->size());
  frame->show();
  if (!QTest::qWaitForWindowExposed(frame.get())) qWarning("page not exposed");
  return *page;
}

void TestTrimDesign::Screenshot(const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(frame->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + name));
}

void TestTrimDesign::zzSectionWithCavitationControlAfterIt() {
  TTrimDesignPage& trim = Open(true);
  QCOMPARE(trim.TabControl->count(), 2);
  QCOMPARE(trim.TabControl->tabText(1), QStringLiteral("Section 2"));
  auto* zz = dynamic_cast<TZZDesignPage*>(trim.CurrentPage);
  QVERIFY(zz);
  // Reset takes the minimum stage count: 3 by hand from 10000 to 500 kPa(a).
  zz->edtStages->setValue(6);
  QTest::mouseClick(zz->btnReset, Qt::LeftButton);
  QCOMPARE(zz->edtStages->value(), 3);
  QCOMPARE(zz->edtStages->minimum(), 3);
  QCOMPARE(zz->edtStages->maximum(), 10);
  QCOMPARE(zz->gridStages->rowCount(), 3);
  QVERIFY(!zz->gridStages->isColumnHidden(12));
  QVERIFY(zz->gridStages->Cell(0, 10)->editable);
  QVERIFY(!zz->gridStages->Cell(2, 10)->editable);  // the last stage's width follows
  QVERIFY(zz->ImageGraph->HasPicture());
  Screenshot("trim_design_zz.png");

  trim.TabControl->setCurrentIndex(1);
  auto* cc = dynamic_cast<TCCDesign*>(trim.CurrentPage);
  QVERIFY(cc);
  QVERIFY(cc->isVisible());
  QVERIFY(cc->panelEngineering->isVisible());
  QCOMPARE(cc->edtHoles->value(), 22);
  cc->edtHoles->setValue(11);
  const pugi::xml_node s = TrimItem::FindSection(Process().child("trimdesign"), 2);
  QCOMPARE(ReadChildInteger(s, "holes"), 11LL);
  QVERIFY(std::abs(ReadChildFloat(s, "holedia") - 8.466) < 0.001);  // 619.2 mm² over 11 holes
  // The valve's 40 Cv, seat 81.3 mm: Cs = 19.635 × (81.3 ÷ 25.4)² = 201 Cv.
  // Section 2 covers 0.3 to 1 of the Cv: valve 0.7 × 40 = 28 Cv; the holes
  // alone 1 ÷ √(1 ÷ 40² − 1 ÷ 201²) − 1 ÷ √(1 ÷ 12² − 1 ÷ 201²) = 40.82 − 12.02 = 28.8 Cv.
  // At the top opening the holes take (40 ÷ 40.82)² = 96.0 % of the
  // start-up drop 10000 → 500 kPa(a): 10000 − 0.9605 × 9500 = 876 kPa(a).
  QCOMPARE(cc->gridCv->item(0, 0)->text(), QStringLiteral("Holes Cv"));
  QCOMPARE(cc->gridCv->Cell(0, 1)->Display(), std::string("28.8"));
  QCOMPARE(cc->gridValveCv->item(0, 0)->text(), QStringLiteral("Valve Cv"));
  QCOMPARE(cc->gridValveCv->Cell(0, 1)->Display(), std::string("28"));
  QCOMPARE(cc->gridValveCv->Cell(1, 1)->Display(), std::string("201"));
  QVERIFY(cc->lblProfile->text().startsWith(
      QStringLiteral("Pressure profile of Condition 1, the largest drop")));
  QCOMPARE(cc->gridProfile->Cell(0, 1)->Display(), std::string("10000"));
  QCOMPARE(cc->gridProfile->Cell(1, 1)->Display(), std::string("876"));
  QCOMPARE(cc->gridProfile->Cell(2, 1)->Display(), std::string("500"));
  QCOMPARE(cc->gridProfile->item(3, 1)->text(), QStringLiteral("96 %"));
  QVERIFY(cc->ImageGraph->HasPicture());
  Screenshot("trim_design_cc.png");
  QVERIFY(scripted->Log().empty());
}

void TestTrimDesign::edSectionShowsItsRatiosAgainstTheirLimits() {
  Set(Process(), "zztrim", "false");
  Set(Process(), "edtrim", "true");
  Set(Process(), "combotrim", "0");
  TTrimDesignPage& trim = Open(false);
  auto* ed = dynamic_cast<TEDDesignPage*>(trim.CurrentPage);
  QVERIFY(ed);
  QCOMPARE(ed->lblRatio1->text(), QStringLiteral("Outlet Width Ratio (<35%)"));
  QCOMPARE(ed->lblRatio2->text(), QStringLiteral("Disk Area Ratio (<60%)"));
  QVERIFY(ed->gridStages->isColumnHidden(8));
  const pugi::xml_node s = TrimItem::FindSection(Process().child("trimdesign"), 1);
  for (int row = 0; row < 2; ++row) {
    const char* name = row == 0 ? "ratio1" : "ratio2";
    const bool above = ReadChildFloat(s, name) > s.child(name).attribute("max").as_double();
    QCOMPARE(ed->gridRatios->Cell(row, 1)->error, above);
  }
  // The last stage is 9 mm wide: 9 × 12 passages over the 81.3 mm seat
  // circumference is 42.3 %, above the 35 % limit, so the cell is red.
  QVERIFY(std::abs(ReadChildFloat(s, "ratio1") - 42.28) < 0.01);
  QVERIFY(ed->gridRatios->Cell(0, 1)->error);
  // The ED page keeps its own disk count: 2 disks share the 25.5 mm stroke.
  ed->edtDisks->setValue(2);
  QCOMPARE(ReadChildInteger(s, "disks"), 2LL);
  QCOMPARE(ReadChildFloat(s, "thickness"), 12.75);
  Screenshot("trim_design_ed.png");
}

void TestTrimDesign::aSectionThatCannotBeMadeLeavesTheAreaEmpty() {
  TTrimDesignPage& trim = Open(false);
  // Section 2 becomes a ZZ section of a valve size without disk data.
  TrimItem::FindSection(Process().child("trimdesign"), 2).attribute("type").set_value("zz");
  Set(Process().child("valve"), "size", "36\"");
  trim.TabControl->setCurrentIndex(1);
  QVERIFY(!trim.CurrentPage);
  QCOMPARE(scripted->Log(), std::vector<std::string>({"Error: Error loading page."}));
}

QTEST_MAIN(TestTrimDesign)
#include "test_trim_design.moc"
