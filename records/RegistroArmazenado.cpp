/*
 * Turns record images into fixed-length byte records and back, driven by one field table per type.
 * ComImagem pairs a type number with its image and table, and sizing, writing and reading go
 * through it, so the three share one layout. ArmazemDocumentoMemoria keeps one byte string per
 * type and finds a record by multiplying its index by the record size. Reading fills the same
 * shared images that writing takes its values from, so a read replaces the type's current image.
 */
#include "records/RegistroArmazenado.h"

#include <algorithm>
#include <array>

namespace sarvo {

namespace {

// One stored field: the image field and its capacity.
template <class R>
struct Capacidade {
  std::string R::*membro;
  std::size_t bytes;
};

// The header fields belong to the base record; as a template the table gives them as members of
// each derived type, so one list serves them all.
template <class R>
constexpr Capacidade<R> kCabecalho[] = {
    {&RegistroRFD::codigo, 3},  {&RegistroRFD::serie, 20},  {&RegistroRFD::letraMF, 1},
    {&RegistroRFD::modelo, 20}, {&RegistroRFD::usuario, 2}, {&RegistroRFD::coo, 6},
    {&RegistroRFD::ccf, 6},
};

using E12 = RegistroE12;
// The order and capacities in these tables are the byte layout itself: moving or resizing an entry
// changes where every later field is found in a stored record.
constexpr Capacidade<E12> kE12[] = {
    {&E12::crz, 6},           {&E12::cro, 6},         {&E12::dataMovimento, 8},
    {&E12::dataEmissao, 8},   {&E12::horaEmissao, 6}, {&E12::vendaBruta, 14},
    {&E12::descontoISSQN, 1}, {&E12::primeiroCOO, 6},
};
using E13 = RegistroE13;
constexpr Capacidade<E13> kE13[] = {{&E13::crz, 6}, {&E13::totalizador, 7}, {&E13::valor, 13}};
using E14 = RegistroE14;
constexpr Capacidade<E14> kE14[] = {
    {&E14::data, 8},         {&E14::subtotal, 14},      {&E14::desconto, 13},
    {&E14::tipoDesconto, 1}, {&E14::acrescimo, 13},     {&E14::tipoAcrescimo, 1},
    {&E14::liquido, 14},     {&E14::cancelado, 1},      {&E14::acrescimoCancelado, 13},
    {&E14::ordem, 1},        {&E14::nomeComprador, 40}, {&E14::documentoComprador, 14},
};
using E15 = RegistroE15;
constexpr Capacidade<E15> kE15[] = {
    {&E15::item, 3},
    {&E15::codigoProduto, 14},
    {&E15::descricao, 100},
    {&E15::quantidade, 7},
    {&E15::unidade, 3},
    {&E15::valorUnitario, 8},
    {&E15::desconto, 8},
    {&E15::acrescimo, 8},
    {&E15::liquido, 14},
    {&E15::totalizador, 7},
    {&E15::cancelado, 1},
    {&E15::quantidadeCancelada, 7},
    {&E15::valorCancelado, 13},
    {&E15::acrescimoCancelado, 13},
    {&E15::arredondamento, 1},
    {&E15::decimaisQuantidade, 1},
    {&E15::decimaisValor, 1},
};
using E16 = RegistroE16;
constexpr Capacidade<E16> kE16[] = {
    {&E16::gnf, 6},         {&E16::grg, 6},  {&E16::cdc, 4},  {&E16::crz, 6},
    {&E16::denominacao, 2}, {&E16::data, 8}, {&E16::hora, 6},
};
using E17 = RegistroE17;
constexpr Capacidade<E17> kE17[] = {{&E17::crz, 6}, {&E17::nome, 15}, {&E17::valor, 13}};
using E21 = RegistroE21;
constexpr Capacidade<E21> kE21[] = {
    {&E21::gnf, 6},     {&E21::meio, 15},           {&E21::valor, 13},
    {&E21::estorno, 1}, {&E21::valorEstornado, 13},
};

template <class R, std::size_t N>
constexpr std::size_t Soma(const Capacidade<R> (&campos)[N]) {
  std::size_t soma = 0;
  // The extra byte is the field's length byte.
  for (const Capacidade<R>& campo : campos) soma += campo.bytes + 1;
  return soma;
}

// The seven header fields hold 58 bytes, and their length bytes make it 65. E13 adds 26 + 3 = 29,
// giving 94.
constexpr std::size_t kBytesCabecalho = Soma(kCabecalho<RegistroRFD>);
// These checks stop the build when a table edit changes a record's size. Swapping two fields keeps
// the sum and passes unnoticed.
static_assert(kBytesCabecalho + Soma(kE12) == 128);
static_assert(kBytesCabecalho + Soma(kE13) == 94);
static_assert(kBytesCabecalho + Soma(kE14) == 210);
static_assert(kBytesCabecalho + Soma(kE15) == 291);
static_assert(kBytesCabecalho + Soma(kE16) == 110);
static_assert(kBytesCabecalho + Soma(kE17) == 102);
static_assert(kBytesCabecalho + Soma(kE21) == 118);

template <class R, std::size_t N>
void GravaCampos(const R& r, const Capacidade<R> (&campos)[N], std::string& bytes) {
  for (const Capacidade<R>& campo : campos) {
    const std::string& valor = r.*campo.membro;
    const std::size_t tamanho = std::min(valor.size(), campo.bytes);
    // The largest capacity is 100, so the length fits in one byte. "123" in a field of 6 is stored
    // as 3, the three digits and three zero bytes.
    bytes += static_cast<char>(tamanho);
    bytes.append(valor, 0, tamanho);
    bytes.append(campo.bytes - tamanho, '\0');
  }
}

template <class R, std::size_t N>
void LeCampos(R& r, const Capacidade<R> (&campos)[N], std::string_view& bytes) {
  for (const Capacidade<R>& campo : campos) {
    // The length byte is read as unsigned, since char may be signed, and is held to the capacity
    // so that a field cannot run into the next one.
    const std::size_t tamanho =
        std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), campo.bytes);
    r.*campo.membro = std::string(bytes.substr(1, tamanho));
    // bytes is a reference, so it moves past each field and the type's own table continues where
    // the header ended. The caller must supply a whole record, because no length is checked here.
    bytes.remove_prefix(campo.bytes + 1);
  }
}

