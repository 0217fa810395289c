#include "item/uGridObj.h"

#include "platform/uNumberFormat.h"
#include "item/uItemDocument.h"

xGridObj::xGridObj(bool _editable, bool _showchanged)
    : editable(_editable), showchanged(_showchanged) {}

std::string xGridObj::Display() {
  modified = false;
  if (!text.empty()) return text;
  if (val == 0) return "0";
  return SigFigText(sigfig, val);
}

std::string xGridObj::Actual() const {
  return FloatToText(val);
}

std::string xGridObj::SetActual(const std::string& typed) {
  modified = true;
  if (typed == Actual()) {
    empty = false;
    return {};
  }
  const xTypedNumber number = ReadTypedNumber(typed);
  if (!number.IsNumber()) return number.refusal;
  SetValue(number.value);
  changed = true;
  return {};
}

std::string xGridObj::Kept() const {
  return empty ? std::string() : Actual();
}

void xGridObj::SetValue(double value) {
  empty = false;
  if (value == val) return;
  val = value;
  modified = true;
  changed = true;
}

void xGridObj::SetSigFigs(int figures) {
  sigfig = figures;
  modified = true;
}

xGridPriceObj::xGridPriceObj(bool _editable, bool _showchanged)
    : xGridObj(_editable, _showchanged), sym("R") {}

std::string xGridPriceObj::Display() {
  modified = false;
  return sym + std::to_string(static_cast<long long>(RoundHalfEven(val)));
}

void xGridPriceObj::SetSymbol(const std::string& symbol) {
  sym = symbol;
  modified = true;
}
