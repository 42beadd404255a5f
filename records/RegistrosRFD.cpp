/*
 * Turns record images into fixed-width text lines, cuts such lines back into images, and puts
 * whole lines in file order. Tables list the fields of each record in column order (E17 and E18
 * share one). Monta walks a table to write and Separa walks the same table to read, so a changed
 * width or row order moves both directions together. The LinhaRFD and SeparaRegistro overloads
 * just pick the table, except that E14 recomputes its net value first. Sorting compares upper-case
 * prefixes and calls AntesNaOrdemRFD only among lines that share one.
 */
#include "records/RegistrosRFD.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/Cp1252.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// How Formata fills a column: Z goes through CompletaZeros, B through CampoTexto, and C keeps one
// byte. Reading ignores the form, since Separa cuts by width alone.
enum class Forma : uint8_t { Z, B, C };
// What SeparaRegistro does to a field after cutting it from the line.
enum class Trato : uint8_t { Nenhum, Apara, SemZerosEsquerda };

// One field of a record line: its form, width and the image field it comes from.
template <class R>
struct Campo {
  Forma forma;
  // Bytes the field takes in the line. Formata does not consult it for form C, so a C field must
  // have width 1 or reading would drift from writing.
  int largura;
  std::string R::*membro;
  // Used by Separa only; writing is not affected by it.
  Trato trato = Trato::Nenhum;
};

// The header columns the tables share. They are templates because a table of Campo<R> needs its
// pointers typed for R; a pointer to a RegistroRFD member converts to the derived record without a
// cast.
template <class R>
constexpr Campo<R> kCodigo{Forma::B, 3, &RegistroRFD::codigo};
template <class R>
constexpr Campo<R> kSerie{Forma::B, 20, &RegistroRFD::serie};
template <class R>
constexpr Campo<R> kLetraMF{Forma::B, 1, &RegistroRFD::letraMF};
template <class R>
constexpr Campo<R> kModelo{Forma::B, 20, &RegistroRFD::modelo};
template <class R>
constexpr Campo<R> kUsuario{Forma::Z, 2, &RegistroRFD::usuario};
template <class R>
constexpr Campo<R> kCOO{Forma::Z, 6, &RegistroRFD::coo};
template <class R>
constexpr Campo<R> kCCF{Forma::Z, 6, &RegistroRFD::ccf};

using E00 = RegistroE00;
// The user order follows the MF letter here and the model comes from modeloECF, so the header's
// modelo does not reach this line.
constexpr Campo<E00> kE00[] = {
    kCodigo<E00>,
    kSerie<E00>,
    kLetraMF<E00>,
    kUsuario<E00>,
    {Forma::B, 7, &E00::tipoECF},
    {Forma::B, 20, &E00::marca},
    {Forma::B, 20, &E00::modeloECF},
    kCOO<E00>,
    {Forma::Z, 2, &E00::numeroAplicativo},
    {Forma::Z, 14, &E00::cnpj},
    {Forma::Z, 14, &E00::ie},
    {Forma::Z, 14, &E00::im},
    {Forma::B, 40, &E00::razaoSocial},
    {Forma::B, 40, &E00::nomeAplicativo},
    {Forma::B, 10, &E00::versao},
    {Forma::B, 42, &E00::linha1},
    {Forma::B, 42, &E00::linha2},
};

using E01 = RegistroE01;
constexpr Campo<E01> kE01[] = {
    kCodigo<E01>,
    kSerie<E01>,
    kLetraMF<E01>,
    {Forma::B, 7, &E01::tipoECF},
    {Forma::B, 20, &E01::marca},
    {Forma::B, 20, &E01::modeloECF},
    {Forma::B, 10, &E01::versaoSB},
    {Forma::Z, 8, &E01::dataSB},
    {Forma::Z, 6, &E01::horaSB},
    {Forma::Z, 3, &E01::numeroECF},
    {Forma::Z, 14, &E01::cnpj},
    {Forma::B, 3, &E01::tipoArquivo},
    {Forma::Z, 6, &E01::crzInicial},
    {Forma::Z, 6, &E01::crzFinal},
    {Forma::Z, 8, &E01::dataInicial},
    {Forma::Z, 8, &E01::dataFinal},
    {Forma::B, 8, &E01::versaoGerador},
    {Forma::B, 15, &E01::versaoLeiaute},
};

