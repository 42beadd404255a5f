// The call-layer wrappers against a table of fake library functions and a fixed clock: the record
// each form of wrapper writes, what reaches the library, and what the caller gets back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using manager_testing::FixedClock;
using manager_testing::Record;
using namespace std::string_literals;

// Most fakes return this value, so a test chooses success (1) or failure (0, or a negative code)
// for the library as a whole. It is a global because the fakes are lambdas without captures.
int32_t g_result = 1;
// The RFD_ConvertedaMFD fake also stores its single argument in g_parameters, which is how its
// test sees the text that the library received.
std::string g_command, g_parameters;  // what the fake raw-command exports received
// The Sarvo_FlagsFiscaisStr fake copies this text too, so the flag tests put their decimal number
// here before the call.
const char* g_reply = "";             // what the fake Sarvo_ExecutaLeitura hands back

// Gives each test a host folder, a stopped clock and a library whose exports are replaced by
// fakes. Members are constructed before the constructor body runs, so the library already exists
// when the fakes are installed. A test may install another fake for the same export afterwards,
// and may change g_result or g_reply at any point, because the fakes read both at call time.
class ChamadasTest : public testing::Test {
 protected:
  ChamadasTest() {
    FAKE(library, Sarvo_AbreCupom, [](const char*) { return g_result; });
    FAKE(library, Sarvo_VendeItem,
         [](const char*, const char*, const char*, const char*, const char*, int32_t, const char*,
            const char*, const char*) { return g_result; });
    // Six characters, the full width of this output, so the value leaves no terminator or blanks
    // behind in the text. The shorter value in
    // ASizedOutputDiscardsTheCallersTextAndKeepsTheBufferTail shows the other case.
    FAKE(library, Sarvo_NumeroCupom, [](char* s) {
      std::strcpy(s, "000123");
      return g_result;
    });
    FAKE(library, Sarvo_NumeroSerie, [](char* s) {
      std::strcpy(s, "SV0001");
      return g_result;
    });
    // The texts are 18 and 15 characters long, the same lengths as the blank buffers the tests
    // pass, so the logged values end without a terminator.
    FAKE(library, Sarvo_CGC_IE, [](char* cnpj, char* ie) {
      std::strcpy(cnpj, "11.222.333/0001-81");
      std::strcpy(ie, "ISENTO         ");
      return g_result;
    });
    // The fourth output is left unwritten, so the test can check that the caller's own number
    // survives the call and is what gets logged.
    FAKE(library, Sarvo_VerificaEstadoImpressoraMFD,
         [](int32_t* ack, int32_t* st1, int32_t* st2, int32_t*) {
           *ack = 6;
           *st1 = 2;
           *st2 = 0;
           return g_result;
         });
    FAKE(library, Sarvo_LeCodigoNacionalIdentificacaoECF, [](char* s) {
      std::strcpy(s, "010203");
      return g_result;
    });
    // The CNPJ is padded with blanks to 18 characters, while the other values come unpadded.
    // NumSerie and GT are shorter than their buffers, which makes the leftover tail visible in the
    // record.
    FAKE(library, Sarvo_LeParametrosPAF,
         [](char* cnpj, char* data, char* hora, char* serie, char* ecf, char* gt) {
           std::strcpy(cnpj, "11222333000181    ");
           std::strcpy(data, "050324");
           std::strcpy(hora, "140709");
           std::strcpy(serie, "SV0001");
           std::strcpy(ecf, "0001");
           std::strcpy(gt, "1234");
           return g_result;
         });
    FAKE(library, Sarvo_ValorFormaPagamento, [](const char*, char* s) {
      std::strcpy(s, "1500");
      return g_result;
    });
    FAKE(library, Sarvo_LeNomeRelatorioGerencial, [](const char*, char* s) {
      std::strcpy(s, "GERAL");
      return g_result;
    });
    FAKE(library, Sarvo_MarcaModeloTipoImpressoraMFD, [](char* marca, char* modelo, char* tipo) {
      std::strcpy(marca, "SARVO");
      std::strcpy(modelo, "KYT");
      std::strcpy(tipo, "ECF-IF");
      return g_result;
    });
    FAKE(library, Sarvo_LeArquivoRetorno, [](char* s) {
      std::strcpy(s, "ValorTexto=\"x\"");
      return g_result;
    });
    // Writes 0, so a test must start its variable at another value to see that the output was
    // really stored.
    FAKE(library, Sarvo_VerificaReducaoZAutomatica, [](int32_t* flag) {
      *flag = 0;
      return g_result;
    });
    FAKE(library, Sarvo_FlagsFiscaisStr, [](char* s) {
      std::strcpy(s, g_reply);
      return g_result;
    });
    // Returns 1 whatever g_result holds, so fetching the error text succeeds even in a test that
    // makes the other calls fail.
    FAKE(library, Sarvo_RetornoImpressora, [](int32_t* codigo, char* mensagem) {
      *codigo = 8010;
      std::strcpy(mensagem, "ErroCMDSemDocumento - Sem documento");
      return 1;
    });
    FAKE(library, RFD_ConvertedaMFD, [](const char* crz) {
      g_parameters = crz;
      return g_result;
    });
    FAKE(library, RFD_ConvertedaMFDData, [](const char*, const char*) { return g_result; });
    FAKE(library, Sarvo_RelatorioSintegraMFD,
         [](int32_t, const char*, const char*, const char*, const char*, const char*, const char*,
            const char*, const char*, const char*, const char*, const char*, const char*,
            const char*) { return g_result; });
    FAKE(library, Sarvo_ExecutaComando, [](const char* comando, const char* parametros) {
      g_command = comando;
      g_parameters = parametros;
      return g_result;
    });
    // Keeps what was sent, then fills the reply. The copy writes a terminator after the text, so
    // the wrapper's buffer must have room for one byte more than the reply.
    FAKE(library, Sarvo_ExecutaLeitura,
         [](const char* comando, const char* parametros, char* resposta) {
           g_command = comando;
           g_parameters = parametros;
           std::strcpy(resposta, g_reply);
           return g_result;
         });
  }

