#include "core/Impressao.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/Texto.h"
#include "core/TextoRico.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"

namespace sarvo {

namespace {

constexpr char kImagem[] = "IMPR.TXT";
constexpr char kTexto[] = "IMPR2.TXT";
constexpr unsigned char kEsc = 27;
constexpr int kColunas = 48;
constexpr int kColunasCondensado = 57;
const std::string kLinhaTracos(kColunas, '-');

int32_t Falha(Biblioteca& b, int32_t codigo, std::string mensagem) {
  b.MensagemErro = std::move(mensagem);
  b.UltimoErro = codigo;
  GravaLog(b, "---[" + b.MensagemErro + "]---");
  return codigo;
}

// CopiaArquivo reports nothing: the copy counts only when the target holds every byte.
bool CopiaConferida(std::string_view origem, std::string_view destino, bool falhaSeExiste) {
  CopiaArquivo(origem, destino, falhaSeExiste);
  std::error_code erro;
  auto tamanhoOrigem = std::filesystem::file_size(platform::NativePath(origem), erro);
  if (erro) return false;
  auto tamanhoDestino = std::filesystem::file_size(platform::NativePath(destino), erro);
  return !erro && tamanhoOrigem == tamanhoDestino;
}

// Walks a print image once, building the plain text and, when asked, the rich text.
class Renderizador {
 public:
  Renderizador(const Biblioteca& b, bool rico) : b_(b) {
    if (rico) rico_.emplace("Courier New", CorRgb{0, 0, 255}, kPontosNormal);
  }

  void Processa(std::string_view imagem) {
    std::size_t i = 0;
    while (i < imagem.size()) {
      auto byte = CorrigeAcentos(static_cast<uint8_t>(imagem[i]));
      if (byte == kEsc) {
        i += TrataEscape(imagem.substr(i));
        continue;
      }
      if (byte == '\\') {
        if (i + 1 < imagem.size()) Acrescenta(imagem[i + 1]);
        i += 2;
      } else {
        if (byte != '\n') Acrescenta(static_cast<char>(byte));
        i += 1;
      }
      if (tamanhoLinha_ == largura_ || byte == '\n' || pendente_ == kLinhaTracos) FimDeLinha();
    }
  }

  ImpressaoRenderizada Termina() {
    if (!pendente_.empty()) {
      FimDeLinha();
    } else if (!terminada_) {
      TerminaLinha();
    }
    ImpressaoRenderizada resultado;
    resultado.texto = std::move(texto_);
    if (rico_) resultado.rtf = rico_->Documento();
    return resultado;
  }

 private:
  static constexpr int kPontosNormal = 8;
  static constexpr int kPontosGrande = 15;

  void Acrescenta(char c) {
    pendente_ += c;
    ++tamanhoLinha_;
  }

  // The bytes the sequence takes, the ESC included; never more than the image holds.
  std::size_t TrataEscape(std::string_view sequencia) {
    char tipo = sequencia.size() >= 2 ? sequencia[1] : '\0';
    std::size_t tamanho = tipo == ' ' ? 4 : (tipo == '!' || tipo == 'E') ? 3 : 2;
    if (tamanho == 2 || sequencia.size() < tamanho) {  // unknown, or cut short by the end
      GravaLog(b_, "Erro ESC:" + std::string(sequencia.substr(0, 20)));
      return std::min(tamanho, sequencia.size());
    }
    if (tipo != ' ') MudaModo(tipo, static_cast<uint8_t>(sequencia[2]));
    return tamanho;
  }

  void MudaModo(char tipo, uint8_t n) {
    Descarrega();
    if (tipo == '!') {
      largura_ = n == 1 ? kColunasCondensado : kColunas;
      negrito_ = n == 40;
      pontos_ = n == 40 ? kPontosGrande : kPontosNormal;
    } else {
      negrito_ = n == '1';
    }
  }