using E02 = RegistroE02;
// The user order closes this line instead of following the model. The IE has form B because it can
// hold text such as "ISENTO", which has no place in a zero-padded column.
constexpr Campo<E02> kE02[] = {
    kCodigo<E02>,
    kSerie<E02>,
    kLetraMF<E02>,
    kModelo<E02>,
    {Forma::Z, 14, &E02::cnpj},
    {Forma::B, 14, &E02::ie, Trato::SemZerosEsquerda},
    {Forma::B, 40, &E02::nome, Trato::Apara},
    {Forma::B, 120, &E02::endereco, Trato::Apara},
    {Forma::Z, 8, &E02::data},
    {Forma::Z, 6, &E02::hora},
    {Forma::Z, 6, &E02::cro},
    {Forma::Z, 18, &E02::gt},
    kUsuario<E02>,
};

using E05 = RegistroE05;
constexpr Campo<E05> kE05[] = {
    kCodigo<E05>,
    kSerie<E05>,
    kLetraMF<E05>,
    kModelo<E05>,
    {Forma::Z, 14, &E05::cnpj},
    {Forma::Z, 8, &E05::data},
    {Forma::Z, 6, &E05::hora},
    {Forma::B, 10, &E05::codificacao},
};

using E06 = RegistroE06;
constexpr Campo<E06> kE06[] = {
    kCodigo<E06>,
    kSerie<E06>,
    kLetraMF<E06>,
    kModelo<E06>,
    {Forma::Z, 14, &E06::cnpj},
    {Forma::Z, 8, &E06::data},
    {Forma::Z, 6, &E06::hora},
    {Forma::B, 4, &E06::simbolo},
};

using E07 = RegistroE07;
constexpr Campo<E07> kE07[] = {
    kCodigo<E07>,
    kSerie<E07>,
    kLetraMF<E07>,
    kModelo<E07>,
    {Forma::B, 10, &E07::versao},
    {Forma::Z, 8, &E07::data},
};

using E08 = RegistroE08;
constexpr Campo<E08> kE08[] = {
    kCodigo<E08>,
    kSerie<E08>,
    kLetraMF<E08>,
    kModelo<E08>,
    {Forma::Z, 14, &E08::cnpj},
    {Forma::B, 20, &E08::numeroMFD},
};

using E09 = RegistroE09;
constexpr Campo<E09> kE09[] = {
    kCodigo<E09>,
    kSerie<E09>,
    kLetraMF<E09>,
    kModelo<E09>,
    {Forma::Z, 6, &E09::cro},
    {Forma::Z, 8, &E09::data},
    {Forma::Z, 6, &E09::hora},
    {Forma::C, 1, &E09::perda},
};

using E10 = RegistroE10;
constexpr Campo<E10> kE10[] = {
    kCodigo<E10>,
    kSerie<E10>,
    kLetraMF<E10>,
    kModelo<E10>,
    {Forma::Z, 6, &E10::sequencia},
    {Forma::Z, 8, &E10::data},
    {Forma::Z, 6, &E10::cooInicial},
    {Forma::Z, 6, &E10::cooFinal},
    {Forma::Z, 14, &E10::cnpj},
};

using E12 = RegistroE12;
// primeiroCOO has no column, so it is neither written nor read back.
constexpr Campo<E12> kE12[] = {
    kCodigo<E12>,
    kSerie<E12>,
    kLetraMF<E12>,
    kModelo<E12>,
    kUsuario<E12>,
    {Forma::Z, 6, &E12::crz},
    kCOO<E12>,
    {Forma::Z, 6, &E12::cro},
    {Forma::Z, 8, &E12::dataMovimento},
    {Forma::Z, 8, &E12::dataEmissao},
    {Forma::Z, 6, &E12::horaEmissao},
    {Forma::Z, 14, &E12::vendaBruta},
    {Forma::C, 1, &E12::descontoISSQN},
};