  // The name carries the fixed clock's date, 5 March 2024, so it stays the same on whatever day
  // the tests run.
  std::string Log() { return host.Read("cwd/logDLL-20240305.txt"); }
  // The log without the dashes line a new file starts with.
  std::string Records() {
    // Calling rfind with position 0 tests only for a prefix. The line removed is 16 dashes plus CR
    // and LF, which makes the 18 characters skipped. A log that starts otherwise, or is empty, is
    // returned whole.
    std::string log = Log();
    return log.rfind("----------------\r\n", 0) == 0 ? log.substr(18) : log;
  }

  // The folder that stands for both the program's folder (host) and the working directory (cwd).
  // The log is read from the latter.
  testing_support::HostFolder host;
  FixedClock clock;
  FakeLibrary library;
};

// Checks the plainest wrappers: the library's result goes back to the caller unchanged and one
// record is written per call, whether it succeeded or not.
TEST_F(ChamadasTest, InputsAreQuotedTextsAndBareIntegersAsPassed) {
  EXPECT_EQ(nimbral::ECF_AbreCupom("x"), 1);
  // The accent must reach the log as the single cp1252 byte E9, and the quotes inside the text are
  // logged as they are, with no escaping. The quantity 2 is an integer and so appears without
  // quotes.
  EXPECT_EQ(nimbral::ECF_VendeItem("1", "Café \"bom\"", "T1", "I", "1", 2, "1,00", "%", "0"), 1);
  // From here on the library reports failure. Input-only calls are still recorded with all their
  // arguments, and only the result in the record changes.
  g_result = 0;
  EXPECT_EQ(nimbral::ECF_AbreCupom("x"), 0);
  // A second wrapper logs the function it calls under that function's own name.
  EXPECT_EQ(nimbral::ECF_RFD_ConvertedaMFDData("010324", "310324"), 0);
  // The longest argument list, with a leading integer and two empty texts. An empty text must
  // still appear as a pair of quotes, or the later arguments would seem to move one place.
  EXPECT_EQ(nimbral::ECF_RelatorioSintegraMFD(28, "S.TXT", "3", "2024", "LOJA", "RUA", "1", "",
                                              "CENTRO", "SP", "01001000", "1155", "", "ANA"),
            0);
  // The records are compared as one text, so their order and the absence of any extra record are
  // checked together with their contents.
  EXPECT_EQ(
      Records(),
      Record("Sarvo_AbreCupom(\"x\");", 1) +
          Record("Sarvo_VendeItem(\"1\",\"Caf\xE9 \"bom\"\",\"T1\",\"I\",\"1\",2,\"1,00\",\"%\","
                 "\"0\");",
                 1) +
          Record("Sarvo_AbreCupom(\"x\");", 0) +
          Record("RFD_ConvertedaMFDData(\"010324\",\"310324\");", 0) +
          Record(
              "Sarvo_RelatorioSintegraMFD(28,\"S.TXT\",\"3\",\"2024\",\"LOJA\",\"RUA\",\"1\",\"\","
              "\"CENTRO\",\"SP\",\"01001000\",\"1155\",\"\",\"ANA\");",
              0));
}

TEST(Texto1252, ConvertsBetweenTheManagersUtf8AndTheLibrarysCp1252) {
  using nimbral::Texto1252;
  // One text with its expected cp1252 bytes and its expected UTF-8 form. The two differ in length
  // for accented letters, which take one byte in the first and two in the second, and the euro
  // sign is one byte (80) against three.
  struct Caso {
    Texto1252 texto;
    std::string bytes, utf8;
  } casos[] = {
      {"Operação", "Opera\xE7\xE3o", "Operação"},  // a literal of the sources is UTF-8
      {Texto1252::DeUtf8("Gestão €"), "Gest\xE3o \x80", "Gestão €"},
      {Texto1252::DeBytes("Gest\xE3o"), "Gest\xE3o", "Gestão"},
      {Texto1252::DeUtf8("日本"), "??", "??"},  // no such characters in cp1252
      {Texto1252::Brancos(3), "   ", "   "},
  };
  // Both directions are checked for each row. For the Japanese text the loss is permanent: each
  // character becomes one question mark, and reading back gives the question marks.
  for (const Caso& caso : casos) {
    EXPECT_EQ(caso.texto.Bytes(), caso.bytes) << caso.utf8;
    EXPECT_EQ(caso.texto.Utf8(), caso.utf8);
  }
}

