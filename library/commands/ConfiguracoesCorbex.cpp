// The two reports the library composes itself and prints in a managerial report: the printer's
// configuration and its department totals.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/DocumentosCorbex.h"
#include "commands/LeitoresCorbex.h"
#include "commands/RelatoriosCorbex.h"
#include "commands/StatusCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Resultados.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Line width that Formata gives each line. ImprimeEmPartes also counts it as the size of the next
// line, so the two must change together.
constexpr int kColunas = 48;
// ImprimeTexto takes at most this many characters of report lines at once.
constexpr std::size_t kMaximoPorTexto = 492;

// The label is only a view, so it must point at text that outlives the list, as the string
// literals of LeConfiguracao do. The value is owned.
struct Linha {
  std::string_view rotulo;
  std::string valor;
};

// The value of a read, or empty when it failed.
std::string Lido(int32_t resultado, std::string valor) {
  return resultado == SARVO_OK ? std::move(valor) : std::string();
}

// "ddmmyy" as "dd/mm/yy", "hhmmss" as "hh:mm:ss"; empty stays empty.
std::string ComSeparadores(std::string_view digitos, char separador) {
  // Below four characters the cuts at 2 and 4 could fall past the end and throw, so a short text
  // passes as it is.
  if (digitos.size() < 4) return std::string(digitos);
  return std::string(digitos.substr(0, 2)) + separador + std::string(digitos.substr(2, 2)) +
         separador + std::string(digitos.substr(4));
}

// A failed read prints a blank, so "NAO" appears only when the printer really answered.
std::string SimNao(int32_t resultado, bool sim) {
  return Lido(resultado, sim ? "SIM" : "NAO");
}

// A read that fails leaves its value blank and the next ones still run, so the list has the same
// lines in the same order whatever the printer answers.
std::vector<Linha> LeConfiguracao(Biblioteca& b) {
  auto le = [&](Registro tipo, std::string_view nome) {
    std::string valor;
    int32_t resultado = LeRegistroCorbex(b, tipo, nome, valor);
    return Lido(resultado, std::move(valor));
  };
  // The result of the date reading is not looked at. Clearing both fields first keeps an earlier
  // reply from being printed as the date or time.
  b.ValorRetorno.clear();
  b.ValorRetorno2.clear();
  DataHoraImpressoraCorbex(b);
  // A braced list is evaluated left to right, so date and time are copied out before the register
  // reads that follow can touch the return fields.
  std::vector<Linha> linhas = {
      {"Data da impressora:", ComSeparadores(b.ValorRetorno, '/')},
      {"Hora da impressora:", ComSeparadores(b.ValorRetorno2, ':')},
      {"Versao do firmware:", le(Registro::Texto, "VersaoSW")},
      {"Numero de serie", le(Registro::Texto, "NumeroSerieECF")},
      {"Numero da loja", le(Registro::Inteiro, "Loja")},
      {"Numero do caixa", le(Registro::Inteiro, "ECF")},
      {"Simbolo da moeda", le(Registro::Texto, "SimboloMoeda")},
  };
  // Cleared again so that a "1" left by an earlier read cannot pass for truncation. After a
  // successful read, anything but "1" prints as rounding.
  b.ValorRetorno.clear();
  int32_t resultado = VerificaTruncamentoCorbex(b);
  linhas.push_back({"Modo de operacao",
                    Lido(resultado, b.ValorRetorno == "1" ? "Truncamento" : "Arredondamento")});
  int32_t flags = 0;
  resultado = FlagsFiscaisCorbex(b, &flags);
  // The two flags are independent bits: 12 prints SIM on both lines, 8 prints NAO here and SIM on
  // the next.
  linhas.push_back({"Hor\xE1rio de verao", SimNao(resultado, (flags & 4) != 0)});
  linhas.push_back({"Ja houve reducao Z", SimNao(resultado, (flags & 8) != 0)});
  // The fiscal memory is full when no reduction is left.
  std::string restantes;
  resultado = LeContador(b, 110, restantes);
  linhas.push_back(
      {"Memoria fiscal",
       Lido(resultado, TiraZerosEsquerda(restantes).empty() ? "Sem espaco" : "Com espaco")});
  linhas.push_back({"Versao da dll", "1.0.0.7"});
  linhas.push_back({"log da dll", b.Homologar ? "Habilitado" : "Desabilitado"});
  linhas.push_back({"Tipo Impressora", "Fiscal + Gaveta"});
  return linhas;
}

// Every line exactly 48 characters: label left, value right.
std::vector<std::string> Formata(const std::vector<Linha>& linhas) {
  std::vector<std::string> texto;
  for (const Linha& linha : linhas) {
    texto.push_back(CompletaEspacos(JustificaTexto(linha.rotulo, linha.valor, kColunas), kColunas));
  }
  return texto;
}

int32_t ImprimeEmPartes(Biblioteca& b, const std::vector<std::string>& linhas) {
  std::string parte;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    parte += linhas[i];
    // Lines collect while one more still fits. Nine lines make 432, and 432 + 48 = 480 fits, so a
    // tenth is added; 480 + 48 = 528 does not, so ten lines go out. The last line sends whatever
    // has collected, and an empty list sends nothing.
    if (parte.size() + kColunas <= kMaximoPorTexto && i + 1 < linhas.size()) continue;
    int32_t resultado = RelatorioGerencialCorbex(b, parte);
    if (resultado != SARVO_OK) return resultado;
    parte.clear();
  }
  return SARVO_OK;
}

}  // namespace

int32_t ImprimeConfiguracoesCorbex(Biblioteca& b) {
  std::vector<std::string> linhas = Formata(LeConfiguracao(b));
  int32_t resultado = ImprimeEmPartes(b, linhas);
  if (resultado != SARVO_OK) return resultado;
  resultado = FechaRelatorioGerencialCorbex(b);
  if (resultado != SARVO_OK) return resultado;
  // Where the print-image readers look for the last printout.
  std::string conteudo;
  // The files are written only once the report has printed and closed, so a refused printout
  // leaves them as they were.
  for (const std::string& linha : linhas) conteudo += linha + "\r\n";
  conteudo += "\r\n";
  for (const char* arquivo : {"IMPR.TXT", "IMPR2.TXT"}) {
    // A failure here gives an error although the report is already on paper, and a failure on the
    // first file leaves the second unwritten.
    if (!GravaArquivo(arquivo, conteudo)) return ImpossivelGravar(b, arquivo);
  }
  return resultado;
}

// Open, print and close run in that order, each only after the one before succeeded. The result is
// the close's when all went through.
int32_t ImprimeDepartamentosCorbex(Biblioteca& b) {
  int32_t resultado = AbreGerencialCorbex(b);
  if (resultado != SARVO_OK) return resultado;
  resultado = EnviaComandoCorbex(b, "ImprimeDadosDepartamento", "");
  if (resultado != SARVO_OK) return resultado;
  return FechaRelatorioGerencialCorbex(b);
}

}  // namespace sarvo
