#include "wizard/fFramePage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <map>

#include "platform/uErrors.h"

using namespace Qt::StringLiterals;

namespace {
std::map<std::string, TPageMaker>& Registry() {
  static std::map<std::string, TPageMaker> pages;
  return pages;
}
}  // namespace

TFramePage::TFramePage(QWidget* owner, const xPageArgs& arguments)
    : QWidget(owner), xPage(arguments) {
  setAutoFillBackground(true);
}

void TFramePage::RememberControls() {
  remembered_ = ControlValues();
  rememberedAny_ = true;
}

bool TFramePage::Edited() const {
  return rememberedAny_ && ControlValues() != remembered_;
}

QStringList TFramePage::ControlValues() const {
  QStringList values;
  for (const QWidget* control : findChildren<QWidget*>()) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
      values << line->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
      values << combo->currentText();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
      values << spin->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
      if (button->isCheckable()) values << (button->isChecked() ? u"1"_s : u"0"_s);
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(control)) {
      values << text->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
      values << rich->toPlainText();
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
      // A combo box's list is a window of its own; its current text counts above.
      if (view->window() != window() || !view->model()) continue;
      const QAbstractItemModel* model = view->model();
      for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
          const QModelIndex cell = model->index(row, column);
          values << model->data(cell, Qt::EditRole).toString()
                 << model->data(cell, Qt::CheckStateRole).toString();
        }
    }
  }
  return values;
}

bool RegisterPage(const std::string& pageClass, TPageMaker maker) {
  return Registry().emplace(pageClass, std::move(maker)).second;
}

TPageMaker UnregisterPage(const std::string& pageClass) {
  const auto found = Registry().find(pageClass);
  if (found == Registry().end()) return {};
  TPageMaker maker = std::move(found->second);
  Registry().erase(found);
  return maker;
}

std::unique_ptr<xPage> TPageRegistry::CreatePage(const std::string& pageClass,
                                                 const xPageArgs& args) {
  const auto found = Registry().find(pageClass);
  if (found == Registry().end())
    throw xError("the " + PageHeading(pageClass) + " page (" + pageClass +
                 ") is not part of this version of the program.");
  return std::unique_ptr<xPage>(found->second(owner_, args));
}