  // Writes the pending text before a style change, ending the line when it is full.
  void Descarrega() {
    if (!pendente_.empty()) {
      texto_ += pendente_;
      if (rico_) rico_->Acrescenta(pendente_, negrito_, pontos_);
      terminada_ = false;
      if (tamanhoLinha_ == largura_) {
        TerminaLinha();
        tamanhoLinha_ = 0;
        terminada_ = true;
      }
    }
    pendente_.clear();
  }

  void FimDeLinha() {
    texto_ += pendente_;
    if (rico_) {
      rico_->Acrescenta(pendente_, negrito_, pendente_ == kLinhaTracos ? kPontosNormal : pontos_);
    }
    TerminaLinha();
    pendente_.clear();
    tamanhoLinha_ = 0;
    terminada_ = true;
    largura_ = kColunas;
  }

  void TerminaLinha() {
    texto_ += "\r\n";
    if (rico_) rico_->TerminaLinha();
  }

  const Biblioteca& b_;
  std::optional<TextoRico> rico_;
  std::string texto_;
  std::string pendente_;          // written at the next flush or line end
  std::size_t tamanhoLinha_ = 0;  // characters of the current printed line
  std::size_t largura_ = kColunas;
  bool terminada_ = false;  // the last thing written ended a line
  bool negrito_ = false;
  int pontos_ = kPontosNormal;
};

std::string ParametrosFitaDetalhe(std::string_view tipo, std::string_view primeiro,
                                  std::string_view ultimo, std::string_view proprietario) {
  std::string parametros;
  switch (tipo.empty() ? '\0' : tipo[0]) {
    case '0':
      parametros = "COOInicial=1 COOFinal=999999";
      break;
    case '1':
      parametros =
          "DataInicial=#" + FormataData(primeiro) + "# DataFinal=#" + FormataData(ultimo) + "#";
      break;
    case '2':
      parametros = "COOInicial=" + std::string(primeiro) + " COOFinal=" + std::string(ultimo);
      break;
    default:
      break;
  }
  parametros += " Destino=\"S\"";
  if (!proprietario.empty()) parametros += " Proprietario=" + std::string(proprietario);
  return parametros;
}

}  // namespace

uint8_t CorrigeAcentos(uint8_t byte) {
  switch (byte) {
    case 128:
      return 199;
    case 144:
      return 201;
    case 160:
      return 97;
    case 181:
      return 193;
    case 198:
      return 227;
    case 199:
      return 195;
    case 214:
      return 73;
    case 224:
      return 211;
    case 229:
      return 213;
    default:
      return byte;
  }
}

ImpressaoRenderizada RenderizaImpressao(const Biblioteca& b, std::string_view imagem, bool rico) {
  Renderizador renderizador(b, rico);
  renderizador.Processa(imagem);
  return renderizador.Termina();
}

int32_t BaixaImpressao(Biblioteca& b, std::size_t limite) {
  const bool serial = b.ConfigRede != 1;
  b.MantemPortaAberta = true;
  if (serial && !AbrePorta(b, 1)) {
    b.MantemPortaAberta = false;
    b.MensagemErro = "Erro Abertura Porta Serial";
    b.UltimoErro = -5;
    return -5;
  }
  std::FILE* imagem = std::fopen(platform::NativePath(kImagem).c_str(), "wb");
  int32_t resultado = imagem ? 1 : Falha(b, -8, "Erro ao gravar IMPR.TXT");
  int curtas = 0;
  std::size_t bytes = 0;
  std::size_t trocas = 0;
  const auto prazo = platform::CurrentClock().Now() + kMaxTempoImpressao;
  while (resultado == 1 && curtas < 2) {
    // A peer whose image never ends must not hold the export (and the library) for ever.
    if (++trocas > kMaxTrocasImpressao) {
      resultado = Falha(
          b, -8,
          "Imagem de impressao sem fim apos " + std::to_string(kMaxTrocasImpressao) + " trocas");
      break;
    }
    if (platform::CurrentClock().Now() > prazo) {
      resultado = Falha(b, -8,
                        "Imagem de impressao sem fim apos " +
                            std::to_string(kMaxTempoImpressao.count()) + " segundos");
      break;
    }
    resultado = EnviaComandoCorbex(b, "LeImpressao", "");
    if (resultado != 1) break;
    // Any other reading's digits would count as a piece, and the image would never end.
    if (!platform::UpperCp1252(b.DadosResposta).starts_with("TEXTOIMPRESSAO=")) {
      resultado = Falha(b, -8, "Resposta sem TextoImpressao");
      break;
    }
    const std::string& pedaco = b.Retorno;
    if (pedaco.size() < 2) {
      ++curtas;
      continue;
    }
    if (pedaco.size() > limite - bytes) {
      resultado =
          Falha(b, -8, "Imagem de impressao maior que " + std::to_string(limite) + " bytes");
      break;
    }
    if (std::fwrite(pedaco.data(), 1, pedaco.size(), imagem) != pedaco.size() ||
        std::fflush(imagem) != 0) {
      resultado = Falha(b, -8, "Erro ao gravar IMPR.TXT");
      break;
    }
    bytes += pedaco.size();
    curtas = 0;
  }
  if (imagem) std::fclose(imagem);
  if (serial) FechaPorta(b, 1);
  b.MantemPortaAberta = false;
  GravaLog(b, (resultado == 1 ? "cntBytes1(OK):" : "cntBytes1(FALHA):") + std::to_string(bytes));
  return resultado;
}

bool ConverteImpressao(Biblioteca& b, bool rico, std::string_view destino) {
  std::optional<std::string> imagem = LeArquivo(kImagem);
  if (!imagem) return false;
  ImpressaoRenderizada renderizada = RenderizaImpressao(b, *imagem, rico);
  bool gravado = GravaArquivo(kTexto, renderizada.texto);
  ApagaArquivo(destino);
  return GravaArquivo(destino, rico ? renderizada.rtf : renderizada.texto) && gravado;
}

int32_t BaixaImpressaoArquivo(Biblioteca& b, std::string_view destino) {
  int32_t resultado = BaixaImpressao(b);
  if (resultado != 1) {
    ApagaArquivo(destino);
    return resultado;
  }
  if (!ConverteImpressao(b, false, destino)) return Falha(b, -8, "Erro ao copiar arquivo");
  return resultado;
}

int32_t LeituraXArquivo(Biblioteca& b) {
  int32_t resultado = EnviaComandoCorbex(b, "EmiteLeituraX", "Destino=\"S\"");
  if (resultado != 1) return resultado;
  return BaixaImpressaoArquivo(b, b.Path + "IMPRESSAO.TXT");
}

int32_t BaixaFitaDetalhe(Biblioteca& b, bool falhaSeExiste, std::string_view destino,
                         std::string_view tipo, std::string_view primeiro, std::string_view ultimo,
                         std::string_view proprietario) {
  // These values travel without quotes: only digits may shape the frame.
  bool porCOO = !tipo.empty() && tipo[0] == '2';
  if (porCOO && (!EhNumerico(primeiro) || !EhNumerico(ultimo))) {
    Falha(b, -7, "Parametro invalido: COO");
    return 0;
  }
  if (!EhNumerico(proprietario)) {
    Falha(b, -7, "Parametro invalido: Proprietario");
    return 0;
  }

  std::string parametros = ParametrosFitaDetalhe(tipo, primeiro, ultimo, proprietario);
  b.UltimoErro = -1;
  int32_t resultado = 0;
  for (int rodada = 0; rodada < 3; ++rodada) {
    int32_t emissao = EnviaComandoCorbex(b, "EmiteLeituraFitaDetalhe", parametros);
    if (emissao != 1) {
      ApagaArquivo(destino);
      return emissao;
    }
    resultado = BaixaImpressao(b);
    if (resultado != 0 || b.UltimoErro != -1) break;
  }
  if (resultado == 1 && !CopiaConferida(kImagem, destino, falhaSeExiste)) {
    return Falha(b, -8, "Erro ao copiar arquivo");
  }
  return resultado;
}

}  // namespace sarvo
