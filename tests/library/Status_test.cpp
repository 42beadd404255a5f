// The status and port exports through the real libsarvo.so, the emulated printer on a
// pseudo-terminal: the status triple rebuilt from the printer's indicators, the fiscal flags,
// the indicator word, the sensors, the last error and the port selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ReaderRegisters.h"
#include "platform/IniFile.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/NoFileGrowth.h"

namespace {

using emulator::DocumentType;
using emulator::Fault;
using emulator::PrinterModel;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::GuardedBuffer;

using Status = int32_t(int32_t*, int32_t*, int32_t*);
using Inteiro = int32_t(int32_t*);
using Texto = int32_t(char*);
using Comando = int32_t(const char*, const char*);

// These are the exact texts the printer receives. The tests compare whole command lists, so an
// extra, missing or reordered reading fails them too.
const std::string kTipoDoc = "LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"";
const std::string kSemPapel = "LeIndicador;NomeIndicador=\"SemPapel\"";
const std::string kPoucoPapel = "LeIndicador;NomeIndicador=\"SensorPoucoPapel\"";

// Each test calls Load before any export. Model then changes the emulated printer's state, and
// Sent hands over the commands received since it was last called, so a bare Sent() is used to drop
// the traffic of a preparation step.
class StatusTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  // The INI file is opened anew on each call, so this sees what the library has just written. A
  // missing key gives an empty text.
  std::string Porta() const {
    return platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Sistema", "Porta", "");
  }
  // A command the printer refuses, which leaves ST2 at 1.
  void ComandoRecusado() { Export<Comando>("Sarvo_ExecutaComando")("ComandoQueNaoExiste", ""); }
};

// --- The status triple -----------------------------------------------------------------------

TEST_F(StatusTest, TripleKeepsThePreviousErrorAndRefreshesPaperAndCouponBits) {
  // The field erroAntes asks for a refused command just before the status call, since st2 tells
  // whether the call before failed, not the status call itself.
  struct Case {
    const char* name;
    std::function<void(PrinterModel&)> state;
    bool erroAntes;
    int32_t st1, st2;
    std::vector<std::string> sent;
  };
  // In st1 an open fiscal coupon gives 0x02, near end 0x40 and paper out 0x80; other open
  // documents give nothing. The last row adds up to 0x02 + 0x40 = 0x42.
  const Case cases[] = {
      {"idle", [](PrinterModel&) {}, false, 0x00, 0, {kTipoDoc, kSemPapel, kPoucoPapel}},
      {"coupon open",
       [](PrinterModel& m) { m.OpenDocument(DocumentType::FiscalCoupon); },
       false,
       0x02,
       0,
       {kTipoDoc, kSemPapel, kPoucoPapel}},
      {"other document open",
       [](PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); },
       false,
       0x00,
       0,
       {kTipoDoc, kSemPapel, kPoucoPapel}},
      {"near end",
       [](PrinterModel& m) { m.SetIndicator("SensorPoucoPapel", 1); },
       false,
       0x40,
       0,
       {kTipoDoc, kSemPapel, kPoucoPapel}},
      {"paper out: near end not read",
       [](PrinterModel& m) {
         // Both indicators are set on purpose: the result is 0x80 and not 0xC0, because the
         // near-end sensor is not asked once the paper is known to be out.
         m.SetIndicator("SemPapel", 1);
         m.SetIndicator("SensorPoucoPapel", 1);
       },
       false,
       0x80,
       0,
       {kTipoDoc, kSemPapel}},
      {"coupon open, near end, after a refused command",
       [](PrinterModel& m) {
         // The refused command comes after this state is set, so the row shows that the old error
         // does not disturb the paper and coupon bits.
         m.OpenDocument(DocumentType::FiscalCoupon);
         m.SetIndicator("SensorPoucoPapel", 1);
       },
       true,
       0x42,
       1,
       {kTipoDoc, kSemPapel, kPoucoPapel}},
  };
  Load();
  auto status = Export<Status>("Sarvo_VerificaEstadoImpressora");
  auto statusMFD =
      Export<int32_t(int32_t*, int32_t*, int32_t*, int32_t*)>("Sarvo_VerificaEstadoImpressoraMFD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer.ClearReceived();
    // A fresh model for each row keeps an open document or a set indicator from leaking into the
    // next one.
    Model([&](PrinterModel& m) {
      m = PrinterModel();
      c.state(m);
    });
    if (c.erroAntes) ComandoRecusado();
    // Drops the refused command from the record, so that the list compared below holds only the
    // status call's own readings.
    Sent();
    // Starting from -1, which no row expects, shows that the export really wrote each value.
    int32_t ack = -1, st1 = -1, st2 = -1;
    EXPECT_EQ(status(&ack, &st1, &st2), 1);
    EXPECT_EQ(ack, 6);
    EXPECT_EQ(st1, c.st1);
    EXPECT_EQ(st2, c.st2);
    EXPECT_EQ(Sent(), c.sent);

    // The status call above succeeded and so cleared the error; without a second refusal st2 would
    // be 0 here.
    if (c.erroAntes) ComandoRecusado();
    // The fourth output is never written: the caller's -7 must still be there after a successful
    // call.
    int32_t quarto = -7;
    EXPECT_EQ(statusMFD(&ack, &st1, &st2, &quarto), 1);
    EXPECT_EQ(st1, c.st1);
    EXPECT_EQ(st2, c.st2);
    EXPECT_EQ(quarto, -7);
  }
}

