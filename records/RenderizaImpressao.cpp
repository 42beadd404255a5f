/*
 * Converts a printer image with escape sequences into plain text and, on request, rich text.
 * Processa gathers characters in a pending buffer; a style change or a line end writes that buffer
 * to both outputs, so they stay in step. Termina closes the last line and reports whether the
 * image stopped at a clean line boundary. A renderer serves one image: Processa runs first, then
 * Termina, which moves the text out.
 */
#include "records/RenderizaImpressao.h"

#include <optional>

#include "records/TextoRico.h"

namespace sarvo {

namespace {

constexpr unsigned char kEsc = 27;
constexpr int kColunas = 48;
constexpr int kColunasCondensado = 57;
const std::string kLinhaTracos(kColunas, '-');

// Walks a print image once, building the plain text and, when asked, the rich text.
class Renderizador {
 public:
  Renderizador(bool rico, const std::function<void(const std::string&)>& log) : log_(log) {
    if (rico) rico_.emplace("Courier New", CorRgb{0, 0, 255}, kPontosNormal);
  }

  void Processa(std::string_view imagem) {
    std::size_t i = 0;
    while (i < imagem.size()) {
      // Only the byte being dispatched is translated; escape parameters and the byte after a
      // backslash are read raw.
      auto byte = CorrigeAcentos(static_cast<uint8_t>(imagem[i]));
      if (byte == kEsc) {
        i += TrataEscape(imagem.substr(i));
        continue;
      }
      // A backslash makes the next byte literal, so even an ESC or a line feed after it is added
      // as a character.
      if (byte == '\\') {
        if (i + 1 < imagem.size()) Acrescenta(imagem[i + 1]);
        cortada_ = i + 1 >= imagem.size();
        i += 2;
      } else {
        if (byte != '\n') Acrescenta(static_cast<char>(byte));
        i += 1;
      }
      // The dash test matters in condensed mode, where 48 dashes end the line before its 57
      // columns are full.
      if (tamanhoLinha_ == largura_ || byte == '\n' || pendente_ == kLinhaTracos) FimDeLinha();
    }
  }

  ImpressaoRenderizada Termina() {
    // Taken before the flush below, which would itself set these fields to their resting values.
    const bool emRepouso = pendente_.empty() && terminada_ && largura_ == kColunas && !cortada_;
    if (!pendente_.empty()) {
      FimDeLinha();
    } else if (!terminada_) {
      TerminaLinha();
    }
    ImpressaoRenderizada resultado;
    resultado.texto = std::move(texto_);
    resultado.emRepouso = emRepouso;
    if (rico_) resultado.rtf = rico_->Documento();
    return resultado;
  }

 private:
  static constexpr int kPontosNormal = 8;
  static constexpr int kPontosGrande = 15;

  // Counted apart from pendente_, which a style change empties in mid-line: after "Total" and a
  // bold switch, 43 more characters fill the 48 columns.
  void Acrescenta(char c) {
    pendente_ += c;
    ++tamanhoLinha_;
  }

  // The bytes the sequence takes, the ESC included; never more than the image holds.
  std::size_t TrataEscape(std::string_view sequencia) {
    char tipo = sequencia.size() >= 2 ? sequencia[1] : '\0';
    std::size_t tamanho = tipo == ' ' ? 4 : (tipo == '!' || tipo == 'E') ? 3 : 2;
    // A lone ESC has length 2 here but only 1 byte left, so it counts as cut and 1 is returned.
    if (tamanho == 2 || sequencia.size() < tamanho) {  // unknown, or cut short by the end
      cortada_ = sequencia.size() < tamanho;
      if (log_) log_("Erro ESC:" + std::string(sequencia.substr(0, 20)));
      return std::min(tamanho, sequencia.size());
    }
    if (tipo != ' ') MudaModo(tipo, static_cast<uint8_t>(sequencia[2]));
    return tamanho;
  }

  void MudaModo(char tipo, uint8_t n) {
    // The pending text must go out first, or it would take the new style.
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
    // Condensed width lasts one line; bold and size carry on.
    largura_ = kColunas;
  }

  void TerminaLinha() {
    texto_ += "\r\n";
    if (rico_) rico_->TerminaLinha();
  }

  // A reference: the function must outlive the renderer.
  const std::function<void(const std::string&)>& log_;
  std::optional<TextoRico> rico_;
  std::string texto_;
  std::string pendente_;          // written at the next flush or line end
  std::size_t tamanhoLinha_ = 0;  // characters of the current printed line
  std::size_t largura_ = kColunas;
  bool terminada_ = false;  // the last thing written ended a line
  bool cortada_ = false;    // the image ended inside a sequence
  bool negrito_ = false;
  int pontos_ = kPontosNormal;
};

}  // namespace

// Apply once per byte: 128 gives 199, and a second pass would turn that into 195.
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

ImpressaoRenderizada RenderizaImagem(std::string_view imagem, bool rico,
                                     const std::function<void(const std::string&)>& log) {
  Renderizador renderizador(rico, log);
  renderizador.Processa(imagem);
  return renderizador.Termina();
}

}  // namespace sarvo