using E13 = RegistroE13;
constexpr Campo<E13> kE13[] = {
    kCodigo<E13>,
    kSerie<E13>,
    kLetraMF<E13>,
    kModelo<E13>,
    kUsuario<E13>,
    {Forma::Z, 6, &E13::crz},
    {Forma::B, 7, &E13::totalizador, Trato::Apara},
    {Forma::Z, 13, &E13::valor},
};

using E14 = RegistroE14;
// CCF comes before COO here, the reverse of E15 and E21.
constexpr Campo<E14> kE14[] = {
    kCodigo<E14>,
    kSerie<E14>,
    kLetraMF<E14>,
    kModelo<E14>,
    kUsuario<E14>,
    kCCF<E14>,
    kCOO<E14>,
    {Forma::Z, 8, &E14::data},
    {Forma::Z, 14, &E14::subtotal},
    {Forma::Z, 13, &E14::desconto},
    {Forma::B, 1, &E14::tipoDesconto},
    {Forma::Z, 13, &E14::acrescimo},
    {Forma::B, 1, &E14::tipoAcrescimo},
    {Forma::Z, 14, &E14::liquido},
    {Forma::C, 1, &E14::cancelado},
    {Forma::Z, 13, &E14::acrescimoCancelado},
    {Forma::B, 1, &E14::ordem},
    {Forma::B, 40, &E14::nomeComprador},
    {Forma::Z, 14, &E14::documentoComprador},
};

using E15 = RegistroE15;
// The header columns take 58 bytes, so the item number starts at byte 58 counted from 0. A changed
// width shifts each column after it, in writing and in reading.
constexpr Campo<E15> kE15[] = {
    kCodigo<E15>,
    kSerie<E15>,
    kLetraMF<E15>,
    kModelo<E15>,
    kUsuario<E15>,
    kCOO<E15>,
    kCCF<E15>,
    {Forma::Z, 3, &E15::item},
    {Forma::B, 14, &E15::codigoProduto},
    {Forma::B, 100, &E15::descricao},
    {Forma::Z, 7, &E15::quantidade},
    {Forma::B, 3, &E15::unidade},
    {Forma::Z, 8, &E15::valorUnitario},
    {Forma::Z, 8, &E15::desconto},
    {Forma::Z, 8, &E15::acrescimo},
    {Forma::Z, 14, &E15::liquido},
    {Forma::B, 7, &E15::totalizador, Trato::Apara},
    {Forma::C, 1, &E15::cancelado},
    {Forma::Z, 7, &E15::quantidadeCancelada},
    {Forma::Z, 13, &E15::valorCancelado},
    {Forma::Z, 13, &E15::acrescimoCancelado},
    {Forma::B, 1, &E15::arredondamento},
    {Forma::Z, 1, &E15::decimaisQuantidade},
    {Forma::Z, 1, &E15::decimaisValor},
};

using E16 = RegistroE16;
constexpr Campo<E16> kE16[] = {
    kCodigo<E16>,
    kSerie<E16>,
    kLetraMF<E16>,
    kModelo<E16>,
    kUsuario<E16>,
    kCOO<E16>,
    {Forma::Z, 6, &E16::gnf},
    {Forma::Z, 6, &E16::grg},
    {Forma::Z, 4, &E16::cdc},
    {Forma::Z, 6, &E16::crz},
    {Forma::B, 2, &E16::denominacao},
    {Forma::Z, 8, &E16::data},
    {Forma::Z, 6, &E16::hora},
};

using E17 = RegistroE17;
// Also the layout of E18. The code column, filled from codigo, is what tells the two lines apart.
constexpr Campo<E17> kE17[] = {
    kCodigo<E17>,
    kSerie<E17>,
    kLetraMF<E17>,
    kModelo<E17>,
    kUsuario<E17>,
    {Forma::Z, 6, &E17::crz},
    {Forma::B, 15, &E17::nome},
    {Forma::Z, 13, &E17::valor},
};

