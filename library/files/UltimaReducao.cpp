/*
 * Reports the printer's last Z reduction in four forms, each written to RETORNO.TXT in the
 * library's Path folder: the 60A and 60M listings, the summary map and the raw type 60 records.
 * Each report first asks for the number of reductions, then uses it as the index of the registers
 * it reads. Totals come from those registers or from fixed positions in the last reduction's data
 * text. A reader result other than 1 ends the report and is returned as it is, except for the
 * previous Z's COO; otherwise the result tells whether the writes succeeded.
 */
#include "files/UltimaReducao.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/LeitoresCorbex.h"
#include "core/Biblioteca.h"
#include "platform/Folders.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Width of a report line with its label and value. The type 60 records do not use it, as they are
// built at their own fixed width.
constexpr int kLarguraLinha = 48;
constexpr int kFaixasAliquota = 16;
// Positions (1-based) in the last reduction's data.
constexpr std::size_t kPosicaoGrandeTotal = 3;
// The grand total covers positions 3 to 20, so it ends just before the cancellations at 21.
constexpr std::size_t kLarguraGrandeTotal = 18;
constexpr std::size_t kPosicaoData = 583;
constexpr std::size_t kLarguraTotalizador = 14;
// Cancellations and discounts, then the 16 rate totals and F, I, N.
constexpr std::size_t kTotalizadoresIniciais[] = {21, 35};
constexpr std::size_t kPrimeiroTotalizadorAliquota = 113;
constexpr int kTotalizadoresAliquota = 19;

// A text file of the Path folder written line by line, each line ended by CR LF. Every write is
// checked: Gravado tells whether all of them reached the file.
class Relatorio {
 public:
  Relatorio(const Biblioteca& b, std::string_view nome) : caminho_(b.Path + std::string(nome)) {}

  // Empties the file (creating it).
  void Reescreve() { gravado_ = GravaArquivo(caminho_, "") && gravado_; }
  // The write stands before && so that it is still tried after an earlier failure, while the
  // failure stays recorded. With the operands swapped, the first failed line would suppress all
  // later ones.
  void Linha(std::string_view texto) { gravado_ = AnexaLinhaArquivo(caminho_, texto) && gravado_; }
  void Linha(std::string_view rotulo, std::string_view valor) {
    Linha(JustificaTexto(rotulo, valor, kLarguraLinha));
  }
  void Apaga() const { ApagaArquivo(caminho_); }
  // 1 when every write reached the file; else 0 with UltimoErro -8 "Impossivel Gravar " + the
  // file's path (a full disk or a folder that cannot be written).
  int32_t Gravado(Biblioteca& b) const {
    if (gravado_) return 1;
    b.UltimoErro = -8;
    b.MensagemErro = "Impossivel Gravar " + platform::NativePath(caminho_);
    return 0;
  }

 private:
  std::string caminho_;
  bool gravado_ = true;
};

// An integer reply; one that is not a number counts as 0.
int64_t Numero(std::string_view texto) {
  // The whole text must be a number: "000150" gives 150, while an empty text, "12a", a leading
  // blank or a value too large for 64 bits gives 0. A missing field therefore adds nothing to a
  // sum.
  int64_t valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size()) return 0;
  return valor;
}

std::string Valor(int64_t centavos) {
  return FormataValor(std::to_string(centavos));
}

// A register of Z n: "CancelamentosICMSReducao[12]".
std::string DaReducao(std::string_view nome, std::string_view n) {
  return std::string(nome) + "[" + std::string(n) + "]";
}

std::string Faixa(int i) {
  return CompletaZeros(std::to_string(i), 2);
}

// One of the library's readers whose value is wanted here, without leaving it in ValorRetorno.
template <class Leitor>
int32_t LeCom(Biblioteca& b, Leitor leitor, std::string& valor) {
  // The caller's ValorRetorno is moved aside before the reader runs and put back afterwards,
  // whatever the result. The value is handed over even when the reader fails, so callers check the
  // result before using it.
  std::string guardado = std::move(b.ValorRetorno);
  int32_t resultado = leitor(b);
  valor = std::exchange(b.ValorRetorno, std::move(guardado));
  return resultado;
}

