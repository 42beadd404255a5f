/*
 * Reads a fiscal memory report line by line and turns its sections into RFD record lines, returned
 * in the order they are completed. A heading selects the section, and the lines below it are cut
 * at fixed columns by that section's reader. Each reader fills the record images in the shared
 * ConversaoRFD, which outlive the parse. The order of the report matters: the CNPJ read among the
 * users is copied into the currency, MFD and GT coding records that follow, while the E02 line
 * itself waits for the daily reductions heading.
 */
#include "records/LeituraMF.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "records/RegistrosMemoriaFiscal.h"
#include "records/RegistrosRFD.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// A text field holds no control byte: a CR or NUL from the source would break the fixed-width
// record.
enum class Secao : uint8_t { Nenhuma, Intervencoes, Fitas, Usuarios, CodificacaoGT, Software };

// The parse of one report: the section being read and what a section carries between lines.
class LeituraMF {
 public:
  explicit LeituraMF(ConversaoRFD& c) : c_(c), im_(c.imagens) {}

  // Headings are tested before section content, so a line containing one is never read as data.
  // The accented headings are single-byte Latin-1 literals; the same text in UTF-8 would not
  // match. The currency and MFD lines are complete in themselves and leave the current section
  // open.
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
      // substr throws when its start is past the end, so a bare "MFD:" of 4 characters starts at 4
      // and gives an empty text.
      im_.e08 = RegistroMFD(c_.cabecalho, im_.e02.cnpj,
                            linha.substr(std::min<std::size_t>(5, linha.size())));
      linhas_.push_back(LinhaRFD(im_.e08));
    } else if (ContemTexto(linha,
                           "REDU\xC7\xD5"
                           "ES DI\xC1RIAS")) {
      // Closing the section keeps the rows of the reductions table from being read as data. E02
      // goes out here, once the user blocks have been read; each block overwrites the one before,
      // so the last user stands.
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
        // Every line that is not blank in this section adds an E07; E01 keeps the date and time of
        // the last.
        im_.e07 = RegistroSoftwareBasico(c_.cabecalho, Trecho(linha, 1, 8),
                                         InverteData(Trecho(linha, 10, 19)));
        im_.e01.dataSB = im_.e07.data;
        im_.e01.horaSB = SomenteDigitos(Trecho(linha, 23, 30));
        linhas_.push_back(LinhaRFD(im_.e07));
        break;
      case Secao::Intervencoes:
        // A line holds two entries side by side. With p = 27 the CRO is in columns 27 to 29, the
        // mark in 30, the date in 32 to 41 and the time in 43 to 50.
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

  // Works over two lines: "a partir de" opens the E05 with its date and time, and the next line
  // that is not blank supplies the symbols and closes the section. Lines before the opening one
  // are ignored.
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
    // Ten symbols, at columns 3, 8, 13 and so on up to 48.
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
    // An entry without digits in its CRO is an empty half of the line and gives no record.
    if (SomenteDigitos(Trecho(linha, p, p + 2)).empty()) return;
    im_.e09 = RegistroIntervencao(c_.cabecalho, Trecho(linha, p, p + 2),
                                  InverteData(Trecho(linha, p + 5, p + 14)),
                                  std::string(Trecho(linha, p + 16, p + 17))
                                      .append(Trecho(linha, p + 19, p + 20))
                                      .append(Trecho(linha, p + 22, p + 23)),
                                  CaracterNaPosicao(linha, static_cast<int>(p + 3)) == "#");
    linhas_.push_back(LinhaRFD(im_.e09));
  }

  // A tape takes two lines: the first leaves date, number and COO range in the E10 image, and the
  // "CNPJ:" line completes and emits it. The image must therefore survive between calls. Column
  // titles, known by "DATA", are skipped before they can use up a number.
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

}  // namespace

// The header in c must be filled beforehand, since the records copy it and nothing here sets it.
std::vector<std::string> InterpretaLeituraMF(ConversaoRFD& c, std::string_view texto) {
  LeituraMF leitura(c);
  for (std::string_view linha : LinhasDoTexto(texto)) leitura.Linha(linha);
  return leitura.Linhas();
}

// Needs the CNPJ and IE already in the E02 image. The field widths add up to 126 characters in
// both records; the x and y runs go in as literal text, eight characters each.
void MontaRegistros10e11(ConversaoRFD& c) {
  DadosEmpresaSintegra& e = c.empresa;
  e.registro10 = "10" + CompletaZeros(c.imagens.e02.cnpj, 14) + CampoTexto(c.imagens.e02.ie, 14) +
                 CampoTexto(e.razaoSocial, 35) + CampoTexto(e.municipio, 30) + CampoTexto(e.uf, 2) +
                 CompletaZeros(e.fax, 10) +
                 "xxxxxxxx"
                 "yyyyyyyy"
                 "331";
  e.registro11 = "11" + CampoTexto(e.endereco, 34) + CompletaZeros(e.numero, 5) +
                 CampoTexto(e.complemento, 22) + CampoTexto(e.bairro, 15) +
                 CompletaZeros(e.cep, 8) + CampoTexto(e.contato, 28) +
                 CompletaZeros(e.telefone, 12);
}

}  // namespace sarvo
