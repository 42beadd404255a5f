/*
 * Turns fiscal documents into command texts of name=value pairs, parses each one and calls its
 * handler from the command table straight on the printer model. Documents are chains of such
 * commands that stop at the first refusal, whose text stays with the scenario. A day starts by
 * setting the clock and the day indicator, and its documents then move that clock on, so the order
 * of calls decides the printed times. Two functions at the end build whole runs of days this way,
 * one of repeated coupons and one of chosen cases.
 */
#include "emulator/TapeScenario.h"

#include <chrono>
#include <optional>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/DetailTape.h"
#include "emulator/Printouts.h"

namespace emulator {

namespace {

// A text between double quotes, its quotes written as the printer's escape.
std::string Quoted(std::string_view text) {
  // A quote inside the text would end the parameter early, so 5" PIPE is sent as "5\x22 PIPE".
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\\x22") : std::string(1, c);
  return quoted + "\"";
}

// 1205 gives "12,05"; the padding keeps 5 cents as "0,05" rather than "0,5".
std::string Amount(std::int64_t cents) {
  return std::to_string(cents / 100) + "," + Padded(cents % 100, 2);
}

Date DayAfter(const Date& date, int days) {
  using namespace std::chrono;
  // Adding on the serial day count carries over month ends and leap days: 31 January plus 1 is 1
  // February.
  year_month_day ymd{sys_days{year{date.year} / date.month / date.day} + std::chrono::days{days}};
  return {static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

}  // namespace

bool TapeScenario::Do(std::string_view command, std::string_view parameters) {
  std::string error;
  std::optional<CorbexParameters> parsed = CorbexParameters::Parse(parameters, &error);
  const CorbexHandler* handler = CorbexCommands().Find(command);
  std::string refusal;
  // A parse error is reported ahead of an unknown command, and in both cases the model is left
  // untouched.
  if (!parsed) {
    refusal = error;
  } else if (!handler) {
    refusal = "unknown command";
  } else {
    CorbexReply reply = (*handler)(model_, *parsed);
    if (reply.code == "0") return true;
    refusal = reply.code + " " + reply.data;
  }
  // Later refusals often follow from the first, so the first stays; nothing clears it for the life
  // of the scenario.
  if (failure_.empty()) {
    failure_ = std::string(command) + " " + std::string(parameters) + ": " + refusal;
  }
  return false;
}

void TapeScenario::StartDay(const Date& date) {
  model_.SetClock({date, {8, 0, 0}});
  model_.SetIndicator("DiaFechado", 0);
}

// Hours wrap at 24 while the date stays, so 23:59 is followed by 00:00 of the same date. From
// 08:00 that leaves 959 steps in a day.
void TapeScenario::NextMinute() {
  DateTime now = model_.Now();
  int minutes = now.time.hour * 60 + now.time.minute + 1;
  now.time = {minutes / 60 % 24, minutes % 60, now.time.second};
  model_.SetClock(now);
}

// Names may hold spaces and are quoted; quantity, price and tax go as given, so they must already
// be in the command's form, with a decimal comma.
bool TapeScenario::Sell(const Item& item) {
  return Do("VendeItem", "CodProduto=" + Quoted(item.code) +
                             " NomeProduto=" + Quoted(item.description) +
                             " Unidade=" + Quoted(item.unit) + " Quantidade=" + item.quantity +
                             " PrecoUnitario=" + item.price + " CodAliquota=" + item.tax);
}

// After a refusal the remaining commands are skipped, which can leave the coupon open in the
// model.
bool TapeScenario::Coupon(const std::vector<Item>& items, const std::vector<Payment>& payments) {
  NextMinute();
  bool done = Do("AbreCupomFiscal");
  for (const Item& item : items) done = done && Sell(item);
  for (const Payment& payment : payments) {
    std::string value = payment.value;
    // The amount due is read just before this payment, so earlier ones count. The model's money
    // has four decimals: 500000 due less 200000 paid, divided by 100, is 3000 cents, sent as
    // "30,00".
    if (value.empty()) {
      value = Amount((model_.Money("TotalDocLiquido").value_or(0) -
                      model_.Money("TotalDocValorPago").value_or(0)) /
                     100);
    }
    done =
        done && Do("PagaCupom", "NomeMeioPagamento=" + Quoted(payment.means) + " Valor=" + value);
  }
  return done && Do("EncerraDocumento");
}

// Item and payment carry the same value, so the receipt is paid exactly.
bool TapeScenario::NonFiscalReceipt(int code, std::string_view value) {
  NextMinute();
  return Do("AbreCupomNaoFiscal") &&
         Do("EmiteItemNaoFiscal",
            "CodNaoFiscal=" + std::to_string(code) + " Valor=" + std::string(value)) &&
         Do("PagaCupom", "NomeMeioPagamento=\"Dinheiro\" Valor=" + std::string(value)) &&
         Do("EncerraDocumento");
}

// Bypasses Do(), so nothing about the Z reaches Failure().
void TapeScenario::Reduction() {
  NextMinute();
  PrintReduction(model_);
}

// A refusal returns at once, leaving that day without its Z. With 500 coupons, the receipt and the
// Z, the clock moves 502 minutes and the Z is stamped 16:22.
bool PrintMonth(PrinterModel& model, const Date& first, int days, int coupons) {
  TapeScenario scenario(model);
  model.SetInteger("ImprimeItem1Linha", 1);
  // 3 x 2,333 is 6,999 and 1,5 x 4,99 is 7,485: neither is a whole number of cents, so the totals
  // depend on rounding.
  const std::vector<TapeScenario::Item> items = {
      {"7891000100103", "ARROZ", "KG", "1", "21,90", "0"},
      {"7891000053508", "FEIJAO CARIOCA TIPO 1 PACOTE", "UN", "2", "8,49", "1"},
      {"123", "DETERGENTE LIMPEZA PESADA 500ML", "UN", "3", "2,333", "2"},
      {"4567", "REFRIGERANTE", "L", "1,5", "4,99", "-2"},
      {"890", "SERVICO DE ENTREGA", "UN", "1", "10,00", "3"},
  };
  for (int day = 0; day < days; ++day) {
    scenario.StartDay(DayAfter(first, day));
    for (int n = 0; n < coupons; ++n) {
      // One default payment: cash with an empty value, which pays all that is due. Coupons 0, 3, 6
      // and so on pay 20,00 by cheque first and the rest in cash.
      std::vector<TapeScenario::Payment> payments = {{}};
      if (n % 3 == 0) payments = {{"Cheque", "20,00"}, {}};
      if (!scenario.Coupon(items, payments)) return false;
    }
    if (!scenario.NonFiscalReceipt(0, "100,00")) return false;
    scenario.Reduction();
  }
  return scenario.Failure().empty();
}

// A refusal skips the remaining commands but not the clock changes or the Zs; the result is told
// at the end.
bool PrintSintegraMonth(PrinterModel& model, const Date& first) {
  TapeScenario scenario(model);
  model.SetInteger("ImprimeItem1Linha", 1);
  using Item = TapeScenario::Item;
  const Item rice{"7891000100103", "ARROZ", "KG", "1,5", "21,90", "0"};
  const Item soap{"123", "DETERGENTE", "UN", "3", "2,333", "1"};
  const Item delivery{"890", "SERVICO DE ENTREGA", "UN", "1", "10,00", "3"};
  const Item soda{"4567", "REFRIGERANTE", "L", "1", "4,99", "-2"};
  const Item cut{"55", "CORTE", "UN", "1", "7,00", "-11"};
  const Item repair{"56", "REPARO", "UN", "1", "7,00", "-12"};
  const Item fee{"57", "TAXA", "UN", "1", "7,00", "-13"};

  scenario.StartDay(first);
  bool done = scenario.Coupon({rice, soap, delivery, soda, cut, repair, fee});
  done = done && scenario.Coupon({rice, delivery});
  scenario.NextMinute();
  done = done && scenario.Do("CancelaCupom");
  scenario.Reduction();

  scenario.StartDay(DayAfter(first, 1));
  scenario.NextMinute();
  done = done && scenario.Do("AbreCupomFiscal");
  // Rice becomes item 1 and soap item 2, the numbers used below. With soap cancelled, 32,85 - 1,00
  // + 0,55 leaves 32,40, so the fixed 50,00 covers it.
  for (const Item& item : {rice, soap}) done = done && scenario.Sell(item);
  // An item cancelled, a discount on an item and a surcharge on the subtotal.
  done = done && scenario.Do("CancelaItemFiscal", "NumItem=2") &&
         scenario.Do("AcresceItemFiscal", "Cancelar=false NumItem=1 ValorAcrescimo=-1,00") &&
         scenario.Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=0,55") &&
         scenario.Do("PagaCupom", "NomeMeioPagamento=\"Dinheiro\" Valor=50,00") &&
         scenario.Do("EncerraDocumento");
  done = done && scenario.Coupon({rice, cut, repair});
  // This day's Z is printed after midnight: it carries the next date, its movement this one.
  model.SetClock({DayAfter(first, 2), {0, 30, 0}});
  // The clock was set without StartDay, so the day indicator is not cleared before this Z, which
  // is stamped 00:31.
  scenario.Reduction();

  scenario.StartDay(DayAfter(first, 3));
  done = done && scenario.Coupon({rice, delivery});
  // A surcharge on a service item and a discount on a subtotal of two kinds of tax.
  scenario.NextMinute();
  // Delivery is item 2, so the surcharge falls on the service; 20,00 is enough for roughly 7,00 +
  // 11,00 - 2,03.
  done = done && scenario.Do("AbreCupomFiscal") && scenario.Sell(soap) && scenario.Sell(delivery) &&
         scenario.Do("AcresceItemFiscal", "Cancelar=false NumItem=2 ValorAcrescimo=1,00") &&
         scenario.Do("AcresceSubtotal", "Cancelar=false ValorAcrescimo=-2,03") &&
         scenario.Do("PagaCupom", "NomeMeioPagamento=\"Dinheiro\" Valor=20,00") &&
         scenario.Do("EncerraDocumento");
  scenario.Reduction();
  return done && scenario.Failure().empty();
}

}  // namespace emulator
