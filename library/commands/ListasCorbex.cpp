/*
 * Reads the printer's tables and registers one entry at a time and joins the answers into
 * fixed-width, comma-separated texts left in ValorRetorno. The table lists look a slot up with
 * LeTabela, read its registers only if that succeeded, and let AceitaVazio choose between an empty
 * record and a real failure. The partial totalizers describe their layout as data, which
 * LeTotalizadoresParciais walks. The last-reduction functions fetch one long text and cut it by
 * character position. Error state lives in the shared Biblioteca, so a failure has to be judged
 * before the next command is sent.
 */
#include "commands/ListasCorbex.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commands/LeitoresCorbex.h"
#include "commands/StatusCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Resultados.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kSlotsAliquota = 16;
// Sent as a look-up code like the others, but it also selects registers that carry no index,
// TotalDiaDinheiro and TotalDocDinheiro.
constexpr int kCodigoDinheiro = -2;
// Cash first, then the programmable means.
constexpr std::array<int, 16> kCodigosMeioPagamento = {
    kCodigoDinheiro, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int kDepartamentos = 20;
constexpr int kContadoresNaoFiscais = 9;
// The first count serves the plain layouts and the second the MFD ones, for names and partial
// totals alike.
constexpr int kNaoFiscais = 9, kNaoFiscaisMFD = 15;
constexpr int kRecebimentos = 10;
constexpr int kGerenciais = 20;
constexpr int kLarguraNome = 16;
constexpr int kLarguraNomeNaoFiscal = 19;
// Any failure counts as an empty slot.
constexpr int32_t kQualquerFalha = 0;

// Builds an indexed register name: "CON" and 3 give "CON[3]".
std::string Indexado(std::string_view nome, int indice) {
  return std::string(nome) + "[" + std::to_string(indice) + "]";
}

// Adds "," before every entry but the first.
void Acrescenta(std::string& lista, std::string_view entrada) {
  // An empty list stands for "first entry", which works because callers add no empty entries; the
  // positional lists test the slot number instead.
  if (!lista.empty()) lista += ',';
  lista += entrada;
}

// A table look-up (LeAliquota, LeMeioPagamento ...): nome is the parsed Retorno, empty on failure.
int32_t LeTabela(Biblioteca& b, std::string_view comando, std::string_view parametro, int codigo,
                 std::string& nome) {
  // Cleared before sending, so a failed look-up cannot leave an earlier name in the caller's
  // variable.
  nome.clear();
  int32_t resultado =
      EnviaComandoCorbex(b, comando, std::string(parametro) + "=" + std::to_string(codigo));
  if (resultado == SARVO_OK) nome = b.Retorno;
  return resultado;
}

// After a slot's reads: a failure with the empty-slot code (any failure for kQualquerFalha)
// empties the slot's values and is cleared, giving 1; any other failure is given back.
int32_t AceitaVazio(Biblioteca& b, int32_t resultado, int32_t codigoVazio,
                    std::initializer_list<std::string*> valores) {
  if (resultado == SARVO_OK) return SARVO_OK;
  // UltimoErro must still belong to the read being judged, so no command may come between that
  // read and this call.
  if (codigoVazio != kQualquerFalha && b.UltimoErro != codigoVazio) return resultado;
  // Values read before the failure go too: a slot whose name arrived but whose register was
  // refused becomes wholly empty, not half filled.
  for (std::string* valor : valores) valor->clear();
  return LimpaErroCorbex(b);
}

// Names of the non-fiscal totalizers 0 to quantos - 1, blanks 19 each.
int32_t NomesNaoFiscais(Biblioteca& b, int quantos) {
  std::string lista;
  for (int codigo = 0; codigo < quantos; ++codigo) {
    std::string nome;
    // The result can be ignored because kQualquerFalha lets no failure through. A refused name is
    // padded to 19 blanks, which keeps the later names in position.
    AceitaVazio(b, LeTabela(b, "LeNaoFiscal", "CodNaoFiscal", codigo, nome), kQualquerFalha,
                {&nome});
    if (codigo > 0) lista += ',';
    lista += CompletaEspacos(nome, kLarguraNomeNaoFiscal);
  }
  // Nine names give 9 * 19 + 8 = 179 characters, fifteen give 15 * 19 + 14 = 299.
  b.ValorRetorno = lista;
  return SARVO_OK;
}

}  // namespace