// The last reduction's data (LeTexto DadosUltimaReducaoZ).
struct DadosUltimaReducao {
  std::string texto;

  // Positions count from 1, hence the - 1. A text that ends early gives a shorter or empty field
  // instead of the exception substr would throw.
  std::string Campo(std::size_t posicao, std::size_t largura) const {
    return posicao <= texto.size() ? texto.substr(posicao - 1, largura) : std::string();
  }
  std::string Data() const { return Campo(kPosicaoData, 6); }  // ddmmyy
  // For "050324" this gives "05/03/24". Month and year go through Campo because it tolerates a
  // date cut short.
  std::string DataBarras() const {
    std::string data = Data();
    return data.substr(0, 2) + "/" + Campo(kPosicaoData + 2, 2) + "/" + Campo(kPosicaoData + 4, 2);
  }
  // The century is fixed at 20 and the parts are reversed: "050324" becomes "20240305".
  std::string DataSintegra() const {  // yyyymmdd
    return "20" + Campo(kPosicaoData + 4, 2) + Campo(kPosicaoData + 2, 2) + Campo(kPosicaoData, 2);
  }
  std::string GrandeTotal() const { return Campo(kPosicaoGrandeTotal, kLarguraGrandeTotal); }
  // Gross sales: cancellations, discounts and the 19 rate, F, I and N totals.
  int64_t VendaBruta() const {
    // Sums in cents the 21 fields read from the data text: 2 at the start and 19 from position
    // 113. The summary map does not use this; it adds up registers instead.
    int64_t soma = 0;
    for (std::size_t posicao : kTotalizadoresIniciais) {
      soma += Numero(Campo(posicao, kLarguraTotalizador));
    }
    for (int i = 0; i < kTotalizadoresAliquota; ++i) {
      soma += Numero(
          Campo(kPrimeiroTotalizadorAliquota + i * kLarguraTotalizador, kLarguraTotalizador));
    }
    return soma;
  }
};

int32_t LeDados(Biblioteca& b, DadosUltimaReducao& dados) {
  return LeRegistroCorbex(b, Registro::Texto, "DadosUltimaReducaoZ", dados.texto);
}

// One tax-rate slot of Z n: its rate (4 digits), total and, when asked, whether it is ICMS.
struct Aliquota {
  std::string codigo, total;
  // Stays true when the type is not asked for, so only callers that pass comTipo may rely on it.
  bool icms = true;
};

// Reads rate, total and optionally type, stopping at the first result other than 1. Slots run from
// 0 to 15 and enter the register name with two digits, as in "TotalAliquota03Reducao[12]".
int32_t LeAliquota(Biblioteca& b, std::string_view n, int faixa, bool comTipo, Aliquota& aliquota) {
  const std::string nn = Faixa(faixa);
  int32_t resultado = LeRegistroCorbex(b, Registro::Moeda,
                                       DaReducao("Aliquota" + nn + "Reducao", n), aliquota.codigo);
  if (resultado != 1) return resultado;
  // Padding makes a rate of "0" equal to the "0000" that callers test for to skip an unused slot.
  aliquota.codigo = CompletaZeros(aliquota.codigo, 4);
  resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao("TotalAliquota" + nn + "Reducao", n),
                               aliquota.total);
  if (resultado != 1 || !comTipo) return resultado;
  std::string tipo;
  resultado =
      LeRegistroCorbex(b, Registro::Indicador, DaReducao("Aliquota" + nn + "ICMSReducao", n), tipo);
  aliquota.icms = tipo == "11";
  return resultado;
}

// What the master report and the Sintegra lines share: identity, counters and the COO range.
struct Cabecalho {
  std::string serie, caixa, cro, n, cooFinal, cooInicial;
};