// This output has a fixed width of six, so the length of what the caller passes in does not
// matter. The text passed is longer than that to show that none of it remains.
TEST_F(ChamadasTest, ASizedOutputDiscardsTheCallersTextAndKeepsTheBufferTail) {
  nimbral::Texto1252 numero = "something else, longer";
  EXPECT_EQ(nimbral::ECF_NumeroCupom(numero), 1);
  EXPECT_EQ(numero, "000123");

  // Replaces the fixture's fake with one whose value is shorter than the buffer.
  FAKE(library, Sarvo_NumeroCupom, [](char* s) {
    std::strcpy(s, "12");
    return 1;
  });
  EXPECT_EQ(nimbral::ECF_NumeroCupom(numero), 1);
  // The two digits, the terminator and three untouched blanks add up to the width of six. The s
  // suffix is needed because a plain literal would be cut at the embedded zero byte when converted
  // to a string.
  EXPECT_EQ(numero.Bytes(), "12\0   "s);
  EXPECT_EQ(Records(), Record("Sarvo_NumeroCupom(strRetorno);", 1, "strRetorno=000123") +
                           Record("Sarvo_NumeroCupom(strRetorno);", 1, "strRetorno=12\0   "s));
}

// Covers outputs whose length comes from the caller. Of the three functions here, one trims its
// value, one is called with an empty text, and one returns the buffer at the length it was given.
TEST_F(ChamadasTest, ACallersBufferKeepsItsLengthAndATooShortOneGrows) {
  auto serie = nimbral::Texto1252::Brancos(10);
  nimbral::Texto1252 valor;  // not sized by the caller: the whole value still comes back
  EXPECT_EQ(nimbral::ECF_NumeroSerie(serie), 1);
  EXPECT_EQ(serie, "SV0001");  // trimmed before logging, so the caller gets it trimmed too
  EXPECT_EQ(nimbral::ECF_ValorFormaPagamento("Dinheiro", valor), 1);
  EXPECT_EQ(valor, "1500");
  auto nome = nimbral::Texto1252::Brancos(8);
  EXPECT_EQ(nimbral::ECF_LeNomeRelatorioGerencial("1", nome), 1);
  // Eight bytes went in and eight come back: five letters, the terminator and two blanks. This
  // wrapper does not trim, so code that uses the value must expect the tail, and the record shows
  // it as well.
  EXPECT_EQ(nome.Bytes(), "GERAL\0  "s);
  EXPECT_EQ(
      Records(),
      Record("Sarvo_NumeroSerie(strRetorno);", 1, "strRetorno=SV0001") +
          Record("Sarvo_ValorFormaPagamento(\"Dinheiro\", strRetorno);", 1, "strRetorno=1500") +
          Record("Sarvo_LeNomeRelatorioGerencial(\"1\",Nome);", 1, "Nome=GERAL\0  "s));
}

TEST_F(ChamadasTest, SeveralOutputsShareOneDataLineJoinedByLineFeeds) {
  auto cnpj = nimbral::Texto1252::Brancos(18), ie = nimbral::Texto1252::Brancos(15);
  // The last status starts at 7 because the fake never writes it. Finding nST3=7 in the record
  // shows that the variable's content is logged even where the library left it alone.
  int32_t ack = 0, st1 = 0, st2 = 0, st3 = 7;
  EXPECT_EQ(nimbral::ECF_CGC_IE(cnpj, ie), 1);
  EXPECT_EQ(nimbral::ECF_VerificaEstadoImpressoraMFD(ack, st1, st2, st3), 1);
  EXPECT_EQ(st1, 2);
  // Values are separated by a bare line feed within the single data line, unlike the CR LF that
  // ends lines elsewhere in the log.
  EXPECT_EQ(Records(), Record("Sarvo_CGC_IE(strCGC, strIE);", 1,
                              "strCGC=11.222.333/0001-81\nstrIE=ISENTO         ") +
                           Record("Sarvo_VerificaEstadoImpressoraMFD(nACK, nST1, nST2, nST3);", 1,
                                  "nACK=6\nnST1=2\nnST2=0\nnST3=7"));
}

// The fake fills both buffers even when it returns 0, so the record lacks a data line because of
// the result and not because there was nothing to log.
TEST_F(ChamadasTest, AFailedReaderLogsNoValues) {
  g_result = 0;
  auto cnpj = nimbral::Texto1252::Brancos(18), ie = nimbral::Texto1252::Brancos(15);
  EXPECT_EQ(nimbral::ECF_CGC_IE(cnpj, ie), 0);
  EXPECT_EQ(Records(), Record("Sarvo_CGC_IE(strCGC, strIE);", 0));
}