int32_t ListaAliquotas(Biblioteca& b, int32_t filtro) {
  // Set before the first look-up because the filter acts while each reply is parsed; it stays set
  // after the return.
  b.FiltroAliquotas = filtro;
  std::string lista;
  int32_t resultado = SARVO_OK;
  for (int slot = 0; slot < kSlotsAliquota && resultado == SARVO_OK; ++slot) {
    std::string taxa;
    resultado = AceitaVazio(b, LeTabela(b, "LeAliquota", "CodAliquotaProgramavel", slot, taxa),
                            kErroAliquotaNaoProgramada, {&taxa});
    if (resultado != SARVO_OK) break;
    // With filter 0 an empty rate still takes its place as "0000", so entry n is slot n and the
    // full text has 16 * 4 + 15 = 79 characters.
    if (filtro == 0) {
      if (slot > 0) lista += ',';
      lista += CompletaZeros(taxa, 4);
    } else if (!taxa.empty()) {
      Acrescenta(lista, filtro == 1 || filtro == 3 ? CompletaZeros(taxa, 4)
                                                   : CompletaZeros(std::to_string(slot), 2));
    }
  }
  // Also reached after a failure, so the caller gets the entries read so far along with the
  // failing result.
  b.ValorRetorno = lista;
  return resultado;
}

int32_t ListaMeiosPagamento(Biblioteca& b, int largura, int registros) {
  // Must be as wide as a real record: 16 blanks, two amounts and the flag. With largura 20 that is
  // 16 + 41 = 57 characters, with 14 it is 45.
  const std::string vazio = std::string(kLarguraNome, ' ') + std::string(2 * largura + 1, '0');
  std::string lista;
  for (int codigo : kCodigosMeioPagamento) {
    const bool dinheiro = codigo == kCodigoDinheiro;
    std::string nome, dia, documento;
    int32_t resultado = LeTabela(b, "LeMeioPagamento", "CodMeioPagamentoProgram", codigo, nome);
    // Copied before the register reads go through the same Biblioteca. Any text but "N" counts as
    // allowed, an empty one included.
    const bool vinculado = b.PermiteVinculadoLido != "N";
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(
          b, Registro::Moeda,
          dinheiro ? std::string("TotalDiaDinheiro") : Indexado("TotalDiaMeioPagamento", codigo),
          dia);
    }
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(
          b, Registro::Moeda,
          dinheiro ? std::string("TotalDocDinheiro") : Indexado("TotalDocMeioPagamento", codigo),
          documento);
    }
    if (resultado != SARVO_OK) {
      // No values are handed over for clearing because vazio replaces the whole record, even when
      // the name was read and only a register was refused with this code.
      if (AceitaVazio(b, resultado, kErroMeioPagamentoNaoProgramado, {}) != SARVO_OK) {
        b.ValorRetorno.clear();
        return resultado;
      }
      lista += vazio + ",";
      continue;
    }
    // Each real record ends with its own comma, which the padding loop relies on.
    lista += CompletaEspacos(nome, kLarguraNome) + CompletaZeros(dia, largura) +
             CompletaZeros(documento, largura) + (vinculado ? "1," : "0,");
  }
  const int reais = static_cast<int>(kCodigosMeioPagamento.size());
  for (int registro = reais; registro < registros; ++registro) {
    // The last real record already left a comma, so the first padding record takes none. This
    // needs registros above 16; with 52, 36 records are added and the length is 52 * 57 + 51 =
    // 3015.
    if (registro > reais) lista += ',';
    lista += vazio;
  }
  b.ValorRetorno = lista;
  return SARVO_OK;
}

int32_t VerificaFormasPagamentoCorbex(Biblioteca& b) {
  return ListaMeiosPagamento(b, 20, 52);
}

int32_t VerificaFormasPagamentoMFDCorbex(Biblioteca& b) {
  return ListaMeiosPagamento(b, 14, 20);
}

