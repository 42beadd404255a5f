// The cheque exports through the real libsarvo.so: which family gets which implementation or
// report, the defaults kept in SARVO.INI and the CMC7 line handed back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "emulator/ChequeCommands.h"
#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Imprime = int32_t(const char*, const char*, const char*, const char*, const char*,
                        const char*);
using ImprimeMFD = int32_t(const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*);
using Nada = int32_t();

constexpr const char* kCmc7 = "<00100012<0180000015>000000123456:";

// LibraryOnEmulator supplies loading, the export lookup, the error and return text, and the
// commands seen by the printer. Each export is looked up by name, with its signature written by
// hand as the template argument. The compiler cannot compare that signature with the library, so a
// wrong one would show up only at run time.
class ChequeTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  void Insere() {
    Model([](emulator::PrinterModel& m) { emulator::InsertCheque(m, kCmc7); });
  }
};

// A city and payee that could not be kept must not be reported as kept.
TEST_F(ChequeTest, CityAndPayeeThatCannotBeWrittenFailWithMinus8) {
  // Loading comes first because it needs a readable SARVO.INI. A directory then takes the name of
  // the file, which makes the write fail whatever the permissions of the user running the test.
  Load("SARVO_QT4100RP");
  std::filesystem::remove(host.Host() + "/SARVO.INI");
  std::filesystem::create_directory(host.Host() + "/SARVO.INI");  // no file can be written there
  EXPECT_EQ(Export<int32_t(const char*, const char*)>("Sarvo_IncluiCidadeFavorecido")("Rio", "Ana"),
            0);
  Erro erro = UltimoErro();
  EXPECT_EQ(erro.codigo, -8);
  EXPECT_THAT(erro.mensagem, HasSubstr("Erro ao gravar "));
}

// The export takes the city first, but the file gets Favorecido before Cidade, and the check
// depends on that order. Keeping them touches only the file, so no command may be seen yet.
TEST_F(ChequeTest, DefaultCityAndPayeeAreKeptAndUsed) {
  Load("SARVO_QT4100RP");
  host.Write("host/CHEQUES.INI", "[104]\r\nObservacao=Caixa\r\nVPosValor=3\r\n");
  EXPECT_EQ(Export<int32_t(const char*, const char*)>("Sarvo_IncluiCidadeFavorecido")(
                "S\xE3o Paulo", "Padaria Estrela"),
            1);
  EXPECT_THAT(host.ReadIni(), HasSubstr("[Opcional]\r\nFavorecido=Padaria Estrela\r\nCidade=S\xE3o "
                                        "Paulo\r\n"));
  EXPECT_THAT(Sent(), IsEmpty());

  Insere();
  // Payee and city are passed as an empty text and a blank, and both are replaced by the values
  // just kept, without loading the library again. The value 123456 becomes 1234,56, and VPosValor
  // comes from section [104].
  EXPECT_EQ(Export<Imprime>("Sarvo_ImprimeCheque")("104", "123456", "", " ", "311224", ""), 1);
  EXPECT_THAT(Sent(), ElementsAre("ImprimeCheque;Cidade=\"S\xE3o Paulo\" Data=#31/12/2024# "
                                  "Favorecido=\"Padaria Estrela\" Valor=1234,56 VPosValor=3"));
}

TEST_F(ChequeTest, BackPrintingFlagReturnsMinusTwoItself) {
  Load("SARVO_QT4100RP");
  host.Write("host/CHEQUES.INI", "[1]\r\n");
  Insere();
  // The export passes on the -2 itself, where the other refusals in these tests return 0 and leave
  // the code to be asked for. A caller that tests only for 0 would miss this one.
  EXPECT_EQ(
      Export<ImprimeMFD>("Sarvo_ImprimeChequeMFD")("1", "100", "A", "B", "050324", "m", "1", "0"),
      -2);
  EXPECT_EQ(UltimoErro().codigo, -2);
  EXPECT_EQ(UltimoErro().mensagem, "Parametro invalido");
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ChequeTest, Cmc7LineGoesToTheBufferAndRetornoTxt) {
  Load("SARVO_QT4100RP");
  Insere();
  // The buffer has exactly the size the header announces, so the Untouched check can reveal a
  // write beyond it.
  testing_support::GuardedBuffer cmc7(SARVO_MAX_CMC7);
  EXPECT_EQ(Export<int32_t(char*)>("Sarvo_LeituraCheque")(cmc7.data()), 1);
  EXPECT_EQ(cmc7.Value(), kCmc7);
  EXPECT_TRUE(cmc7.Untouched());
  // The same line is also left in the return file, closed by CR LF. After a failed read only the
  // CR LF remains, so an old CMC7 cannot be taken for a new one.
  EXPECT_EQ(Retorno(), std::string(kCmc7) + "\r\n");

  int32_t estado = 0;
  EXPECT_EQ(Export<int32_t(int32_t*)>("Sarvo_VerificaStatusCheque")(&estado), 1);
  EXPECT_EQ(estado, 3);

  // Without a cheque the read fails and the buffer is emptied.
  Model([](emulator::PrinterModel& m) { emulator::RemoveCheque(m); });
  // The buffer still holds the line of the first read, so the empty text shows that the failing
  // call cleared it.
  EXPECT_EQ(Export<int32_t(char*)>("Sarvo_LeituraCheque")(cmc7.data()), 0);
  EXPECT_EQ(cmc7.Value(), "");
  EXPECT_EQ(Retorno(), "\r\n");
}

