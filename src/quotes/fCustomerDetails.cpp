#include "quotes/fCustomerDetails.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.trimmed().toStdString(); }
}  // namespace

TCustomerDetails::TCustomerDetails(const xCustomerDetails& details, QWidget* parent)
    : QDialog(parent), name_(details.name) {
  setWindowTitle(QStringLiteral("Customer Details"));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(Q(details.name), this);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  layout->addWidget(name);

  auto* form = new QFormLayout;
  editAddress = new QPlainTextEdit(Q(details.address), this);
  editAddress->setObjectName(QStringLiteral("editAddress"));
  editAddress->setFixedHeight(80);
  form->addRow(QStringLiteral("Address"), editAddress);
  layout->addLayout(form);

  layout->addWidget(new QLabel(QStringLiteral("Contact persons"), this));
  gridContacts = new QTableWidget(0, 3, this);
  gridContacts->setObjectName(QStringLiteral("gridContacts"));
  gridContacts->setHorizontalHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("E-mail"), QStringLiteral("Telephone")});
  gridContacts->horizontalHeader()->setStretchLastSection(true);
  gridContacts->setColumnWidth(0, 150);
  gridContacts->setColumnWidth(1, 190);
  gridContacts->verticalHeader()->hide();
  for (const xContactPerson& person : details.contacts) AddContact(person);
  layout->addWidget(gridContacts);
  auto* buttons = new QHBoxLayout;
  btnAddContact = new QPushButton(QStringLiteral("Add Contact"), this);
  btnRemoveContact = new QPushButton(QStringLiteral("Remove Contact"), this);
  buttons->addWidget(btnAddContact);
  buttons->addWidget(btnRemoveContact);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnAddContact, &QPushButton::clicked, this, [this] { AddContact(); });
  connect(btnRemoveContact, &QPushButton::clicked, this, [this] {
    if (gridContacts->currentRow() >= 0) gridContacts->removeRow(gridContacts->currentRow());
  });

  layout->addWidget(new QLabel(QStringLiteral("Notes"), this));
  editNotes = new QPlainTextEdit(Q(details.notes), this);
  editNotes->setObjectName(QStringLiteral("editNotes"));
  editNotes->setFixedHeight(70);
  layout->addWidget(editNotes);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  resize(560, 440);
}

void TCustomerDetails::AddContact(const xContactPerson& person) {
  const int row = gridContacts->rowCount();
  gridContacts->insertRow(row);
  const std::string texts[] = {person.name, person.email, person.telephone};
  for (int column = 0; column < 3; ++column)
    gridContacts->setItem(row, column, new QTableWidgetItem(Q(texts[column])));
  gridContacts->setCurrentCell(row, 0);
}

xCustomerDetails TCustomerDetails::Details() const {
  xCustomerDetails details;
  details.name = name_;
  details.address = editAddress->toPlainText().toStdString();
  details.notes = editNotes->toPlainText().toStdString();
  for (int row = 0; row < gridContacts->rowCount(); ++row) {
    const auto text = [&](int column) {
      const QTableWidgetItem* cell = gridContacts->item(row, column);
      return cell ? S(cell->text()) : std::string();
    };
    xContactPerson person{text(0), text(1), text(2)};
    if (!person.name.empty() || !person.email.empty() || !person.telephone.empty())
      details.contacts.push_back(person);
  }
  return details;
}
