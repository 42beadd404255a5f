// Success after failure over every export sarvo.h declares, through the real libsarvo.so on the
// emulated printer: each export that can succeed on a fresh printer is called right after a
// call the printer refused, and its success must leave no code and no text of that refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/LibraryOnEmulator.h"

namespace {

using emulator::DocumentType;
using emulator::PrinterModel;

// One parameter of an export as sarvo.h declares it.
enum class Tipo { TextoEntrada, TextoSaida, Inteiro, InteiroSaida };

// The order of `parametros` is the order in the header. The test builds one argument word per
// entry by index, so a reordered or dropped entry would shift the arguments after it.
struct Declaracao {
  std::string nome;
  std::vector<Tipo> parametros;
};

std::vector<Declaracao> ExportsDoCabecalho() {
  std::ifstream entrada(SARVO_SOURCE_DIR "/library/include/sarvo.h");
  EXPECT_TRUE(entrada) << "cannot read sarvo.h";
  std::stringstream texto;
  texto << entrada.rdbuf();
  // The text needs a named string that outlives the loop, because the regex iterator and its
  // matches point into it.
  const std::string cabecalho = texto.str();
  // Group 1 is the export name and group 2 everything up to the first closing parenthesis, so a
  // parameter list may span lines but may not contain parentheses of its own, as a function
  // pointer would.
  static const std::regex declaracao(R"(SARVO_API\s+int32_t\s+(\w+)\s*\(([^)]*)\))");
  // Takes the last word off a parameter and leaves its type. It relies on integer parameters being
  // named: for a lone `int32_t` the type itself is the last word.
  static const std::regex nomeDoParametro(R"(\s*\w+\s*$)");
  std::vector<Declaracao> exports;
  for (std::sregex_iterator i(cabecalho.begin(), cabecalho.end(), declaracao), fim; i != fim; ++i) {
    Declaracao d{(*i)[1], {}};
    std::stringstream lista((*i)[2]);
    std::string parametro;
    while (std::getline(lista, parametro, ',')) {
      // The three replacements depend on their order. Line breaks and runs of blanks become one
      // space, then the name goes, then the blanks at the ends. A parameter written as two spaces,
      // `const char*`, two spaces, `porta` becomes ` const char* porta`, then ` const char*`, then
      // `const char*`, which the exact comparisons below can match.
      parametro = std::regex_replace(parametro, std::regex(R"(\s+)"), " ");
      parametro = std::regex_replace(parametro, nomeDoParametro, "");
      parametro = std::regex_replace(parametro, std::regex(R"(^ +| +$)"), "");
      // A lone `void` has already lost its only word to the name pattern and arrives here empty,
      // so the empty test is what gives such an export no parameters.
      if (parametro == "void" || parametro.empty()) continue;
      // The comparison is exact, with the asterisk against the type. Any other spelling or type
      // falls to the last branch and fails the test by name, so a new kind of parameter cannot
      // pass unnoticed.
      if (parametro == "const char*")
        d.parametros.push_back(Tipo::TextoEntrada);
      else if (parametro == "char*")
        d.parametros.push_back(Tipo::TextoSaida);
      else if (parametro == "int32_t")
        d.parametros.push_back(Tipo::Inteiro);
      else if (parametro == "int32_t*")
        d.parametros.push_back(Tipo::InteiroSaida);
      else
        ADD_FAILURE() << d.nome << ": parameter type not handled here: '" << parametro << "'";
    }
    exports.push_back(d);
  }
  return exports;
}

// Every parameter is a pointer or a 32-bit integer, each passed in one general register or
// stack slot, so an export is called through a function type of its arity on these words.
using Palavra = uintptr_t;
// Calls `funcao` with the words of `a` in order; the size of `a` picks the function type, so it
// must equal the number of declared parameters. An integer travels widened to a whole word and the
// callee reads its low 32 bits. Above 14 words nothing is called: the failure is recorded and -999
// comes back, which the caller cannot take for the success value 1. A longer export needs a new
// case here.
int32_t Chama(void* funcao, const std::vector<Palavra>& a) {
  using P = Palavra;
  switch (a.size()) {
    case 0:
      return reinterpret_cast<int32_t (*)()>(funcao)();
    case 1:
      return reinterpret_cast<int32_t (*)(P)>(funcao)(a[0]);
    case 2:
      return reinterpret_cast<int32_t (*)(P, P)>(funcao)(a[0], a[1]);
    case 3:
      return reinterpret_cast<int32_t (*)(P, P, P)>(funcao)(a[0], a[1], a[2]);
    case 4:
      return reinterpret_cast<int32_t (*)(P, P, P, P)>(funcao)(a[0], a[1], a[2], a[3]);
    case 5:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P)>(funcao)(a[0], a[1], a[2], a[3], a[4]);
    case 6:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P)>(funcao)(a[0], a[1], a[2], a[3], a[4],
                                                                     a[5]);
    case 7:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P)>(funcao)(a[0], a[1], a[2], a[3],
                                                                        a[4], a[5], a[6]);
    case 8:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P)>(funcao)(a[0], a[1], a[2], a[3],
                                                                           a[4], a[5], a[6], a[7]);
    case 9:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    case 10:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    case 11:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    case 12:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    case 13:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
    case 14:
      return reinterpret_cast<int32_t (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P)>(funcao)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13]);
    default:
      ADD_FAILURE() << "arity " << a.size() << " not handled here";
      return -999;
  }
}

