// The Kiro_ exports and their SarvoCupom_ aliases through the real libsarvo.so, on both links: the
// serial printer is the emulator's Kiro role on a pseudo-terminal, the parallel one is played by
// libinpout32_test.so loaded by name from the host program folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "emulator/Emulator.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/KiroPrinters.h"
#include "support/LoadedLibrary.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::HostFolder;
using testing_support::KiroBytesReceived;
using testing_support::LoadedLibrary;
using testing_support::ParallelPrinter;

const std::string kOffline = "Impressora offline ou desligada";
// The two escapes are single Latin-1 bytes, not UTF-8, and the text is compared byte for byte with
// the library's message. Each escape ends where it should because the letter after it, o or v, is
// not a hex digit.
const std::string kSemInpout = "N\xE3o foi poss\xEDvel carregar INPOUT32.DLL";
const std::string kInexistente = "Comando Inexistente para este modelo:Funcoes da Impressora Kiro";

enum class Ligacao { Serial, Paralela };

// The result becomes part of a gtest name, so it may hold only letters, digits and underscores.
std::string Nome(Ligacao ligacao) {
  return ligacao == Ligacao::Serial ? "Serial" : "Paralela";
}

// The ending of an export's name, called with the prefix of the test case.
using Chamada = std::function<int32_t(const LoadedLibrary&, const std::string& nome)>;

// The argument types deduced here become the export's signature: Chama("T", 1, 0, 0, 0, 0) looks
// the export up as int32_t(const char*, int, int, int, int, int). An argument of the wrong type
// would still compile and then call the export with a mismatched signature, which is why a bare
// nullptr has to be cast to const char* in the tables.
template <class... A>
Chamada Chama(A... argumentos) {
  // The arguments are captured by value, but a const char* is copied only as a pointer, so its
  // text must outlive the call. Literals do, and the long strings are namespace constants for that
  // reason. The export is looked up when the call runs, so the tables can be built before any
  // library is loaded.
  return [=](const LoadedLibrary& biblioteca, const std::string& nome) {
    return biblioteca.Get<int32_t(A...)>(nome.c_str())(argumentos...);
  };
}

// A Kiro printer on the link of the test, the library loaded on it.
class ImpressoraKiro {
 public:
  // Everything the library depends on is put in place first: the printer, the port link or the
  // parallel library, and the ini. iniExtra is appended while [Sistema] is still the open section,
  // so its keys land there.
  explicit ImpressoraKiro(Ligacao ligacao, const std::string& iniExtra = "") : ligacao_(ligacao) {
    if (ligacao == Ligacao::Serial) {
      serial_ = std::make_unique<emulator::Emulator>(emulator::Emulator::Role::Kiro);
      pasta_.LinkPort("COM1", serial_->DevicePath());
      pasta_.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM1\r\n" + iniExtra);
    } else {
      paralela_ = std::make_unique<ParallelPrinter>(pasta_);
      pasta_.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\nPorta=LPT1\r\n" + iniExtra);
    }
    // Loaded last, so that the library finds the folder, the ini and the printer ready from its
    // first call on.
    biblioteca_ = std::make_unique<LoadedLibrary>();
  }

  const LoadedLibrary& Biblioteca() const { return *biblioteca_; }
  const HostFolder& Pasta() const { return pasta_; }
  // Valid only on the serial link; on the parallel one serial_ is null and this would dereference
  // it. Paralela() has the same limit the other way round, while Recebido() picks the right
  // printer by itself.
  emulator::Emulator& Serial() { return *serial_; }
  const ParallelPrinter& Paralela() const { return *paralela_; }

  // Every byte the printer received so far.
  std::string Recebido() {
    return ligacao_ == Ligacao::Serial ? KiroBytesReceived(*serial_) : paralela_->Printed();
  }

  // Asks the loaded library through its own export, so the code and text are what a host program
  // would see. The query must return 1 whatever error it reports; a failed query marks the test as
  // failed but still returns the code.
  int32_t UltimoErro(std::string* mensagem = nullptr) const {
    int32_t codigo = 0;
    // One byte more than the longest message, all zeros at first, so the text is terminated even
    // when nothing is written to it.
    char texto[SARVO_MAX_MENSAGEM + 1] = {};
    EXPECT_EQ(
        Biblioteca().Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora")(&codigo, texto),
        1);
    if (mensagem) *mensagem = texto;
    return codigo;
  }