// The text form gives the same three numbers in decimal, without padding. On failure it must leave
// all three buffers alone, even if some of the readings had already succeeded.
TEST_F(StatusTest, TripleAsTextsAndNothingWrittenOnFailure) {
  Load();
  Model([](PrinterModel& m) {
    m.OpenDocument(DocumentType::FiscalCoupon);
    m.SetIndicator("SemPapel", 1);
  });
  ComandoRecusado();
  auto texto = Export<int32_t(char*, char*, char*)>("Sarvo_VerificaEstadoImpressoraStr");
  GuardedBuffer ack(3), st1(3), st2(3);
  EXPECT_EQ(texto(ack.data(), st1.data(), st2.data()), 1);
  // 130 is 0x80 for paper out plus 0x02 for the open coupon.
  EXPECT_EQ(ack.Value() + "|" + st1.Value() + "|" + st2.Value(), "6|130|1");
  // Untouched means that nothing was written past the buffer's size; Pristine, used below, means
  // that nothing was written at all.
  EXPECT_TRUE(ack.Untouched() && st1.Untouched() && st2.Untouched());
  // Unlike the other text exports tested here, this one leaves its answer only in the buffers and
  // creates no return file.
  EXPECT_FALSE(host.Exists("host/RETORNO.TXT"));

  // The second argument picks which occurrence of the command is refused, counted from here. The
  // document type is read before the first LeIndicador, so this failure comes halfway through the
  // triple.
  printer.AddFault("LeIndicador", 1, Fault::Error("8003"));
  GuardedBuffer a(3), b(3), c(3);
  EXPECT_EQ(texto(a.data(), b.data(), c.data()), 0);
  EXPECT_TRUE(a.Pristine() && b.Pristine() && c.Pristine());
  int32_t ack2 = -1, st12 = -1, st22 = -1;
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  EXPECT_EQ(Export<Status>("Sarvo_VerificaEstadoImpressora")(&ack2, &st12, &st22), 0);
  // Three values still at -1 add up to -3.
  EXPECT_EQ(ack2 + st12 + st22, -3);
}

// --- Fiscal flags, indicators, fiscal state ---------------------------------------------------