using E21 = RegistroE21;
constexpr Campo<E21> kE21[] = {
    kCodigo<E21>,
    kSerie<E21>,
    kLetraMF<E21>,
    kModelo<E21>,
    kUsuario<E21>,
    kCOO<E21>,
    kCCF<E21>,
    {Forma::Z, 6, &E21::gnf},
    {Forma::B, 15, &E21::meio},
    {Forma::Z, 13, &E21::valor},
    {Forma::C, 1, &E21::estorno},
    {Forma::Z, 13, &E21::valorEstornado},
};

// C leaves the switch and is handled after it, where a flag longer than one byte is cut to its
// first.
std::string Formata(Forma forma, std::string_view valor, int largura) {
  switch (forma) {
    case Forma::Z:
      return CompletaZeros(valor, largura);
    case Forma::B:
      return CampoTexto(valor, largura);
    case Forma::C:
      break;
  }
  // An empty flag would shorten the line and shift every column after it.
  return valor.empty() ? std::string(" ") : SemControle(valor.substr(0, 1));
}

// N is deduced from the table, so a new field needs only a new row, placed where its column
// belongs.
template <class R, std::size_t N>
std::string Monta(const R& r, const Campo<R> (&campos)[N]) {
  std::string linha;
  for (const Campo<R>& campo : campos)
    linha += Formata(campo.forma, r.*campo.membro, campo.largura);
  return linha;
}

// Moves an offset along the widths and overwrites each listed field, the record code included.
// Fields without a column keep their earlier value, which matters when one image is reused for
// many lines.
template <class R, std::size_t N>
void Separa(std::string_view linha, R& r, const Campo<R> (&campos)[N], std::size_t usados = N) {
  std::size_t posicao = 0;
  for (std::size_t i = 0; i < usados && i < N; ++i) {
    const Campo<R>& campo = campos[i];
    // substr throws when it starts past the end, so a short line takes the empty branch. Of a
    // 30-byte E13 line, the model gets the 6 bytes from byte 24 on and the later fields become
    // empty.
    std::string valor(posicao < linha.size() ? linha.substr(posicao, campo.largura) : "");
    switch (campo.trato) {
      case Trato::Apara:
        valor = Apara(valor);
        break;
      case Trato::SemZerosEsquerda:
        valor = TiraZerosEsquerda(valor);
        break;
      case Trato::Nenhum:
        break;
    }
    r.*campo.membro = std::move(valor);
    posicao += static_cast<std::size_t>(campo.largura);
  }
}

// A part of the date extension: 1-9 one digit, 10 and above a letter from "A".
std::string ParteExtensao(int valor) {
  // 12 gives "C", 31 gives "V" and 35 gives "Z". 36 gives "[" and a negative value brings a minus
  // sign, and ExtensaoPorData rejects both.
  return valor >= 10 ? std::string(1, static_cast<char>('A' + (valor - 10)))
                     : std::to_string(valor);
}

// Compares plain ASCII ranges, so the answer does not depend on the locale; lower case is refused.
bool LetraOuDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The upper-case table of the sort, built once from the cp1252 table.
const std::array<unsigned char, 256>& Maiusculas() {
  // A function-local static is built on the first call, and the language makes that initialization
  // thread-safe.
  static const std::array<unsigned char, 256> tabela = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
      t[c] = static_cast<unsigned char>(platform::UpperCp1252(static_cast<char>(c)));
    }
    return t;
  }();
  return tabela;
}

}  // namespace

// codigo is left alone, so an image keeps its own record type when it takes another record's
// header.
void CopiaCabecalhoRFD(RegistroRFD& imagem, const RegistroRFD& cabecalho) {
  imagem.serie = cabecalho.serie;
  imagem.letraMF = cabecalho.letraMF;
  imagem.modelo = cabecalho.modelo;
  imagem.usuario = cabecalho.usuario;
  imagem.coo = cabecalho.coo;
  imagem.ccf = cabecalho.ccf;
}

