// The programming exports through the real libsarvo.so against the emulator: what each family
// gets, the speed check that comes before the family, the unavailable operations and the library
// settings that later documents and loads use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Emulator;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::LibraryOnEmulator;

using SemArgumento = int32_t();
using UmTexto = int32_t(const char*);
using DoisTextos = int32_t(const char*, const char*);
using UmInteiro = int32_t(int32_t);
using InteiroTexto = int32_t(int32_t, const char*);
using TextoInteiro = int32_t(const char*, int32_t);

// Each export served by family 0 only, called with plausible arguments, and the name its -3
// report shows.
struct SoCorbex {
  const char* nome;
  // Calls the export with its fixed arguments on the library passed in and returns the export's
  // own result, so one loop can drive exports of different signatures.
  std::function<int32_t(LibraryOnEmulator&)> chamada;
};

// Builds the table from four small factories, one per common signature, and writes out the entries
// that need arguments of their own. A signature is given as the template argument while the export
// is looked up by a run-time name, so the compiler cannot check that the two agree; a new entry
// must pair them correctly.
std::vector<SoCorbex> ExportacoesSoCorbex() {
  // The inner lambda keeps the pointer, not a copy of the text. That works because the names
  // passed in are string literals, which outlive the returned vector.
  auto texto = [](const char* nome) {
    return SoCorbex{nome, [nome](LibraryOnEmulator& l) { return l.Export<UmTexto>(nome)("X"); }};
  };
  auto nenhum = [](const char* nome) {
    return SoCorbex{nome, [nome](LibraryOnEmulator& l) { return l.Export<SemArgumento>(nome)(); }};
  };
  auto inteiro = [](const char* nome) {
    return SoCorbex{nome, [nome](LibraryOnEmulator& l) { return l.Export<UmInteiro>(nome)(1); }};
  };
  auto inteiroTexto = [](const char* nome) {
    return SoCorbex{nome,
                    [nome](LibraryOnEmulator& l) { return l.Export<InteiroTexto>(nome)(1, "X"); }};
  };
  return {
      texto("Sarvo_ProgramaMoedaPlural"),
      texto("Sarvo_ProgramaMoedaSingular"),
      texto("Sarvo_AlteraSimboloMoeda"),
      {"Sarvo_ProgramaBaudRate",
       [](LibraryOnEmulator& l) { return l.Export<UmTexto>("Sarvo_ProgramaBaudRate")("9600"); }},
      nenhum("Sarvo_ProgramaHorarioVerao"),
      nenhum("Sarvo_ProgramaTruncamento"),
      nenhum("Sarvo_ProgramaArredondamento"),
      nenhum("Sarvo_ResetaImpressora"),
      inteiro("Sarvo_EspacoEntreLinhas"),
      inteiro("Sarvo_AtivaDesativaVendaUmaLinhaMFD"),
      inteiroTexto("Sarvo_NomeiaDepartamento"),
      inteiroTexto("Sarvo_NomeiaTotalizadorNaoSujeitoIcms"),
      texto("Sarvo_ProgramaCaracterAutenticacao"),
      {"Sarvo_ProgramaAliquota",
       [](LibraryOnEmulator& l) {
         return l.Export<TextoInteiro>("Sarvo_ProgramaAliquota")("1800", 0);
       }},
      {"Sarvo_NomeiaRelatorioGerencialMFD",
       [](LibraryOnEmulator& l) {
         return l.Export<DoisTextos>("Sarvo_NomeiaRelatorioGerencialMFD")("1", "X");
       }},
      {"Sarvo_ProgramaFormaPagamentoMFD",
       [](LibraryOnEmulator& l) {
         // Both parameters are const char*, so swapping them would still compile; here the text
         // goes first and the number second, the reverse of the entry above.
         return l.Export<DoisTextos>("Sarvo_ProgramaFormaPagamentoMFD")("X", "1");
       }},
  };
}

// The -3 report's name text in a classic family: the export's name without the blank for those
// the classic set only reports (one with a text of its own), a blank and the name for the others.
std::string NomeNoRelatorio(const std::string& nome) {
  // The report differs from the export's name only in the capitals of ICMS, and the comparison in
  // the test is exact.
  if (nome == "Sarvo_NomeiaTotalizadorNaoSujeitoIcms") {
    return "Sarvo_NomeiaTotalizadorNaoSujeitoICMS";
  }
  // The caller joins this straight after the colon, so the speed export reads "Nao Implementado:
  // Sarvo_ProgramaBaudRate", while Sarvo_NomeiaDepartamento follows its colon with no blank.
  if (nome == "Sarvo_AtivaDesativaVendaUmaLinhaMFD" || nome == "Sarvo_ProgramaBaudRate") {
    return " " + nome;
  }
  return nome;
}

TEST(ProgramacaoFamilias, ClassicPrintersReportEveryCorbexOperationAsNotImplemented) {
  LibraryOnEmulator l(Emulator::Role::Classic);
  l.Load("SARVO_640");
  for (const SoCorbex& caso : ExportacoesSoCorbex()) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(caso.chamada(l), 0);
    LibraryOnEmulator::Erro erro = l.UltimoErro();
    EXPECT_EQ(erro.codigo, -3);
    EXPECT_EQ(erro.mensagem, "Nao Implementado:" + NomeNoRelatorio(caso.nome));
  }
  // Checked once after the loop, so it covers the load as well as the calls: no frame may have
  // reached the emulated printer.
  EXPECT_THAT(l.printer.ReceivedFrames(), IsEmpty());
}