TEST_F(StatusTest, FiscalFlagsFromTheCouponAndTheDay) {
  // Which readings are made depends on the state: with a coupon open the type of the last document
  // is not asked, with none open it is.
  Load();
  Model([](PrinterModel& m) {
    m.OpenDocument(DocumentType::FiscalCoupon);
    m.coupon.sale.paying = true;  // ESTADO_PAGAMENTO
    m.SetIndicator("DiaFechado", 1);
  });
  int32_t flags = -1;
  EXPECT_EQ(Export<Inteiro>("Sarvo_FlagsFiscais")(&flags), 1);
  // The sum is 43. The open coupon, the payment stage and the closed day are all set at once, so
  // each flag must be added without hiding another.
  EXPECT_EQ(flags, 0x01 + 0x02 + 0x08 + 0x20);
  EXPECT_THAT(Sent(), ElementsAre(kTipoDoc, "LeIndicador;NomeIndicador=\"DiaFechado\"",
                                  "LeTexto;NomeTexto=\"NomeEstadoFiscal\"",
                                  "LeIndicador;NomeIndicador=\"HorarioVerao\""));

  Model([](PrinterModel& m) {
    m = PrinterModel();
    m.SetInteger("TipoUltimoDocEmitido", 3);
    m.SetIndicator("HorarioVerao", 1);
  });
  GuardedBuffer texto(3);
  EXPECT_EQ(Export<Texto>("Sarvo_FlagsFiscaisStr")(texto.data()), 1);
  // The number is padded to three digits: 0x20 + 0x04 = 36 becomes 036.
  EXPECT_EQ(texto.Value(), "036");
  EXPECT_EQ(Retorno(), "036\r\n");
  EXPECT_THAT(Sent(), ElementsAre(kTipoDoc, "LeIndicador;NomeIndicador=\"DiaFechado\"",
                                  "LeTexto;NomeTexto=\"NomeEstadoFiscal\"",
                                  "LeInteiro;NomeInteiro=\"TipoUltimoDocEmitido\"",
                                  "LeIndicador;NomeIndicador=\"HorarioVerao\""));

  // Zero until every reading succeeded.
  printer.AddFault("LeIndicador", 2, Fault::Error("8003"));
  // The second LeIndicador is HorarioVerao, the last reading of the call, so all the others have
  // succeeded by then.
  EXPECT_EQ(Export<Inteiro>("Sarvo_FlagsFiscais")(&flags), 0);
  // The variable still held 43 from the first call, so the export itself put the zero there
  // instead of leaving the old value.
  EXPECT_EQ(flags, 0);
}

// Both exports rest on one register: the first returns the whole word, the second only tells
// whether the pending-reduction bit is in it.
TEST_F(StatusTest, IndicatorWordFollowsThePrinterState) {
  using namespace emulator::indicator_bit;
  struct Case {
    const char* name;
    std::function<void(PrinterModel&)> state;
    int32_t word, pendente;
  };
  const Case cases[] = {
      {"idle", [](PrinterModel&) {}, 0, 0},
      {"technical intervention", [](PrinterModel& m) { m.SetIndicator("IntervencaoTecnica", 1); },
       kTechnicalIntervention, 0},
      {"paper out", [](PrinterModel& m) { m.SetIndicator("SemPapel", 1); }, kPaperOut, 0},
      {"document open", [](PrinterModel& m) { m.OpenDocument(DocumentType::NonFiscalReceipt); },
       kDocumentOpen, 0},
      {"day closed", [](PrinterModel& m) { m.SetIndicator("DiaFechado", 1); }, kDayClosed, 0},
      {"day opened today",
       [](PrinterModel& m) {
         // The opening date equals the clock's day, 5 March, so the day is open and no reduction
         // is due.
         m.SetInteger("Indicadores", kDayOpen);
         m.SetDate("DataAbertura", {5, 3, 2024});
       },
       kDayOpen, 0},
      {"day opened yesterday: Z pending",
       [](PrinterModel& m) {
         // Opened on 4 March while the clock says 5 March: the same register now also carries the
         // pending-reduction bit.
         m.SetInteger("Indicadores", kDayOpen);
         m.SetDate("DataAbertura", {4, 3, 2024});
       },
       kDayOpen | kReductionPending, 1},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model([&](PrinterModel& m) {
      m = PrinterModel();
      // The clock is fixed before the row's state, because the pending bit depends on comparing
      // the opening date with it.
      m.SetClock({{5, 3, 2024}, {9, 0, 0}});
      c.state(m);
    });
    int32_t word = -1, pendente = -1;
    EXPECT_EQ(Export<Inteiro>("Sarvo_LeIndicadores")(&word), 1);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaZPendente")(&pendente), 1);
    EXPECT_EQ(pendente, c.pendente);
    // Two identical commands: each export reads the register itself, and nothing is kept from one
    // call to the next.
    EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"Indicadores\"",
                                    "LeInteiro;NomeInteiro=\"Indicadores\""));
  }
  // Occurrence 0 refuses every LeInteiro, so this one fault covers both calls below.
  printer.AddFault("LeInteiro", 0, Fault::Error("8003"));
  int32_t word = -1, pendente = -1;
  EXPECT_EQ(Export<Inteiro>("Sarvo_LeIndicadores")(&word), 0);
  EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaZPendente")(&pendente), 0);
  // Both values are still -1: these exports leave their output alone on failure, while
  // Sarvo_FlagsFiscais sets it to zero.
  EXPECT_EQ(word + pendente, -2);
}

