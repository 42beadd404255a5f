// The page kit: the CPF/CNPJ rule and field, the locale-free formats, the canned-line file, the
// operation helper's lines and its guard against a second click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/calls/ECF.h"
#include "manager/main/Traducao.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/LinhasCadastradas.h"
#include "manager/pages/kit/PageLogic.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::ElementsAre;
using testing::IsEmpty;

// One typed text and what the rule shows for it.
struct CpfCnpjCase {
  const char* typed;
  std::optional<std::string> shown;  // nullopt: refused
};

class CpfCnpjRule : public testing::TestWithParam<CpfCnpjCase> {};

TEST_P(CpfCnpjRule, FormatsValidNumbersAndRefusesTheRest) {
  EXPECT_EQ(nimbral::FormataCpfCnpj(GetParam().typed), GetParam().shown);
}

// Eleven digits are read as a CPF and fourteen as a CNPJ. For 529982247 the weights 10 down to 2
// give 295, and 2950 mod 11 = 2, the first check digit. The CPF 11111111111 also passes that
// arithmetic, so repeated digits need a refusal of their own, while fourteen zeros are accepted as
// a CNPJ. An empty text is valid and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, CpfCnpjRule,
    testing::Values(CpfCnpjCase{"", ""}, CpfCnpjCase{"52998224725", "529.982.247-25"},
                    CpfCnpjCase{"52998224724", std::nullopt},   // wrong check digit
                    CpfCnpjCase{"11111111111", std::nullopt},   // one digit repeated
                    CpfCnpjCase{"529982247250", std::nullopt},  // 12 digits
                    CpfCnpjCase{"5299822472", std::nullopt},    // 10 digits
                    CpfCnpjCase{"11222333000181", "11.222.333/0001-81"},
                    CpfCnpjCase{"11222333000180", std::nullopt},
                    CpfCnpjCase{"00000000000000", "00.000.000/0000-00"}));

TEST(CpfCnpjRule, EnteringRemovesTheMask) {
  EXPECT_EQ(nimbral::SemMascara("11.222.333/0001-81"), "11222333000181");
}

// The field on the offscreen platform, in a window with one other control to leave to.
class CpfCnpjField : public testing::Test {
 protected:
  // The page is shown and activated before the field takes the focus, and the events are run, so
  // that the focus changes in the tests reach the field. The page owns both controls as their
  // parent, so the raw pointers need no delete.
  CpfCnpjField() {
    auto* layout = new QVBoxLayout(&page);
    field = new nimbral::CampoCpfCnpj(&page);
    other = new QLineEdit(&page);
    layout->addWidget(field);
    layout->addWidget(other);
    page.show();
    page.activateWindow();
    field->setFocus();
    QApplication::processEvents();
  }

  // Sends the key presses straight to the field. The key code is 0 and only the event's text
  // carries the character, so the field has to filter by text.
  void Type(const QString& text) {
    for (QChar c : text) {
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field, &key);
    }
  }

  // Moving the focus to the other control sets off the check of the number. Running the events
  // then lets anything posted by it, such as taking the focus back, happen before the test looks.
  void Leave() {
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  // Declared before the page because widgets need a running application; destruction in reverse
  // order then removes the page first.
  manager_testing::Application application;
  RecordingWindow window;
  QWidget page;
  nimbral::CampoCpfCnpj* field;
  QLineEdit* other;
};

TEST_F(CpfCnpjField, TakesOnlyDigitsAndShowsAValidCpfMasked) {
  // The separators and the final x are dropped as they are typed, which leaves the eleven digits.
  Type(QStringLiteral("529.982-247/25x"));
  EXPECT_EQ(field->text(), QStringLiteral("52998224725"));
  Leave();
  EXPECT_EQ(field->text(), QStringLiteral("529.982.247-25"));
  EXPECT_THAT(window.informations, IsEmpty());
  // Coming back removes the mask, so editing works on digits alone.
  field->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(field->text(), QStringLiteral("52998224725"));
}

