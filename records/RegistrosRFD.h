// The RFD records: the memory image of each record type, its text line (record code, then the
// fields with no separator; Z n = digits zero-padded to n, B n = blank-padded or cut to n, C = one
// character, a blank when empty), the splitter that reads a fixed-width line back into an image,
// and the small rules every RFD file shares (file extension by date, item rounding flag).
// Texts are cp1252 bytes and every width is a byte count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sarvo {

// The record code and the common header that every image starts with.
struct RegistroRFD {
  std::string codigo;
  std::string serie, letraMF, modelo, usuario, coo, ccf;
};

// Identification of the application; coo is the [SoftwareHouse] COO, not the document's.
struct RegistroE00 : RegistroRFD {
  std::string tipoECF, marca, modeloECF, numeroAplicativo, cnpj, ie, im, razaoSocial,
      nomeAplicativo, versao, linha1, linha2;
};
// Identification of the ECF.
struct RegistroE01 : RegistroRFD {
  std::string tipoECF, marca, modeloECF, versaoSB, dataSB, horaSB, numeroECF, cnpj, tipoArquivo,
      crzInicial, crzFinal, dataInicial, dataFinal, versaoGerador, versaoLeiaute;
};
// The current user; usuario is the user order.
struct RegistroE02 : RegistroRFD {
  std::string cnpj, ie, nome, endereco, data, hora, cro, gt;
};
struct RegistroE05 : RegistroRFD {  // GT coding: ten characters
  std::string cnpj, data, hora, codificacao;
};
struct RegistroE06 : RegistroRFD {  // currency symbol
  std::string cnpj, data, hora, simbolo;
};
struct RegistroE07 : RegistroRFD {  // basic-software version
  std::string versao, data;
};
struct RegistroE08 : RegistroRFD {  // MFD device
  std::string cnpj, numeroMFD;
};
struct RegistroE09 : RegistroRFD {  // technical intervention; perda "S" or "N"
  std::string cro, data, hora, perda;
};
struct RegistroE10 : RegistroRFD {  // detail-tape print
  std::string sequencia, data, cooInicial, cooFinal, cnpj;
};
// Z reduction.
struct RegistroE12 : RegistroRFD {
  std::string crz, cro, dataMovimento, dataEmissao, horaEmissao, vendaBruta, descontoISSQN,
      primeiroCOO;
};
// Partial totalizer of the Z.
struct RegistroE13 : RegistroRFD {
  std::string crz, totalizador, valor;
};
// Fiscal coupon.
struct RegistroE14 : RegistroRFD {
  std::string data, subtotal, desconto, tipoDesconto, acrescimo, tipoAcrescimo, liquido, cancelado,
      acrescimoCancelado, ordem, nomeComprador, documentoComprador;
};
// Coupon item.
struct RegistroE15 : RegistroRFD {
  std::string item, codigoProduto, descricao, quantidade, unidade, valorUnitario, desconto,
      acrescimo, liquido, totalizador, cancelado, quantidadeCancelada, valorCancelado,
      acrescimoCancelado, arredondamento, decimaisQuantidade, decimaisValor;
};
// Other document.
struct RegistroE16 : RegistroRFD {
  std::string gnf, grg, cdc, crz, denominacao, data, hora;
};
// Non-fiscal totalizer (E17) or payment means (E18) of the Z.
struct RegistroE17 : RegistroRFD {
  std::string crz, nome, valor;
};
struct RegistroE18 : RegistroE17 {};
// Payment of a document.
struct RegistroE21 : RegistroRFD {
  std::string gnf, meio, valor, estorno, valorEstornado;
};

// The current image of every record type, kept for a conversion (and, for Sintegra, after it).
struct ImagensRFD {
  RegistroE00 e00;
  RegistroE01 e01;
  RegistroE02 e02;
  RegistroE05 e05;
  RegistroE06 e06;
  RegistroE07 e07;
  RegistroE08 e08;
  RegistroE09 e09;
  RegistroE10 e10;
  RegistroE12 e12;
  RegistroE13 e13;
  RegistroE14 e14;
  RegistroE15 e15;
  RegistroE16 e16;
  RegistroE17 e17;
  RegistroE18 e18;
  RegistroE21 e21;
};

