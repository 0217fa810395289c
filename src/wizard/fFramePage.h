#pragma once
// The base of every wizard page: a widget placed in the wizard's main panel
// that is also the wizard's xPage. Pages register their class name here, so
// that the wizard can make any page it is told about without knowing it.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "wizard/uPage.h"

class TFramePage : public QWidget, public xPage {
  Q_OBJECT

 public:
  /// Copies the arguments; the page's own constructor then fills its
  /// controls from the item, and a failure there raises out of it.
  TFramePage(QWidget* owner, const xPageArgs& arguments);

  /// Takes note of what the page's controls show, once it is shown and filled.
  void RememberControls();
  /// True when a control shows something else than when it was remembered.
  bool Edited() const override;

 signals:
  /// The page changed `pPageEnabled` or `nPageEnabled` while it is shown.
  void NavigationChanged();

 private:
  /// What every input control of the page shows, in the order of the widget tree.
  QStringList ControlValues() const;
  QStringList remembered_;
  bool rememberedAny_ = false;
};

/// Makes a page of one class in `owner`.
using TPageMaker = std::function<TFramePage*(QWidget* owner, const xPageArgs& args)>;

/// Registers the page class `pageClass`; each page's source file does this
/// for its own class. False when the class was registered already.
bool RegisterPage(const std::string& pageClass, TPageMaker maker);
/// Takes the page class out of the registry, as in a program built without
/// it, and returns its maker (empty when it was not registered).
TPageMaker UnregisterPage(const std::string& pageClass);

/// The pages that have registered themselves.
class TPageRegistry : public xPageFactory {
 public:
  explicit TPageRegistry(QWidget* owner) : owner_(owner) {}
  /// Throws xError naming the page when no page of that class is registered.
  std::unique_ptr<xPage> CreatePage(const std::string& pageClass, const xPageArgs& args) override;

 private:
  QWidget* owner_;
};