int32_t VerificaDepartamentosCorbex(Biblioteca& b) {
  std::string lista;
  for (int n = 0; n < kDepartamentos; ++n) {
    std::string nome, valor, quantidade;
    int32_t resultado = LeTabela(b, "LeDepartamento", "CodDepartamento", n, nome);
    // Each read runs only if the one before succeeded, so the error judged below is the first one
    // and an empty department costs a single command.
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Moeda,
                                   Indexado("TotalDiaValorVendasDepartamento", n), valor);
    }
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Moeda,
                                   Indexado("TotalDiaQuantidadeVendasDepartamento", n), quantidade);
    }
    // An empty slot turns into SARVO_OK here, and the loop goes on with three empty values that
    // are padded to 40 zeros and 10 blanks.
    resultado =
        AceitaVazio(b, resultado, kErroDepartamentoNaoProgramado, {&nome, &valor, &quantidade});
    if (resultado != SARVO_OK) {
      b.ValorRetorno.clear();
      return resultado;
    }
    if (n > 0) lista += ',';
    // The name is read first but written last. Twenty records of 50 characters and 19 commas make
    // 1019.
    lista += CompletaZeros(valor, 20) + CompletaZeros(quantidade, 20) + CompletaEspacos(nome, 10);
  }
  b.ValorRetorno = lista;
  return SARVO_OK;
}

int32_t ContadoresTotalizadoresNaoFiscaisCorbex(Biblioteca& b) {
  std::string lista;
  int32_t resultado = SARVO_OK;
  for (int n = 0; n < kContadoresNaoFiscais; ++n) {
    std::string contador;
    resultado = LeRegistroCorbex(b, Registro::Inteiro, Indexado("CON", n), contador);
    // Judged without AceitaVazio, so any refused counter ends the list. After three good reads the
    // text is 3 * 4 + 2 = 14 characters.
    if (resultado != SARVO_OK) break;
    if (n > 0) lista += ',';
    lista += CompletaZeros(contador, 4);
  }
  b.ValorRetorno = lista;
  return resultado;
}

int32_t VerificaTotalizadoresNaoFiscaisCorbex(Biblioteca& b) {
  return NomesNaoFiscais(b, kNaoFiscais);
}

int32_t VerificaTotalizadoresNaoFiscaisMFDCorbex(Biblioteca& b) {
  return NomesNaoFiscais(b, kNaoFiscaisMFD);
}

int32_t VerificaRecebimentoNaoFiscalCorbex(Biblioteca& b) {
  constexpr int kPreenchimento = 40;
  std::string lista;
  for (int n = 0; n < kRecebimentos; ++n) {
    std::string nome, valor, contador;
    int32_t resultado = LeTabela(b, "LeNaoFiscal", "CodNaoFiscal", n, nome);
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Moeda, Indexado("TotalDiaNaoFiscal", n), valor);
    }
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Inteiro, Indexado("CON", n), contador);
    }
    // One failing read drops all three values, so a refused counter also blanks a name and total
    // already read.
    AceitaVazio(b, resultado, kQualquerFalha, {&nome, &valor, &contador});
    if (n > 0) lista += ',';
    lista += CompletaZeros(contador, 4) + CompletaZeros(valor, 20) +
             CompletaEspacos(nome, kLarguraNomeNaoFiscal);
  }
  for (int n = 0; n < kPreenchimento; ++n) {
    // Same width as a real record, 24 zeros and 19 blanks. The comma can lead because ten records
    // come before, and the total is 50 * 43 + 49 = 2199.
    lista += "," + std::string(24, '0') + std::string(kLarguraNomeNaoFiscal, ' ');
  }
  b.ValorRetorno = lista;
  return SARVO_OK;
}

int32_t VerificaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b) {
  constexpr int kPreenchimento = 20;
  std::string lista;
  for (int n = 0; n < kRecebimentos; ++n) {
    std::string nome, valor;
    int32_t resultado = LeTabela(b, "LeNaoFiscal", "CodNaoFiscal", n, nome);
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Moeda, Indexado("TotalDiaNaoFiscal", n), valor);
    }
    AceitaVazio(b, resultado, kQualquerFalha, {&nome, &valor});
    if (n > 0) lista += ',';
    // Here the name leads, the value has 14 digits and there is no counter. Thirty records of 33
    // characters and 29 commas make 1019.
    lista += CompletaEspacos(nome, kLarguraNomeNaoFiscal) + CompletaZeros(valor, 14);
  }
  for (int n = 0; n < kPreenchimento; ++n) {
    lista += "," + std::string(kLarguraNomeNaoFiscal, ' ') + std::string(14, '0');
  }
  b.ValorRetorno = lista;
  return SARVO_OK;
}

