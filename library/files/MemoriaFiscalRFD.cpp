/*
 * Collects what the RFD records say about the printer and its user, from printer commands, from a
 * stored counter file or from the INI file. The E11 counters come out as one text whether they
 * were read live or from storage, so a caller can treat both alike. E00 and E01 are filled in
 * place in the conversion's images and borrow from records already there, so the E12 image and the
 * banner fields must be set before either is built.
 */
#include "files/MemoriaFiscalRFD.h"

#include <array>

#include "commands/DocumentosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Impressao.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/RegistrosMemoriaFiscal.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Code, the header of the Z's E12 image and the banner fields, which E00 and E01 share.
template <class R>
void IdentificaECF(R& r, const ConversaoRFD& c, const char* codigo) {
  CopiaCabecalhoRFD(r, c.imagens.e12);
  // Set after the header copy, so the given code stands whatever the copy brought along.
  r.codigo = codigo;
  r.tipoECF = c.tipoECF;
  r.marca = c.marca;
  r.modeloECF = c.modeloECF;
}

}  // namespace

std::string ArquivoLeituraMF() {
  // The date-range run downloads its own LEITMF.TXT under b.Path; this one lies in RFDTEMP, where
  // SetaEmiteLMF off deletes it.
  return PastaRFDTemp() + "LEITMF.TXT";
}

int32_t LeituraMemoriaFiscalRFD(Biblioteca& b, std::string_view crz, int32_t& resultadoDownload) {
  // Preset to failure, so an early return never looks like a finished download.
  resultadoDownload = SARVO_FALHA;
  if (crz.empty() || !EhNumerico(crz)) {
    return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: Reducao");
  }
  const std::string n(crz);
  int32_t resultado = EnviaComandoCorbex(
      b, "EmiteLeituraMF",
      "Destino=\"S\" LeituraSimplificada=false ReducaoInicial=" + n + " ReducaoFinal=" + n);
  if (resultado != SARVO_OK) return resultado;
  // A failed download still returns SARVO_OK below; the caller has to check both results.
  resultadoDownload = BaixaImpressaoArquivo(b, ArquivoLeituraMF());
  return SARVO_OK;
}

int32_t LeContadoresE11(Biblioteca& b, std::string& texto) {
  texto.clear();
  // CRZ, CRO, COO, GNF, CCF, GRG, CFD, GT, then the date and time.
  static constexpr int kContadores[] = {9, 10, 6, 7, 55, 54, 56, 3};
  std::array<std::string, kValoresE11> valores;
  // The counters fill slots 0 to 7 and the date and time take 8 and 9, so a ninth counter would be
  // overwritten by the date.
  for (std::size_t i = 0; i < std::size(kContadores); ++i) {
    int32_t resultado = LeContador(b, kContadores[i], valores[i]);
    if (resultado != SARVO_OK) return resultado;
  }
  int32_t resultado = EnviaComandoCorbex(b, "LeData", "NomeData=\"Data\"");
  if (resultado != SARVO_OK) return resultado;
  // Taken before the next command, which puts its own reply in b.Retorno.
  valores[8] = InverteData(b.Retorno);
  resultado = EnviaComandoCorbex(b, "LeHora", "NomeHora=\"Hora\"");
  if (resultado != SARVO_OK) return resultado;
  valores[9] = b.Retorno;
  texto = ContadoresE11(valores);
  return SARVO_OK;
}

namespace {

// ddmmyyyyhhmmss naming a day of the calendar and a time of the clock.
bool DataHoraReais(std::string_view texto) {
  // Needs all 14 characters, which the caller checks first. For example 31022024101500 is refused,
  // since 31/02/2024 is no day.
  int chave = 0;
  const std::string data = std::string(texto.substr(0, 2)) + "/" + std::string(texto.substr(2, 2)) +
                           "/" + std::string(texto.substr(4, 4));
  if (!DataValida(data, chave)) return false;
  // The default 99 exceeds all three limits, so a part that is no number fails too.
  const int hora = InteiroOuPadrao(texto.substr(8, 2), 99);
  const int minuto = InteiroOuPadrao(texto.substr(10, 2), 99);
  const int segundo = InteiroOuPadrao(texto.substr(12, 2), 99);
  return hora < 24 && minuto < 60 && segundo < 60;
}

}  // namespace