TEST_F(StatusTest, ExtendedStateByTheTrimmedStateText) {
  struct Case {
    std::string texto;
    int32_t codigo;
  };
  // Two state texts share code 8, and the blanks around ESTADO_GERENCIAL must be cut before the
  // comparison or it would not give 4.
  const Case cases[] = {
      {"ESTADO_TOTALIZANDO", 8}, {"ESTADO_PAGAMENTO", 8},     {" ESTADO_GERENCIAL ", 4},
      {"ESTADO_VINCULADO", 2},   {"ESTADO_VENDA_NFISCAL", 1}, {"ESTADO_LIVRE", 0},
  };
  Load();
  auto estendido = Export<Inteiro>("Sarvo_StatusEstendidoMFD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    Model([&](PrinterModel& m) { m.SetText("NomeEstadoFiscal", c.texto); });
    int32_t codigo = -1;
    EXPECT_EQ(estendido(&codigo), 1);
    EXPECT_EQ(codigo, c.codigo);
  }
  printer.AddFault("LeTexto", 1, Fault::Error("8003"));
  int32_t codigo = -1;
  EXPECT_EQ(estendido(&codigo), 0);
  // The output goes to 0 on failure, the same code as ESTADO_LIVRE, so only the return value tells
  // a free printer from a failed reading.
  EXPECT_EQ(codigo, 0);
}

// --- Sensors and modes -------------------------------------------------------------------------

TEST_F(StatusTest, ModesSensorsAndTypeAsTexts) {
  // These exports share one shape: a single reading, its answer as text in the buffer, and the
  // same text as a line in RETORNO.TXT.
  struct Case {
    const char* exporta;
    std::function<void(PrinterModel&)> state;
    std::string valor;
    std::string sent;
  };
  const std::string intervencao = "LeIndicador;NomeIndicador=\"IntervencaoTecnica\"";
  const std::string arredondamento = "LeInteiro;NomeInteiro=\"Arredondamento\"";
  const std::string gaveta = "LeIndicador;NomeIndicador=\"SensorGaveta\"";
  // The operating mode is the inverse of its indicator: 1 without technical intervention, 0 with
  // it. The type text is split in two literals because the letter after the \xE7 escape is itself
  // a hexadecimal digit and would be taken into the escape.
  const Case cases[] = {
      {"Sarvo_VerificaModoOperacao", [](PrinterModel&) {}, "1", intervencao},
      {"Sarvo_VerificaModoOperacao",
       [](PrinterModel& m) { m.SetIndicator("IntervencaoTecnica", 1); }, "0", intervencao},
      {"Sarvo_VerificaTruncamento", [](PrinterModel& m) { m.SetInteger("Arredondamento", 1); }, "1",
       arredondamento},
      {"Sarvo_VerificaTruncamento", [](PrinterModel& m) { m.SetInteger("Arredondamento", 0); }, "0",
       arredondamento},
      {"Sarvo_VerificaEstadoGavetaStr", [](PrinterModel&) {}, "0", gaveta},
      {"Sarvo_VerificaEstadoGavetaStr", [](PrinterModel& m) { m.SetIndicator("SensorGaveta", 1); },
       "1", gaveta},
      {"Sarvo_VerificaSensorPoucoPapelMFD", [](PrinterModel&) {}, "0", kPoucoPapel},
      {"Sarvo_VerificaSensorPoucoPapelMFD",
       [](PrinterModel& m) { m.SetIndicator("SensorPoucoPapel", 1); }, "1", kPoucoPapel},
      {"Sarvo_VerificaTipoImpressoraStr", [](PrinterModel&) {},
       "Impressora fiscal, gaveta, autentica\xE7"
       "ao.",
       "LeTexto;NomeTexto=\"TipoECF\""},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exporta) + " " + c.valor);
    // The model is not renewed between rows, so the states add up. A row that expects the idle
    // value has to stand before the one that sets the same indicator.
    Model(c.state);
    // The buffer is exactly as long as the expected text, so one character too many shows up as a
    // touched guard.
    GuardedBuffer buffer(c.valor.size());
    EXPECT_EQ(Export<Texto>(c.exporta)(buffer.data()), 1);
    EXPECT_EQ(buffer.Value(), c.valor);
    EXPECT_TRUE(buffer.Untouched());
    EXPECT_EQ(Retorno(), c.valor + "\r\n");
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
  }
  int32_t tipo = -1;
  EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaTipoImpressora")(&tipo), 1);
  EXPECT_EQ(tipo, 1);

  // The near-end sensor reads "0" when the reading fails.
  printer.AddFault("LeIndicador", 1, Fault::Error("8003"));
  // SensorPoucoPapel is still 1 from the rows above, so the "0" expected here cannot have come
  // from the printer.
  GuardedBuffer sensor(1);
  EXPECT_EQ(Export<Texto>("Sarvo_VerificaSensorPoucoPapelMFD")(sensor.data()), 0);
  EXPECT_EQ(sensor.Value(), "0");
}