// Covers functions whose record departs from the common form: blanks inside the parentheses,
// labels that differ from the argument names (GT is logged as GrandeTotal), and outputs shown as
// if they were quoted inputs. These texts must match to the character.
TEST_F(ChamadasTest, CallTextsOfTheirOwnForm) {
  nimbral::Texto1252 cni;
  EXPECT_EQ(nimbral::ECF_LeCodigoNacionalIdentificacaoECF(cni), 1);
  nimbral::Texto1252 cnpj, data, hora, serie, ecf, gt;
  EXPECT_EQ(nimbral::ECF_LeParametrosPAF(cnpj, data, hora, serie, ecf, gt), 1);
  EXPECT_EQ(serie, "SV0001");  // trimmed after logging
  EXPECT_EQ(gt, "1234");
  // Unlike the serial number and the total, the CNPJ comes back with its four padding blanks, so
  // trimming is a matter of the single output and not of the whole call.
  EXPECT_EQ(cnpj, "11222333000181    ");
  // Seven blanks hold the six letters of ECF-IF and the terminator, which is why the expected call
  // text has a zero byte before the closing quote. The other two are passed empty and come back at
  // their exact length.
  nimbral::Texto1252 marca, modelo, tipo = nimbral::Texto1252::Brancos(7);
  EXPECT_EQ(nimbral::ECF_MarcaModeloTipoImpressoraMFD(marca, modelo, tipo), 1);
  nimbral::Texto1252 linha;
  EXPECT_EQ(nimbral::ECF_LeArquivoRetorno(linha), 1);
  // Starts at 5 so that the 0 from the fake can be told apart from a variable that was never
  // written.
  int32_t flag = 5;
  EXPECT_EQ(nimbral::ECF_VerificaReducaoZAutomatica(flag), 1);
  EXPECT_EQ(flag, 0);
  // NumSerie and GrandeTotal are logged with their terminator and remaining blanks although the
  // caller received them trimmed. The record is therefore made from the buffers before the
  // trimming, and swapping those steps would change the log.
  EXPECT_EQ(Records(),
            Record("Sarvo_LeCodigoNacionalIdentificacaoECF( CNI );", 1, "CNI=010203") +
                Record("Sarvo_LeParametrosPAF( CNPJ, Data, Hora, NumSerie, NumECF, GT );", 1,
                       "CNPJ=11222333000181    \nData=050324\nHora=140709\nNumSerie=SV0001\0"s +
                           std::string(14, ' ') + "\nNumECF=0001\nGrandeTotal=1234\0"s +
                           std::string(15, ' ')) +
                Record("Sarvo_MarcaModeloTipoImpressoraMFD(\"SARVO\",\"KYT\",\"ECF-IF\0\");"s, 1) +
                Record("Sarvo_LeArquivoRetorno(\"ValorTexto=\"x\"\");", 1) +
                Record("Sarvo_VerificaReducaoZAutomatica(iFlag);", 1, "iFlag=0"));
}

// Goes through the whole table, so a new row is covered without a new test. A row whose listed
// outputs disagree with those of its function fails here under the row's name.
TEST_F(ChamadasTest, EveryRowNamesEachOutputOfItsFunction) {
  for (const auto& [nome, chamada] : nimbral::ChamadasDaTabela()) {
    EXPECT_EQ(chamada->SaidasDaLinha(), chamada->SaidasDaFuncao()) << nome;
  }
}

// Takes the widths from the library's own header, so raising one there beyond what the wrappers
// allocate fails this test instead of overrunning a buffer.
TEST_F(ChamadasTest, OutputBuffersHoldTheWidestDocumentedOutput) {
  std::ifstream header(SARVO_SOURCE_DIR "/library/include/sarvo.h");
  std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
  // The first group is the macro's name, used in the failure message, and the second its decimal
  // width.
  std::regex width(R"(#define\s+(SARVO_MAX_\w+)\s+(\d+))");
  int widths = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), width), end; it != end; ++it, ++widths) {
    // The comparison is strict because the library also writes a terminator: an output as wide as
    // the buffer would need one byte more than it has.
    EXPECT_LT(std::stoul((*it)[2]), nimbral::kBufferMinimo) << (*it)[1];
  }
  // A header that cannot be opened, or one whose macros no longer match the pattern, would give no
  // matches and let the loop pass without checking anything.
  EXPECT_GT(widths, 0);
}

// ---- Command builders

TEST_F(ChamadasTest, BuildersSendANamedCommandAndLogItsParameterText) {
  // An empty argument leaves its piece out altogether, here the description. Each piece starts
  // with a blank, which is why the whole text does too. The last argument becomes Yes for the
  // exact text ICMS.
  EXPECT_EQ(nimbral::ECF_DefineAliquota("3", "18,00", "", "ICMS"), 1);
  EXPECT_EQ(g_command, "DefineAliquota");
  EXPECT_EQ(g_parameters, " CodAliquotaProgramavel=3 PercentualAliquota=18,00 AliquotaICMS=Yes");
  // With every argument empty the command is still sent, with an empty parameter text. Leaving out
  // all the values is not treated as an error.
  EXPECT_EQ(nimbral::ECF_DefineNaoFiscal("", "", "", ""), 1);
  EXPECT_EQ(g_parameters, "");
  // The code is sent bare and the two texts in quotes. The kind is turned into Yes or No, and
  // entrada gives No, whereas the empty kind in the call above gave no piece at all.
  EXPECT_EQ(nimbral::ECF_DefineNaoFiscal("2", "Sangria", "Retirada", "entrada"), 1);
  EXPECT_EQ(g_parameters,
            " CodNaoFiscal=2 NomeNaoFiscal=\"Sangria\" DescricaoNaoFiscal=\"Retirada\" "
            "TipoNaoFiscal=No");
  // The parameter text goes into the record as sent, so its inner quotes stand unescaped between
  // the outer ones.
  EXPECT_EQ(Records(), Record("Sarvo_ExecutaComando(\"DefineAliquota\",\" CodAliquotaProgramavel=3 "
                              "PercentualAliquota=18,00 AliquotaICMS=Yes\");",
                              1) +
                           Record("Sarvo_ExecutaComando(\"DefineNaoFiscal\",\"\");", 1) +
                           Record("Sarvo_ExecutaComando(\"DefineNaoFiscal\",\" CodNaoFiscal=2 "
                                  "NomeNaoFiscal=\"Sangria\" DescricaoNaoFiscal=\"Retirada\" "
                                  "TipoNaoFiscal=No\");",
                                  1));
}