// The input parameters (texts and integers, in order) of the exports that need other than ""
// and 0 to succeed on a fresh printer.
const std::map<std::string, std::vector<std::string>> kArgumentos = {
    {"Sarvo_ExecutaComando", {"LeTexto", "NomeTexto=\"NumeroSerieECF\""}},
    {"Sarvo_ExecutaLeitura", {"LeTexto", "NomeTexto=\"NumeroSerieECF\""}},
    {"Sarvo_ValorFormaPagamento", {"Dinheiro"}},
    {"Sarvo_ValorFormaPagamentoMFD", {"Dinheiro"}},
    {"Sarvo_IniciaPorta", {"COM1"}},
    {"Sarvo_Suprimento", {"1000", "Dinheiro"}},
    {"Sarvo_Sangria", {"100"}},
    {"Sarvo_ProgramaAliquota", {"1800", "0"}},
    {"Sarvo_NomeiaDepartamento", {"1", "Padaria"}},
    {"Sarvo_NomeiaRelatorioGerencialMFD", {"1", "Caixa"}},
    {"Sarvo_ProgramaFormaPagamentoMFD", {"Cheque", "1"}},
    {"Sarvo_AbreRelatorioGerencialMFD", {"1"}},
    {"Sarvo_DownloadMFD", {"C:\\DOWNLOAD.MFD", "0", "", "", ""}},
    {"Sarvo_FormatoDadosMFD", {"C:\\DOWNLOAD.MFD", "C:\\FITA.TXT", "0", "", "", "", ""}},
    {"Sarvo_LeituraMemoriaFiscalReducao", {"1", "1", "c"}},
    {"Sarvo_LeituraMemoriaFiscalSerialReducao", {"1", "1", "c"}},
};

// Exports that cannot succeed in this table, each with the reason.
const char kCupomAberto[] = "needs a coupon open, with items or paid";
const char kCupomAnterior[] = "needs a coupon just closed";
const char kNaoFiscalAberto[] = "needs a non-fiscal document open";
const char kSemReducao[] = "reads the last Z, which a fresh printer has not";
const char kNaoProgramado[] =
    "reads a non-fiscal totalizer or managerial report a fresh printer has not";