// With ModoGaveta=1 an idle sensor reads "1" and a set one "0", the reverse of the rows in the
// test above.
TEST_F(StatusTest, DrawerModeInvertsTheSensor) {
  Load("SARVO_KYT", "ModoGaveta=1\r\n");
  GuardedBuffer estado(1);
  EXPECT_EQ(Export<Texto>("Sarvo_VerificaEstadoGavetaStr")(estado.data()), 1);
  EXPECT_EQ(estado.Value(), "1");
  Model([](PrinterModel& m) { m.SetIndicator("SensorGaveta", 1); });
  EXPECT_EQ(Export<Texto>("Sarvo_VerificaEstadoGavetaStr")(estado.data()), 1);
  EXPECT_EQ(estado.Value(), "0");
}

// The drawer sensor serves only as a question any connected printer can answer. The fixed result
// -6 hides the cause, but the last error keeps it, here the printer's 8003.
TEST_F(StatusTest, PrinterOnlineIsMinusSixForAnyFailure) {
  Load();
  auto ligada = Export<int32_t()>("Sarvo_VerificaImpressoraLigada");
  EXPECT_EQ(ligada(), 1);
  EXPECT_THAT(Sent(), ElementsAre("LeIndicador;NomeIndicador=\"SensorGaveta\""));
  printer.AddFault("LeIndicador", 1, Fault::Error("8003"));
  EXPECT_EQ(ligada(), -6);
  EXPECT_EQ(UltimoErro().codigo, 8003);
}

TEST_F(StatusTest, ExportsThatAskNothingOrIgnoreTheirArgument) {
  Load();
  int32_t automatica = -1;
  EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaReducaoZAutomatica")(&automatica), 1);
  // The answer is a constant 0, given without a word to the printer, as the empty list below
  // shows.
  EXPECT_EQ(automatica, 0);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(Export<int32_t(const char*)>("Sarvo_HabilitaDesabilitaRetornoEstendidoMFD")("1"), 1);
  // The argument "1" appears nowhere in the traffic: the export only reads the serial number.
  EXPECT_THAT(Sent(), ElementsAre("LeTexto;NomeTexto=\"NumeroSerieECF\""));
}

// --- The last error and RETORNO.TXT ------------------------------------------------------------

TEST_F(StatusTest, LastErrorIsHandedOverCutToItsWidth) {
  Load();
  // Longer than the message limit, so the text has to be cut. The prefix "Erro - " counts towards
  // that limit, which leaves seven characters less for the description.
  const std::string longo(3000, 'x');
  printer.AddFault("LeInteiro", 1, Fault::Error("8003", "Erro", longo));
  GuardedBuffer numero(6);
  // The result is not checked, as the call is here only to leave the error behind.
  Export<Texto>("Sarvo_NumeroCupom")(numero.data());
  int32_t codigo = 0;
  GuardedBuffer mensagem(SARVO_MAX_MENSAGEM);
  EXPECT_EQ(Export<int32_t(int32_t*, char*)>("Sarvo_RetornoImpressora")(&codigo, mensagem.data()),
            1);
  EXPECT_EQ(codigo, 8003);
  EXPECT_EQ(mensagem.Value(), ("Erro - " + longo).substr(0, SARVO_MAX_MENSAGEM));
  EXPECT_TRUE(mensagem.Untouched());
}

