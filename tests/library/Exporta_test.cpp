// The export shape: argument copy, dispatch on the printer family, the reports of a family
// without an implementation, the result writers and the process-wide lock. The exports here are
// test doubles written exactly as real exports are, on the same mechanism.
#include "exports/Exporta.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "support/HostFolder.h"

namespace sarvo {
// libsarvo.so owns the process-wide instance; this test program provides its own.
Biblioteca& BibliotecaGlobal() {
  // Built on the first call and shared by all the tests of this program. Its fields keep their
  // values from one test to the next, so each test sets the family or other state it depends on.
  static Biblioteca biblioteca;
  return biblioteca;
}
}  // namespace sarvo

namespace {

using namespace sarvo;

// What the implementations were asked to do: the printer traffic they stand for.
std::vector<std::string> chamadas;

// Logs the call and passes the result through, so a double can state both in one return. An empty
// log after an export shows that no implementation was reached.
int32_t Registra(std::string chamada, int32_t resultado) {
  chamadas.push_back(std::move(chamada));
  return resultado;
}

int32_t LeituraXCorbex(Biblioteca&) {
  return Registra("LeituraXCorbex", 1);
}
int32_t LeituraXClassico(Biblioteca&) {
  return Registra("LeituraXClassico", 1);
}
int32_t SubTotalCorbex(Biblioteca& b) {
  b.ValorRetorno = "1234";
  return Registra("SubTotalCorbex", 1);
}
// Fails with 0 after leaving a value and sets no error of its own. This covers two rules at once:
// the value is still handed back, and the failure gets code -1 with the general message.
int32_t SubTotalClassico(Biblioteca& b) {
  b.ValorRetorno = "987";
  return Registra("SubTotalClassico", 0);
}
// Both arguments go into the log text, so a test can see exactly what arrived: the text "123" and
// the number 7 would read `AbreCupomCorbex(123,7)`.
int32_t AbreCupomCorbex(Biblioteca&, const std::string& cpf, int32_t n) {
  return Registra("AbreCupomCorbex(" + cpf + "," + std::to_string(n) + ")", 1);
}
int32_t VersaoFirmwareCorbex(Biblioteca& b) {
  b.ValorRetorno = "01.00.05";
  return Registra("VersaoFirmwareCorbex", 1);
}
int32_t TerminaFechamentoCorbex(Biblioteca&) {
  return Registra("TerminaFechamentoCorbex", 1);
}
int32_t InicioFimCOOsCorbex(Biblioteca& b) {
  b.ValorRetorno = "000010";
  b.ValorRetorno2 = "20";
  return Registra("InicioFimCOOsCorbex", 1);
}
int32_t DataHoraClassico(Biblioteca& b) {
  b.ValorRetorno = "010224";
  b.ValorRetorno2 = "235959";
  return Registra("DataHoraClassico", 1);
}
int32_t PortaTodas(Biblioteca&, const std::string& porta) {
  return Registra("PortaTodas(" + porta + ")", 1);
}

// The first slot serves family 0 and the second families 1 and 2. Families 4 and 5 match neither
// slot and get -3. `__func__` supplies the name for the error text, so it must be written in the
// export itself.
int32_t Sarvo_LeituraX() {
  return Executa<PorFamilia<LeituraXCorbex, LeituraXClassico>>(__func__);
}
// Pads with zeros on the left up to 14 characters: "1234" comes out as ten zeros followed by 1234.
int32_t Sarvo_SubTotal(char* subtotal) {
  return Le<PorFamilia<SubTotalCorbex, SubTotalClassico>>(__func__, Zeros(14, subtotal));
}
int32_t Sarvo_AbreCupom(const char* cpf) {
  return Executa<PorFamilia<AbreCupomCorbex>>(__func__, cpf, int32_t{7});
}
// With the classic slot left out, families 1 and 2 are reported as not implemented. The table
// below expects the name in that message as `Sarvo_VersaoFirmWare`, with a capital W, so it is not
// simply `__func__` here.
int32_t Sarvo_VersaoFirmware(char* versao) {
  return Le<PorFamilia<VersaoFirmwareCorbex>>(__func__, ComoLido(8, versao));
}
// The third argument chooses how a family without an implementation is reported: here -2 and the
// status 6, 4, 1 in place of the usual -3 with the status left alone.
int32_t Sarvo_TerminaFechamentoCupomCodigoBarrasMFD() {
  return Executa<
      PorFamilia<TerminaFechamentoCorbex, nullptr, SemImplementacao::ComandoInexistente>>(__func__);
}
// Each value has its own writer and buffer, but only the first goes to RETORNO.TXT: "000010" and
// "20" give the buffers 000010 and 000020 and a file with 000010.
int32_t Sarvo_InicioFimCOOsMFD(char* inicio, char* fim) {
  return Le2<PorFamilia<InicioFimCOOsCorbex, nullptr, SemImplementacao::Silencio>>(
      __func__, Zeros(6, inicio), Zeros(6, fim));
}
int32_t Sarvo_DataHoraImpressora(char* data, char* hora) {
  return Le2<PorFamilia<nullptr, DataHoraClassico>>(__func__, ComoLido(6, data), ComoLido(6, hora));
}
int32_t Sarvo_AbrePortaSerial(const char* porta) {
  return Executa<TodaFamilia<PortaTodas>>(__func__, porta);
}

struct Status {
  int32_t ack, st1, st2;
  bool operator==(const Status&) const = default;
};

// One row of the table: the export and family to run, then everything observable afterwards.
struct Caso {
  const char* nome;
  // All exports are held under one signature with two buffers; the lambdas ignore those their
  // export does not take.
  std::function<int32_t(char*, char*)> exporta;
  uint8_t familia;
  int32_t resultado;
  int32_t ultimoErro;
  std::string mensagem;
  Status status;
  std::vector<std::string> trafego;
  std::string valor, valor2;  // the buffers after the call ("-" = untouched)
  std::string retorno;        // RETORNO.TXT after the call ("-" = untouched)
};

// Values no report produces, since the only status a report sets is 6, 4, 1. Finding them again
// proves the export left the status alone.
constexpr Status kAntes{1, 2, 3};
// Not zero, so a success has to clear it, and different from -1, -2 and -3, so a failure has to
// replace it.
constexpr int32_t kErroAntes = 77;
const std::string kMensagemAntes = "anterior";
const std::vector<std::string> kNada;
// What a failure that set no reason of its own leaves: never the call before's.
const std::string kSemMotivo = "Falha sem motivo informado";

TEST(Exporta, DispatchesByFamilyAndReportsFamiliesWithoutAnImplementation) {
  const std::string zeros14(14, '0');
  auto LeituraX = [](char*, char*) { return Sarvo_LeituraX(); };
  auto SubTotal = [](char* v, char*) { return Sarvo_SubTotal(v); };
  auto Versao = [](char* v, char*) { return Sarvo_VersaoFirmware(v); };
  auto Termina = [](char*, char*) { return Sarvo_TerminaFechamentoCupomCodigoBarrasMFD(); };
  auto InicioFim = [](char* v, char* v2) { return Sarvo_InicioFimCOOsMFD(v, v2); };
  auto DataHora = [](char* v, char* v2) { return Sarvo_DataHoraImpressora(v, v2); };
  auto Porta = [](char*, char*) { return Sarvo_AbrePortaSerial("COM2"); };

  const std::vector<Caso> casos = {
      {"Corbex implementation", LeituraX, 0, 1, 0, "", kAntes, {"LeituraXCorbex"}, "-", "-", "-"},
      {"classic 640", LeituraX, 1, 1, 0, "", kAntes, {"LeituraXClassico"}, "-", "-", "-"},
      {"classic 650", LeituraX, 2, 1, 0, "", kAntes, {"LeituraXClassico"}, "-", "-", "-"},
      {"Kiro gets -3 with a blank and the own name", LeituraX, 4, 0, -3,
       "Nao Implementado: Sarvo_LeituraX", kAntes, kNada, "-", "-", "-"},
      {"reader padded to 14",
       SubTotal,
       0,
       1,
       0,
       "",
       kAntes,
       {"SubTotalCorbex"},
       "00000000001234",
       "-",
       "00000000001234\r\n"},
      {"reader failing still hands its value back, with a reason",
       SubTotal,
       1,
       0,
       -1,
       kSemMotivo,
       kAntes,
       {"SubTotalClassico"},
       "00000000000987",
       "-",
       "00000000000987\r\n"},
      {"reader after -3 gives only zeros", SubTotal, 5, 0, -3, "Nao Implementado: Sarvo_SubTotal",
       kAntes, kNada, zeros14, "-", zeros14 + "\r\n"},
      {"name text of its own", Versao, 2, 0, -3, "Nao Implementado: Sarvo_VersaoFirmWare", kAntes,
       kNada, "", "-", "\r\n"},
      {"-2 without the blank, status 6 4 1",
       Termina,
       1,
       0,
       -2,
       "Comando Inexistente para este modelo:Sarvo_TerminaFechamentoCupomCodigoBarrasMFD",
       {6, 4, 1},
       kNada,
       "-",
       "-",
       "-"},
      {"-2 in a Kiro family too",
       Termina,
       5,
       0,
       -2,
       "Comando Inexistente para este modelo:Sarvo_TerminaFechamentoCupomCodigoBarrasMFD",
       {6, 4, 1},
       kNada,
       "-",
       "-",
       "-"},
      {"two values",
       InicioFim,
       0,
       1,
       0,
       "",
       kAntes,
       {"InicioFimCOOsCorbex"},
       "000010",
       "000020",
       "000010\r\n"},
      // Silence is no reason: the failure still leaves a code and a message of its own.
      {"silent family: 0 with the one reason", InicioFim, 2, 0, -1, kSemMotivo, kAntes, kNada,
       "000000", "000000", "000000\r\n"},
      {"classic only: Corbex gets -3", DataHora, 0, 0, -3,
       "Nao Implementado: Sarvo_DataHoraImpressora", kAntes, kNada, "", "", "\r\n"},
      {"classic only: served",
       DataHora,
       2,
       1,
       0,
       "",
       kAntes,
       {"DataHoraClassico"},
       "010224",
       "235959",
       "010224\r\n"},
      {"every family", Porta, 4, 1, 0, "", kAntes, {"PortaTodas(COM2)"}, "-", "-", "-"},
  };

  testing_support::HostFolder folder;
  Biblioteca& b = BibliotecaGlobal();
  b.Path = "C:\\";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    chamadas.clear();
    // Every trace of the previous case is replaced before the next call. The "-" marks the file as
    // untouched, which differs from an empty value, since that writes a bare line end.
    folder.Write("host/RETORNO.TXT", "-");
    b.FamiliaModelo = c.familia;
    b.UltimoErro = kErroAntes;
    b.MensagemErro = kMensagemAntes;
    b.ACK = kAntes.ack, b.ST1 = kAntes.st1, b.ST2 = kAntes.st2;
    // A value left by the case before could otherwise turn up in a family that has no
    // implementation: the row expecting fourteen zeros comes right after the one that leaves 987.
    b.ValorRetorno.clear();
    b.ValorRetorno2.clear();
    char valor[32] = "-", valor2[32] = "-";

    EXPECT_EQ(c.exporta(valor, valor2), c.resultado);
    EXPECT_EQ(b.UltimoErro, c.ultimoErro);
    EXPECT_EQ(b.MensagemErro, c.mensagem);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Status{b.ACK, b.ST1, b.ST2}), c.status);
    EXPECT_EQ(chamadas, c.trafego);
    EXPECT_EQ(std::string(valor), c.valor);
    EXPECT_EQ(std::string(valor2), c.valor2);
    std::string retorno = folder.Read("host/RETORNO.TXT");
    EXPECT_EQ(retorno, c.retorno);
  }
}