const char kOutroModelo[] = "not a command of this printer model (-2 or -3 by design)";
const char kIntervencao[] = "allowed only in technical intervention";
const char kParalela[] = "a parallel-port printer (Kiro family), which this fixture does not drive";
const char kSemPeriferico[] = "needs a peripheral this fixture has not (scale, another port speed)";
// State carries over from one export to the next: the library is loaded once, and the loop resets
// only the open document and the coupon. What an earlier export did to the fiscal day still holds
// for the later ones, so the order of declarations in sarvo.h affects which exports can succeed.
const char kDiaFechado[] = "the Z earlier in the table closed the fiscal day";
const char kMemoriaFiscal[] = "needs reductions in the fiscal memory of a given date";
const char kArquivosRFD[] = "needs the tape of a Z and an RFD/Sintegra setting ([ECF] UF)";
const char kLeituraBinaria[] = "needs the reading library's memory file or ATO file made from one";
// Only the keys steer the test: an export named here is skipped before any call, and its reason is
// there for the reader. An export in neither this map nor `kArgumentos` is still called, with ""
// and 0 for its inputs, and must return 1. A new export therefore has to succeed with those
// defaults, get arguments above, or be entered here with a reason.
const std::map<std::string, const char*> kForaDaTabela = {
    {"Sarvo_RetornoImpressora", "hands over the last error itself, leaving it as it was"},
    {"SarvoCupom_RetornoImpressora", "hands over the last error itself, leaving it as it was"},
    {"Sarvo_VendeItem", kCupomAberto},
    {"Sarvo_VendeItemDepartamento", kCupomAberto},
    {"Sarvo_AcrescimoDescontoItemMFD", kCupomAberto},
    {"Sarvo_CancelaAcrescimoDescontoItemMFD", kCupomAberto},
    {"Sarvo_CancelaItemAnterior", kCupomAberto},
    {"Sarvo_CancelaItemGenerico", kCupomAberto},
    {"Sarvo_IniciaFechamentoCupomMFD", kCupomAberto},
    {"Sarvo_AcrescimoDescontoSubtotalMFD", kCupomAberto},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalMFD", kCupomAberto},
    {"Sarvo_EfetuaFormaPagamento", kCupomAberto},
    {"Sarvo_EfetuaFormaPagamentoDescricaoForma", kCupomAberto},
    {"Sarvo_EfetuaFormaPagamentoMFD", kCupomAberto},
    {"Sarvo_EstornoFormasPagamento", kCupomAberto},
    {"Sarvo_FechaCupom", kCupomAberto},
    {"Sarvo_FechaCupomResumido", kCupomAberto},
    {"Sarvo_TerminaFechamentoCupom", kCupomAberto},
    {"Sarvo_ConfiguraCodigoBarrasMFD", kCupomAberto},
    {"Sarvo_CodigoBarrasITFMFD", kCupomAberto},
    {"Sarvo_CupomAdicionalMFD", kCupomAnterior},
    {"Sarvo_CancelaCupom", kCupomAnterior},
    {"Sarvo_CancelaCupomMFD", kCupomAnterior},
    {"Sarvo_UsaComprovanteNaoFiscalVinculado", kNaoFiscalAberto},
    {"Sarvo_FechaComprovanteNaoFiscalVinculado", kNaoFiscalAberto},
    {"Sarvo_RecebimentoNaoFiscal", kNaoFiscalAberto},
    {"Sarvo_EfetuaRecebimentoNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_AcrescimoItemNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_CancelaAcrescimoNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_CancelaItemNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD", kNaoFiscalAberto},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD", kNaoFiscalAberto},
    {"Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_FechaRecebimentoNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_CancelaRecebimentoNaoFiscalMFD", kNaoFiscalAberto},
    {"Sarvo_FechaRelatorioGerencial", kNaoFiscalAberto},
    {"Sarvo_GrandeTotalUltimaReducaoMFD", kSemReducao},
    {"Sarvo_DataHoraReducao", kSemReducao},
    {"Sarvo_DadosUltimaReducaoMFD", kSemReducao},
    {"Sarvo_ValorTotalizadorNaoFiscal", kNaoProgramado},
    {"Sarvo_ValorTotalizadorNaoFiscalMFD", kNaoProgramado},
    {"Sarvo_LeNomeRelatorioGerencial", kNaoProgramado},
    {"Sarvo_ImprimeCheque", kOutroModelo},
    {"Sarvo_ImprimeChequeMFD", kOutroModelo},
    {"Sarvo_LeituraCheque", kOutroModelo},
    {"Sarvo_VerificaStatusCheque", kOutroModelo},
    {"Sarvo_CancelaImpressaoCheque", kOutroModelo},
    {"Sarvo_ImprimeCopiaCheque", kOutroModelo},
    {"Sarvo_CodigoBarrasUPCAMFD", kOutroModelo},
    {"Sarvo_CodigoBarrasUPCEMFD", kOutroModelo},
    {"Sarvo_CodigoBarrasEAN13MFD", kOutroModelo},
    {"Sarvo_CodigoBarrasEAN8MFD", kOutroModelo},
    {"Sarvo_CodigoBarrasCODE39MFD", kOutroModelo},
    {"Sarvo_CodigoBarrasCODABARMFD", kOutroModelo},
    {"Sarvo_CodigoBarrasCODE128MFD", kOutroModelo},
    {"Sarvo_CodigoBarrasCODE93MFD", kOutroModelo},
    {"Sarvo_CodigoBarrasISBNMFD", kOutroModelo},
    {"Sarvo_CodigoBarrasMSIMFD", kOutroModelo},
    {"Sarvo_CodigoBarrasPLESSEYMFD", kOutroModelo},
    {"Sarvo_TerminaFechamentoCupomCodigoBarrasMFD", kOutroModelo},
    {"Sarvo_Autenticacao", kOutroModelo},
    {"Sarvo_AutenticacaoMFD", kOutroModelo},
    {"Sarvo_ProgramaCaracterAutenticacao", kOutroModelo},
    {"Sarvo_ResetaImpressora", kOutroModelo},
    {"Sarvo_DadosSintegra", kOutroModelo},
    {"Sarvo_DownloadMF", kOutroModelo},
    {"Sarvo_ProgramaTruncamento", kIntervencao},
    {"Sarvo_NomeiaTotalizadorNaoSujeitoIcms", kIntervencao},
    {"Kiro_EnviaBuffer", kParalela},
    {"Kiro_EnviaBufferFormatado", kParalela},
    {"Kiro_EnviaComando", kParalela},
    {"Kiro_AcionaGaveta", kParalela},
    {"Kiro_AcionaSonlux", kParalela},
    {"Kiro_AcionaGuilhotina", kParalela},
    {"Kiro_AcionaGuilhotinaParcial", kParalela},
    {"Kiro_ImprimeCodigoBarrasUPCA", kParalela},
    {"Kiro_ImprimeCodigoBarrasUPCE", kParalela},
    {"Kiro_ImprimeCodigoBarrasEAN13", kParalela},
    {"Kiro_ImprimeCodigoBarrasEAN8", kParalela},
    {"Kiro_ImprimeCodigoBarrasCODE39", kParalela},
    {"Kiro_ImprimeCodigoBarrasCODE93", kParalela},
    {"Kiro_ImprimeCodigoBarrasCODE128", kParalela},
    {"Kiro_ImprimeCodigoBarrasITF", kParalela},
    {"Kiro_ImprimeCodigoBarrasCODABAR", kParalela},
    {"Kiro_ImprimeCodigoBarrasISBN", kParalela},
    {"Kiro_ImprimeCodigoBarrasMSI", kParalela},
    {"Kiro_ImprimeCodigoBarrasPLESSEY", kParalela},
    {"Kiro_ImprimeCodigoBarrasPDF417", kParalela},
    {"Kiro_ConfiguraCodigoBarras", kParalela},
    {"Kiro_AjustaLarguraPapel", kParalela},
    {"Kiro_ImprimeBmpEspecial", kParalela},
    {"Kiro_ImprimeBitmap", kParalela},
    {"Kiro_VerificaOnLine", kParalela},
    {"Kiro_VerificaPoucoPapel", kParalela},
    {"Kiro_VerificaFimPapel", kParalela},
    {"Kiro_VerificaEstadoGaveta", kParalela},
    {"SarvoCupom_EnviaBuffer", kParalela},
    {"SarvoCupom_EnviaBufferFormatado", kParalela},
    {"SarvoCupom_EnviaComando", kParalela},
    {"SarvoCupom_VerificaOnLine", kParalela},
    {"SarvoCupom_VerificaPoucoPapel", kParalela},
    {"SarvoCupom_VerificaFimPapel", kParalela},
    {"SarvoCupom_VerificaEstadoGaveta", kParalela},
    {"SarvoCupom_AcionaGaveta", kParalela},
    {"SarvoCupom_AcionaSonlux", kParalela},
    {"SarvoCupom_AcionaGuilhotina", kParalela},
    {"SarvoCupom_AcionaGuilhotinaParcial", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasUPCA", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasUPCE", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasEAN13", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasEAN8", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasCODE39", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasCODE93", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasCODE128", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasITF", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasCODABAR", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasISBN", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasMSI", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasPLESSEY", kParalela},
    {"SarvoCupom_ImprimeCodigoBarrasPDF417", kParalela},
    {"SarvoCupom_ConfiguraCodigoBarras", kParalela},
    {"SarvoCupom_ImprimeBmpEspecial", kParalela},
    {"SarvoCupom_ImprimeBitmap", kParalela},
    {"SarvoCupom_AjustaLarguraPapel", kParalela},
    {"Sarvo_LeBalanca", kSemPeriferico},
    {"Sarvo_ProgramaBaudRate", kSemPeriferico},
    {"Sarvo_FechamentoDoDia", kDiaFechado},
    {"Sarvo_LeituraMemoriaFiscalData", kMemoriaFiscal},
    {"Sarvo_LeituraMemoriaFiscalSerialData", kMemoriaFiscal},
    {"RFD_ConvertedaMFD", kArquivosRFD},
    {"RFD_ConvertedaMFDData", kArquivosRFD},
    {"Sarvo_RelatorioSintegraMFD", kArquivosRFD},
    {"Sarvo_RelatorioSintegraMFDBinario", kArquivosRFD},
    {"Sarvo_LeMemoriasBinario", kLeituraBinaria},
    {"Sarvo_GeraArquivoATO17Binario", kLeituraBinaria},
    {"Sarvo_GeraRFDBinario", kLeituraBinaria},
    {"Sarvo_GeraRFDBinarioRJ", kLeituraBinaria},
    {"Sarvo_ConverteATO17ParaPAFRJ", kLeituraBinaria},
};

