/*
 * Records diagnostic messages while Homologar is on. GravaLog is the single way to the files: it
 * masks password values, then appends the same text scrambled to HOMOL.DAT and readable to
 * LOG.DAT, each with its own time stamp. EmbaralhaLinha draws its keys from a generator kept per
 * thread, which GravaLog reseeds from the clock just before. DumpHex stands apart and just formats
 * bytes for a caller's message.
 */
#include "core/Log.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "platform/Clock.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Drawn from by EmbaralhaLinha; GravaLog seeds it from the clock before every message.
thread_local std::mt19937 gerador;

char Minuscula(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// chave must be in lower case, since just texto is folded. The position returned counts from the
// start of texto, not from inicio. Adding in the loop test, rather than subtracting, keeps a text
// shorter than chave from wrapping around.
std::size_t BuscaSemCaixa(std::string_view texto, std::string_view chave, std::size_t inicio) {
  for (std::size_t i = inicio; i + chave.size() <= texto.size(); ++i) {
    std::size_t j = 0;
    while (j < chave.size() && Minuscula(texto[i + j]) == chave[j]) ++j;
    if (j == chave.size()) return i;
  }
  return std::string_view::npos;
}

// Time of day in seconds since midnight, fraction included, in the shortest exact decimal text.
std::string SegundosDoDia(const platform::LocalTime& hora) {
  // 01:02:03.500 gives 3723.5.
  double segundos =
      hora.hour * 3600.0 + hora.minute * 60.0 + hora.second + hora.millisecond / 1000.0;
  char texto[32];
  // to_chars writes no terminator, so the string is built from the two pointers.
  auto fim = std::to_chars(texto, texto + sizeof texto, segundos).ptr;
  return std::string(texto, fim);
}

// LOG.DAT stamp: dd/mm/yyyy hh:mm:ss.
std::string DataHora(const platform::LocalTime& hora) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", hora.day, hora.month,
                hora.year, hora.hour, hora.minute, hora.second);
  return texto;
}

}  // namespace

void GravaLog(const Biblioteca& b, std::string_view mensagem) {
  if (!b.Homologar) return;
  // Exports that run without the exchange lock log too.
  static std::mutex travaLog;
  // Held across both appends, so lines from different threads keep the same order in the two
  // files.
  std::lock_guard<std::mutex> trava(travaLog);
  auto agora = platform::CurrentClock().WallNow();
  auto semente = static_cast<uint64_t>(agora.time_since_epoch().count());
  // The generator takes a 32-bit seed; folding the upper half of the clock count into the lower
  // lets both halves count.
  gerador.seed(static_cast<uint32_t>(semente ^ (semente >> 32)));
  platform::LocalTime hora = platform::ToLocalTime(agora);
  std::string texto = MascaraSenhas(mensagem);
  // A log line that cannot be written fails no call.
  static_cast<void>(
      AnexaLinhaArquivo("HOMOL.DAT", EmbaralhaLinha(SegundosDoDia(hora) + "**" + texto)));
  static_cast<void>(AnexaLinhaArquivo("LOG.DAT", DataHora(hora) + "=>" + texto));
}

void AvisoDepuracao(const Biblioteca& b, std::string_view mensagem) {
  GravaLog(b, mensagem);
  // The length is passed because a string_view need not end in a null character.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(mensagem.size()), mensagem.data());
}

void GravaVersaoLog(const Biblioteca& b) {
  GravaLog(b, kBannerVersao);
}

std::string EmbaralhaLinha(std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::uniform_int_distribution<int> sorteio(0, 254);
  std::string linha;
  linha.reserve(texto.size() * 4);
  for (char c : texto) {
    int chave = sorteio(gerador);
    // Even draws move up by one, so keys are the odd numbers 1 to 255. A key is never 0, which
    // would leave the byte unchanged. 'A' (41 hex) with key 11 hex gives 50, written as "5011".
    if (chave % 2 == 0) ++chave;
    int embaralhado = static_cast<unsigned char>(c) ^ chave;
    for (int byte : {embaralhado, chave}) {
      linha += kHex[byte >> 4];
      linha += kHex[byte & 0x0F];
    }
  }
  return linha;
}

// A non-empty value becomes four asterisks whatever its length; quotes around it stay.
std::string MascaraSenhas(std::string_view texto) {
  static constexpr std::string_view kChave = "senha=";
  std::string resultado;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t achado = BuscaSemCaixa(texto, kChave, i);
    if (achado == std::string_view::npos) {
      resultado.append(texto.substr(i));
      break;
    }
    std::size_t valor = achado + kChave.size();
    std::size_t fim;
    if (valor < texto.size() && texto[valor] == '"') {
      ++valor;
      fim = texto.find('"', valor);
    } else {
      // An unquoted value ends at a blank or a semicolon; a value with no closing mark runs to the
      // end of the text.
      fim = texto.find_first_of(" ;", valor);
    }
    if (fim == std::string_view::npos) fim = texto.size();
    // Copies up to the value, opening quote included. The closing mark is left for the next pass,
    // so Senha="123" X=1 becomes Senha="****" X=1.
    resultado.append(texto.substr(i, valor - i));
    // An empty value gets no asterisks, so the log still shows that none was given.
    if (fim > valor) resultado += "****";
    i = fim;
  }
  return resultado;
}

std::string DumpHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string texto;
  for (char c : bytes) {
    // Without the unsigned cast, bytes above 7F could be negative and index outside kHex.
    auto byte = static_cast<unsigned char>(c);
    texto += kHex[byte >> 4];
    texto += kHex[byte & 0x0F];
    texto += ' ';
  }
  return texto;
}

}  // namespace sarvo