// The null pointer must arrive as an empty text, logged as `AbreCupomCorbex(,7)`, with the number
// after it unaffected.
TEST(Exporta, TextArgumentsReachTheImplementationCopiedWithNullAsEmpty) {
  BibliotecaGlobal().FamiliaModelo = FamiliaCorbex;
  chamadas.clear();
  Sarvo_AbreCupom("12345678909");
  Sarvo_AbreCupom(nullptr);
  EXPECT_EQ(chamadas,
            (std::vector<std::string>{"AbreCupomCorbex(12345678909,7)", "AbreCupomCorbex(,7)"}));
}

// The try has to come from another thread: from the one already holding the lock it would prove
// nothing, as a recursive mutex would grant it and a plain one leaves it undefined. Waiting on
// get() keeps the attempt inside the run of the export. A lock obtained is released again, so a
// failing test does not block later calls.
int32_t SeguraTrava(Biblioteca& b) {
  // Another thread must not get the lock while an export runs.
  bool livre = std::async(std::launch::async, [&b] {
                 bool obtida = b.trava.try_lock();
                 if (obtida) b.trava.unlock();
                 return obtida;
               }).get();
  return livre ? 0 : 1;
}

int32_t Sarvo_Trava() {
  return Executa<TodaFamilia<SeguraTrava>>(__func__);
}

// The implementation's result comes back through the export: 1 means the other thread was refused
// the lock.
TEST(Exporta, HoldsTheProcessWideLockForTheWholeRun) {
  EXPECT_EQ(Sarvo_Trava(), 1);
}

}  // namespace