// One row of the builder table. The call is kept as a function so that it runs inside the test,
// after the fixture has installed the fakes, and not while the table is being built.
struct BuilderCase {
  const char* name;
  std::function<int32_t()> call;
  const char* command;
  const char* parameters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuilderCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const BuilderCase& c, std::ostream* out) {
  *out << c.name;
}

// Joins the fixture with the parameter, so every row runs with its own folder, clock and set of
// fakes.
class BuilderTable : public ChamadasTest, public testing::WithParamInterface<BuilderCase> {};

// The comparison is exact, so the order of the pieces and the blanks between and before them are
// part of what is checked.
TEST_P(BuilderTable, SendsThePiecesInOrder) {
  EXPECT_EQ(GetParam().call(), 1);
  EXPECT_EQ(g_command, GetParam().command);
  EXPECT_EQ(g_parameters, GetParam().parameters);
}

// Rows differ in their edge cases. Mode 0 of the tape reading ignores both limits and sends
// COOInicial=0, mode 1 wraps dates in '#', and mode 2 sends bare numbers. Lower-case icms gives
// No, so the match depends on case. The header command always sends Loja, ECF and TextoCabecalho,
// even empty, but the three logo pieces only when given, and it writes a quote inside the text as
// \x22. ECF_ExecutaComando passes its text through unchanged. Each name becomes part of a test
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Builders, BuilderTable,
    testing::Values(
        BuilderCase{"FitaPorModo0",
                    [] { return nimbral::ECF_EmiteLeituraFitaDetalhe("1", "9", 0); },
                    "EmiteLeituraFitaDetalhe", "COOInicial=0"},
        BuilderCase{"FitaPorData",
                    [] { return nimbral::ECF_EmiteLeituraFitaDetalhe("01/03/2024", "", 1); },
                    "EmiteLeituraFitaDetalhe", "Destino=\"i\" DataInicial=#01/03/2024#"},
        BuilderCase{"FitaPorCOO", [] { return nimbral::ECF_EmiteLeituraFitaDetalhe("5", "8", 2); },
                    "EmiteLeituraFitaDetalhe", "Destino=\"i\" COOInicial=5 COOFinal=8"},
        BuilderCase{"ExcluiGerencial", [] { return nimbral::ECF_ExcluiGerencial("", "GERAL"); },
                    "ExcluiGerencial", " NomeGerencial=\"GERAL\""},
        BuilderCase{"ExcluiDepartamento", [] { return nimbral::ECF_ExcluiDepartamento("4", ""); },
                    "ExcluiDepartamento", " CodDepartamento=4"},
        BuilderCase{"DefineMeioPagamento",
                    [] { return nimbral::ECF_DefineMeioPagamento("2", "Cart", "CARTAO", "true"); },
                    "DefineMeioPagamento",
                    " CodMeioPagamentoProgram=2 DescricaoMeioPagamento=\"Cart\" "
                    "NomeMeioPagamento=\"CARTAO\" PermiteVinculado=true"},
        BuilderCase{
            "ExcluiMeioPagamento", [] { return nimbral::ECF_ExcluiMeioPagamento("2", "CARTAO"); },
            "ExcluiMeioPagamento", " CodMeioPagamentoProgram=2 NomeMeioPagamento=\"CARTAO\""},
        BuilderCase{"ExcluiAliquota", [] { return nimbral::ECF_ExcluiAliquota("", "7,00"); },
                    "ExcluiAliquota", " PercentualAliquota=7,00"},
        BuilderCase{"DefineAliquotaIss",
                    [] { return nimbral::ECF_DefineAliquota("", "5,00", "ISS", "icms"); },
                    "DefineAliquota",
                    " PercentualAliquota=5,00 DescricaoAliquota=\"ISS\" AliquotaICMS=No"},
        BuilderCase{"ExcluiNaoFiscal", [] { return nimbral::ECF_ExcluiNaoFiscal("1", "A"); },
                    "ExcluiNaoFiscal", " CodNaoFiscal=1 NomeNaoFiscal=\"A\""},
        BuilderCase{"ProgramaRelogio",
                    [] { return nimbral::ECF_ProgramaRelogio("05/03/2024", "14:07:09"); },
                    "ProgramaRelogio", " Data=#05/03/2024# Hora=#14:07:09#"},
        BuilderCase{
            "DefineDadosCabecalho",
            [] { return nimbral::ECF_DefineDadosCabecalho("LOJA \"A\"", "1", "2", "", "", ""); },
            "DefineDadosCabecalho", "Loja=1 ECF=2 TextoCabecalho=\"LOJA \\x22A\\x22\""},
        BuilderCase{"DefineDadosCabecalhoLogotipo",
                    [] { return nimbral::ECF_DefineDadosCabecalho("", "", "", "3", "4", "5"); },
                    "DefineDadosCabecalho",
                    "Loja= ECF= TextoCabecalho=\"\" AlturaLogotipo=3 LarguraLogotipo=4 Logotipo=5"},
        BuilderCase{
            "IniciaFitaDetalhe",
            [] { return nimbral::ECF_IniciaFitaDetalhe("SV1", "", "IE1", "IM1", "123"); },
            "IniciaFitaDetalhe",
            "NumSerie=\"SV1\" InscricaoEstadual=\"IE1\" InscricaoMunicipal=\"IM1\" Senha=123"},
        BuilderCase{"ExecutaComando",
                    [] { return nimbral::ECF_ExecutaComando("Livre", "Texto=\"a\" \"raw\""); },
                    "Livre", "Texto=\"a\" \"raw\""}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

// The same call is seen from both sides: the fake receives the real password while the record has
// asterisks in its place.
TEST_F(ChamadasTest, TheOwnersPasswordReachesThePrinterButNeverTheLog) {
  EXPECT_EQ(nimbral::ECF_DefineProprietario("11222333000181", "ISENTO", "", "9876543210"), 1);
  EXPECT_EQ(g_parameters, "CNPJ=\"11222333000181\" InscricaoEstadual=\"ISENTO\" Senha=9876543210");
  // A one-character password gives the same four asterisks as the ten-character one above, so the
  // log does not reveal its length. The municipal registration, when present, comes after the
  // password, so the masking must end where the password does.
  EXPECT_EQ(nimbral::ECF_DefineProprietario("1", "2", "3", "1"), 1);
  EXPECT_EQ(g_parameters, "CNPJ=\"1\" InscricaoEstadual=\"2\" Senha=1 InscricaoMunicipal=\"3\"");
  EXPECT_EQ(Records(),
            Record("Sarvo_ExecutaComando(\"DefineProprietario\",\"CNPJ=\"11222333000181\" "
                   "InscricaoEstadual=\"ISENTO\" Senha=****\");",
                   1) +
                Record("Sarvo_ExecutaComando(\"DefineProprietario\",\"CNPJ=\"1\" "
                       "InscricaoEstadual=\"2\" Senha=**** InscricaoMunicipal=\"3\"\");",
                       1));
  // Searches the whole log and not only the expected records, so the password must not turn up in
  // any other line either.
  EXPECT_THAT(Log(), testing::Not(testing::HasSubstr("9876543210")));
}

// Bare values have no quotes around them, so a character in the value could end it early. Each
// call here carries such a value in a different parameter: one adds a parameter, one closes the
// date's '#' to add its own Hora, one repeats CNPJ, and one contains the frame's ';'.
TEST_F(ChamadasTest, ABareValueThatWouldChangeTheCommandIsRefusedUnsentAndUnlogged) {
  EXPECT_EQ(nimbral::ECF_DefineAliquota("3 Extra=1", "18,00", "", ""), -2);
  EXPECT_EQ(nimbral::ECF_ProgramaRelogio("01/01/2024# Hora=#00:00:00", ""), -2);
  EXPECT_EQ(nimbral::ECF_DefineProprietario("1", "2", "", "12 CNPJ=\"9\""), -2);
  EXPECT_EQ(nimbral::ECF_IniciaFitaDetalhe("", "", "", "", "1;2"), -2);
  EXPECT_EQ(g_command, "");
  // Not even the opening dashes are written, so the check has to come before the log is touched.
  EXPECT_FALSE(host.Exists("cwd/logDLL-20240305.txt"));
}

// A password is a bare word: every printable sign goes ("@" was refused), but not a blank, a quote,
// '#' or the frame's braces and ';', which would end or change the command.
TEST_F(ChamadasTest, APasswordTakesEverySignThatCannotChangeTheCommand) {
  EXPECT_EQ(nimbral::ECF_DefineProprietario("1", "2", "", "ab@1!$%*-_"), 1);
  EXPECT_EQ(g_parameters, "CNPJ=\"1\" InscricaoEstadual=\"2\" Senha=ab@1!$%*-_");
  EXPECT_EQ(nimbral::ECF_IniciaFitaDetalhe("", "", "", "", "x@y"), 1);
  EXPECT_EQ(g_parameters, "Senha=x@y");
  // Emptied after the accepted calls, so that the check after the loop can show that none of the
  // refused passwords led to a command.
  g_command.clear();
  // One password for each kind of refused character. The tab is included because blanks other than
  // the space would end a bare value as well.
  for (const char* senha : {"a b", "a\"b", "#1", "a;b", "a{b", "a}b", "a\tb"}) {
    EXPECT_EQ(nimbral::ECF_DefineProprietario("1", "2", "", nimbral::Texto1252::DeUtf8(senha)), -2)
        << senha;
  }
  EXPECT_EQ(g_command, "");
}

// The call layer's own refusal names the value and what it accepts, once.
TEST_F(ChamadasTest, ARefusalNamesTheValueAndWhatItAccepts) {
  // Must exist before the first check of a result, since it collects the lines that
  // VerificaRetorno writes.
  manager_testing::RecordingWindow window;
  EXPECT_FALSE(nimbral::VerificaRetorno(nimbral::ECF_DefineProprietario("1", "2", "", "a b")));
  EXPECT_FALSE(nimbral::VerificaRetorno(nimbral::ECF_DefineAliquota("3 Extra=1", "18,00", "", "")));
  // No refusal came before this -2, as the two earlier ones have already been reported. It must
  // give the general text alone, which shows that a stored explanation is used up by the first
  // report and cannot be attached to a later, unrelated error.
  EXPECT_FALSE(nimbral::VerificaRetorno(-2));
  // The messages name the parameter and the characters it accepts but do not repeat the refused
  // value, which for Senha would put a password on the screen.
  EXPECT_THAT(window.lines, testing::ElementsAre(
                                "  <- Erro Nº: -2 - Parâmetro inválido: \"Senha\" aceita letras, "
                                "dígitos e sinais, sem espaços, aspas, '#', '{', '}' ou ';'",
                                "  <- Erro Nº: -2 - Parâmetro inválido: "
                                "\"CodAliquotaProgramavel\" aceita só letras, dígitos, ',' e '.'",
                                "  <- Erro Nº: -2 - Parâmetro inválido"));
}

// The raw calls can carry any text, passwords included, and IniciaFitaDetalhe has a password of
// its own, so the absence of the file is what matters here.
TEST_F(ChamadasTest, IniciaFitaDetalheAndTheRawPassThroughsWriteNoRecord) {
  nimbral::ECF_IniciaFitaDetalhe("SV1", "1", "2", "3", "4");
  nimbral::ECF_ExecutaComando("X", "");
  g_reply = "ValorTexto=\"abc\"";
  nimbral::Texto1252 resposta = "old";
  EXPECT_EQ(nimbral::ECF_ExecutaLeitura("LeTexto", "NomeTexto=\"Mensagem\"", resposta), 1);
  EXPECT_EQ(resposta, "ValorTexto=\"abc\"");  // 4096 blanks, filled, trimmed
  EXPECT_FALSE(host.Exists("cwd/logDLL-20240305.txt"));
}

// These readers trim before they log, the reverse of ECF_LeParametrosPAF, so the record holds
// neither a terminator nor blanks.
TEST_F(ChamadasTest, ReadersTrimTheirReplyAndLogIt) {
  g_reply = "CodAliquotaProgramavel=3 PercentualAliquota=1800";
  nimbral::Texto1252 resposta;
  EXPECT_EQ(nimbral::ECF_LeAliquota("3", "", resposta), 1);
  EXPECT_EQ(resposta.Bytes(), g_reply);
  EXPECT_EQ(g_command, "LeAliquota");
  // An empty reply with a good result is still logged as a data line, with nothing after the
  // equals sign. The same variable is used again, so the check on it also shows that the earlier
  // reply is gone.
  g_reply = "";
  EXPECT_EQ(nimbral::ECF_LeDepartamento("", "BEBIDAS", resposta), 1);
  EXPECT_EQ(resposta, "");
  EXPECT_EQ(g_parameters, " NomeDepartamento=\"BEBIDAS\"");
  EXPECT_EQ(nimbral::ECF_LeNaoFiscal("1", "", resposta), 1);
  EXPECT_EQ(Records(),
            Record("Sarvo_ExecutaLeitura(\"LeAliquota\",\" CodAliquotaProgramavel=3\", Retorno);",
                   1, "Retorno=CodAliquotaProgramavel=3 PercentualAliquota=1800") +
                Record("Sarvo_ExecutaLeitura(\"LeDepartamento\",\" NomeDepartamento=\"BEBIDAS\"\", "
                       "Retorno);",
                       1, "Retorno=") +
                Record("Sarvo_ExecutaLeitura(\"LeNaoFiscal\",\" CodNaoFiscal=1\", Retorno);", 1,
                       "Retorno="));
}

// ---- Wrappers with a form of their own

TEST_F(ChamadasTest, RetornoImpressoraWritesTheLastErrorRecordWithTheWholeBuffer) {
  int32_t codigo = 0;
  nimbral::Texto1252 mensagem = "x";
  EXPECT_EQ(nimbral::ECF_RetornoImpressora(codigo, mensagem), 1);
  EXPECT_EQ(codigo, 8010);
  std::string texto = "ErroCMDSemDocumento - Sem documento";
  // The buffer is 2048 bytes in all: 35 of text, one terminator and 2012 blanks. Both the caller
  // and the log get all of it.
  std::string esperada = texto + '\0' + std::string(2048 - texto.size() - 1, ' ');
  EXPECT_EQ(mensagem.Bytes(), esperada);
  // This record has no result and puts each value on a line of its own ended by CR LF. The dashes
  // come after it, and none open the new file, which is why the raw log is compared.
  EXPECT_EQ(Log(),
            "14:07:09:045 > Sarvo_RetornoImpressora(iCode, strMsg);\r\niCode=8010\r\nstrMsg=" +
                esperada + "\r\n----------------\r\n");
}

TEST_F(ChamadasTest, LeFlagsFiscaisSplitsTheBitsOfTheDecimalText) {
  bool b0, b1, b2, b3, b5, b7;
  // 167 is 128 + 32 + 4 + 2 + 1, so bits 7, 5, 2, 1 and 0 are set and bit 3 is clear. Bits 4 and 6
  // have no output.
  g_reply = "167";  // 1010 0111
  EXPECT_EQ(nimbral::ECF_LeFlagsFiscais(b0, b1, b2, b3, b5, b7), 1);
  EXPECT_EQ(std::vector<bool>({b0, b1, b2, b3, b5, b7}),
            std::vector<bool>({true, true, true, false, true, true}));
  // Only bit 3, the one that was clear before, so every flag must change and none can keep its
  // value from the first call.
  g_reply = "8";
  EXPECT_EQ(nimbral::ECF_LeFlagsFiscais(b0, b1, b2, b3, b5, b7), 1);
  EXPECT_EQ(std::vector<bool>({b0, b1, b2, b3, b5, b7}),
            std::vector<bool>({false, false, false, true, false, false}));
  // The buffer is three wide, enough for the largest byte value. A single digit leaves a
  // terminator and a blank, which are logged but must not spoil the conversion to a number.
  EXPECT_EQ(Records(), Record("Sarvo_FlagsFiscaisStr(strFlag);", 1, "strFlag=167") +
                           Record("Sarvo_FlagsFiscaisStr(strFlag);", 1, "strFlag=8\0 "s));
}

TEST_F(ChamadasTest, LeFlagsFiscaisClearsEveryFlagWhenTheReadFailsOrIsNotANumber) {
  bool b0 = true, b1 = true, b2 = true, b3 = true, b5 = true, b7 = true;
  // All eight bits are set in the reply, so any flag taken from it in spite of the failed result
  // would show as true.
  g_reply = "255";
  g_result = 0;
  EXPECT_EQ(nimbral::ECF_LeFlagsFiscais(b0, b1, b2, b3, b5, b7), 0);
  EXPECT_FALSE(b0 || b1 || b2 || b3 || b5 || b7);
  g_result = 1;
  // It begins with a digit, so a conversion that stopped at the first bad character would accept
  // it as 1. The whole text has to be a number.
  g_reply = "1x";
  // Set again because the first call cleared it, so that the second call has something to clear.
  b0 = true;
  // The -1 comes from the wrapper, since the library returned 1. The record keeps the library's
  // result and the text as read.
  EXPECT_EQ(nimbral::ECF_LeFlagsFiscais(b0, b1, b2, b3, b5, b7), -1);
  EXPECT_FALSE(b0 || b1 || b2 || b3 || b5 || b7);
  EXPECT_EQ(Records(), Record("Sarvo_FlagsFiscaisStr(strFlag);", 0) +
                           Record("Sarvo_FlagsFiscaisStr(strFlag);", 1, "strFlag=1x\0"s));
}

// The wrapper has no export of its own name behind it: it sends the LeData command with the
// reduction number as an index in the name, yet logs the call as Sarvo_DataReducao.
TEST_F(ChamadasTest, DataReducaoReadsTheDateAfterTheFirstEqualsSign) {
  g_reply = "ValorData=#05/03/2024#";
  nimbral::Texto1252 data;
  EXPECT_EQ(nimbral::ECF_DataReducao(12, data), 1);
  EXPECT_EQ(data, "05/03/2024");
  EXPECT_EQ(g_command, "LeData");
  EXPECT_EQ(g_parameters, "NomeData=\"DataReducao[12]\"");
  // Without an equals sign the whole reply is taken as the value, and the '#' marks are still
  // removed. The failed result does not stop the date from reaching the caller, but it does keep
  // the values out of the record.
  g_reply = "#01/02/2023#";
  g_result = 0;
  EXPECT_EQ(nimbral::ECF_DataReducao(3, data), 0);
  EXPECT_EQ(data, "01/02/2023");
  EXPECT_EQ(Records(), Record("Sarvo_DataReducao(CRZ, strData);", 1, "CRZ=12\nstrData=05/03/2024") +
                           Record("Sarvo_DataReducao(CRZ, strData);", 0));
}

// The number is turned into text with no padding, as 12 and 123456 show. A negative result goes
// through to the caller and the record unchanged.
TEST_F(ChamadasTest, ConvertedaMFDPassesTheReductionAsDecimalTextAndLogsItQuoted) {
  EXPECT_EQ(nimbral::ECF_RFD_ConvertedaMFD(12), 1);
  EXPECT_EQ(g_parameters, "12");
  g_result = -7;
  EXPECT_EQ(nimbral::ECF_RFD_ConvertedaMFD(123456), -7);
  EXPECT_EQ(g_parameters, "123456");
  EXPECT_EQ(Records(),
            Record("RFD_ConvertedaMFD(\"12\");", 1) + Record("RFD_ConvertedaMFD(\"123456\");", -7));
}

}  // namespace