TEST(ProgramacaoFamilias, SpeedIsCheckedBeforeTheFamily) {
  LibraryOnEmulator l(Emulator::Role::Classic);
  l.Load("SARVO_650");
  auto baud = l.Export<UmTexto>("Sarvo_ProgramaBaudRate");
  // 4800 is not in the accepted list and gives -7, although this family refuses valid speeds too;
  // 19200 passes the list and only then meets the family's -3.
  EXPECT_EQ(baud("4800"), 0);
  EXPECT_EQ(l.UltimoErro().codigo, -7);
  // The message is in single-byte Latin-1, with E7 and E3 for the two accented letters, not UTF-8.
  EXPECT_EQ(l.UltimoErro().mensagem,
            "Valores aceitos para esta fun\xE7\xE3o[9600,19200,38400,57600,115200]");
  EXPECT_EQ(baud("19200"), 0);
  EXPECT_EQ(l.UltimoErro().codigo, -3);
  EXPECT_EQ(l.UltimoErro().mensagem, "Nao Implementado: Sarvo_ProgramaBaudRate");
  // A refused speed must not be saved either, or later loads would use a speed the printer was
  // never given.
  EXPECT_THAT(l.host.ReadIni(), Not(HasSubstr("BAUD=19200")));
}

TEST(ProgramacaoFamilias, UnavailableOperationsOfTheCorbexFamilySendNothing) {
  struct Caso {
    const char* modelo;
    // The same export fails with a different code and text on each model, whereas the reset below
    // gives one result for both.
    int32_t codigoCaracter;
    const char* mensagemCaracter;
  };
  for (Caso caso :
       {Caso{"SARVO_KYT", -2,
             "Comando Inexistente para este modelo:Sarvo_ProgramaCaracterAutenticacao"},
        Caso{"SARVO_QT4100RP", -3, "Nao Implementado:Sarvo_ProgramaCaracterAutenticacao"}}) {
    SCOPED_TRACE(caso.modelo);
    LibraryOnEmulator l;
    l.Load(caso.modelo);
    // Discards what the load sent, so the final check sees just the two refused calls.
    l.Sent();
    EXPECT_EQ(l.Export<UmTexto>("Sarvo_ProgramaCaracterAutenticacao")("#"), 0);
    EXPECT_EQ(l.UltimoErro().codigo, caso.codigoCaracter);
    EXPECT_EQ(l.UltimoErro().mensagem, caso.mensagemCaracter);
    EXPECT_EQ(l.Export<SemArgumento>("Sarvo_ResetaImpressora")(), 0);
    EXPECT_EQ(l.UltimoErro().codigo, -2);
    // The text names SarvoKyt_ResetaImpressora, not the export called, and ends in a blank that
    // the exact comparison requires.
    EXPECT_EQ(l.UltimoErro().mensagem,
              "Comando Inexistente para este modelo:SarvoKyt_ResetaImpressora ");
    EXPECT_THAT(l.Sent(), IsEmpty());
  }
}

TEST(ProgramacaoBiblioteca, SettingsWorkInEveryFamilyAndReachTheIniFile) {
  for (const char* modelo : {"SARVO_KYT", "SARVO_640", "SARVO_KIRO_SERIAL"}) {
    SCOPED_TRACE(modelo);
    LibraryOnEmulator l;
    l.Load(modelo);
    EXPECT_EQ(l.Export<UmTexto>("Sarvo_ProgramaIdAplicativoMFD")("PDV 2.0"), 1);
    // The call succeeds with 45, but the value expected in the ini file below is 30.
    EXPECT_EQ(l.Export<UmInteiro>("Sarvo_LinhasEntreCupons")(45), 1);
    EXPECT_EQ(l.Export<UmTexto>("Sarvo_ProgramaOperador")("MARIA"), 1);
    std::string ini = l.host.ReadIni();
    EXPECT_THAT(ini, HasSubstr("IdAplicativo=PDV 2.0\r\n"));
    EXPECT_THAT(ini, HasSubstr("EspacamentoDocumentos=30\r\n"));
    // The operator is accepted but not written to the ini file; the next test shows it travelling
    // with a document command instead.
    EXPECT_THAT(ini, Not(HasSubstr("MARIA")));
  }
}

TEST(ProgramacaoBiblioteca, OperatorGoesWithTheNextCancel) {
  LibraryOnEmulator l;
  l.Load();
  l.Sent();
  // The name carries a Latin-1 byte, which must pass unchanged, and quotes, which would end the
  // quoted parameter early. Each quote is sent as the four characters \x22.
  EXPECT_EQ(l.Export<UmTexto>("Sarvo_ProgramaOperador")("JO\xC3O \"Z\""), 1);
  // The result is ignored because the test is about the command sent. The exact match below also
  // shows that setting the operator sends nothing by itself.
  l.Export<SemArgumento>("Sarvo_CancelaCupom")();
  EXPECT_THAT(l.Sent(), ElementsAre("CancelaCupom;Operador=\"JO\xC3O \\x22Z\\x22\""));
}

TEST(ProgramacaoBiblioteca, AcceptedSpeedReachesPrinterAndIni) {
  LibraryOnEmulator l;
  l.Load();
  l.Sent();
  EXPECT_EQ(l.Export<UmTexto>("Sarvo_ProgramaBaudRate")("57600"), 1);
  EXPECT_THAT(l.Sent(), ElementsAre("EscreveInteiro;NomeInteiro=\"BaudRate\" ValorInteiro=57600"));
  EXPECT_THAT(l.host.ReadIni(), HasSubstr("BAUD=57600\r\n"));
  // Reads the value back from the emulated printer, which shows that the command took effect and
  // was not merely sent.
  l.Model([](emulator::PrinterModel& model) { EXPECT_EQ(model.Integer("BaudRate"), 57600); });
}

}  // namespace