std::string LinhaRFD(const RegistroE00& r) {
  return Monta(r, kE00);
}
std::string LinhaRFD(const RegistroE01& r) {
  return Monta(r, kE01);
}
std::string LinhaRFD(const RegistroE02& r) {
  return Monta(r, kE02);
}
std::string LinhaRFD(const RegistroE05& r) {
  return Monta(r, kE05);
}
std::string LinhaRFD(const RegistroE06& r) {
  return Monta(r, kE06);
}
std::string LinhaRFD(const RegistroE07& r) {
  return Monta(r, kE07);
}
std::string LinhaRFD(const RegistroE08& r) {
  return Monta(r, kE08);
}
std::string LinhaRFD(const RegistroE09& r) {
  return Monta(r, kE09);
}
std::string LinhaRFD(const RegistroE10& r) {
  return Monta(r, kE10);
}
std::string LinhaRFD(const RegistroE12& r) {
  return Monta(r, kE12);
}
std::string LinhaRFD(const RegistroE13& r) {
  return Monta(r, kE13);
}
std::string LinhaRFD(const RegistroE15& r) {
  return Monta(r, kE15);
}
std::string LinhaRFD(const RegistroE16& r) {
  return Monta(r, kE16);
}
std::string LinhaRFD(const RegistroE17& r) {
  return Monta(r, kE17);
}
// The template argument is given because kE17 holds Campo<RegistroE17>; deducing R from an E18 as
// well would conflict and not compile.
std::string LinhaRFD(const RegistroE18& r) {
  return Monta<RegistroE17>(r, kE17);
}
std::string LinhaRFD(const RegistroE21& r) {
  return Monta(r, kE21);
}

// The net value is computed on a copy, so the caller's image keeps its own liquido, which is not
// what the line shows. Subtotal "1000", surcharge "50" and discount "200" write 850, zero-padded
// to 14.
std::string LinhaRFD(const RegistroE14& r) {
  RegistroE14 escrito = r;
  escrito.liquido = std::to_string(InteiroDosDigitos(r.subtotal) + InteiroDosDigitos(r.acrescimo) -
                                   InteiroDosDigitos(r.desconto));
  return Monta(escrito, kE14);
}

// The fixed part takes 44 bytes (3 + 20 + 1 + 20) and the counters follow unchanged, so their
// width is the caller's responsibility.
std::string LinhaE11(const RegistroRFD& cabecalho, std::string_view contadores) {
  return "E11" + CampoTexto(cabecalho.serie, 20) + CampoTexto(cabecalho.letraMF, 1) +
         CampoTexto(cabecalho.modelo, 20) + std::string(contadores);
}

// E01 has no column for modelo, usuario, coo and ccf, so these keep what the image held before.
void SeparaRegistro(std::string_view linha, RegistroE01& r) {
  Separa(linha, r, kE01);
}
void SeparaRegistro(std::string_view linha, RegistroE02& r) {
  Separa(linha, r, kE02);
}
void SeparaRegistro(std::string_view linha, RegistroE12& r) {
  Separa(linha, r, kE12);
}
void SeparaRegistro(std::string_view linha, RegistroE13& r) {
  Separa(linha, r, kE13);
}
void SeparaRegistro(std::string_view linha, RegistroE14& r) {
  Separa(linha, r, kE14);
}
void SeparaRegistro(std::string_view linha, RegistroE15& r) {
  Separa(linha, r, kE15);
}

