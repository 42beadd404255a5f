/*
 * Ends the document in emission and keeps the coupon-ICMS figures that its closing text can show.
 * The day's ICMS total is read once at the start and again at the close, and the difference
 * belongs to the coupon, so a call of AtualizaICMSCupom with false has to come before the close.
 * Biblioteca fields carry this state between the calls and [Flags] in the ini file mirrors it. At
 * the close the texts go first, then EncerraDocumento, then the paper.
 */
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "commands/DocumentosCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

namespace {

// Two characters, a backslash and an n, sent as text. TerminaComLF looks for the real line feed
// byte instead.
constexpr std::string_view kQuebra = "\\n";  // line break inside Corbex texts
constexpr std::string_view kArquivoConsumidor = "ID.TXT";

// Integer value of a register text; 0 when it is not a number.
int64_t ValorInteiro(std::string_view texto) {
  int64_t valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text has to be a number: "12a" gives 0, and so does a value too large for 64 bits.
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) return 0;
  return valor;
}

// Cents as the text kept in [Flags]: "0,56". Always a comma, whatever the locale.
std::string CentavosComoDecimal(int64_t centavos) {
  // 1234 gives "12,34" and 5 gives "0,05". The caller passes no negative amount, so the remainder
  // has no sign.
  std::string texto = std::to_string(centavos / 100) + ",";
  int64_t fracao = centavos % 100;
  if (fracao < 10) texto += '0';
  return texto + std::to_string(fracao);
}

bool ComecaComQuebra(std::string_view texto) {
  return texto.starts_with(kQuebra);
}
bool TerminaComLF(std::string_view texto) {
  return !texto.empty() && texto.back() == '\n';
}

// The coupon-ICMS reading. calculado tells whether the coupon's ICMS was worked out now (at close,
// opening value known, closing read good).
int32_t AtualizaICMSCupom(Biblioteca& b, bool noFechamento, bool* calculado) {
  *calculado = false;
  if (!b.HabilitaICMSCupom) return SARVO_OK;
  // A second reading during the coupon would move the starting point forward and make the
  // difference at the close too small.
  if (!noFechamento && b.CupomManiaLido) return SARVO_OK;
  // Without the opening value the day total would pass for this coupon's ICMS.
  if (noFechamento && !b.CupomManiaLido) return SARVO_OK;
  int32_t resultado = EnviaComandoCorbex(b, "LeMoeda", "NomeDadoMonetario=\"TotalDiaImpostoICMS\"");
  if (resultado != SARVO_OK) return resultado;
  if (noFechamento) {
    // With "1234" kept at the opening and "1290" read now, the difference is 56 and the text
    // "0,56". A total that went down counts as 0.
    int64_t diferenca = ValorInteiro(b.Retorno) - ValorInteiro(b.CupomManiaValorAux);
    b.CupomManiaTotalImp = CentavosComoDecimal(diferenca < 0 ? 0 : diferenca);
    GravaCupomMania(b, 2);
    *calculado = true;
  } else {
    // Retorno still holds the total just read, and this stores it, so no other command may come in
    // between.
    GravaCupomMania(b, 0);
  }
  return resultado;
}

// The first three lines of ID.TXT as the IdentificaConsumidor parameter text.
std::string ParametrosConsumidor() {
  std::ifstream arquivo(platform::NativePath(kArquivoConsumidor), std::ios::binary);
  static constexpr std::string_view kNomes[] = {
      "IdConsumidor=", " NomeConsumidor=", " EnderecoConsumidor="};
  std::string parametros, linha;
  for (std::string_view nome : kNomes) {
    if (!std::getline(arquivo, linha)) break;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    // A blank line is skipped but still uses up its name, so the third line is the address even
    // when the second is blank.
    if (Apara(linha).empty()) continue;
    parametros += std::string(nome) + "\"" + TextoEntreAspas(linha) + "\"";
  }
  return parametros;
}

// Steps of the close that print before EncerraDocumento; their results are not looked at.
void ImprimeFechamento(Biblioteca& b, std::string_view texto) {
  std::string t(texto);
  bool semSeparador = texto.empty() || ComecaComQuebra(texto) || TerminaComLF(texto);
  if (b.HabilitaICMSCupom) {
    bool calculado = false;
    // The result alone is not enough here: it is also 1 when the opening value was never read.
    // calculado is true only for a fresh amount.
    AtualizaICMSCupom(b, true, &calculado);
    if (b.LinhaICMSCupom && calculado) {
      std::string bloco = JustificaTexto("VALOR TOTAL DE ICMS", b.CupomManiaTotalImp, 48) +
                          std::string(kQuebra) + "         VALIDO PARA O CUPOM MANIA" +
                          std::string(kQuebra);
      if (texto.empty()) {
        t = bloco;
      } else {
        t += semSeparador ? bloco : std::string(kQuebra) + bloco;
      }
    }
  }
  if (!b.IdAplicativo.empty()) {
    t += (semSeparador ? "" : std::string(kQuebra)) + "Aplicativo:" + b.IdAplicativo;
  }
  EnviaComandoCorbex(b, "ImprimeTexto", "TextoLivre=\"" + TextoEntreAspas(t) + "\"");
  // Without this the next coupon would find CupomManiaLido set and keep the old opening value.
  if (b.HabilitaICMSCupom) GravaCupomMania(b, 1);
  if (platform::FileExists(kArquivoConsumidor)) {
    EnviaComandoCorbex(b, "IdentificaConsumidor", ParametrosConsumidor());
  }
  // Removed even when the identification failed, so that this consumer is not printed on the next
  // document.
  ApagaArquivo(kArquivoConsumidor);
}

}  // namespace

void AvancaCortaDocumento(Biblioteca& b) {
  AvancaPapelDocumento(b);
  if (b.SubModelo != 0) {
    platform::CurrentClock().SleepFor(std::chrono::milliseconds(500));
    if (b.HabilitaCorte != "0") EnviaComandoCorbex(b, "CortaPapel", "TipoCorte=0");
  }
}

int32_t EncerraDocumentoCompleto(Biblioteca& b, bool comTexto, std::string_view texto) {
  if (comTexto) ImprimeFechamento(b, texto);
  int32_t resultado = EnviaComandoCorbex(b, "EncerraDocumento",
                                         "Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"");
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

int32_t AtualizaICMSCupom(Biblioteca& b, bool noFechamento) {
  bool calculado = false;
  return AtualizaICMSCupom(b, noFechamento, &calculado);
}

void GravaCupomMania(Biblioteca& b, int tipo) {
  platform::IniFile ini(CaminhoIni());
  switch (tipo) {
    case 0:
      ini.WriteString("Flags", "CupomManiaLido", "1");
      ini.WriteString("Flags", "CupomManiaValorAux", b.Retorno);
      b.CupomManiaValorAux = b.Retorno;
      b.CupomManiaLido = true;
      break;
    case 1:
      // CupomManiaTotalImp is left as it is, so TotalIcmsCupomCorbex can still give the coupon's
      // ICMS after the close.
      ini.WriteString("Flags", "CupomManiaLido", "0");
      ini.WriteString("Flags", "CupomManiaValorAux", "0");
      b.CupomManiaLido = false;
      break;
    case 2:
      ini.WriteString("Flags", "CupomManiaTotalImp", b.CupomManiaTotalImp);
      break;
  }
}

}  // namespace sarvo