// Copies the six header fields (serial, MF letter, model, user order, COO, CCF).
void CopiaCabecalhoRFD(RegistroRFD& imagem, const RegistroRFD& cabecalho);

// The record's text line, without the line end. E14 writes its net total as subtotal + surcharge
// - discount. Lengths: E00 297, E01 166, E02 272, E05 82, E06 76, E07 62, E08 78, E09 65,
// E10 84, E12 101, E13 72, E14 191, E15 267, E16 90, E17 and E18 80, E21 106.
std::string LinhaRFD(const RegistroE00& r);
std::string LinhaRFD(const RegistroE01& r);
std::string LinhaRFD(const RegistroE02& r);
std::string LinhaRFD(const RegistroE05& r);
std::string LinhaRFD(const RegistroE06& r);
std::string LinhaRFD(const RegistroE07& r);
std::string LinhaRFD(const RegistroE08& r);
std::string LinhaRFD(const RegistroE09& r);
std::string LinhaRFD(const RegistroE10& r);
std::string LinhaRFD(const RegistroE12& r);
std::string LinhaRFD(const RegistroE13& r);
std::string LinhaRFD(const RegistroE14& r);
std::string LinhaRFD(const RegistroE15& r);
std::string LinhaRFD(const RegistroE16& r);
std::string LinhaRFD(const RegistroE17& r);
std::string LinhaRFD(const RegistroE18& r);
std::string LinhaRFD(const RegistroE21& r);
// E11: "E11", serial B 20, MF letter B 1, model B 20, then the counters text as given.
std::string LinhaE11(const RegistroRFD& cabecalho, std::string_view contadores);

// Splits a fixed-width line of an ATO COTEPE 17/04 file into the image by the record's widths
// (the widths of its line above; of E15 the first 24 fields). A line shorter than the widths
// gives empty trailing fields. E02 IE loses its leading zeros; E02 name and address, the E13
// and E15 totalizers are trimmed; every other field is kept as cut, blanks included.
void SeparaRegistro(std::string_view linha, RegistroE01& r);
void SeparaRegistro(std::string_view linha, RegistroE02& r);
void SeparaRegistro(std::string_view linha, RegistroE12& r);
void SeparaRegistro(std::string_view linha, RegistroE13& r);
void SeparaRegistro(std::string_view linha, RegistroE14& r);
void SeparaRegistro(std::string_view linha, RegistroE15& r);

// File extension of a movement date "yyyymmdd": "." + day, month (1-9 a digit, 10 and above
// "A", "B" ...) + year (2010 and later "A" + year - 2010; earlier year - 2000). 31/12/2009 gives
// ".VC9". Empty when a part would not give a letter or digit (a year after 2035, a day or month
// above 35): the caller must not name a file with it.
std::string ExtensaoPorData(std::string_view data);

// "dd/mm/yyyy" (any separators) as "yyyymmdd": the digits rearranged.
std::string InverteData(std::string_view data);

// Integer of the digits of a stored field (0 when it holds none).
int64_t InteiroDosDigitos(std::string_view texto);

// Sets the item's rounding flag to "A" when unit value x quantity (/10000 with unit-value
// decimals "3", else /1000) and net total + discount - surcharge differ by exactly 1; only for
// unit values below 100000 and quantities below 1000000. Otherwise the flag stays.
void MarcaArredondamento(RegistroE15& item);

// An item as its coupon's file writes it: not cancelled on its own when the whole coupon is
// (cupomCancelado), "ERRO DESCRICAO" when its description is blank.
void ItemComoEscrito(RegistroE15& item, bool cupomCancelado);

// Text order of an RFD file: cp1252 upper case first, then bytes.
bool AntesNaOrdemRFD(std::string_view a, std::string_view b);
// Sorts the lines by AntesNaOrdemRFD (lines equal in that order are equal bytes, so the order
// is the same as a stable sort's).
void OrdenaNaOrdemRFD(std::span<std::string_view> linhas);

// A name for a file built from printer data: path separators, ".." and control bytes removed.
std::string NomeSeguroArquivo(std::string_view nome);

}  // namespace sarvo
