#include "wizard/fFramePage.h"

#include <map>

#include "platform/uErrors.h"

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
