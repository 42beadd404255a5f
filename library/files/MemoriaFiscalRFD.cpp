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
#include "files/SintegraRFD.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/RegistrosMemoriaFiscal.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

enum class Secao : uint8_t { Nenhuma, Intervencoes, Fitas, Usuarios, CodificacaoGT, Software };

// The parse of one report: the section being read and what a section carries between lines.
class LeituraMF {
 public:
  explicit LeituraMF(ConversaoRFD& c) : c_(c), im_(c.imagens) {}

  void Linha(std::string_view linha) {
    if (ContemTexto(linha, "REINICIO  OPERA\xC7\xC3O")) {
      secao_ = Secao::Intervencoes;
    } else if (ContemTexto(linha, "IMPRESS\xC3O FITA DETALHE")) {
      secao_ = Secao::Fitas;
      sequencia_ = 1;
    } else if (ContemTexto(linha, "USU\xC1RIOS")) {
      secao_ = Secao::Usuarios;
    } else if (Apara(linha) == "CODIFICA\xC7\xC3O GT:") {
      secao_ = Secao::CodificacaoGT;
    } else if (ContemTexto(linha, "SOFTWARE B\xC1SICO:")) {
      secao_ = Secao::Software;
    } else if (ContemTexto(linha, "MOEDA:")) {
      Moeda(linha);
    } else if (linha.substr(0, 4) == "MFD:") {
      im_.e08 = RegistroMFD(c_.cabecalho, im_.e02.cnpj,
                            linha.substr(std::min<std::size_t>(5, linha.size())));
      linhas_.push_back(LinhaRFD(im_.e08));
    } else if (ContemTexto(linha,
                           "REDU\xC7\xD5"
                           "ES DI\xC1RIAS")) {
      secao_ = Secao::Nenhuma;
      linhas_.push_back(LinhaRFD(im_.e02));
      MontaRegistros10e11(c_);
    } else if (!Apara(linha).empty()) {
      NaSecao(linha);
    }
  }

  std::vector<std::string> Linhas() { return std::move(linhas_); }

 private:
  // Serial, MF letter and model of the conversion's header.
  void Identifica(RegistroRFD& r, const char* codigo) {
    CopiaCabecalhoRFD(r, c_.cabecalho);
    r.codigo = codigo;
  }

  void Moeda(std::string_view linha) {
    im_.e06 = RegistroMoeda(c_.cabecalho, im_.e02.cnpj, InverteData(Trecho(linha, 12, 21)),
                            Trecho(linha, 23, 30), Trecho(linha, 7, 10));
    linhas_.push_back(LinhaRFD(im_.e06));
  }

  void NaSecao(std::string_view linha) {
    switch (secao_) {
      case Secao::Usuarios:
        Usuario(linha);
        break;
      case Secao::CodificacaoGT:
        CodificacaoGT(linha);
        break;
      case Secao::Software:
        im_.e07 = RegistroSoftwareBasico(c_.cabecalho, Trecho(linha, 1, 8),
                                         InverteData(Trecho(linha, 10, 19)));
        im_.e01.dataSB = im_.e07.data;
        im_.e01.horaSB = SomenteDigitos(Trecho(linha, 23, 30));
        linhas_.push_back(LinhaRFD(im_.e07));
        break;
      case Secao::Intervencoes:
        for (std::size_t p : {1, 27}) Intervencao(linha, p);
        break;
      case Secao::Fitas:
        Fita(linha);
        break;
      case Secao::Nenhuma:
        break;
    }
  }

  void Usuario(std::string_view linha) {
    RegistroE02& e02 = im_.e02;
    if (linha.substr(0, 8) == "Usuario:") {
      // The header only here: a later CNPJ or IE line must not undo the user order.
      Identifica(e02, "E02");
      e02.usuario = Trecho(linha, 9, 10);
      e02.cro = Trecho(linha, 17, 19);
      e02.data = InverteData(Trecho(linha, 22, 31));
      e02.hora = SomenteDigitos(Trecho(linha, 34, 41));
    } else if (ContemTexto(linha, "CNPJ:")) {
      e02.cnpj = Digitos(Trecho(linha, 8, 27), 14);
    } else if (ContemTexto(linha, "IE:")) {
      e02.ie = InscricaoEstadualE02(Trecho(linha, 8, 27));
    }
  }