// Order matters: the number of reductions must be known before the COOReducao register can be
// named. Each step runs only if the one before it gave 1.
int32_t LeCabecalho(Biblioteca& b, Cabecalho& c) {
  int32_t resultado = LeCom(b, NumeroSerieCorbex, c.serie);
  if (resultado == 1) resultado = LeCom(b, NumeroCaixaCorbex, c.caixa);
  if (resultado == 1) resultado = LeCom(b, NumeroIntervencoesCorbex, c.cro);
  if (resultado == 1) resultado = LeCom(b, NumeroReducoesCorbex, c.n);
  if (resultado == 1) {
    resultado = LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", c.n), c.cooFinal);
  }
  if (resultado != 1) return resultado;
  // The first COO of Z n is the one after the last of Z n - 1; none before the second Z.
  const int64_t n = Numero(c.n);
  // For n = 5, COOReducao[4] is read; if it holds 120, the range starts at 121. The result of this
  // read is not checked, and below the second Z cooInicial stays empty.
  if (n >= 2) {
    std::string anterior;
    LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", std::to_string(n - 1)),
                     anterior);
    c.cooInicial = std::to_string(Numero(anterior) + 1);
  }
  return 1;
}

}  // namespace

// Lists the last Z's totals one per line. RETORNO.TXT is emptied before the first read, so a
// failed read leaves it empty or ending at the last line written, never with an earlier report.
int32_t RelatorioTipo60AnaliticoCorbex(Biblioteca& b) {
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  std::string n;
  int32_t resultado = LeCom(b, NumeroReducoesCorbex, n);
  if (resultado != 1) return resultado;
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != 1) return resultado;
  retorno.Linha("Tipo do relatorio         :", "60");
  retorno.Linha("Subtipo                   :", "A");
  retorno.Linha("Data de emissao           :", dados.DataBarras());
  std::string serie;
  resultado = LeCom(b, NumeroSerieCorbex, serie);
  if (resultado != 1) return resultado;
  retorno.Linha("Numero de serie           :", serie);

  struct Total {
    std::string_view rotulo, registro;
  };
  static constexpr Total kTotais[] = {
      {"Cancelamentos ICMS        :", "CancelamentosICMSReducao"},
      {"Cancelamentos ISS         :", "CancelamentosISSQNReducao"},
      {"Descontos                 :", "DescontosReducao"},
      {"F                         :", "TotalAliquotaF1Reducao"},
      {"I                         :", "TotalAliquotaI1Reducao"},
      {"N                         :", "TotalAliquotaN1Reducao"},
      {"FS                        :", "TotalAliquotaFS1Reducao"},
      {"IS                        :", "TotalAliquotaIS1Reducao"},
      {"NS                        :", "TotalAliquotaNS1Reducao"},
  };
  // The value is formatted straight from the register's text, without passing through Numero.
  for (const Total& total : kTotais) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(total.registro, n), valor);
    if (resultado != 1) return resultado;
    retorno.Linha(total.rotulo, FormataValor(valor));
  }
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, n, faixa, false, aliquota);
    if (resultado != 1) return resultado;
    // Only slots with a rate are listed. The type is not asked for, so ICMS and service rates
    // appear alike.
    if (aliquota.codigo != "0000") {
      retorno.Linha(aliquota.codigo + std::string(22, ' ') + ":", FormataValor(aliquota.total));
    }
  }
  return retorno.Gravado(b);
}

// The header is read before RETORNO.TXT is emptied, so a failure there leaves the previous file
// untouched. The data is read afterwards, and a failure at that point leaves an empty file.
int32_t RelatorioTipo60MestreCorbex(Biblioteca& b) {
  Cabecalho c;
  int32_t resultado = LeCabecalho(b, c);
  if (resultado != 1) return resultado;
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != 1) return resultado;
  retorno.Linha("Tipo do relatorio         :", "60");
  retorno.Linha("Subtipo                   :", "M");
  retorno.Linha("Data de emissao           :", dados.DataBarras());
  retorno.Linha("Numero de serie           :", c.serie);
  // Accented letters are written as single Latin-1 bytes. A hex escape goes on for as long as hex
  // digits follow, so the letter right after one must not be a digit or a to f.
  retorno.Linha("N\xFAmero do equipamento     :", CompletaZeros(c.caixa, 4));
  retorno.Linha("Modelo do documento fiscal:", "2D");
  retorno.Linha("COO Inicial               :", CompletaZeros(c.cooInicial, 6));
  retorno.Linha("COO Final                 :", CompletaZeros(c.cooFinal, 6));
  retorno.Linha("Contador de reducoes      :", CompletaZeros(c.n, 4));
  retorno.Linha("Reinicio de Operacao      :", CompletaZeros(c.cro, 4));
  retorno.Linha("Venda Bruta               :", Valor(dados.VendaBruta()));
  retorno.Linha("Totalizador geral         :", FormataValor(dados.GrandeTotal()));
  return retorno.Gravado(b);
}

