#include "sheets/uPricePage.h"

#include <algorithm>
#include <cmath>

#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"

std::vector<xCurrency> LoadCurrencies(const xDBConnection& db) {
  std::vector<xCurrency> currencies;
  xQuery q(db, "select Code, Symbol, Display, Exchange, Base from Spec_Currencies "
               "order by Base desc, ID ;");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const double exchange = q.FieldByName("Exchange").AsFloat();
    if (!(exchange > 0) || !std::isfinite(exchange)) continue;  // not a rate
    currencies.push_back({q.FieldByName("Code").AsString(), q.FieldByName("Symbol").AsString(),
                          q.FieldByName("Display").AsString(), exchange,
                          q.FieldByName("Base").AsBoolean()});
  }
  return currencies;
}

std::optional<double> ExchangeRate(const std::vector<xCurrency>& currencies,
                                   const std::string& local, const std::string& foreign) {
  const auto find = [&](const std::string& symbol) -> const xCurrency* {
    for (const xCurrency& c : currencies)
      if (c.symbol == symbol) return &c;
    return nullptr;
  };
  const xCurrency* from = find(local);
  const xCurrency* to = find(foreign);
  if (!from || !to) return std::nullopt;
  return to->exchange / from->exchange;
}

const xCurrency* BaseCurrency(const std::vector<xCurrency>& currencies) {
  for (const xCurrency& c : currencies)
    if (c.base) return &c;
  return nullptr;
}

void DefaultLocalCurrency(xPriceBuildUp& price, const std::vector<xCurrency>& currencies) {
  if (!price.localCurrency.empty()) return;
  if (const xCurrency* base = BaseCurrency(currencies)) price.localCurrency = base->symbol;
}

std::size_t FirstAdditional(const xPriceBuildUp& price) {
  return price.lines.size() - std::min(price.additional, price.lines.size());
}

xRefusal PriceChanged(xPriceBuildUp& price, pugi::xml_node section) {
  Recalculate(price, section);
  SavePriceBuildUp(price, section);
  if (price.result.error.empty()) return std::nullopt;
  return price.result.error;
}

xRefusal EditLineActual(xPriceBuildUp& price, std::size_t index, const std::string& typed,
                        pugi::xml_node section) {
  if (index >= price.lines.size()) return std::nullopt;
  const xTypedNumber number = ReadTypedNumber(typed);
  if (!number.IsNumber())
    return RefusedNumberMessage(price.lines[index].description, number.refusal,
                                FloatToText(MoneyToUnits(price.lines[index].actualPrice)));
  const double units = number.value;
  // A credit would not come back from the stored section as entered: it is
  // given as a discount instead.
  if (units < 0) return "A price cannot be negative: give a credit as a discount.";
  const std::optional<xMoney> actual = TypedActual(typed);
  if (!actual) return "The price is beyond the largest amount that can be held.";
  xPriceLine& line = price.lines[index];
  line.actualPrice = *actual;
  line.overridden = true;
  line.setAgainst = line.defaultPrice;
  return PriceChanged(price, section);
}

xRefusal AddAdditionalLine(xPriceBuildUp& price, const std::string& text, pugi::xml_node section) {
  if (price.additional >= kMaxAdditionalLines) return "Can't add more than 5 additional prices.";
  if (text.empty()) return std::nullopt;
  price.lines.push_back({text, 0, 0, false});
  ++price.additional;
  return PriceChanged(price, section);
}

bool RemoveAdditionalLine(xPriceBuildUp& price, std::size_t index, pugi::xml_node section) {
  if (index < FirstAdditional(price) || index >= price.lines.size()) return false;
  price.lines.erase(price.lines.begin() + static_cast<std::ptrdiff_t>(index));
  --price.additional;
  // The totals follow at once, so no total counts a line that is gone.
  PriceChanged(price, section);
  return true;
}

xRefusal ResetDefaults(xPriceBuildUp& price, pugi::xml_node section) {
  for (xPriceLine& line : price.lines) {
    line.actualPrice = line.defaultPrice;
    line.overridden = false;
  }
  return PriceChanged(price, section);
}

xRefusal SetPriceInput(xPriceBuildUp& price, xPriceInput input, const std::string& typed,
                       pugi::xml_node section) {
  double value = 0;
  if (!TryTextToFloat(typed, value)) return std::nullopt;  // not a number: nothing changes
  if (!std::isfinite(value)) return "The value must be a finite number.";
  xPriceInputs& in = price.inputs;
  switch (input) {
    case xPriceInput::Discount:
      // More than the whole would sell at a negative price.
      if (value < 0 || value > 100) return "The discount must be from 0 to 100 %.";
      in.discount = value;
      break;
    case xPriceInput::Duty:
      in.duty = value;
      break;
    case xPriceInput::Markup:
      in.markup = value;
      break;
    case xPriceInput::Freight: {
      const std::optional<xMoney> freight = MoneyFromUnits(value);
      if (!freight) return "The freight is beyond the largest amount that can be held.";
      in.freight = *freight;
      break;
    }
    case xPriceInput::Exchange:
      if (!(value > 0)) return "The exchange rate must be a number greater than 0.";
      in.exchange = value;
      break;
  }
  return PriceChanged(price, section);
}

void SetLocalCurrency(xPriceBuildUp& price, const std::string& symbol, pugi::xml_node section) {
  price.localCurrency = symbol;
  SavePriceBuildUp(price, section);
}

xRefusal SetForeignCurrency(xPriceBuildUp& price, const std::vector<xCurrency>& currencies,
                        const std::string& symbol, pugi::xml_node section) {
  price.foreignCurrency = symbol;
  std::string local = price.localCurrency;
  const xCurrency* base = BaseCurrency(currencies);
  if (local.empty() && base) local = base->symbol;  // prices are in the list's own currency
  if (const std::optional<double> rate = ExchangeRate(currencies, local, symbol))
    price.inputs.exchange = *rate;
  return PriceChanged(price, section);
}

xRefusal SetForeign(xPriceBuildUp& price, bool foreign, pugi::xml_node section) {
  price.inputs.foreign = foreign;
  return PriceChanged(price, section);
}

xRefusal SetQuantity(xPriceBuildUp& price, int quantity, pugi::xml_node section) {
  price.inputs.quantity = std::clamp(quantity, 1, 100);
  return PriceChanged(price, section);
}