int32_t VerificaRelatorioGerencialMFDCorbex(Biblioteca& b) {
  constexpr int kPreenchimento = 10;
  constexpr int kLarguraNomeGerencial = 17;
  std::string lista;
  for (int n = 0; n < kGerenciais; ++n) {
    std::string nome, contador;
    int32_t resultado = LeTabela(b, "LeGerencial", "CodGerencial", n, nome);
    if (resultado == SARVO_OK) {
      resultado = LeRegistroCorbex(b, Registro::Inteiro, Indexado("CER", n), contador);
    }
    // Only an undefined report becomes an empty record; any other failure ends the list, unlike in
    // the non-fiscal readers above.
    resultado = AceitaVazio(b, resultado, kErroGerencialIndefinido, {&nome, &contador});
    if (resultado != SARVO_OK) {
      b.ValorRetorno.clear();
      return resultado;
    }
    if (n > 0) lista += ',';
    lista += CompletaZeros(contador, 4) + CompletaEspacos(nome, kLarguraNomeGerencial);
  }
  for (int n = 0; n < kPreenchimento; ++n) {
    // Matches the counter and name widths above, for 30 * 21 + 29 = 659 characters.
    lista += ",0000" + std::string(kLarguraNomeGerencial, ' ');
  }
  b.ValorRetorno = lista;
  return SARVO_OK;
}

namespace {

// One value of a partial-totalizer layout: a money register read into largura digits, or
// largura zeros with no read when the register is empty.
struct Parcela {
  std::string registro;
  int largura = 14;
};
using Campo = std::vector<Parcela>;

// Holds a place in a layout for a total that is not asked of the printer.
Parcela Zerada(int largura = 14) {
  return {"", largura};
}

// Puts one parcel per index into the same field, each with the default 14 digits. Parcels are
// joined without commas, so 16 rate totals make one run of 224 digits.
void AcrescentaIndexados(Campo& campo, std::string_view nome, int quantos) {
  for (int n = 0; n < quantos; ++n) campo.push_back({Indexado(nome, n)});
}

// The fields of a partial-totalizer layout, each read in order and joined by ",".
int32_t LeTotalizadoresParciais(Biblioteca& b, const std::vector<Campo>& campos) {
  // Cleared first because a failed read returns straight from the loops; the text is assigned only
  // once every field is complete.
  b.ValorRetorno.clear();
  std::string texto;
  for (std::size_t k = 0; k < campos.size(); ++k) {
    if (k > 0) texto += ',';
    for (const Parcela& parcela : campos[k]) {
      std::string valor;
      if (!parcela.registro.empty()) {
        // One empty-slot code serves every register of the layout, so a refusal with it gives
        // zeros even where the register is not a rate.
        int32_t resultado =
            AceitaVazio(b, LeRegistroCorbex(b, Registro::Moeda, parcela.registro, valor),
                        kErroAliquotaNaoProgramada, {&valor});
        if (resultado != SARVO_OK) return resultado;
      }
      texto += CompletaZeros(valor, parcela.largura);
    }
  }
  b.ValorRetorno = texto;
  return SARVO_OK;
}

// The cash-out and cash-in totalizers' registers; false (after the -7 report) when a code
// would shape the register name as more than an index.
bool TotaisSangriaSuprimento(Biblioteca& b, Parcela& sangria, Parcela& suprimento) {
  if (!ValorSemAspasValido(b.SANGRIA) || !ValorSemAspasValido(b.SUPRIMENTO)) {
    ParametroInvalido(b, "CodNaoFiscal");
    return false;
  }
  // A code of "1" gives TotalDiaNaoFiscal[1], a slot the non-fiscal field also reads, so the same
  // total can stand in the text twice.
  sangria = {"TotalDiaNaoFiscal[" + b.SANGRIA + "]"};
  suprimento = {"TotalDiaNaoFiscal[" + b.SUPRIMENTO + "]"};
  return true;
}

}  // namespace