TEST_F(CpfCnpjField, AnInvalidNumberSaysSoOnceAndGetsTheFocusBack) {
  // Twelve digits fit neither number. The text stays as typed so that it can be corrected, and
  // handing the focus back must not open a second message box.
  Type(QStringLiteral("529982247250"));
  Leave();
  EXPECT_THAT(window.informations, ElementsAre("CPF / CNPJ Invalido!"));
  EXPECT_EQ(field->text(), QStringLiteral("529982247250"));
  EXPECT_TRUE(field->hasFocus());
}

TEST(Formatos, AmountsAndDatesIgnoreTheLocale) {
  // Both the C and the Qt locale are set to a decimal point and American conventions, so a format
  // that followed either would give the wrong mark or date order.
  std::setlocale(LC_ALL, "C");  // decimal point "."
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  platform::LocalTime t{2009, 3, 7, 8, 5, 9, 0};
  EXPECT_EQ(nimbral::FormataData(t), "07/03/09");
  EXPECT_EQ(nimbral::FormataHora(t), "08:05:09");
  EXPECT_EQ(nimbral::DataComBarras("070309"), "07/03/09");
  EXPECT_EQ(nimbral::HoraComDoisPontos("080509"), "08:05:09");
  // The last two digits are the cents, and leading zeros go except for one before the comma: 1234
  // gives "12,34" and 5 gives "0,05". Trailing blanks are ignored, but a letter refuses the text.
  EXPECT_EQ(nimbral::CentavosComoTexto("00000000001234"), "12,34");
  EXPECT_EQ(nimbral::CentavosComoTexto("00000000000005"), "0,05");
  EXPECT_EQ(nimbral::CentavosComoTexto("00000000123400  "), "1234,00");
  EXPECT_EQ(nimbral::CentavosComoTexto("12a4"), std::nullopt);
  // The explicit int64_t picks the overload for numbers instead of the one for digit texts.
  EXPECT_EQ(nimbral::CentavosComoTexto(int64_t{123450}), "1234,50");
  // The sign needs care of its own: -5 / 100 is 0 in integer division, which would lose the minus.
  EXPECT_EQ(nimbral::CentavosComoTexto(int64_t{-5}), "-0,05");
}

// A typed amount and its value in cents; nullopt means that the text is refused.
struct AmountCase {
  const char* typed;
  std::optional<int64_t> cents;
};

class TypedAmount : public testing::TestWithParam<AmountCase> {};

TEST_P(TypedAmount, IsReadInCents) {
  EXPECT_EQ(nimbral::ValorEmCentavos(GetParam().typed), GetParam().cents);
}

// A single decimal counts as tens of cents, so "12,5" is 1250. A comma is the decimal mark, so the
// three digits of "12,345" are one too many, while the point in "1.234" groups thousands and gives
// 123400.
INSTANTIATE_TEST_SUITE_P(Table, TypedAmount,
                         testing::Values(AmountCase{"10", 1000}, AmountCase{"12,5", 1250},
                                         AmountCase{"12.5", 1250}, AmountCase{"1.234,50", 123450},
                                         AmountCase{",3", 30}, AmountCase{"12,345", std::nullopt},
                                         AmountCase{"1.234", 123400},
                                         AmountCase{"1,2,3", std::nullopt},
                                         AmountCase{"", std::nullopt},
                                         AmountCase{"12a", std::nullopt}));

// A typed text, the number of decimals its field takes, and the text handed on, or nullopt when it
// is refused.
struct DecimalsCase {
  const char* typed;
  int decimals;
  std::optional<std::string> handed;
};

class TypedWithDecimals : public testing::TestWithParam<DecimalsCase> {};

// What a numeric field hands the library: exactly its decimals, a comma between.
TEST_P(TypedWithDecimals, GetsExactlyTheFieldsDecimals) {
  EXPECT_EQ(nimbral::ComDecimais(GetParam().typed, GetParam().decimals), GetParam().handed);
}

