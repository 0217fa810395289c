#pragma once
// Everything a core operation must ask the user goes through this interface:
// the desktop program answers with real dialogs, tests with a script.
#include <string>
#include <vector>

/// The icon of a message box; `Plain` has none.
enum class xMessageKind { Error, Warning, Information, Confirmation, Plain };

/// Save and Discard answer a question about unsaved changes; Open offers to
/// show a file or folder.
enum class xDialogButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore, Save, Discard, Open };

class xUserDialogs {
 public:
  virtual ~xUserDialogs() = default;
  /// Shows a modal message box with the given buttons; returns the one pressed.
  virtual xDialogButton MessageBox(xMessageKind kind, const std::string& text,
                                   const std::vector<xDialogButton>& buttons) = 0;
  /// Shows a modal message box whose buttons carry the texts `choices`;
  /// returns the index of the one pressed. The last choice is the one that
  /// changes nothing, and closing the box chooses it.
  virtual int Choose(xMessageKind kind, const std::string& text,
                     const std::vector<std::string>& choices) = 0;
  /// Asks for a line of text, `value` holding the preset text on entry; false
  /// when the user cancels.
  virtual bool InputBox(const std::string& caption, const std::string& prompt,
                        std::string& value) = 0;
  /// Lets the user choose a file to open; false when cancelled.
  virtual bool OpenFile(const std::string& title, const std::string& filter, std::string& path) = 0;
  /// Lets the user choose one or more existing files; false when cancelled.
  /// Dialogs that cannot offer several files let the user choose one.
  virtual bool OpenFiles(const std::string& title, const std::string& filter,
                         std::vector<std::string>& paths) {
    std::string path;
    if (!OpenFile(title, filter, path)) return false;
    paths.assign(1, path);
    return true;
  }
  /// Lets the user choose where to save, `path` holding the proposed name on
  /// entry; the dialog asks before an existing file is replaced. False when
  /// cancelled.
  virtual bool SaveFile(const std::string& title, const std::string& filter,
                        const std::string& defaultExtension, std::string& path) = 0;
};