int32_t VerificaTotalizadoresParciaisCorbex(Biblioteca& b) {
  // Needed besides the clearing in LeTotalizadoresParciais, because a refused code returns before
  // that function runs.
  b.ValorRetorno.clear();
  Parcela sangria, suprimento;
  if (!TotaisSangriaSuprimento(b, sangria, suprimento)) return SARVO_FALHA;
  Campo aliquotas, naoFiscais;
  AcrescentaIndexados(aliquotas, "TotalDiaValorAliquota", kSlotsAliquota);
  AcrescentaIndexados(naoFiscais, "TotalDiaNaoFiscal", kNaoFiscais);
  // The outer braces make a field, the inner ones a parcel. The widths 224 + 3 * 14 + 126 + 14 +
  // 14 + 18 and 7 commas give 445.
  return LeTotalizadoresParciais(b, {aliquotas,
                                     {{"TotalDiaIsencaoICMS"}},
                                     {{"TotalDiaNaoTributadoICMS"}},
                                     {{"TotalDiaSubstituicaoTributariaICMS"}},
                                     naoFiscais,
                                     {sangria},
                                     {suprimento},
                                     {{"GT", 18}}});
}

int32_t VerificaTotalizadoresParciaisMFDCorbex(Biblioteca& b) {
  b.ValorRetorno.clear();
  Parcela sangria, suprimento;
  if (!TotaisSangriaSuprimento(b, sangria, suprimento)) return SARVO_FALHA;
  Campo aliquotas, naoFiscais;
  AcrescentaIndexados(aliquotas, "TotalDiaValorAliquota", kSlotsAliquota);
  AcrescentaIndexados(naoFiscais, "TotalDiaNaoFiscal", kNaoFiscaisMFD);
  // Room for thirteen totalizers this printer does not have.
  for (int n = 0; n < 13; ++n) naoFiscais.push_back(Zerada());
  // The cash-out and cash-in totals close the non-fiscal field here instead of having their own,
  // making it 15 + 13 + 2 = 30 parcels, or 420 digits.
  naoFiscais.push_back(sangria);
  naoFiscais.push_back(suprimento);
  // Each Zerada() field writes 14 zeros so that the later fields keep their place. The 18 fields
  // hold 872 digits, and 17 commas bring the text to 889.
  return LeTotalizadoresParciais(b, {aliquotas,
                                     {{"TotalDiaIsencaoICMS"}},
                                     {{"TotalDiaNaoTributadoICMS"}},
                                     {{"TotalDiaSubstituicaoTributariaICMS"}},
                                     {{"TotalDiaIsencaoISSQN"}},
                                     {{"TotalDiaNaoTributadoISSQN"}},
                                     {{"TotalDiaSubstituicaoTributariaISSQN"}},
                                     {{"TotalDiaDescontos"}},
                                     {{"TotalDiaAcrescimos"}},
                                     {{"TotalDiaCancelamentosICMS"}},
                                     {Zerada()},
                                     {Zerada()},
                                     {{"TotalDiaCancelamentosISSQN"}},
                                     naoFiscais,
                                     {Zerada()},
                                     {Zerada()},
                                     {Zerada()},
                                     {{"GT", 18}}});
}

std::string PecasUltimaReducao(std::string_view dados) {
  // Widths of consecutive pieces, 616 characters in all, or 631 with 15 commas.
  // CamposUltimaReducaoMFD cuts the same text by fixed positions, so the two must agree.
  static constexpr std::array<std::size_t, 16> kLarguras = {2,   18, 14, 14, 64, 266, 14, 14,
                                                            126, 36, 6,  6,  2,  6,   14, 14};
  std::string pecas;
  std::size_t inicio = 0;
  for (std::size_t k = 0; k < kLarguras.size(); ++k) {
    if (k > 0) pecas += ',';
    // substr throws when its start lies past the end, hence the test. A text of 30 characters
    // gives pieces of 2, 18 and 10, then 13 empty ones, still with 15 commas.
    if (inicio < dados.size()) pecas += dados.substr(inicio, kLarguras[k]);
    inicio += kLarguras[k];
  }
  return pecas;
}