 private:
  Ligacao ligacao_;
  // Declaration order matters here. The folder is built before the ParallelPrinter that takes it,
  // and destruction runs backwards: the library is unloaded first, then the printers go, and the
  // folder last, so the library never outlives what it talks to.
  HostFolder pasta_;
  std::unique_ptr<emulator::Emulator> serial_;
  std::unique_ptr<ParallelPrinter> paralela_;
  std::unique_ptr<LoadedLibrary> biblioteca_;
};

// --- Bytes of every export --------------------------------------------------------------------

struct CasoBytes {
  const char* nome;  // the export's ending
  Chamada chamada;
  std::string bytes;
};

// gtest uses this operator to print a failing parameter; without it the report would show the
// struct as a raw byte dump. The other case structs have one for the same purpose.
std::ostream& operator<<(std::ostream& saida, const CasoBytes& caso) {
  return saida << caso.nome;
}

// 255 is the largest length that fits the single length byte of CODE128, so this text must still
// go out whole; kCodigo256 is the first one refused.
const std::string kCodigo255(255, '7');
// 300 needs both bytes of PDF417's length field, low byte first: 300 = 1 * 256 + 44, hence the 44,
// 1 before the data in the table.
const std::string kDados300(300, 'P');
// The zero bytes in this array and the next show that EnviaComando goes by its length argument:
// treating the data as a C string would drop the final 0x00 here, and the 'B' after the zero in
// kComNulo.
const char kRaw[] = {0x1D, 0x56, 0x00};
const char kComNulo[] = {'A', 0x00, 'B'};

// Takes ints so that values above 0x7F, such as 0x80 or 200, can be listed without a narrowing
// error. Appending one character at a time also keeps zero bytes, which building from a C string
// would cut at.
std::string B(std::initializer_list<int> bytes) {
  std::string texto;
  for (int byte : bytes) texto += static_cast<char>(byte);
  return texto;
}