int32_t LeContadoresArquivoE11(Biblioteca& b, std::string_view crz, std::string& texto) {
  texto.clear();
  const std::string caminho = PastaRFDTemp() + "E11_" + CompletaZeros(crz, 4) + ".TXT";
  // Success with texto empty means no file, so the caller must test texto as well.
  if (!platform::FileExists(caminho)) return SARVO_OK;
  // An unreadable file becomes an empty line, which the length test below rejects.
  std::string linha = LeArquivo(caminho).value_or("");
  linha = linha.substr(0, linha.find_first_of("\r\n"));
  // Counters, totals, date and time: 74 digits, or letters would land in numeric fields.
  constexpr std::size_t kDigitos = 74;
  // The length test comes first because the later ones cut the line at fixed positions.
  if (linha.size() < kDigitos || !EhNumerico(std::string_view(linha).substr(0, kDigitos)) ||
      !DataHoraReais(std::string_view(linha).substr(60, 14))) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Arquivo invalido: " + platform::NativePath(caminho),
                 RegistroFalha::Destacada);
  }
  // Positions count from 1, both ends included. The 74 digits grow to 92 with the zero runs, and
  // the date is turned round: 05032024143000 at 61 to 74 ends as 20240305143000.
  texto = std::string(Trecho(linha, 1, 30));
  texto.append(12, '0').append(Trecho(linha, 31, 36)).append(6, '0').append(Trecho(linha, 37, 60));
  texto.append(Trecho(linha, 65, 68)).append(Trecho(linha, 63, 64)).append(Trecho(linha, 61, 62));
  texto.append(Trecho(linha, 69, 74));
  return SARVO_OK;
}

void MontaE00(ConversaoRFD& c) {
  platform::IniFile ini(CaminhoIni());
  auto chave = [&](const char* nome) { return ini.ReadString("SoftwareHouse", nome, ""); };
  RegistroE00& e00 = c.imagens.e00;
  IdentificaECF(e00, c, "E00");
  e00.cnpj = Digitos(chave("CNPJ"), 14);
  e00.ie = Digitos(chave("IE"), 14);
  e00.im = Digitos(chave("IM"), 14);
  // Longer texts are cut to the limit; shorter ones stay unpadded here.
  e00.razaoSocial = chave("RazaoSocial").substr(0, 40);
  e00.nomeAplicativo = chave("NomeAplicativo").substr(0, 40);
  e00.versao = chave("Versao").substr(0, 10);
  e00.coo = chave("COO").substr(0, 6);
  e00.numeroAplicativo = chave("NumeroAplicativo").substr(0, 6);
  e00.linha1 = chave("Linha1").substr(0, 42);
  e00.linha2 = chave("Linha2").substr(0, 42);
}

void MontaE01(const Biblioteca& b, ConversaoRFD& c, std::string_view crz) {
  RegistroE01& e01 = c.imagens.e01;
  IdentificaECF(e01, c, "E01");
  // E02 must be filled by now, or the user's CNPJ stays blank.
  e01.cnpj = c.imagens.e02.cnpj;
  e01.tipoArquivo = b.ArquivoTDM ? "TDM" : "MFD";
  FaixaCRZ(c, crz, e01.crzInicial, e01.crzFinal);
  // Both ends get the same day, the movement date of the converted Z.
  e01.dataInicial = e01.dataFinal = c.DataMovimentoRFD;
  e01.versaoGerador = "01.02.28";
  e01.versaoLeiaute = "AC1704 01.00.00";
}

}  // namespace sarvo