int32_t DadosUltimaReducaoCorbex(Biblioteca& b) {
  b.ValorRetorno.clear();
  std::string dados;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "DadosUltimaReducaoZ", dados);
  if (resultado == SARVO_OK) b.ValorRetorno = PecasUltimaReducao(dados);
  return resultado;
}

// Trecho positions count from 1 and include both ends: 3 to 20 is the 18-character second piece of
// PecasUltimaReducao. The 266-character piece at 113 to 378 is split into four fields, with 337 to
// 350 moved last. Fields with no source are zeros at full width.
std::string CamposUltimaReducaoMFD(std::string_view t, const TotaisReducao& totais) {
  const std::string z14(14, '0');
  const std::string campos[] = {
      std::string(Trecho(t, 1, 2)),
      CompletaZeros(totais.cro, 4),
      CompletaZeros(totais.crz, 4),
      CompletaZeros(Trecho(t, 569, 574), 6),
      CompletaZeros(Trecho(t, 575, 580), 6),
      "000000",
      "000000",
      "000000",
      "0000",
      "0000",
      std::string(120, '0'),
      std::string(120, '0'),
      "0000",
      "0000",
      "0000",
      std::string(Trecho(t, 3, 20)),
      std::string(Trecho(t, 113, 336)),
      std::string(Trecho(t, 351, 364)),
      std::string(Trecho(t, 365, 378)),
      std::string(Trecho(t, 337, 350)),
      z14,
      z14,
      z14,
      CompletaZeros(totais.descontos, 14),
      CompletaZeros(totais.descontosISSQN, 14),
      CompletaZeros(totais.acrescimos, 14),
      CompletaZeros(totais.acrescimosISSQN, 14),
      CompletaZeros(totais.cancelamentosICMS, 14),
      CompletaZeros(totais.cancelamentosISSQN, 14),
      // The printer's nine non-fiscal totals and room for nineteen more.
      std::string(Trecho(t, 407, 532)) + std::string(266, '0'),
      std::string(Trecho(t, 379, 392)),
      std::string(Trecho(t, 393, 406)),
      z14,
      z14,
      z14,
      std::string(Trecho(t, 49, 112)),
      std::string(Trecho(t, 583, 588)),
  };
  // Joined by position, not by content: an empty first field still takes its separator.
  std::string texto;
  for (std::size_t k = 0; k < std::size(campos); ++k) {
    if (k > 0) texto += ',';
    texto += campos[k];
  }
  return texto;
}

int32_t DadosUltimaReducaoMFDCorbex(Biblioteca& b) {
  b.ValorRetorno.clear();
  std::string dados;
  TotaisReducao totais;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "DadosUltimaReducaoZ", dados);
  if (resultado == SARVO_OK) resultado = LeRegistroCorbex(b, Registro::Inteiro, "CRO", totais.cro);
  if (resultado == SARVO_OK) resultado = LeRegistroCorbex(b, Registro::Inteiro, "CRZ", totais.crz);
  // Built after the CRZ read because it needs that value; "0042" gives
  // CancelamentosICMSReducao[0042]. If a read failed, the loop stops before using it.
  const std::string indice = "[" + totais.crz + "]";
  // Each pair points into totais, so the reads fill the structure directly. This is only the
  // reading order; CamposUltimaReducaoMFD places the totals by member.
  for (auto [nome, valor] : {std::pair{"CancelamentosICMSReducao", &totais.cancelamentosICMS},
                             std::pair{"CancelamentosISSQNReducao", &totais.cancelamentosISSQN},
                             std::pair{"AcrescimosReducao", &totais.acrescimos},
                             std::pair{"AcrescimosISSQNReducao", &totais.acrescimosISSQN},
                             std::pair{"DescontosReducao", &totais.descontos},
                             std::pair{"DescontosISSQNReducao", &totais.descontosISSQN}}) {
    if (resultado != SARVO_OK) break;
    resultado = LeRegistroCorbex(b, Registro::Moeda, nome + indice, *valor);
  }
  if (resultado == SARVO_OK) b.ValorRetorno = CamposUltimaReducaoMFD(dados, totais);
  return resultado;
}

}  // namespace sarvo