// Numbers too large for one byte keep their low byte: 300 becomes 44 in AcionaGuilhotinaParcial
// and 258 becomes 2 in PDF417. Two-byte fields go low byte first: 576 = 0x0240 is sent as 0x40,
// 0x02 and 600 = 0x0258 as 0x58, 0x02. AcionaSonlux holds its duration between 50 and 200, so 300
// gives 200 and 10 gives 50; the negative pauses cancel those durations, leaving no time to wait.
// Codes 0 to 23 end in a zero byte, while 69, 72 and 73 carry a length before the data. The
// c_str() pointers require their strings to be defined above this table.
const std::vector<CasoBytes> kBytes = {
    {"EnviaBuffer", Chama("Cupom 1\n"), "Cupom 1\n"},
    {"EnviaBufferFormatado", Chama("T", 1, 0, 0, 0, 0), B({27, 'M', '1', 'T', 27, 'M', '0'})},
    {"EnviaBufferFormatado", Chama("T", 0, 0, 1, 0, 1),
     B({27, '-', '1', 27, 'E', 'T', 27, '-', '0', 27, 'F'})},
    {"EnviaBufferFormatado", Chama("T", 2, 1, 1, 1, 1),
     B({27, '-', '1', 27, '4', 27, 'E', 27, 'W', '1', 'T',
        27, '-', '0', 27, '5', 27, 'F', 27, 'W', '0'})},
    {"EnviaComando", Chama(static_cast<const char*>(kRaw), 3), B({0x1D, 0x56, 0x00})},
    {"EnviaComando", Chama(static_cast<const char*>(kComNulo), 3), std::string(kComNulo, 3)},
    {"EnviaComando", Chama(static_cast<const char*>(kComNulo), 0), ""},
    {"EnviaComando", Chama(static_cast<const char*>(nullptr), 3), ""},
    {"AcionaGaveta", Chama(), B({0x1B, 0x76, 0x32})},
    {"AcionaSonlux", Chama(1, 300, -200), B({0x1B, 0x76, 200})},
    {"AcionaSonlux", Chama(2, 10, -50), B({0x1B, 0x76, 50, 0x1B, 0x76, 50})},
    {"AcionaGuilhotina", Chama(1), B({0x1B, 'w'})},
    {"AcionaGuilhotina", Chama(0), B({0x1B, 'm'})},
    {"AcionaGuilhotina", Chama(2), B({0x1B, 'm'})},
    {"AcionaGuilhotinaParcial", Chama(66), B({0x1D, 'V', 66})},
    {"AcionaGuilhotinaParcial", Chama(300), B({0x1D, 'V', 44})},
    {"ImprimeCodigoBarrasUPCA", Chama("01234567890"), B({0x1D, 'k', 0}) + "01234567890" + B({0})},
    {"ImprimeCodigoBarrasUPCE", Chama("0123456"), B({0x1D, 'k', 1}) + "0123456" + B({0})},
    {"ImprimeCodigoBarrasEAN13", Chama("789123456789"),
     B({0x1D, 0x6B, 0x02}) + "789123456789" + B({0})},
    {"ImprimeCodigoBarrasEAN8", Chama("7891234"), B({0x1D, 'k', 3}) + "7891234" + B({0})},
    {"ImprimeCodigoBarrasITF", Chama("1234"), B({0x1D, 'k', 5}) + "1234" + B({0})},
    {"ImprimeCodigoBarrasCODABAR", Chama("A12B"), B({0x1D, 'k', 6}) + "A12B" + B({0})},
    {"ImprimeCodigoBarrasISBN", Chama("8535902775"), B({0x1D, 'k', 21}) + "8535902775" + B({0})},
    {"ImprimeCodigoBarrasMSI", Chama("1234"), B({0x1D, 'k', 22}) + "1234" + B({0})},
    {"ImprimeCodigoBarrasPLESSEY", Chama("1234"), B({0x1D, 'k', 23}) + "1234" + B({0})},
    {"ImprimeCodigoBarrasCODE39", Chama("ABC-1"), B({0x1D, 'k', 69, 5}) + "ABC-1"},
    {"ImprimeCodigoBarrasCODE93", Chama("AB"), B({0x1D, 'k', 72, 2}) + "AB"},
    {"ImprimeCodigoBarrasCODE128", Chama("ABCDEFGHIJ"), B({0x1D, 0x6B, 0x49, 0x0A}) + "ABCDEFGHIJ"},
    {"ImprimeCodigoBarrasCODE128", Chama(kCodigo255.c_str()), B({0x1D, 'k', 73, 255}) + kCodigo255},
    {"ImprimeCodigoBarrasPDF417", Chama(1, 2, 3, 4, "PDF"),
     B({0x1D, 'k', 0x80, 1, 2, 3, 4, 3, 0}) + "PDF"},
    {"ImprimeCodigoBarrasPDF417", Chama(0, 258, 0, 0, kDados300.c_str()),
     B({0x1D, 'k', 0x80, 0, 2, 0, 0, 44, 1}) + kDados300},
    {"ConfiguraCodigoBarras", Chama(162, 3, 2, 1, 600),
     B({0x1D, 'h', 162, 0x1D, 'w', 3, 0x1D, 'H', 2, 0x1D, 'f', 1, 0x1D, 'k', 0x84, 0x58, 0x02})},
    {"AjustaLarguraPapel", Chama(576), B({0x1D, 0x57, 0x40, 0x02})},
};

class BytesDasExportacoes
    : public testing::TestWithParam<std::tuple<Ligacao, const char*, CasoBytes>> {};

// Formatting codes are closed in the order they were opened, not in reverse, and a first number of
// 2 sends no ESC M at all. The comparison covers the whole stream, so an extra byte before or
// after the operation fails as well.
TEST_P(BytesDasExportacoes, EnviaExatamenteOsBytesDaOperacao) {
  auto [ligacao, prefixo, caso] = GetParam();
  ImpressoraKiro impressora(ligacao);
  // The result is 1 even where nothing is sent: a null pointer or a length of 0 in EnviaComando
  // counts as success with an empty stream.
  EXPECT_EQ(caso.chamada(impressora.Biblioteca(), std::string(prefixo) + caso.nome), 1);
  EXPECT_EQ(impressora.Recebido(), caso.bytes);
}

// Combine runs each row of kBytes four times, on two links with two prefixes, so a new row also
// covers the alias and the parallel port. The row must therefore hold only the export's ending.
INSTANTIATE_TEST_SUITE_P(Kiro, BytesDasExportacoes,
                         testing::Combine(testing::Values(Ligacao::Serial, Ligacao::Paralela),
                                          testing::Values("Kiro_", "SarvoCupom_"),
                                          testing::ValuesIn(kBytes)),
                         [](const auto& info) {
                           // The prefix loses its trailing underscore because the name adds its
                           // own separator, as in Serial_Kiro_EnviaBuffer_0. The index at the end
                           // is needed since several rows share an export and gtest requires
                           // unique names.
                           std::string prefixo = std::get<1>(info.param);
                           prefixo.pop_back();
                           return Nome(std::get<0>(info.param)) + "_" + prefixo + "_" +
                                  std::get<2>(info.param).nome + "_" + std::to_string(info.index);
                         });