  void CodificacaoGT(std::string_view linha) {
    if (!codificacaoAberta_) {
      if (linha.substr(0, 11) != "a partir de") return;
      im_.e05 =
          RegistroCodificacaoGT(c_.cabecalho, im_.e02.cnpj, InverteData(Trecho(linha, 13, 22)),
                                SomenteDigitos(Trecho(linha, 24, 31)), "");
      codificacaoAberta_ = true;
      return;
    }
    std::string codificacao;
    for (std::size_t posicao = 3; posicao <= 48; posicao += 5) {
      // A missing character is a blank, so the line keeps its width.
      std::string c = CaracterNaPosicao(linha, static_cast<int>(posicao));
      codificacao += c.empty() ? " " : c;
    }
    im_.e05.codificacao = codificacao;
    linhas_.push_back(LinhaRFD(im_.e05));
    codificacaoAberta_ = false;
    secao_ = Secao::Nenhuma;
  }

  // One entry of an intervention line: CRO (3), mark, date dd/mm/yyyy, time hh:mm:ss.
  void Intervencao(std::string_view linha, std::size_t p) {
    if (SomenteDigitos(Trecho(linha, p, p + 2)).empty()) return;
    im_.e09 = RegistroIntervencao(c_.cabecalho, Trecho(linha, p, p + 2),
                                  InverteData(Trecho(linha, p + 5, p + 14)),
                                  std::string(Trecho(linha, p + 16, p + 17))
                                      .append(Trecho(linha, p + 19, p + 20))
                                      .append(Trecho(linha, p + 22, p + 23)),
                                  CaracterNaPosicao(linha, static_cast<int>(p + 3)) == "#");
    linhas_.push_back(LinhaRFD(im_.e09));
  }

  void Fita(std::string_view linha) {
    RegistroE10& e10 = im_.e10;
    Identifica(e10, "E10");
    if (ContemTexto(linha, "DATA")) return;
    if (linha.substr(0, 5) == "CNPJ:") {
      e10 = RegistroFitaDetalhe(c_.cabecalho, e10.sequencia, e10.data, e10.cooInicial, e10.cooFinal,
                                Digitos(Trecho(linha, 6, 25), 14));
      linhas_.push_back(LinhaRFD(e10));
      return;
    }
    e10.data = InverteData(Trecho(linha, 1, 10));
    e10.sequencia = std::to_string(sequencia_++);
    e10.cooInicial = Trecho(linha, 24, 29);
    e10.cooFinal = Trecho(linha, 36, 41);
  }

  ConversaoRFD& c_;
  ImagensRFD& im_;
  Secao secao_ = Secao::Nenhuma;
  int sequencia_ = 1;
  bool codificacaoAberta_ = false;
  std::vector<std::string> linhas_;
};

// Code, the header of the Z's E12 image and the banner fields, which E00 and E01 share.
template <class R>
void IdentificaECF(R& r, const ConversaoRFD& c, const char* codigo) {
  CopiaCabecalhoRFD(r, c.imagens.e12);
  r.codigo = codigo;
  r.tipoECF = c.tipoECF;
  r.marca = c.marca;
  r.modeloECF = c.modeloECF;
}

}  // namespace

std::string ArquivoLeituraMF() {
  return PastaRFDTemp() + "LEITMF.TXT";
}

int32_t LeituraMemoriaFiscalRFD(Biblioteca& b, std::string_view crz, int32_t& resultadoDownload) {
  resultadoDownload = SARVO_FALHA;
  if (crz.empty() || !EhNumerico(crz)) {
    return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: Reducao");
  }
  const std::string n(crz);
  int32_t resultado = EnviaComandoCorbex(
      b, "EmiteLeituraMF",
      "Destino=\"S\" LeituraSimplificada=false ReducaoInicial=" + n + " ReducaoFinal=" + n);
  if (resultado != SARVO_OK) return resultado;
  resultadoDownload = BaixaImpressaoArquivo(b, ArquivoLeituraMF());
  return SARVO_OK;
}