// Missing decimals are filled with zeros, but surplus ones are refused instead of rounded, as in
// "99,999" with 2. "1.2345" has four digits after its point, so the point is the decimal mark:
// good for 4 decimals, refused for 2. With no decimals the leading zeros of "007" stay. Thousands
// points are dropped from the result.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedWithDecimals,
    testing::Values(DecimalsCase{"25", 2, "25,00"}, DecimalsCase{"10,5", 2, "10,50"},
                    DecimalsCase{"12.5", 2, "12,50"}, DecimalsCase{"1.234,5", 2, "1234,50"},
                    DecimalsCase{",5", 2, "0,50"}, DecimalsCase{"5", 3, "5,000"},
                    DecimalsCase{"2,5", 3, "2,500"}, DecimalsCase{"007", 0, "007"},
                    DecimalsCase{"1,5", 0, std::nullopt}, DecimalsCase{"1,234", 2, std::nullopt},
                    DecimalsCase{"", 2, std::nullopt}, DecimalsCase{",", 2, std::nullopt},
                    DecimalsCase{"1-2", 2, std::nullopt},
                    // a point before a group of three digits groups thousands, else it is the mark
                    DecimalsCase{"1.000", 3, "1000,000"}, DecimalsCase{"1.000", 2, "1000,00"},
                    DecimalsCase{"1.000", 0, "1000"}, DecimalsCase{"1.234,567", 3, "1234,567"},
                    DecimalsCase{"1.000.000,00", 2, "1000000,00"}, DecimalsCase{"1.5", 2, "1,50"},
                    DecimalsCase{"12.34", 2, "12,34"}, DecimalsCase{".500", 3, "0,500"},
                    DecimalsCase{"1.2345", 4, "1,2345"}, DecimalsCase{"1.2345", 2, std::nullopt},
                    DecimalsCase{"99,999", 2, std::nullopt},
                    DecimalsCase{"1,000.5", 2, std::nullopt},
                    DecimalsCase{"1.00.000", 2, std::nullopt}));

// The date flag picks the rule to apply: true for a date, false for a time.
struct ClockCase {
  const char* text;
  bool date, valid;
};

class WholeDateOrTime : public testing::TestWithParam<ClockCase> {};

TEST_P(WholeDateOrTime, IsValidOnlyWhenCompleteAndReal) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(c.date ? nimbral::DataValida(c.text) : nimbral::HoraValida(c.text), c.valid) << c.text;
}

// The year's two digits decide on leap days: 29/02 exists in 24 but not in 26. Half-filled texts
// such as "17//" and "::" are refused, and so is the single minute digit in "18:0:00".
INSTANTIATE_TEST_SUITE_P(
    Table, WholeDateOrTime,
    testing::Values(ClockCase{"17/12/26", true, true}, ClockCase{"29/02/24", true, true},
                    ClockCase{"29/02/26", true, false}, ClockCase{"17//", true, false},
                    ClockCase{"00/12/26", true, false}, ClockCase{"17/13/26", true, false},
                    ClockCase{"23:59:59", false, true}, ClockCase{"::", false, false},
                    ClockCase{"24:00:00", false, false}, ClockCase{"18:60:00", false, false},
                    ClockCase{"18:0:00", false, false}));

// The list is a widget, so it is declared after the application. Its file name is relative and
// resolves in the host's working folder.
class CannedLines : public testing::Test {
 protected:
  CannedLines() : list("EncerraDocumento.txt") {}
  // The upper-case spelling of the list's file, used to show that the name is matched without
  // regard to case.
  std::string File() { return host.Cwd() + "/ENCERRADOCUMENTO.TXT"; }

  testing_support::HostFolder host;
  manager_testing::Application application;
  RecordingWindow window;
  nimbral::LinhasCadastradas list;
};

TEST_F(CannedLines, AMissingFileGivesAnEmptyListAndSavingCreatesIt) {
  list.Carrega();
  EXPECT_EQ(list.count(), 0);
  // The third text is empty and must not become a line, as the two lines in the saved file show.
  list.Cadastra({QStringLiteral("Volte sempre"), QStringLiteral("Promoção"), QString()});
  ASSERT_TRUE(list.Salva());
  EXPECT_EQ(manager_testing::ReadFile(host.Cwd() + "/EncerraDocumento.txt"),
            "Volte sempre\r\nPromo\xE7\xE3o\r\n");
}

