#pragma once
// xUserDialogs for tests: answers come from a script given in advance, and
// every box shown is recorded as one line ("Error: Customer already exists.",
// "Input: New Customer | Please enter the customer name | New Customer").
// A box with a single button answers itself; a question, input or file
// choice with no scripted answer is recorded as "UNEXPECTED ..." and answered
// with its last button or a cancel.
#include <deque>
#include <string>
#include <vector>

#include "platform/uUserDialogs.h"

class xScriptedDialogs : public xUserDialogs {
 public:
  // The script, consumed in order.
  void Answer(xDialogButton button) { script_.push_back({Step::Button, button, {}, {}}); }
  void Type(std::string text) { script_.push_back({Step::Text, {}, std::move(text), {}}); }
  void Choose(std::string path) { script_.push_back({Step::Files, {}, {}, {std::move(path)}}); }
  void Choose(std::vector<std::string> paths) {
    script_.push_back({Step::Files, {}, {}, std::move(paths)});
  }
  void Cancel() { script_.push_back({Step::Cancel, {}, {}, {}}); }
  /// The answer to a box of named choices: the text of the button pressed.
  void Pick(std::string choice) { script_.push_back({Step::Choice, {}, std::move(choice), {}}); }

  /// Everything shown so far, one line per box.
  const std::vector<std::string>& Log() const { return log_; }
  /// The log so far, cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
  }
  /// Scripted answers that no box has used.
  std::size_t Unused() const { return script_.size(); }

  xDialogButton MessageBox(xMessageKind kind, const std::string& text,
                           const std::vector<xDialogButton>& buttons) override {
    log_.push_back(KindName(kind) + ": " + text);
    if (buttons.size() == 1) return buttons.front();
    if (Next(Step::Button)) {
      const xDialogButton answer = script_.front().button;
      script_.pop_front();
      return answer;
    }
    log_.push_back("UNEXPECTED question");
    return buttons.empty() ? xDialogButton::Cancel : buttons.back();
  }

  int Choose(xMessageKind kind, const std::string& text,
             const std::vector<std::string>& choices) override {
    std::string line = KindName(kind) + ": " + text;
    for (const std::string& choice : choices) line += " | " + choice;
    log_.push_back(line);
    if (Next(Step::Choice)) {
      const std::string wanted = script_.front().text;
      script_.pop_front();
      for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == wanted) return static_cast<int>(i);
      log_.push_back("UNEXPECTED choice " + wanted);
    } else {
      log_.push_back("UNEXPECTED choice");
    }
    return static_cast<int>(choices.size()) - 1;
  }

  bool InputBox(const std::string& caption, const std::string& prompt,
                std::string& value) override {
    log_.push_back("Input: " + caption + " | " + prompt + " | " + value);
    if (Next(Step::Text)) {
      value = script_.front().text;
      script_.pop_front();
      return true;
    }
    return Declined("input");
  }

  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override {
    std::vector<std::string> paths;
    if (!OpenFiles(title, filter, paths)) return false;
    path = paths.front();
    return true;
  }

  bool OpenFiles(const std::string& title, const std::string& filter,
                 std::vector<std::string>& paths) override {
    log_.push_back("Open: " + title + " | " + filter);
    if (Next(Step::Files)) {
      paths = script_.front().paths;
      script_.pop_front();
      return !paths.empty();
    }
    return Declined("file");
  }

  bool SaveFile(const std::string& title, const std::string& filter,
                const std::string& defaultExtension, std::string& path) override {
    log_.push_back("Save: " + title + " | " + filter + " | " + defaultExtension + " | " + path);
    if (Next(Step::Files) && !script_.front().paths.empty()) {
      path = script_.front().paths.front();
      script_.pop_front();
      return true;
    }
    return Declined("file");
  }

  static std::string KindName(xMessageKind kind) {
    switch (kind) {
      case xMessageKind::Error:
        return "Error";
      case xMessageKind::Warning:
        return "Warning";
      case xMessageKind::Information:
        return "Information";
      case xMessageKind::Confirmation:
        return "Confirmation";
      case xMessageKind::Plain:
        return "Message";
    }
    return "?";
  }

 private:
  struct Step {
    enum Kind { Button, Text, Files, Cancel, Choice } kind;
    xDialogButton button;
    std::string text;
    std::vector<std::string> paths;
  };

  bool Next(Step::Kind kind) const { return !script_.empty() && script_.front().kind == kind; }

  bool Declined(const char* what) {
    if (Next(Step::Cancel)) {
      script_.pop_front();
      return false;
    }
    log_.push_back(std::string("UNEXPECTED ") + what);
    return false;
  }

  std::deque<Step> script_;
  std::vector<std::string> log_;
};