// Works in two passes because gross, net and ISS stand near the top of the report but are known
// only after every register has been read. The first pass fills RETORNO.DAT and linhas; the second
// writes RETORNO.TXT with those totals put in. RETORNO.TXT is not touched until all reads have
// succeeded.
int32_t MapaResumoCorbex(Biblioteca& b) {
  std::string n;
  int32_t resultado = LeCom(b, NumeroReducoesCorbex, n);
  if (resultado != 1) return resultado;
  Relatorio rascunho(b, "RETORNO.DAT");
  rascunho.Reescreve();
  // The lines of RETORNO.DAT, kept to build RETORNO.TXT from.
  std::vector<std::string> linhas;
  auto linha = [&](std::string_view rotulo, std::string_view valor) {
    linhas.push_back(JustificaTexto(rotulo, valor, kLarguraLinha));
    rascunho.Linha(linhas.back());
  };
  linha("Contador de Reducao Z..:", n);
  std::string coo;
  resultado = LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", n), coo);
  if (resultado != 1) return resultado;
  linha("COO....................:", CompletaZeros(coo, 6));
  // Holds the place of index 2, which the second pass replaces. Removing it would shift the
  // indexes tested there.
  linha("Venda Bruta............:", "0,00");

  // Filled in the order of kRegistros, and the sums below depend on it: 0 and 1 cancellations, 2
  // discounts, 3 to 5 the I, N and F totals, 6 to 8 the service totals.
  int64_t lidos[9] = {};
  static constexpr std::string_view kRegistros[] = {
      "CancelamentosICMSReducao", "CancelamentosISSQNReducao", "DescontosReducao",
      "TotalAliquotaI1Reducao",   "TotalAliquotaN1Reducao",    "TotalAliquotaF1Reducao",
      "TotalAliquotaFS1Reducao",  "TotalAliquotaIS1Reducao",   "TotalAliquotaNS1Reducao",
  };
  for (int i = 0; i < 9; ++i) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(kRegistros[i], n), valor);
    if (resultado != 1) return resultado;
    lidos[i] = Numero(valor);
    // Cancellations wait for index 1 because their line adds both kinds. Indexes 0 and 6 to 8
    // print nothing here; the service totals show up only inside the ISS line.
    switch (i) {
      case 1:
        linha("Cancelamentos..........:", Valor(lidos[0] + lidos[1]));
        break;
      case 2:
        linha("Descontos..............:", Valor(lidos[2]));
        break;
      case 3:
        linha("Isen\xE7\xE3o................:", Valor(lidos[3]));
        break;
      case 4:
        linha("N\xE3o Incid\xEAncia.........:", Valor(lidos[4]));
        break;
      case 5:
        linha("Substitui\xE7\xE3o Tribut\xE1ria:", Valor(lidos[5]));
        break;
      default:
        break;
    }
  }
  int64_t liquida = lidos[3] + lidos[4] + lidos[5];
  int64_t iss = lidos[6] + lidos[7] + lidos[8];
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, n, faixa, true, aliquota);
    if (resultado != 1) return resultado;
    // A slot that is not ICMS goes into the ISS sum and gets no line of its own. An ICMS slot
    // always counts as net sales, even at rate "0000", where only its line is left out.
    if (!aliquota.icms) {
      iss += Numero(aliquota.total);
      continue;
    }
    liquida += Numero(aliquota.total);
    if (aliquota.codigo != "0000") {
      linha(aliquota.codigo + "...................:", FormataValor(aliquota.total));
    }
  }
  // Each amount enters once: cancellations 100, discounts 50, net 1000 and ISS 200 give a gross of
  // 1350.
  const int64_t bruta = lidos[0] + lidos[1] + lidos[2] + liquida + iss;

  // RETORNO.DAT: 1 Z, 2 COO, 3 placeholder, 4 cancellations, 5 discounts, 6... the rest.
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  // The fixed lines hold indexes 0 to 4, so the inserted lines can be placed by number: surcharges
  // after the cancellations and ISS after the discounts. The rate lines come last and vary in
  // number.
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    if (i == 2) {
      retorno.Linha("Venda Bruta............:", Valor(bruta));
      retorno.Linha("Venda Liquida..........:", Valor(liquida));
      continue;
    }
    retorno.Linha(linhas[i]);
    if (i == 3) retorno.Linha("Acr\xE9scimos.............:", "0,00");
    if (i == 4) retorno.Linha("ISS....................:", Valor(iss));
  }
  // The draft goes only after RETORNO.TXT has been written. The result depends on RETORNO.TXT
  // alone; failed writes to the draft do not count.
  rascunho.Apaga();
  return retorno.Gravado(b);
}