// "20240305" gives day "5", month "3" and year 2024 - 2010 + 10 = 24, the letter "O": ".53O". An
// empty date gives year 0, whose part is "-2000", and the minus sign makes the result empty.
std::string ExtensaoPorData(std::string_view data) {
  auto parte = [&](std::size_t inicio, std::size_t tamanho) {
    return static_cast<int>(
        InteiroOuPadrao(inicio < data.size() ? data.substr(inicio, tamanho) : "", 0));
  };
  const int ano = parte(0, 4);
  std::string extensao = ".";
  extensao += ParteExtensao(parte(6, 2));
  extensao += ParteExtensao(parte(4, 2));
  // Adding 10 puts 2010 on "A", the first letter ParteExtensao gives. Years 2000 to 2009 stay one
  // digit, and 1999 becomes "-1", which the check below refuses.
  extensao += ano >= 2010 ? ParteExtensao(ano - 2010 + 10) : std::to_string(ano - 2000);
  for (std::size_t i = 1; i < extensao.size(); ++i) {
    if (!LetraOuDigito(extensao[i])) return {};
  }
  return extensao;
}

// "31/12/2009" is reduced to "31122009" and its parts are joined as "2009", "12", "31". Day and
// month need their leading zeros, since the parts are found by position. Missing digits are not
// filled in, so a short date gives a short result.
std::string InverteData(std::string_view data) {
  const std::string d = SomenteDigitos(data);
  auto parte = [&](std::size_t inicio, std::size_t tamanho) {
    return inicio < d.size() ? d.substr(inicio, tamanho) : std::string();
  };
  return parte(4, 4) + parte(2, 2) + parte(0, 2);
}