TEST_F(CannedLines, TheFileIsFoundWhateverItsCaseAndReadAsCp1252) {
  // The last line ends in a bare LF. It reads like the others, and saving writes CRLF throughout,
  // into this file and not into a second one spelled the list's way.
  host.Write("cwd/ENCERRADOCUMENTO.TXT", "Obrigado\r\nAt\xE9 logo\n");
  list.Carrega();
  EXPECT_THAT(list.Linhas(), ElementsAre("Obrigado", "Até logo"));
  list.Cadastra({QStringLiteral("Nova")});
  ASSERT_TRUE(list.Salva());
  EXPECT_EQ(manager_testing::ReadFile(File()), "Obrigado\r\nAt\xE9 logo\r\nNova\r\n");
}

TEST_F(CannedLines, AFailedSaveSaysSoAndKeepsTheOldFile) {
  // Saving does not create a missing folder: it returns false and shows one error box.
  nimbral::LinhasCadastradas inMissingFolder("semPasta/EncerraDocumento.txt");
  inMissingFolder.Cadastra({QStringLiteral("x")});
  EXPECT_FALSE(inMissingFolder.Salva());
  EXPECT_EQ(window.errors.size(), 1u);
  // A file that cannot be replaced (here a folder takes its name) stays as it was.
  std::filesystem::create_directory(host.Cwd() + "/EncerraDocumento.txt");
  // The file inside keeps the folder from being empty, so a save that first removed its target
  // could not do so unnoticed. Finding it intact shows that nothing was deleted.
  host.Write("cwd/EncerraDocumento.txt/guarda", "x");
  list.Cadastra({QStringLiteral("y")});
  EXPECT_FALSE(list.Salva());
  EXPECT_EQ(manager_testing::ReadFile(host.Cwd() + "/EncerraDocumento.txt/guarda"), "x");
}

// Two threads saving one file at once: each save succeeds and the file is one of them, whole.
TEST_F(CannedLines, TwoWritersOfOneProcessDoNotCollide) {
  // The two texts differ in content and in length, so a mixed or cut file equals neither of them.
  const std::vector<std::string> primeiro(300, "primeiro"), segundo(300, "segundo");
  // Both threads may add to the count, hence the atomic; it is checked once they have been joined.
  std::atomic<int> falhas{0};
  auto grava = [&](const std::vector<std::string>& linhas) {
    for (int i = 0; i < 200; ++i) {
      if (!nimbral::GravaLinhas(File(), linhas)) ++falhas;
    }
  };
  // std::cref hands the vectors over by reference, which is sound because both threads are joined
  // before the vectors go out of scope.
  std::thread um(grava, std::cref(primeiro)), outro(grava, std::cref(segundo));
  um.join();
  outro.join();
  EXPECT_EQ(falhas, 0);
  const std::string texto = manager_testing::ReadFile(File());
  // Which thread saves last is open, so either complete text is accepted.
  EXPECT_TRUE(texto == nimbral::TextoDasLinhas(primeiro) ||
              texto == nimbral::TextoDasLinhas(segundo))
      << texto.substr(0, 40);
}

TEST_F(CannedLines, DeletingAsksFirstAndNeedsASelection) {
  list.Cadastra({QStringLiteral("a"), QStringLiteral("b")});
  list.ExcluiSelecionada();
  EXPECT_THAT(window.informations, ElementsAre("Primeiro Selecione uma Linha"));
  list.setCurrentRow(0);
  // The answers are used in order: No for the first deletion, Yes for the second. The attempt
  // without a selection above asked nothing, so it used none. After the No, row 0 is still
  // selected and "a" is what goes.
  window.answers = {false, true};
  list.ExcluiSelecionada();
  EXPECT_EQ(list.count(), 2);
  list.ExcluiSelecionada();
  EXPECT_THAT(list.Linhas(), ElementsAre("b"));
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente excluir a linha?",
                                            "Nimbral: Deseja realmente excluir a linha?"));
}

// The operation helper on the scripted library.
class Operation : public testing::Test {
 protected:
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  RecordingWindow window;
  ScriptedLibrary sarvo;
  nimbral::PageLogic logic;
};