// A barcode length that does not fit its field would make the printer read data as commands.
struct CasoTamanho {
  const char* nome;
  Chamada chamada;
};

// One more than a length byte can hold; its low byte would be 0, announcing an empty barcode
// followed by 256 loose characters.
const std::string kCodigo256(256, '7');
// One more than the two length bytes of PDF417 can hold (65535), so both would come out as 0.
const std::string kDados65536(65536, 'P');

std::ostream& operator<<(std::ostream& saida, const CasoTamanho& caso) {
  return saida << caso.nome;
}

class TamanhoQueNaoCabe : public testing::TestWithParam<CasoTamanho> {};

// The length has to be checked before the first byte leaves, since a header already sent could not
// be taken back. A refusal therefore means result 0, error -7 and an empty stream together.
TEST_P(TamanhoQueNaoCabe, RecusaSemEnviarNada) {
  ImpressoraKiro impressora(Ligacao::Serial);
  EXPECT_EQ(GetParam().chamada(impressora.Biblioteca(), std::string("Kiro_") + GetParam().nome), 0);
  std::string mensagem;
  EXPECT_EQ(impressora.UltimoErro(&mensagem), -7);
  EXPECT_THAT(mensagem, HasSubstr("codigo de barras"));
  EXPECT_EQ(impressora.Recebido(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kiro, TamanhoQueNaoCabe,
    testing::Values(CasoTamanho{"ImprimeCodigoBarrasCODE39", Chama(kCodigo256.c_str())},
                    CasoTamanho{"ImprimeCodigoBarrasCODE93", Chama(kCodigo256.c_str())},
                    CasoTamanho{"ImprimeCodigoBarrasCODE128", Chama(kCodigo256.c_str())},
                    CasoTamanho{"ImprimeCodigoBarrasPDF417",
                                Chama(1, 2, 3, 4, kDados65536.c_str())}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Status ------------------------------------------------------------------------------------

// The serial printer's answer byte to DLE EOT 1 / DLE EOT 4, as the driver reads it.
struct CasoRespostaSerial {
  const char* nome;
  const char* exportacao;
  // Serves twice: it selects which emulator command gets the prepared answer, and it is the exact
  // stream the printer must have received.
  std::string pedido;
  std::string resposta;
  int32_t resultado;
};

std::ostream& operator<<(std::ostream& saida, const CasoRespostaSerial& caso) {
  return saida << caso.nome;
}

// The two requests differ only in the last byte: 1 asks about the drawer, 4 about the paper. Both
// paper exports share the second request and read different bits of the same answer.
const std::string kGaveta = B({0x10, 0x04, 0x01});
const std::string kPapel = B({0x10, 0x04, 0x04});

class EstadoSerial : public testing::TestWithParam<CasoRespostaSerial> {};

TEST_P(EstadoSerial, PrimeiroByteDaRespostaDaOEstado) {
  const CasoRespostaSerial& caso = GetParam();
  ImpressoraKiro impressora(Ligacao::Serial);
  // The emulator identifies commands by readable text and not by bytes, so the request is
  // translated before the answer is set.
  const char* comando = caso.pedido == kGaveta ? "DLE EOT 1" : "DLE EOT 4";
  impressora.Serial().AddFault(comando, 1, emulator::Fault::CustomReply("", caso.resposta));
  EXPECT_EQ(impressora.Biblioteca().Get<int32_t()>(caso.exportacao)(), caso.resultado);
  // A state of 2 is a valid answer and not a failure, so no error may be left behind for it.
  EXPECT_EQ(impressora.UltimoErro(), 0);
  EXPECT_EQ(impressora.Recebido(), caso.pedido);
}

// The drawer state hangs on bit 0x04: 0x16 has it and gives 1, 0x12 lacks it and gives 2. In
// SoOPrimeiroByteConta the second byte does have the bit, yet the result stays 2. For paper, 0x1E
// and 0x72 give opposite results in the two exports: 0x1E has the 0x0C bits and means low paper,
// 0x72 has the 0x60 bits and means paper end. The answer 0x20 shows that this one bit is enough
// for paper end.
INSTANTIATE_TEST_SUITE_P(
    Kiro, EstadoSerial,
    testing::Values(
        CasoRespostaSerial{"GavetaComSinal", "Kiro_VerificaEstadoGaveta", kGaveta, B({0x16}), 1},
        CasoRespostaSerial{"GavetaSemSinal", "Kiro_VerificaEstadoGaveta", kGaveta, B({0x12}), 2},
        CasoRespostaSerial{"SoOPrimeiroByteConta", "Kiro_VerificaEstadoGaveta", kGaveta,
                           B({0x12, 0x04}), 2},
        CasoRespostaSerial{"PoucoPapel", "Kiro_VerificaPoucoPapel", kPapel, B({0x1E}), 2},
        CasoRespostaSerial{"PapelBastante", "Kiro_VerificaPoucoPapel", kPapel, B({0x72}), 1},
        CasoRespostaSerial{"FimPapel", "Kiro_VerificaFimPapel", kPapel, B({0x72}), 2},
        CasoRespostaSerial{"PapelPresente", "Kiro_VerificaFimPapel", kPapel, B({0x1E}), 1},
        CasoRespostaSerial{"AliasGaveta", "SarvoCupom_VerificaEstadoGaveta", kGaveta, B({0x04}), 1},
        CasoRespostaSerial{"AliasFimPapel", "SarvoCupom_VerificaFimPapel", kPapel, B({0x20}), 2}),
    [](const auto& info) { return std::string(info.param.nome); });

// Here the emulator builds its own answers from the model's indicators, unlike the tests above
// that dictate the byte. With SemPapel set, paper end gives 2 while low paper still gives 1, so
// the two states are read independently.
TEST(EstadoSerial, EstadosDoModeloChegamPelaRespostaDoPapel) {
  ImpressoraKiro impressora(Ligacao::Serial);
  {
    // The guard lives only in this block: both indicators change under one lock, and it is
    // released before the first query needs the emulator to answer.
    auto trava = impressora.Serial().Lock();
    impressora.Serial().Model().SetIndicator("SemPapel", 1);
    impressora.Serial().Model().SetIndicator("SensorGaveta", 1);
  }
  const LoadedLibrary& biblioteca = impressora.Biblioteca();
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaFimPapel")(), 2);
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaPoucoPapel")(), 1);
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaEstadoGaveta")(), 1);
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaOnLine")(), 1);
}

// The parallel status register, read at the address of the last settings reading.
struct CasoStatusParalelo {
  const char* nome;
  const char* exportacao;
  const char* status;
  int32_t resultado;
  int32_t ultimoErro;  // a state leaves no error; the call before left -3
};

std::ostream& operator<<(std::ostream& saida, const CasoStatusParalelo& caso) {
  return saida << caso.nome;
}

class EstadoParalelo : public testing::TestWithParam<CasoStatusParalelo> {};

TEST_P(EstadoParalelo, BitsDoRegistroDaoOEstado) {
  const CasoStatusParalelo& caso = GetParam();
  ImpressoraKiro impressora(Ligacao::Paralela);
  // The status text is a hexadecimal register value, and the base must be the address the driver
  // uses, or its reads would miss this printer.
  impressora.Paralela().Configure(std::string("base=378\nstatus=") + caso.status + "\n");
  const LoadedLibrary& biblioteca = impressora.Biblioteca();
  // Leaves error -3 with its own message on purpose. The checks that follow can then tell whether
  // the status call cleared or replaced the earlier error.
  EXPECT_EQ(biblioteca.Get<int32_t(const char*, int32_t)>("Kiro_ImprimeBitmap")("x.bmp", 0), 0);
  EXPECT_EQ(biblioteca.Get<int32_t()>(caso.exportacao)(), caso.resultado);
  std::string mensagem;
  EXPECT_EQ(impressora.UltimoErro(&mensagem), caso.ultimoErro);
  if (caso.ultimoErro == -10) {
    EXPECT_EQ(mensagem, kOffline);
  }
  // A failure names its own reason, never the call before's.
  if (caso.resultado == 0) {
    // The code alone cannot prove this for the drawer and low-paper cases, because they fail with
    // -3 too; only the text tells the new error from the planted one.
    EXPECT_THAT(mensagem, Not(HasSubstr("Kiro_ImprimeBitmap")));
    EXPECT_THAT(mensagem, Not(testing::IsEmpty()));
  }
}

// Seen from D8 (1101 1000), 58 clears bit 7 (busy), F8 sets bit 5 (paper out) and C8 clears bit 4
// (selected). Any one of these changes makes VerificaOnLine fail with -10. VerificaFimPapel
// ignores busy, so 58 still gives 1, but it counts an unselected printer as paper end, so C8 gives
// 2. The drawer and low-paper states are not available on this link and give 0 with -3.
INSTANTIATE_TEST_SUITE_P(
    Kiro, EstadoParalelo,
    testing::Values(
        CasoStatusParalelo{"OnLine", "Kiro_VerificaOnLine", "D8", 1, 0},
        CasoStatusParalelo{"OcupadaEstaOffline", "Kiro_VerificaOnLine", "58", 0, -10},
        CasoStatusParalelo{"FimPapelEstaOffline", "Kiro_VerificaOnLine", "F8", 0, -10},
        CasoStatusParalelo{"NaoSelecionadaEstaOffline", "SarvoCupom_VerificaOnLine", "C8", 0, -10},
        CasoStatusParalelo{"PapelPresente", "Kiro_VerificaFimPapel", "D8", 1, 0},
        CasoStatusParalelo{"OcupadaComPapel", "Kiro_VerificaFimPapel", "58", 1, 0},
        CasoStatusParalelo{"FimPapel", "Kiro_VerificaFimPapel", "F8", 2, 0},
        CasoStatusParalelo{"NaoSelecionadaContaComoFim", "SarvoCupom_VerificaFimPapel", "C8", 2, 0},
        CasoStatusParalelo{"GavetaNaoSeLe", "Kiro_VerificaEstadoGaveta", "D8", 0, -3},
        CasoStatusParalelo{"PoucoPapelNaoSeLe", "Kiro_VerificaPoucoPapel", "F8", 0, -3}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Failures ----------------------------------------------------------------------------------

TEST(ParalelaSemBiblioteca, FalhaCom11ETentaCarregarDeNovoACadaChamada) {
  HostFolder pasta;
  // With false the printer starts without its library in the host folder; Install() puts it there
  // later in the test.
  ParallelPrinter impressora(pasta, false);
  pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\n");
  LoadedLibrary biblioteca;
  auto envia = biblioteca.Get<int32_t(const char*)>("Kiro_EnviaBuffer");
  auto retorno = biblioteca.Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora");
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};

  EXPECT_EQ(envia("A"), 0);
  EXPECT_EQ(retorno(&codigo, mensagem), 1);
  EXPECT_EQ(codigo, -11);
  EXPECT_EQ(std::string(mensagem), kSemInpout);
  // A status query needs the library as much as a send does, so it fails with the same code, and
  // with result 0 where 1 or 2 would be a state.
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaFimPapel")(), 0);
  EXPECT_EQ(retorno(&codigo, mensagem), 1);
  EXPECT_EQ(codigo, -11);

  // The same loaded library must now succeed without a restart, which works only if a failed load
  // is not remembered.
  impressora.Install();
  EXPECT_EQ(envia("B"), 1);
  EXPECT_EQ(impressora.Printed(), "B");
}

// A library by the right name without Out32 and Inp32 is no parallel-port library: nothing would
// reach the printer while every send reported success.
TEST(ParalelaSemBiblioteca, UmaBibliotecaSemOut32EInp32ContaComoAusente) {
  HostFolder pasta;
  // The copy takes the name the driver looks for in the host folder, so loading it succeeds and
  // only the lookup of its functions can fail.
  std::filesystem::copy_file(SARVO_LEITURA_EMPTY_PATH, pasta.Host() + "/libinpout32.so",
                             std::filesystem::copy_options::overwrite_existing);
  pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\n");
  LoadedLibrary biblioteca;
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
  // The second pass matters: a library rejected by the first call must not be taken as loaded by
  // the next one, here through the alias.
  for (const char* exportacao : {"Kiro_EnviaBuffer", "SarvoCupom_EnviaBuffer"}) {
    SCOPED_TRACE(exportacao);
    EXPECT_EQ(biblioteca.Get<int32_t(const char*)>(exportacao)("A"), 0);
    EXPECT_EQ(
        biblioteca.Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora")(&codigo, mensagem),
        1);
    EXPECT_EQ(codigo, -11);
    EXPECT_EQ(std::string(mensagem), kSemInpout);
  }
}

// A fiscal printer family: every send and status export gives the -2 report and touches no port.
struct CasoFiscal {
  // Holds the full export name, prefix included, unlike CasoBytes and CasoTamanho, whose prefix is
  // added by the test.
  const char* nome;
  Chamada chamada;
};

std::ostream& operator<<(std::ostream& saida, const CasoFiscal& caso) {
  return saida << caso.nome;
}

class FamiliaFiscal : public testing::TestWithParam<CasoFiscal> {};

// COM1 is never linked to a device here. The family decides the outcome, so the report must be -2
// and not an error about opening a port.
TEST_P(FamiliaFiscal, RelataComandoInexistente) {
  HostFolder pasta;
  pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\n");
  LoadedLibrary biblioteca;
  EXPECT_EQ(GetParam().chamada(biblioteca, GetParam().nome), 0);
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
  biblioteca.Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora")(&codigo, mensagem);
  EXPECT_EQ(codigo, -2);
  EXPECT_EQ(std::string(mensagem), kInexistente);
}

// The CODE128 row carries 256 characters, which a Kiro printer refuses with -7. Getting -2 here
// fixes the order of the checks: family first, length second. The SarvoCupom_ rows expect the same
// text as the Kiro_ ones.
INSTANTIATE_TEST_SUITE_P(
    Kiro, FamiliaFiscal,
    testing::Values(CasoFiscal{"Kiro_EnviaBuffer", Chama("x")},
                    CasoFiscal{"Kiro_EnviaBufferFormatado", Chama("x", 1, 1, 1, 1, 1)},
                    CasoFiscal{"Kiro_EnviaComando", Chama("x", 1)},
                    CasoFiscal{"Kiro_AcionaGaveta", Chama()},
                    CasoFiscal{"Kiro_AcionaSonlux", Chama(1, 50, 0)},
                    CasoFiscal{"Kiro_AcionaGuilhotina", Chama(1)},
                    CasoFiscal{"Kiro_AcionaGuilhotinaParcial", Chama(1)},
                    CasoFiscal{"Kiro_ImprimeCodigoBarrasEAN13", Chama("789123456789")},
                    CasoFiscal{"Kiro_ImprimeCodigoBarrasCODE128", Chama(kCodigo256.c_str())},
                    CasoFiscal{"Kiro_ImprimeCodigoBarrasPDF417", Chama(1, 2, 3, 4, "x")},
                    CasoFiscal{"Kiro_ConfiguraCodigoBarras", Chama(1, 2, 3, 4, 5)},
                    CasoFiscal{"Kiro_AjustaLarguraPapel", Chama(576)},
                    CasoFiscal{"Kiro_VerificaOnLine", Chama()},
                    CasoFiscal{"Kiro_VerificaPoucoPapel", Chama()},
                    CasoFiscal{"Kiro_VerificaFimPapel", Chama()},
                    CasoFiscal{"Kiro_VerificaEstadoGaveta", Chama()},
                    CasoFiscal{"SarvoCupom_VerificaEstadoGaveta", Chama()},
                    CasoFiscal{"SarvoCupom_EnviaBuffer", Chama("x")}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoNaoImplementado {
  const char* modelo;
  const char* nome;
  Chamada chamada;
  // The text names the Kiro_ export even when the alias was called, and the two ImprimeBmpEspecial
  // exports report only "Kiro", so it cannot be derived from nome.
  std::string mensagem;
};

std::ostream& operator<<(std::ostream& saida, const CasoNaoImplementado& caso) {
  return saida << caso.nome << " em " << caso.modelo;
}

class NaoImplementados : public testing::TestWithParam<CasoNaoImplementado> {};

// SARVO_KYT gives -3 here although the sends and status queries of that family give -2, so these
// exports must report before any check of the family.
TEST_P(NaoImplementados, Relatam3EmTodaFamilia) {
  HostFolder pasta;
  pasta.WriteIni(std::string("[Sistema]\r\nModeloImp=") + GetParam().modelo + "\r\n");
  LoadedLibrary biblioteca;
  EXPECT_EQ(GetParam().chamada(biblioteca, GetParam().nome), 0);
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
  biblioteca.Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora")(&codigo, mensagem);
  EXPECT_EQ(codigo, -3);
  EXPECT_EQ(std::string(mensagem), GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(
    Kiro, NaoImplementados,
    testing::Values(CasoNaoImplementado{"SARVO_KIRO_LPT", "Kiro_ImprimeBmpEspecial",
                                        Chama("a.bmp", 1, 2, 3), "Nao Implementado:Kiro"},
                    CasoNaoImplementado{"SARVO_KYT", "SarvoCupom_ImprimeBmpEspecial",
                                        Chama("a.bmp", 1, 2, 3), "Nao Implementado:Kiro"},
                    CasoNaoImplementado{"SARVO_KIRO_SERIAL", "Kiro_ImprimeBitmap",
                                        Chama("a.bmp", 1), "Nao Implementado:Kiro_ImprimeBitmap"},
                    CasoNaoImplementado{"SARVO_640", "SarvoCupom_ImprimeBitmap", Chama("a.bmp", 1),
                                        "Nao Implementado:Kiro_ImprimeBitmap"}),
    [](const auto& info) {
      return std::string(info.param.nome) + "_" + std::to_string(info.index);
    });

TEST(SerialSemPorta, EnvioDevolve5) {
  HostFolder pasta;
  // The link exists but its target does not, so the port name resolves and the opening itself is
  // what fails.
  pasta.LinkPort("COM7", pasta.Root() + "/nenhum");
  pasta.WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM7\r\n");
  LoadedLibrary biblioteca;
  // An opening failure is returned directly as -5, whereas the other failures in these tests
  // return 0 and show their code only through RetornoImpressora. A caller that tests only for 0
  // would miss it.
  EXPECT_EQ(biblioteca.Get<int32_t(const char*)>("Kiro_EnviaBuffer")("x"), -5);
  EXPECT_EQ(biblioteca.Get<int32_t()>("Kiro_VerificaOnLine")(), -5);
  int32_t codigo = 0;
  char mensagem[SARVO_MAX_MENSAGEM + 1] = {};
  biblioteca.Get<int32_t(int32_t*, char*)>("SarvoCupom_RetornoImpressora")(&codigo, mensagem);
  EXPECT_EQ(codigo, -5);
  EXPECT_EQ(std::string(mensagem), "Erro Abertura Porta Serial");
}

// --- Links -------------------------------------------------------------------------------------

TEST(SerialKiro, CupomLongoChegaInteiro) {
  ImpressoraKiro impressora(Ligacao::Serial, "BAUD=115200\r\n");
  std::string cupom;
  // Stops after the first whole line that reaches 65536 bytes, so the text always ends in a
  // complete line. The numbered items make a lost, repeated or swapped piece visible in the
  // comparison.
  for (int linha = 1; cupom.size() < 64 * 1024; ++linha) {
    cupom += "Item " + std::to_string(linha) + "  PRODUTO DE TESTE COM DESCRICAO   1,00\n";
  }
  EXPECT_EQ(impressora.Biblioteca().Get<int32_t(const char*)>("Kiro_EnviaBuffer")(cupom.c_str()),
            1);
  EXPECT_EQ(impressora.Recebido(), cupom);
}

TEST(SerialKiro, PortaLidaDeNovoACadaEnvio) {
  ImpressoraKiro impressora(Ligacao::Serial);
  emulator::Emulator segunda(emulator::Emulator::Role::Kiro);
  // The second port is linked before the first send, so the ini is the only thing that changes
  // between the two sends.
  impressora.Pasta().LinkPort("COM2", segunda.DevicePath());
  auto envia = impressora.Biblioteca().Get<int32_t(const char*)>("Kiro_EnviaBuffer");

  EXPECT_EQ(envia("primeiro"), 1);
  impressora.Pasta().WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM2\r\n");
  EXPECT_EQ(envia("segundo"), 1);

  // Checked on both printers: the second text must arrive at COM2 and must not also reach the
  // first printer.
  EXPECT_EQ(impressora.Recebido(), "primeiro");
  EXPECT_EQ(KiroBytesReceived(segunda, "COM2"), "segundo");
}

TEST(ParalelaKiro, EnderecoLidoDeNovoACadaEnvio) {
  ImpressoraKiro impressora(Ligacao::Paralela);
  auto envia = impressora.Biblioteca().Get<int32_t(const char*)>("Kiro_EnviaBuffer");

  EXPECT_EQ(envia("a"), 1);
  // The simulated printer and the ini move to 278 together. A driver still using the earlier
  // address would write "b" where this printer no longer listens, and the final "ab" would lack
  // it.
  impressora.Paralela().Configure("base=278\nstatus=D8\n");
  impressora.Pasta().WriteIni("[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\nEndereco=278\r\n");
  EXPECT_EQ(envia("b"), 1);
  EXPECT_EQ(impressora.Recebido(), "ab");
}

}  // namespace