TEST_F(ChequeTest, FamiliesWithoutChequesGetTheirReportAndNothingIsSent) {
  struct Caso {
    const char* exporta;
    const char* modelo;
    int32_t erro;
    std::string mensagem;
  };
  const std::string inexistente = "Comando Inexistente para este modelo:";
  const std::string naoImplementado = "Nao Implementado:";
  // Code -2 goes with the text for a command the model does not have, and -3 with the one for a
  // command not implemented. The messages are compared to the last blank: one ends in a blank, the
  // SARVO_KIRO_SERIAL ones have an extra blank before the name, and its cheque read is reported
  // under the MFD name.
  const Caso casos[] = {
      {"Sarvo_ImprimeCheque", "SARVO_KYT", -2, inexistente + "Sarvo_ImprimeCheque "},
      {"Sarvo_ImprimeCheque", "SARVO_650", -3, naoImplementado + "Sarvo_ImprimeCheque"},
      {"Sarvo_ImprimeCheque", "SARVO_KIRO_SERIAL", -3, naoImplementado + " Sarvo_ImprimeCheque"},
      {"Sarvo_ImprimeChequeMFD", "SARVO_640", -3, naoImplementado + "Sarvo_ImprimeChequeMFD"},
      {"Sarvo_LeituraCheque", "SARVO_R4", -2, inexistente + "Sarvo_LeituraCheque"},
      {"Sarvo_LeituraCheque", "SARVO_KIRO_SERIAL", -3, naoImplementado + " Sarvo_LeituraChequeMFD"},
      {"Sarvo_LeituraCheque", "SARVO_650", -3, naoImplementado + "Sarvo_LeituraCheque"},
      {"Sarvo_VerificaStatusCheque", "SARVO_KYT", -2, inexistente + "VerificaStatusCheque"},
      {"Sarvo_VerificaStatusCheque", "SARVO_650", -3,
       naoImplementado + "Sarvo_VerificaStatusCheque"},
      {"Sarvo_IncluiCidadeFavorecido", "SARVO_640", -3,
       naoImplementado + "Sarvo_IncluiCidadeFavorecido"},
      {"Sarvo_CancelaImpressaoCheque", "SARVO_QT4100RP", -3,
       naoImplementado + "Sarvo_CancelaImpressaoCheque"},
      {"Sarvo_CancelaImpressaoCheque", "SARVO_KYT", -2,
       inexistente + "Sarvo_CancelaImpressaoCheque"},
      {"Sarvo_ImprimeCopiaCheque", "SARVO_650", -3, naoImplementado + "Sarvo_ImprimeCopiaCheque"},
      {"Sarvo_CancelaImpressaoCheque", "SARVO_640", -3,
       naoImplementado + "Sarvo_CancelaImpressaoCheque"},
      {"Sarvo_ImprimeCopiaCheque", "SARVO_R4", -2, inexistente + "Sarvo_ImprimeCopiaCheque"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.exporta) + " on " + c.modelo);
    library.reset();  // unloaded first, so the next load starts afresh
    Load(c.modelo);
    // A layout and a cheque are provided even though the calls must fail, so the refusal can come
    // only from the model.
    host.Write("host/CHEQUES.INI", "[1]\r\n");
    Insere();
    const std::string nome = c.exporta;
    // No case expects this value, so a branch that forgot to store its result would fail the check
    // below.
    int32_t resultado = -99;
    if (nome == "Sarvo_ImprimeCheque") {
      resultado = Export<Imprime>(c.exporta)("1", "100", "A", "B", "050324", "");
    } else if (nome == "Sarvo_ImprimeChequeMFD") {
      // The flag is 0, so the back printing refusal cannot be mistaken for the report about the
      // model.
      resultado = Export<ImprimeMFD>(c.exporta)("1", "100", "A", "B", "050324", "", "0", "");
    } else if (nome == "Sarvo_LeituraCheque") {
      testing_support::GuardedBuffer buffer(SARVO_MAX_CMC7);
      resultado = Export<int32_t(char*)>(c.exporta)(buffer.data());
      EXPECT_EQ(buffer.Value(), "");
    } else if (nome == "Sarvo_VerificaStatusCheque") {
      int32_t estado = 0;
      resultado = Export<int32_t(int32_t*)>(c.exporta)(&estado);
    } else if (nome == "Sarvo_IncluiCidadeFavorecido") {
      resultado = Export<int32_t(const char*, const char*)>(c.exporta)("Rio", "Ana");
      // The refusal has to come before the write: a family without cheques must not leave an
      // [Opcional] section in SARVO.INI.
      EXPECT_THAT(host.ReadIni(), testing::Not(HasSubstr("Opcional")));
    } else {
      // This branch calls the export without arguments. A new case whose export takes parameters
      // needs a branch of its own above, or it would be called with the wrong signature.
      resultado = Export<Nada>(c.exporta)();
    }
    // The call returns 0 in every case, and only the error code tells -2 from -3.
    EXPECT_EQ(resultado, 0);
    Erro erro = UltimoErro();
    EXPECT_EQ(erro.codigo, c.erro);
    EXPECT_EQ(erro.mensagem, c.mensagem);
    EXPECT_THAT(Sent(), IsEmpty());
  }
}

}  // namespace