// The start line is written before the action runs and the closing line after it. The action's own
// result becomes the result of Operacao.
TEST_F(Operation, WritesTheStartAndTheClosingLineAndHoldsTheWindowMeanwhile) {
  bool heldDuring = false;
  EXPECT_TRUE(logic.Operacao("-> Testando", [&] {
    heldDuring = window.OperacaoEmAndamento();
    return true;
  }));
  EXPECT_TRUE(heldDuring);
  EXPECT_FALSE(window.OperacaoEmAndamento());
  EXPECT_THAT(window.lines, ElementsAre("-> Testando", "<- Operação executada com Sucesso!"));
}

TEST_F(Operation, ClosingLinesByKind) {
  // The scripted cancel fails on all three runs below, and the error query keeps giving the same
  // code and text, so only the closing kind changes the lines.
  sarvo.Always("Sarvo_CancelaCupom", 0);
  sarvo.Always("Sarvo_RetornoImpressora", 1, {"8010", "ErroCMDSemDocumento"});
  auto cancel = [] { return nimbral::ECF_CancelaCupom(); };
  logic.Executa("-> A", cancel);
  // An empty start text writes no start line, and this kind closes with "<-Operação falhou!",
  // without the space after the arrow.
  logic.Executa("", cancel, nimbral::Fechamento::SemEspaco);
  // With this kind a failure ends at the error line, since a closing line is written only on
  // success.
  logic.Executa("-> C", cancel, nimbral::Fechamento::SoNoSucesso);
  const std::string error = "  <- Erro nº: 8010 - ErroCMDSemDocumento";
  EXPECT_THAT(window.lines, ElementsAre("-> A", error, "<- Operação falhou!", error,
                                        "<-Operação falhou!", "-> C", error));
}

TEST_F(Operation, ASecondClickDuringAnActionRunsNothing) {
  int runs = 0;
  logic.Operacao("-> Primeira", [&] {
    // The nested call comes back false without running its action or writing its start line. Its
    // action would add to runs and return true, so a missing guard shows in both checks.
    ++runs;
    // The user log lets events through: the same button clicked again meanwhile.
    EXPECT_FALSE(logic.Operacao("-> Segunda", [&] { return ++runs > 0; }));
    return true;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(window.lines, ElementsAre("-> Primeira", "<- Operação executada com Sucesso!"));
  // The guard is released when the first action ends, so a later click works again.
  EXPECT_TRUE(logic.Operacao("-> Depois", [] { return true; }));
}

TEST_F(Operation, ReadsWriteTheirSubLines) {
  sarvo.Answer("Sarvo_NumeroLoja", 0);
  sarvo.Always("Sarvo_RetornoImpressora", 1, {"-1", "Falhou"});
  nimbral::Texto1252 store;
  // On a failed read the printer's error comes first and then the caller's failure text; the
  // success text is not written. The call list shows that the error is fetched once.
  EXPECT_FALSE(logic.Leitura(nimbral::ECF_NumeroLoja(store), "Loja lida com sucesso!",
                             "Falha ao ler a loja!"));
  EXPECT_THAT(window.lines, ElementsAre("  <- Erro nº: -1 - Falhou", "  -> Falha ao ler a loja!"));
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_NumeroLoja()", "Sarvo_RetornoImpressora()"));
}

TEST(Traducao, QtsOwnButtonsReadInPortuguese) {
  manager_testing::Application application;
  // The translation is loaded before the box is made, so its buttons get their texts in
  // Portuguese.
  ASSERT_TRUE(nimbral::CarregaTraducaoQt());
  QMessageBox box(QMessageBox::Question, QStringLiteral("Nimbral"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // The ampersand only marks the keyboard shortcut and may sit anywhere in the text, so it is
  // removed before comparing.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Sim"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Não"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Cancelar"));
}

TEST(Cp1252, ControlsConvertInOnePlace) {
  EXPECT_EQ(nimbral::Cp1252(QStringLiteral("Endereço")).Bytes(), "Endere\xE7o");
  // The length 14 carries the bytes behind the null into the string, which a plain literal would
  // lose. The conversion back must stop at that null and drop "lixo".
  EXPECT_EQ(nimbral::DeCp1252(nimbral::Texto1252::DeBytes(std::string("Endere\xE7o\0lixo", 14))),
            QStringLiteral("Endereço"));
}

}  // namespace