TEST_F(StatusTest, ReturnFileFirstLineOrAReasonWhenMissing) {
  Load();
  auto le = Export<Texto>("Sarvo_LeArquivoRetorno");
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  GuardedBuffer numero(6);
  Export<Texto>("Sarvo_NumeroCupom")(numero.data());
  // The removal must succeed, which shows that even a refused reading had left a RETORNO.TXT.
  ASSERT_EQ(std::remove((host.Host() + "/RETORNO.TXT").c_str()), 0);

  GuardedBuffer linha(SARVO_MAX_ARQUIVO_RETORNO);
  EXPECT_EQ(le(linha.data()), 0);
  EXPECT_TRUE(linha.Pristine());
  EXPECT_EQ(UltimoErro().codigo, -8);
  // The message names the file by its full host path, not just RETORNO.TXT.
  EXPECT_EQ(UltimoErro().mensagem, "Erro ao ler " + host.Host() + "/RETORNO.TXT");

  // The name is in lower case here and must still be found, as it would be on a file system that
  // ignores case.
  host.Write("host/retorno.txt", "primeira\r\nsegunda\r\n");
  EXPECT_EQ(le(linha.data()), 1);
  // Only the first line is handed over, without its CR LF.
  EXPECT_EQ(linha.Value(), "primeira");
  EXPECT_TRUE(linha.Untouched());

  Model([](PrinterModel& m) { m.SetInteger("COO", 9); });
  Export<Texto>("Sarvo_NumeroCupom")(numero.data());
  EXPECT_EQ(le(linha.data()), 1);
  // A new reading replaces the file's content; COO 9 is padded to six digits.
  EXPECT_EQ(linha.Value(), "000009");
}

// --- The serial port -------------------------------------------------------------------------

TEST_F(StatusTest, IniciaPortaWritesThePortAndTestsIt) {
  // The result and the port stored in the INI file are separate matters: COM7 cannot be opened,
  // yet it is stored.
  struct Case {
    std::string texto;
    std::string porta;
    int32_t resultado;
  };
  // A name without a usable number, COM or COMX, falls back to COM1. COM10 shows that all the
  // digits are kept, not just the first.
  const Case cases[] = {
      {"COM3", "COM3", 1}, {"COM", "COM1", 1},   {"COM10", "COM10", 1},
      {"COMX", "COM1", 1}, {"COM7", "COM7", -5},
  };
  Load();
  // COM3 and COM10 lead to the same emulated printer, so the reading after each selection can
  // succeed.
  host.LinkPort("COM3", printer.DevicePath());
  host.LinkPort("COM10", printer.DevicePath());
  // Writing a file below dev/COM7 makes COM7 a folder.
  host.Write("dev/COM7/nao-e-uma-porta", "");  // exists, cannot be opened as a port
  auto inicia = Export<int32_t(const char*)>("Sarvo_IniciaPorta");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    // The fault is used up by the reading just below, so the later reading through the chosen port
    // is not refused.
    printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
    GuardedBuffer numero(6);
    Export<Texto>("Sarvo_NumeroCupom")(numero.data());  // leaves an error behind
    Sent();
    EXPECT_EQ(inicia(c.texto.c_str()), c.resultado);
    EXPECT_EQ(Porta(), c.porta);
    // Testing the port means opening it; no command is sent.
    EXPECT_THAT(Sent(), IsEmpty());
    if (c.resultado == 1) {
      EXPECT_EQ(UltimoErro().codigo, 0);
      EXPECT_EQ(UltimoErro().mensagem, "");
      // Later exchanges use the port chosen.
      EXPECT_EQ(Export<Texto>("Sarvo_NumeroCupom")(numero.data()), 1);
    } else {
      EXPECT_EQ(UltimoErro().codigo, -5);
      EXPECT_EQ(UltimoErro().mensagem, "Erro Abertura Porta Serial");
    }
    printer.ClearFaults();
  }
}

