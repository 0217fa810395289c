// "Customer Details…" and "Quote Terms…" of the quote manager, drawn off
// screen: what they keep in the quote index and the quote, and what the
// quotation then prints.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "QuoteManagerDesk.h"
#include "item/uItemDocument.h"
#include "quotes/fCustomerDetails.h"
#include "quotes/fQuoteTerms.h"
#include "quotes/uCustomerDetails.h"

namespace {
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";

void Screenshot(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(widget.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QLatin1String(name)));
}

QString PdfText(const std::filesystem::path& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  text.waitForFinished();
  return QString::fromUtf8(text.readAllStandardOutput());
}
}  // namespace

class TestQuotationDialogs : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(desk.Open(kExample));
    desk.window->OpenDocument = [](const std::filesystem::path&) { return true; };
  }
  void cleanup() { desk.Close(); }
  void customerDetailsAreKeptInTheIndexAndPrinted();
  void quoteTermsAreKeptInTheQuoteAndPrinted();

 private:
  std::filesystem::path Quotation() const {
    return *desk.temp / "data" / "pdf" / "Orbit Chemicals - Q-2024-017 Quotation.pdf";
  }
  xQuoteManagerDesk desk;
};

void TestQuotationDialogs::customerDetailsAreKeptInTheIndexAndPrinted() {
  // The dialog as the user fills it in.
  xCustomerDetails start;
  start.name = "Orbit Chemicals";
  TCustomerDetails dialog(start);
  dialog.editAddress->setPlainText(QStringLiteral("14 Reactor Road\nSasolburg 1947"));
  dialog.AddContact({"M. Fischer", "m.fischer@orbit.example", "+27 16 555 0142"});
  dialog.AddContact({"", "", ""});  // an empty row is not kept
  dialog.editNotes->setPlainText(QStringLiteral("Vendor number 40021."));
  const xCustomerDetails typed = dialog.Details();
  QCOMPARE(typed.contacts.size(), std::size_t{1});
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  Screenshot(dialog, "customer_details.png");

  desk.window->CustomerDetailsDialog = [&](xCustomerDetails& details) {
    if (details.name != "Orbit Chemicals") return false;
    details = typed;
    return true;
  };
  auto* list = desk.window->findChild<QTreeWidget*>(QStringLiteral("CustomerView"));
  QVERIFY(list);
  list->setCurrentItem(list->topLevelItem(0));
  desk.Act("actCustomerDetails")->trigger();

  // Kept in the index file, right after the name, ahead of the quotes.
  pugi::xml_document index;
  QVERIFY(index.load_file((*desk.temp / "data" / "projman.xml").c_str()));
  const pugi::xml_node customer = index.document_element().child("customer");
  QCOMPARE(std::string(customer.first_child().name()), std::string("name"));
  QCOMPARE(std::string(customer.first_child().next_sibling().name()), std::string("details"));
  QCOMPARE(std::string(customer.last_child().name()), std::string("quote"));
  const xCustomerDetails back = ReadCustomerDetails(customer);
  QCOMPARE(back.address, typed.address);
  QCOMPARE(back.contacts.front().email, std::string("m.fischer@orbit.example"));
  QCOMPARE(back.notes, std::string("Vendor number 40021."));

  desk.Act("actCreateQuotation")->trigger();
  desk.scripted->Take();
  const QString text = PdfText(Quotation());
  for (const char* expected : {"14 Reactor Road", "Sasolburg 1947", "Attention: M. Fischer",
                               "m.fischer@orbit.example"})
    QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
  QVERIFY(!text.contains(QStringLiteral("40021")));  // the notes are the company's own
}

void TestQuotationDialogs::quoteTermsAreKeptInTheQuoteAndPrinted() {
  const pugi::xml_node quote = desk.store->Quote().QuoteElement();
  TQuoteTerms dialog(ReadQuoteTerms(quote), {"R", "$", "€"});
  QCOMPARE(dialog.spinValidity->value(), 30);  // an older quote: the default
  dialog.spinValidity->setValue(60);
  dialog.editDeliveryTime->setText(QStringLiteral("8 weeks from drawing approval"));
  dialog.editDeliveryTerms->setText(QStringLiteral("FCA Johannesburg"));
  dialog.editPaymentTerms->setText(QStringLiteral("30 days from invoice"));
  dialog.editNote->setPlainText(QStringLiteral("Spares are quoted separately."));
  const xQuoteTerms typed = dialog.Terms();
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  Screenshot(dialog, "quote_terms.png");

  desk.window->QuoteTermsDialog = [&](xQuoteTerms& terms) {
    terms = typed;
    return true;
  };
  QVERIFY(!desk.store->Quote().Modified());
  desk.Act("actQuoteTerms")->trigger();
  QVERIFY(desk.store->Quote().Modified());
  QCOMPARE(ReadChildText(quote, "validity"), std::string("60"));
  QCOMPARE(ReadChildText(quote, "deliveryterms"), std::string("FCA Johannesburg"));

  desk.Act("actCreateQuotation")->trigger();
  desk.scripted->Take();
  const QString text = PdfText(Quotation());
  for (const char* expected : {"valid for 60 days", "8 weeks from drawing approval",
                               "FCA Johannesburg", "30 days from invoice",
                               "Spares are quoted separately."})
    QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

QTEST_MAIN(TestQuotationDialogs)
#include "test_quotation_dialogs.moc"