// The gtest base makes this a fixture, and the second base brings the loaded library, the access
// to the printer model and the reading of the last error that the test body uses.
class ErroAnterior : public testing::Test, public testing_support::LibraryOnEmulator {};

// Checks the two tables against the header first, then takes each remaining export through the
// same steps: bring the printer back to no open document, provoke a refusal, build the arguments,
// call, and read the last error.
TEST_F(ErroAnterior, SucessoDepoisDeFalhaNaoDeixaOErroAnterior) {
  const std::vector<Declaracao> exports = ExportsDoCabecalho();
  // Guards against a test that passes because it checked nothing: if the header could not be read
  // or the pattern stopped matching, the loop below would have few or no exports to run.
  ASSERT_GT(exports.size(), 100u);
  std::set<std::string> declaradas;
  for (const Declaracao& d : exports) declaradas.insert(d.nome);
  // Catches entries gone stale. If an export is renamed in the header, its old name here would no
  // longer skip anything, and this reports it by name.
  for (const auto& [nome, razao] : kForaDaTabela)
    EXPECT_TRUE(declaradas.count(nome)) << "left out but not declared: " << nome;
  // A misspelt name in the argument table would leave the real export running on the defaults,
  // with a refusal that is hard to trace back to the table.
  for (const auto& [nome, argumentos] : kArgumentos)
    EXPECT_TRUE(declaradas.count(nome)) << "arguments for an export not declared: " << nome;

  Load();
  auto* executa = Export<int32_t(const char*, const char*)>("Sarvo_ExecutaComando");
  for (const Declaracao& d : exports) {
    if (kForaDaTabela.count(d.nome)) continue;
    SCOPED_TRACE(d.nome);
    // An export that succeeded may have left a document or coupon open, and the next one would
    // then be refused for that reason. The reset goes to the model directly, not through the
    // library, and comes before the provoked failure so that nothing stands between that failure
    // and the call under test.
    Model([](PrinterModel& m) {
      if (m.Document() != DocumentType::None) m.CloseDocument("");
      m.coupon = emulator::CouponState{};
    });
    // A command name that does not exist is the refusal used for every export. It has to be
    // repeated in each round, because the success of the previous export is expected to have
    // cleared the error.
    ASSERT_EQ(executa("ComandoQueNaoExiste", ""), 0);
    // Proves there is an error to clear. Without it, a refusal that recorded no code would let the
    // checks at the end pass for nothing. Being an ASSERT, it ends the whole test, not just this
    // round.
    ASSERT_NE(UltimoErro().codigo, 0);

    std::vector<std::string> textos;
    std::vector<std::vector<char>> saidas;
    // One slot per parameter of any kind, indexed by the parameter's own position. For a text
    // followed by an output integer, slot 1 is used and slot 0 stays idle. The vector never grows
    // afterwards, so the addresses handed out stay valid.
    std::vector<int32_t> inteiros(d.parametros.size(), 0);
    // The words hold raw pointers to these strings. A short string usually keeps its characters
    // inside the object, so a reallocation during a later push_back would leave the earlier
    // pointers dangling. Reserving the parameter count, the most that can be pushed, prevents it.
    textos.reserve(d.parametros.size());
    saidas.reserve(d.parametros.size());
    const auto argumentos = kArgumentos.find(d.nome);
    std::size_t entrada = 0;
    // Hands out the listed inputs in order, skipping output parameters, which take nothing from
    // the list. The default applies only to exports with no entry at all. Once an entry exists it
    // must name every input, even the empty ones, which is why `Sarvo_DownloadMFD` lists three ""
    // at its end.
    auto ProximaEntrada = [&](const char* padrao) -> std::string {
      if (argumentos == kArgumentos.end()) return padrao;
      if (entrada >= argumentos->second.size()) {
        ADD_FAILURE() << "too few arguments listed";
        return padrao;
      }
      return argumentos->second[entrada++];
    };
    std::vector<Palavra> palavras;
    for (std::size_t i = 0; i < d.parametros.size(); ++i) {
      switch (d.parametros[i]) {
        case Tipo::TextoEntrada:
          textos.push_back(ProximaEntrada(""));
          palavras.push_back(reinterpret_cast<Palavra>(textos.back().c_str()));
          break;
        case Tipo::TextoSaida:
          // Each output text gets its own 65536 zeroed bytes. The pointer refers to the inner
          // vector's heap block, which must live until the call below returns.
          saidas.emplace_back(65536, '\0');
          palavras.push_back(reinterpret_cast<Palavra>(saidas.back().data()));
          break;
        case Tipo::Inteiro:
          // The listed text is turned into a number only for integer parameters: "100" becomes 100
          // here but would go as characters to a text parameter. Text that does not start with a
          // number makes stol throw, so an entry has to follow the declared order of texts and
          // integers.
          palavras.push_back(static_cast<Palavra>(std::stol(ProximaEntrada("0"))));
          break;
        case Tipo::InteiroSaida:
          palavras.push_back(reinterpret_cast<Palavra>(&inteiros[i]));
          break;
      }
    }
    // The counterpart of the check in the lambda: together they require the list to match the
    // declared inputs exactly. When the export has no entry, `entrada` stays 0 and there is
    // nothing to compare.
    if (argumentos != kArgumentos.end())
      EXPECT_EQ(entrada, argumentos->second.size()) << "too many arguments listed";

    const int32_t resultado = Chama(library->Get<void>(d.nome.c_str()), palavras);
    // Taken right after the call and kept in a copy, so the checks and the failure message all
    // speak of the same state.
    const Erro erro = UltimoErro();
    EXPECT_EQ(resultado, 1) << erro.codigo << " " << erro.mensagem;
    // An export that failed rightly has a code and a text of its own, so checking them for
    // emptiness would only add misleading failures. The loop goes on to the next export, and one
    // run reports all that fail.
    if (resultado != 1) continue;
    EXPECT_EQ(erro.codigo, 0);
    EXPECT_EQ(erro.mensagem, "");
  }
}

}  // namespace