// One rule in the export layer: an export that succeeds leaves no error of the call before
// standing, whether it speaks to the printer, writes a file or only keeps a setting.
TEST_F(StatusTest, EverySuccessLeavesNoEarlierError) {
  Load();
  // Input for the Sarvo_ConverteATO17ParaPAFRJ row, which needs an existing file to succeed.
  host.Write("host/ATO.TXT", "E01x\r\nE02y\r\nE14z\r\n");
  using Chamada = std::function<int32_t()>;
  const std::pair<const char*, Chamada> casos[] = {
      {"Sarvo_IdentificaConsumidor",
       [&] {
         return Export<int32_t(const char*, const char*, const char*)>(
             "Sarvo_IdentificaConsumidor")("1", "Ana", "Rua");
       }},
      {"Sarvo_AumentaDescricaoItem",
       [&] { return Export<int32_t(const char*)>("Sarvo_AumentaDescricaoItem")("Leite"); }},
      {"Sarvo_ProgramaOperador",
       [&] { return Export<int32_t(const char*)>("Sarvo_ProgramaOperador")("Ana"); }},
      {"Sarvo_LinhasEntreCupons",
       [&] { return Export<int32_t(int32_t)>("Sarvo_LinhasEntreCupons")(3); }},
      {"Sarvo_ConverteATO17ParaPAFRJ",
       [&] {
         return Export<int32_t(const char*)>("Sarvo_ConverteATO17ParaPAFRJ")(
             (host.Host() + "/ATO.TXT").c_str());
       }},
      {"Sarvo_CancelaLeituraBinario",
       [&] { return Export<int32_t()>("Sarvo_CancelaLeituraBinario")(); }},
      {"Sarvo_LeStatusGeraBinario",
       [&] {
         // The outputs are thrown away, but the export needs somewhere to write them; the message
         // takes one character more for the terminating zero.
         int32_t n[4];
         char mensagem[SARVO_MAX_MENSAGEM_LEITURA + 1];
         return Export<int32_t(int32_t*, int32_t*, int32_t*, int32_t*, char*)>(
             "Sarvo_LeStatusGeraBinario")(&n[0], &n[1], &n[2], &n[3], mensagem);
       }},
      {"Sarvo_LeituraX", [&] { return Export<int32_t()>("Sarvo_LeituraX")(); }},
      {"Sarvo_ExecutaComando",
       [&] { return Export<Comando>("Sarvo_ExecutaComando")("LeInteiro", "NomeInteiro=\"COO\""); }},
      {"RFD_ApagaArquivos", [&] { return Export<int32_t()>("RFD_ApagaArquivos")(); }},
  };
  // This call serves as the failing one because it is refused with -2 each time, whatever the row
  // before did.
  auto falha = Export<int32_t(const char*, const char*, const char*, const char*)>(
      "Sarvo_IniciaFechamentoCupomMFD");
  for (const auto& [nome, chamada] : casos) {
    SCOPED_TRACE(nome);
    // Repeated for each row, since the success before it has cleared the error. These two are
    // assertions that stop the test: without a standing error, the zero checked below would prove
    // nothing.
    ASSERT_EQ(falha("X", "%", "1", "1"), 0);
    ASSERT_EQ(UltimoErro().codigo, -2);
    EXPECT_EQ(chamada(), 1);
    EXPECT_EQ(UltimoErro().codigo, 0);
    EXPECT_EQ(UltimoErro().mensagem, "");
  }
}