// Writes one 60M record and then the 60A records, with the same field widths as the lines of
// SINT.TXT but without the 12-character key. Header and data are read before the file is emptied;
// the totals are read while it is being written, so a failure there leaves the records written so
// far.
int32_t RegistrosTipo60Corbex(Biblioteca& b) {
  Cabecalho c;
  int32_t resultado = LeCabecalho(b, c);
  if (resultado != 1) return resultado;
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != 1) return resultado;
  const std::string data = dados.DataSintegra();
  const std::string serie = SemControle(CompletaEspacos(c.serie, 20));
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  retorno.Linha("60M" + data + serie + CompletaZeros(c.caixa, 3) + "2D" +
                CompletaZeros(c.cooInicial, 6) + CompletaZeros(c.cooFinal, 6) +
                CompletaZeros(c.n, 6) + CompletaZeros(c.cro, 3) +
                CompletaZeros(std::to_string(dados.VendaBruta()), 16) +
                CompletaZeros(dados.GrandeTotal(), 16) + std::string(37, ' '));
  // 3 + 8 + 20 + 4 + 12 + 79 characters make the 126 of a record, given a complete date.
  auto registro60A = [&](std::string_view codigo, std::string_view valor) {
    retorno.Linha("60A" + data + serie + SemControle(CompletaEspacos(codigo, 4)) +
                  CompletaZeros(valor, 12) + std::string(79, ' '));
  };

  struct Total {
    std::string_view codigo, registro;
  };
  static constexpr Total kTotais[] = {
      {"CANC", "CancelamentosICMSReducao"}, {"DESC", "DescontosReducao"},
      {"F", "TotalAliquotaF1Reducao"},      {"I", "TotalAliquotaI1Reducao"},
      {"N", "TotalAliquotaN1Reducao"},      {"FS", "TotalAliquotaFS1Reducao"},
      {"IS", "TotalAliquotaIS1Reducao"},    {"NS", "TotalAliquotaNS1Reducao"},
  };
  for (const Total& total : kTotais) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(total.registro, c.n), valor);
    if (resultado != 1) return resultado;
    registro60A(total.codigo, valor);
  }
  int64_t iss = 0;
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, c.n, faixa, true, aliquota);
    if (resultado != 1) return resultado;
    // An unused slot is skipped before its type is looked at, so unlike in the summary map its
    // total is not counted.
    if (aliquota.codigo == "0000") continue;
    if (aliquota.icms) {
      registro60A(aliquota.codigo, aliquota.total);
    } else {
      iss += Numero(aliquota.total);
    }
  }
  // All service rates share one record, which is left out when their sum is zero. The FS, IS and
  // NS totals are not part of it, having records of their own above.
  if (iss != 0) registro60A("ISS ", std::to_string(iss));
  return retorno.Gravado(b);
}

}  // namespace sarvo