int32_t LeContadoresE11(Biblioteca& b, std::string& texto) {
  texto.clear();
  // CRZ, CRO, COO, GNF, CCF, GRG, CFD, GT, then the date and time.
  static constexpr int kContadores[] = {9, 10, 6, 7, 55, 54, 56, 3};
  std::array<std::string, kValoresE11> valores;
  for (std::size_t i = 0; i < std::size(kContadores); ++i) {
    int32_t resultado = LeContador(b, kContadores[i], valores[i]);
    if (resultado != SARVO_OK) return resultado;
  }
  int32_t resultado = EnviaComandoCorbex(b, "LeData", "NomeData=\"Data\"");
  if (resultado != SARVO_OK) return resultado;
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
  int chave = 0;
  const std::string data = std::string(texto.substr(0, 2)) + "/" + std::string(texto.substr(2, 2)) +
                           "/" + std::string(texto.substr(4, 4));
  if (!DataValida(data, chave)) return false;
  const int hora = InteiroOuPadrao(texto.substr(8, 2), 99);
  const int minuto = InteiroOuPadrao(texto.substr(10, 2), 99);
  const int segundo = InteiroOuPadrao(texto.substr(12, 2), 99);
  return hora < 24 && minuto < 60 && segundo < 60;
}

}  // namespace

int32_t LeContadoresArquivoE11(Biblioteca& b, std::string_view crz, std::string& texto) {
  texto.clear();
  const std::string caminho = PastaRFDTemp() + "E11_" + CompletaZeros(crz, 4) + ".TXT";
  if (!platform::FileExists(caminho)) return SARVO_OK;
  std::string linha = LeArquivo(caminho).value_or("");
  linha = linha.substr(0, linha.find_first_of("\r\n"));
  // Counters, totals, date and time: 74 digits, or letters would land in numeric fields.
  constexpr std::size_t kDigitos = 74;
  if (linha.size() < kDigitos || !EhNumerico(std::string_view(linha).substr(0, kDigitos)) ||
      !DataHoraReais(std::string_view(linha).substr(60, 14))) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Arquivo invalido: " + platform::NativePath(caminho),
                 RegistroFalha::Destacada);
  }
  texto = std::string(Trecho(linha, 1, 30));
  texto.append(12, '0').append(Trecho(linha, 31, 36)).append(6, '0').append(Trecho(linha, 37, 60));
  texto.append(Trecho(linha, 65, 68)).append(Trecho(linha, 63, 64)).append(Trecho(linha, 61, 62));
  texto.append(Trecho(linha, 69, 74));
  return SARVO_OK;
}

std::vector<std::string> InterpretaLeituraMF(ConversaoRFD& c, std::string_view texto) {
  LeituraMF leitura(c);
  while (!texto.empty()) {
    std::size_t fim = texto.find('\n');
    std::string_view linha = texto.substr(0, fim);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    leitura.Linha(linha);
    if (fim == std::string_view::npos) break;
    texto.remove_prefix(fim + 1);
  }
  return leitura.Linhas();
}

void MontaE00(ConversaoRFD& c) {
  platform::IniFile ini(CaminhoIni());
  auto chave = [&](const char* nome) { return ini.ReadString("SoftwareHouse", nome, ""); };
  RegistroE00& e00 = c.imagens.e00;
  IdentificaECF(e00, c, "E00");
  e00.cnpj = Digitos(chave("CNPJ"), 14);
  e00.ie = Digitos(chave("IE"), 14);
  e00.im = Digitos(chave("IM"), 14);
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
  e01.cnpj = c.imagens.e02.cnpj;
  e01.tipoArquivo = b.ArquivoTDM ? "TDM" : "MFD";
  FaixaCRZ(c, crz, e01.crzInicial, e01.crzFinal);
  e01.dataInicial = e01.dataFinal = c.DataMovimentoRFD;
  e01.versaoGerador = "01.02.28";
  e01.versaoLeiaute = "AC1704 01.00.00";
}

}  // namespace sarvo