// A reader whose RETORNO.TXT could not be rewritten (here: no file may grow, as on a full or
// read-only disk) still gives its value, but the older file is never handed back as the last
// value: it is removed, and Sarvo_LeArquivoRetorno names the file until a rewrite succeeds.
TEST_F(StatusTest, AReturnFileThatCouldNotBeRewrittenIsNeverHandedBackAsCurrent) {
  Load();
  auto le = Export<Texto>("Sarvo_LeArquivoRetorno");
  auto numero = Export<Texto>("Sarvo_NumeroCupom");
  Model([](PrinterModel& m) { m.SetInteger("COO", 41); });
  GuardedBuffer valor(6);
  // First a good reading, so that there is an older file which could wrongly be taken for the next
  // value.
  ASSERT_EQ(numero(valor.data()), 1);
  ASSERT_EQ(Retorno(), "000041\r\n");

  Model([](PrinterModel& m) { m.SetInteger("COO", 42); });
  {
    // The limit lasts only to the end of this block. The writes further down need files to be able
    // to grow again.
    testing_support::NoFileGrowth semEspaco;
    // The call still returns 1, because the value itself was read and handed over; only the copy
    // on disk was lost.
    EXPECT_EQ(numero(valor.data()), 1);
  }
  EXPECT_EQ(valor.Value(), "000042");
  EXPECT_FALSE(host.Exists("host/RETORNO.TXT"));
  GuardedBuffer linha(SARVO_MAX_ARQUIVO_RETORNO);
  // This wording differs from the "Erro ao ler" of a file that is merely missing, so the caller
  // learns that the write was what failed.
  const std::string mensagem = "Impossivel Gravar " + host.Host() + "/RETORNO.TXT";
  EXPECT_EQ(le(linha.data()), 0);
  EXPECT_EQ(UltimoErro().codigo, -8);
  EXPECT_EQ(UltimoErro().mensagem, mensagem);
  // A file put there by someone else is not this reader's value either.
  host.Write("host/RETORNO.TXT", "000041\r\n");
  // The library goes by its own failed write and not by whether a file exists, so the 000041 put
  // back by hand is refused.
  EXPECT_EQ(le(linha.data()), 0);
  EXPECT_EQ(UltimoErro().mensagem, mensagem);

  // Only this successful rewrite lifts the refusal.
  ASSERT_EQ(numero(valor.data()), 1);
  EXPECT_EQ(le(linha.data()), 1);
  EXPECT_EQ(linha.Value(), "000042");
}

TEST_F(StatusTest, OpenAndCloseThePort) {
  Load();
  auto abre = Export<int32_t()>("Sarvo_AbrePortaSerial");
  auto fecha = Export<int32_t()>("Sarvo_FechaPortaSerial");
  EXPECT_EQ(abre(), 1);
  EXPECT_EQ(fecha(), 1);

  // The INI file is changed behind the library's back after loading, so the next open has to read
  // the port name at the time of the call.
  platform::IniFile(host.Host() + "/SARVO.INI").WriteString("Sistema", "Porta", "COM9");
  // As with COM7 above, COM9 becomes a folder and the open fails with -5.
  host.Write("dev/COM9/nao-e-uma-porta", "");
  EXPECT_EQ(abre(), -5);
  EXPECT_EQ(UltimoErro().codigo, -5);
  // A success leaves no error of the call before standing.
  EXPECT_EQ(fecha(), 1);
  EXPECT_EQ(UltimoErro().mensagem, "");
  EXPECT_EQ(UltimoErro().codigo, 0);
}

TEST_F(StatusTest, ReceiptPrinterFamily) {
  // For this family most port and status exports are refused with a message. The exact text
  // matters: some have a blank after the colon, others do not.
  Load("SARVO_KIRO_SERIAL");
  EXPECT_EQ(Export<int32_t()>("Sarvo_FechaPortaSerial")(), 0);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_FechaPortaSerial");
  int32_t valor = -1;
  EXPECT_EQ(Export<Inteiro>("Sarvo_LeIndicadores")(&valor), 0);
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado:Sarvo_LeIndicadores");
  // A refused export leaves its output as the caller set it.
  EXPECT_EQ(valor, -1);
  GuardedBuffer sensor(1);
  EXPECT_EQ(Export<Texto>("Sarvo_VerificaSensorPoucoPapelMFD")(sensor.data()), 0);
  // The message names Sarvo_VerificaPapel and not the export that was called; callers that compare
  // the text depend on this.
  EXPECT_EQ(UltimoErro().mensagem, "Nao Implementado: Sarvo_VerificaPapel");

  // These speak Corbex whatever the family.
  int32_t ack = -1, st1 = -1, st2 = -1, estado = -1;
  EXPECT_EQ(Export<Status>("Sarvo_VerificaEstadoImpressora")(&ack, &st1, &st2), 1);
  EXPECT_EQ(Export<Inteiro>("Sarvo_StatusEstendidoMFD")(&estado), 1);
  EXPECT_EQ(Export<Inteiro>("Sarvo_VerificaReducaoZAutomatica")(&valor), 1);
  EXPECT_EQ(Export<int32_t()>("Sarvo_AbrePortaSerial")(), 1);
}

}  // namespace
