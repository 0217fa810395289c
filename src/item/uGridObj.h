#pragma once
// The value behind one numeric grid cell: the full number, how it is shown,
// and whether the user changed it.
#include <string>

class xGridObj {
 public:
  xGridObj(bool _editable, bool _showchanged);
  virtual ~xGridObj() = default;

  /// The text shown: `text` when set, "0" for exactly 0, else the value to
  /// `sigfig` significant figures. Clears `modified`.
  virtual std::string Display();
  /// The full value in the storage format.
  std::string Actual() const;
  /// The user's typing: a number different from the current value is stored
  /// and marks the cell changed. Any number typed, even the value already
  /// shown, gives the cell a value (clears `empty`). Text that is not a
  /// number leaves the cell as it was and returns the reason (ReadTypedNumber);
  /// the result is empty when the typing was taken.
  std::string SetActual(const std::string& typed);
  /// What the cell keeps when typing is refused: its full value, or nothing
  /// while it holds no value.
  std::string Kept() const;
  /// Stores a value; an equal value changes nothing but still clears `empty`.
  void SetValue(double value);
  void SetSigFigs(int figures);

  bool modified = true;
  bool editable;
  bool changed = false;
  bool error = false;
  bool showchanged;
  /// The cell holds no value yet: nothing was loaded or typed into it. A real
  /// 0 (a gauge pressure of 0, say) is not empty.
  bool empty = true;
  std::string text;
  double val = 0;
  int sigfig = 3;
};

/// A money cell of the price build-up: the currency symbol and a whole amount.
class xGridPriceObj : public xGridObj {
 public:
  xGridPriceObj(bool _editable, bool _showchanged);
  /// The symbol followed by the value rounded to whole units, halves to even.
  std::string Display() override;
  void SetSymbol(const std::string& symbol);

  std::string sym;
};