template <class R, std::size_t N>
std::string Serializa(const R& r, const Capacidade<R> (&campos)[N]) {
  std::string bytes;
  GravaCampos<R>(r, kCabecalho<R>, bytes);
  GravaCampos(r, campos, bytes);
  return bytes;
}

template <class R, std::size_t N>
void Desserializa(std::string_view bytes, R& r, const Capacidade<R> (&campos)[N]) {
  LeCampos<R>(r, kCabecalho<R>, bytes);
  LeCampos(r, campos, bytes);
}

// Calls f(image, its storage table) for the type; false for a type that is not stored.
template <class F>
bool ComImagem(ImagensRFD& imagens, int tipo, F&& f) {
  switch (tipo) {
    case kTipoE12:
      f(imagens.e12, kE12);
      return true;
    case kTipoE13:
      f(imagens.e13, kE13);
      return true;
    case kTipoE14:
      f(imagens.e14, kE14);
      return true;
    case kTipoE15:
      f(imagens.e15, kE15);
      return true;
    case kTipoE16:
      f(imagens.e16, kE16);
      return true;
    case kTipoE17:
      // E17 and E18 are both handled as RegistroE17, so one table describes the two.
      f(static_cast<RegistroE17&>(imagens.e17), kE17);
      return true;
    case kTipoE18:
      f(static_cast<RegistroE17&>(imagens.e18), kE17);
      return true;
    case kTipoE21:
      f(imagens.e21, kE21);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::size_t TamanhoRegistroRFD(int tipo) {
  // Asked for at every read of a record: worked out once.
  static const std::array<std::size_t, kTipoE21 + 1> tamanhos = [] {
    std::array<std::size_t, kTipoE21 + 1> t{};
    // The images only select the table for each type; their contents are not used. E19 and E20
    // never reach the lambda and keep size 0.
    ImagensRFD nenhuma;
    for (int i = kTipoE12; i <= kTipoE21; ++i) {
      ComImagem(nenhuma, i,
                [&](auto&, const auto& campos) { t[i] = kBytesCabecalho + Soma(campos); });
    }
    return t;
  }();
  return tipo >= 0 && tipo <= kTipoE21 ? tamanhos[tipo] : 0;
}

std::string GravaImagemRFD(ImagensRFD& imagens, int tipo) {
  // This changes the caller's E15 image as well as the bytes, which is why imagens is not const.
  if (tipo == kTipoE15) MarcaArredondamento(imagens.e15);
  std::string bytes;
  ComImagem(imagens, tipo, [&](auto& r, const auto& campos) { bytes = Serializa(r, campos); });
  return bytes;
}

void LeImagemRFD(std::string_view bytes, ImagensRFD& imagens, int tipo) {
  // Short input leaves the image as it was. A type that is not stored has size 0 and passes this
  // test, but ComImagem then does nothing.
  if (bytes.size() < TamanhoRegistroRFD(tipo)) return;
  ComImagem(imagens, tipo, [&](auto& r, const auto& campos) { Desserializa(bytes, r, campos); });
}

void GravaNoIndice(std::string& arquivo, std::string_view registro, int indice) {
  // The offset comes from this record's own size, so one string must hold records of a single
  // type. A 94-byte record at index 2 starts at 188, and an empty string grows to 282.
  const std::size_t inicio = static_cast<std::size_t>(indice) * registro.size();
  if (arquivo.size() < inicio + registro.size()) arquivo.resize(inicio + registro.size(), '\0');
  arquivo.replace(inicio, registro.size(), registro);
}

bool ArmazemDocumentoMemoria::Grava(ImagensRFD& imagens, int tipo, int indice) {
  if (indice < 0) return false;
  const std::string bytes = GravaImagemRFD(imagens, tipo);
  // A type that is not stored gives no bytes, so arquivos_ is not indexed with it and the call
  // still returns true.
  if (!bytes.empty()) GravaNoIndice(arquivos_[static_cast<std::size_t>(tipo)], bytes, indice);
  return true;
}

bool ArmazemDocumentoMemoria::Le(ImagensRFD& imagens, int tipo, int indice) {
  const std::size_t tamanho = TamanhoRegistroRFD(tipo);
  // The size test comes first because it rejects type numbers outside arquivos_ before they are
  // used as an index.
  if (tamanho == 0 || indice < 0 || indice >= Conta(tipo)) return false;
  LeImagemRFD(std::string_view(arquivos_[static_cast<std::size_t>(tipo)])
                  .substr(static_cast<std::size_t>(indice) * tamanho, tamanho),
              imagens, tipo);
  return true;
}

int ArmazemDocumentoMemoria::Conta(int tipo) {
  const std::size_t tamanho = TamanhoRegistroRFD(tipo);
  // Gaps count too: a single record written at index 2 makes this 3, and reading index 0 then
  // gives empty fields.
  return tamanho == 0
             ? 0
             : static_cast<int>(arquivos_[static_cast<std::size_t>(tipo)].size() / tamanho);
}

void ArmazemDocumentoMemoria::Apaga() {
  // The strings are emptied but their slots stay, so the store can be indexed by type again for
  // the next document.
  for (std::string& arquivo : arquivos_) arquivo.clear();
}

}  // namespace sarvo
