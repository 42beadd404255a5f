#include "files/SintegraRFD.h"

#include "core/Texto.h"
#include "files/ArmazemRFD.h"

namespace sarvo {

namespace {

std::string Z(std::string_view valor, int n) {
  return CompletaZeros(valor, n);
}
std::string B(std::string_view valor, int n) {
  return CompletaEspacos(valor, n);
}

std::string Brancos(std::size_t n) {
  return std::string(n, ' ');
}

// F1, I1 and N1 give the letter and three blanks; FS1, IS1, NS1 and any name with "S" third
// give "ISS "; empty when neither applies.
std::string SituacaoComum(std::string_view totalizador) {
  if (totalizador == "F1" || totalizador == "I1" || totalizador == "N1") {
    return std::string(1, totalizador[0]) + "   ";
  }
  if (totalizador == "FS1" || totalizador == "IS1" || totalizador == "NS1" ||
      (totalizador.size() >= 3 && totalizador[2] == 'S')) {
    return "ISS ";
  }
  return {};
}

std::string Caracteres4a7(std::string_view texto) {
  return texto.size() > 3 ? std::string(texto.substr(3, 4)) : std::string();
}

}  // namespace

std::string ArquivoSintegraRFD() {
  return PastaRFDTemp() + "SINT.TXT";
}

void MontaRegistros10e11(ConversaoRFD& c) {
  DadosEmpresaSintegra& e = c.empresa;
  e.registro10 = "10" + Z(c.imagens.e02.cnpj, 14) + B(c.imagens.e02.ie, 14) + B(e.razaoSocial, 35) +
                 B(e.municipio, 30) + B(e.uf, 2) + Z(e.fax, 10) +
                 "xxxxxxxx"
                 "yyyyyyyy"
                 "331";
  e.registro11 = "11" + B(e.endereco, 34) + Z(e.numero, 5) + B(e.complemento, 22) +
                 B(e.bairro, 15) + Z(e.cep, 8) + B(e.contato, 28) + Z(e.telefone, 12);
}

std::string SituacaoTributaria(std::string_view totalizador) {
  if (totalizador == "Can-T" || totalizador == "Can-S") return "CANC";
  if (totalizador == "DT" || totalizador == "DS") return "DESC";
  std::string comum = SituacaoComum(totalizador);
  return comum.empty() ? B(Caracteres4a7(totalizador), 4) : comum;
}

std::string SituacaoTributariaItem(std::string_view totalizador) {
  std::string comum = SituacaoComum(totalizador);
  return comum.empty() ? Z(Caracteres4a7(totalizador), 4) : comum;
}

std::string Linha60M(const ConversaoRFD& c) {
  const RegistroE12& z = c.imagens.e12;
  const std::string data = Z(z.dataMovimento, 8);
  return "02" + data + "02" + "60M" + data + B(z.serie, 20) + Z(c.imagens.e01.numeroECF, 3) + "2D" +
         Z(z.primeiroCOO, 6) + Z(z.coo, 6) + Z(z.crz, 6) + Z(z.cro, 3) + Z(z.vendaBruta, 16) +
         Z(c.imagens.e02.gt, 16) + Brancos(37);
}

std::string Linha60A(const ConversaoRFD& c) {
  const RegistroE12& z = c.imagens.e12;
  const std::string data = Z(z.dataMovimento, 8);
  return "02" + data + "03" + "60A" + data + B(z.serie, 20) +
         SituacaoTributaria(c.imagens.e13.totalizador) + Z(c.imagens.e13.valor, 12) + Brancos(79);
}

std::string Linha60I(const ConversaoRFD& c) {
  const RegistroE15& item = c.imagens.e15;
  const std::string data = Z(c.imagens.e14.data, 8);
  return "02" + data + "06" + "60I" + data + B(item.serie, 20) + "2D" + Z(item.coo, 6) +
         Z(item.item, 3) + B(item.codigoProduto, 14) + Z(item.quantidade, 13) +
         Z(item.valorUnitario, 13) + Z(item.liquido, 12) +
         SituacaoTributariaItem(item.totalizador) + std::string(12, '0') + Brancos(16);
}

std::string Linha75(const ConversaoRFD& c) {
  const RegistroE15& item = c.imagens.e15;
  const std::string data = Z(c.imagens.e14.data, 8);
  return "04" + data + "07" + "75" + data + data + B(item.codigoProduto, 14) + Brancos(8) +
         B(item.descricao, 53) + B(item.unidade, 6) + "00000" +
         Z(SituacaoTributariaItem(item.totalizador), 4) + "00000" + std::string(13, '0');
}

}  // namespace sarvo
