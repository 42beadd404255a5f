// What the last-Z reports share: the registers of Z n read from a Corbex printer, and the text
// file of the Path folder they are written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/Biblioteca.h"

namespace sarvo {

inline constexpr int kLarguraLinhaRelatorio = 48;
inline constexpr int kFaixasAliquota = 16;

struct DadosUltimaReducao;

// A text file of the Path folder, its lines (each ended by CR LF) gathered and written once,
// whole, when the report ends: a failed write never leaves a torn file.
class Relatorio {
 public:
  Relatorio(const Biblioteca& b, std::string_view nome) : caminho_(b.Path + std::string(nome)) {}

  // Starts the file's text anew: from here on the report leaves the file, even when a later read
  // stops it (with the lines gathered so far).
  void Reescreve();
  void Linha(std::string_view texto);
  // The label and the value justified to a line of kLarguraLinhaRelatorio.
  void Linha(std::string_view rotulo, std::string_view valor);
  void Apaga() const;
  // The first lines of a type-60 report: its type, the subtype and the Z's date.
  void InicioTipo60(std::string_view subtipo, const DadosUltimaReducao& dados);
  // Ends the report with the result of its reads: once Reescreve was called, writes the gathered
  // lines as the whole file (through a temporary renamed over it). A failed read's result is
  // returned as it is; after reads that all succeeded, 1 when the file was written, else 0 with
  // UltimoErro -8 "Impossivel Gravar " + the file's path (a full disk or a folder that cannot be
  // written), the earlier file left whole (RETORNO.TXT: removed, see ArquivoRetornoGravado).
  int32_t Conclui(Biblioteca& b, int32_t resultado);

 private:
  std::string caminho_;
  std::string texto_;
  bool reescrito_ = false;
};

// An integer reply; one that is not a number counts as 0.
int64_t Numero(std::string_view texto);
std::string Valor(int64_t centavos);
// A register of Z n: "CancelamentosICMSReducao[12]".
std::string DaReducao(std::string_view nome, std::string_view n);

// One of the library's readers whose value is wanted here, without leaving it in ValorRetorno.
template <class Leitor>
int32_t LeCom(Biblioteca& b, Leitor leitor, std::string& valor) {
  std::string guardado = std::move(b.ValorRetorno);
  int32_t resultado = leitor(b);
  valor = std::exchange(b.ValorRetorno, std::move(guardado));
  return resultado;
}

// The last reduction's data (LeTexto DadosUltimaReducaoZ).
struct DadosUltimaReducao {
  std::string texto;

  std::string Campo(std::size_t posicao, std::size_t largura) const;
  std::string Data() const;  // ddmmyy
  std::string DataBarras() const;
  std::string DataSintegra() const;  // yyyymmdd
  std::string GrandeTotal() const;
  // Gross sales: cancellations, discounts and the 19 rate, F, I and N totals.
  int64_t VendaBruta() const;
};

int32_t LeDados(Biblioteca& b, DadosUltimaReducao& dados);

// One tax-rate slot of Z n: its rate (4 digits), total and, when asked, whether it is ICMS.
struct Aliquota {
  std::string codigo, total;
  bool icms = true;
};

int32_t LeAliquota(Biblioteca& b, std::string_view n, int faixa, bool comTipo, Aliquota& aliquota);

// What the master report and the Sintegra lines share: identity, counters and the COO range.
struct Cabecalho {
  std::string serie, caixa, cro, n, cooFinal, cooInicial;
};

int32_t LeCabecalho(Biblioteca& b, Cabecalho& c);

}  // namespace sarvo