// Bytes other than digits are skipped, signs and separators included: "1.234,50" gives 123450 and
// "-5" gives 5.
int64_t InteiroDosDigitos(std::string_view texto) {
  // The first 18 digits, read in place: a month's items call this three times each.
  int64_t valor = 0;
  int digitos = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') continue;
    // Eighteen digits always fit in int64_t, while nineteen could overflow. Digits after the
    // eighteenth are dropped.
    if (++digitos > 18) break;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

// Unit value 333, quantity 1500 and decimals "2" give 499500 / 1000 = 499, the half being cut off.
// A net total of 500 without discount or surcharge then differs by 1, so the flag becomes "A".
void MarcaArredondamento(RegistroE15& item) {
  // Fields that are not plain digits count as 0.
  auto inteiro = [](std::string_view texto) {
    // InteiroDosDigitos alone would skip the foreign bytes and make a number of the digits left,
    // so the check comes first.
    return !texto.empty() && EhNumerico(texto) ? InteiroDosDigitos(texto) : 0;
  };
  const int64_t unitario = inteiro(item.valorUnitario);
  const int64_t quantidade = inteiro(item.quantidade);
  if (unitario >= 100000 || quantidade >= 1000000) return;
  const int64_t produto = unitario * quantidade / (item.decimaisValor == "3" ? 10000 : 1000);
  // Undoes discount and surcharge to get back the gross value: net 450, discount 60 and surcharge
  // 10 give 500.
  const int64_t total = inteiro(item.liquido) + inteiro(item.desconto) - inteiro(item.acrescimo);
  if (produto - total == 1 || total - produto == 1) item.arredondamento = 'A';
}

void ItemComoEscrito(RegistroE15& item, bool cupomCancelado) {
  // The whole coupon is cancelled: its items are not cancelled one by one.
  if (cupomCancelado) item.cancelado = 'N';
  // The trimmed text serves only the test; a description with any content keeps its blanks.
  if (Apara(item.descricao).empty()) item.descricao = "ERRO DESCRICAO";
}

// Compares in three steps: upper-case bytes, then length, then raw bytes. "abc" comes before
// "ABD", "ab" before "abc", and "ABC" before "abc". Only identical lines tie, which
// OrdenaNaOrdemRFD relies on.
bool AntesNaOrdemRFD(std::string_view a, std::string_view b) {
  const auto& maiuscula = Maiusculas();
  const std::size_t n = std::min(a.size(), b.size());
  // Equal bytes are equal letters: start at the first byte that differs, eight at a time.
  std::size_t igual = 0;
  // memcpy reads the eight bytes without needing alignment. The numbers are tested only for
  // equality, so the machine's byte order does not matter here.
  for (uint64_t x, y; igual + 8 <= n; igual += 8) {
    std::memcpy(&x, a.data() + igual, 8);
    std::memcpy(&y, b.data() + igual, 8);
    if (x != y) break;
  }
  // Resumes at the start of the block that differed. Bytes that differ only in case are passed
  // over, so the walk may run to the end of the shorter line.
  for (std::size_t i = igual; i < n; ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and index outside the table.
    const unsigned char x = maiuscula[static_cast<unsigned char>(a[i])];
    const unsigned char y = maiuscula[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only when the lines have equal length and the same upper-case form; the raw bytes
  // settle it.
  return a < b;
}

namespace {

// A line with its first 16 bytes in upper case as two big-endian numbers (zero past its end):
// numbers that differ order two lines as AntesNaOrdemRFD does (a zero byte is the least), so
// most comparisons read no line, and those that must read lines of one prefix, near each other.
struct LinhaComPrefixo {
  uint64_t alto = 0, baixo = 0;
  std::string_view linha;
};

// Byte 0 goes to the top 8 bits of alto (shift 56) and byte 7 to the lowest; byte 8 starts again
// at the top of baixo. Comparing the numbers is thus comparing the bytes from left to right.
LinhaComPrefixo ComPrefixo(std::string_view linha) {
  const auto& maiuscula = Maiusculas();
  LinhaComPrefixo comPrefixo{0, 0, linha};
  for (std::size_t i = 0; i < 16; ++i) {
    const uint64_t byte = i < linha.size() ? maiuscula[static_cast<unsigned char>(linha[i])] : 0;
    (i < 8 ? comPrefixo.alto : comPrefixo.baixo) |= byte << (8 * (7 - i % 8));
  }
  return comPrefixo;
}

}  // namespace

// Reorders the views only. The text they point to is not moved and must stay alive, since the keys
// hold views of it too. In lines from the tables above, the 16-byte prefix covers the record code
// and 13 bytes of the serial.
void OrdenaNaOrdemRFD(std::span<std::string_view> linhas) {
  std::vector<LinhaComPrefixo> chaves;
  chaves.reserve(linhas.size());
  for (std::string_view linha : linhas) chaves.push_back(ComPrefixo(linha));
  // By prefix first, keeping the file's order within a prefix: the lines of one prefix then lie
  // together, and often already in order (a day's items, a document's lines, as written).
  std::stable_sort(chaves.begin(), chaves.end(),
                   [](const LinhaComPrefixo& a, const LinhaComPrefixo& b) {
                     return a.alto != b.alto ? a.alto < b.alto : a.baixo < b.baixo;
                   });
  auto porLinha = [](const LinhaComPrefixo& a, const LinhaComPrefixo& b) {
    return AntesNaOrdemRFD(a.linha, b.linha);
  };
  // Each pass takes one run of equal prefixes. The run holds at least its first line, so fim is
  // past inicio and the loop advances.
  for (auto inicio = chaves.begin(); inicio != chaves.end();) {
    auto fim = std::find_if(inicio, chaves.end(), [&](const LinhaComPrefixo& c) {
      return c.alto != inicio->alto || c.baixo != inicio->baixo;
    });
    // Lines equal in this order are equal bytes, so a sort that is not stable gives the same text.
    if (!std::is_sorted(inicio, fim, porLinha)) std::sort(inicio, fim, porLinha);
    inicio = fim;
  }
  for (std::size_t i = 0; i < linhas.size(); ++i) linhas[i] = chaves[i].linha;
}

// Removes bytes and puts nothing in their place, so different names can become equal and a name
// can come back empty.
std::string NomeSeguroArquivo(std::string_view nome) {
  std::string seguro;
  for (char c : nome) {
    // As a signed char an accented cp1252 byte would be negative, fall below 0x20 and be dropped.
    auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) continue;
    seguro += c;
  }
  // Runs after the filter because dropping a separator can bring two dots together: "./." becomes
  // ".." and is then removed. The search repeats until no pair is left, so "..." leaves one dot.
  for (std::size_t ponto; (ponto = seguro.find("..")) != std::string::npos;) seguro.erase(ponto, 2);
  return seguro;
}

}  // namespace sarvo
