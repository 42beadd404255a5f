#include "files/ArquivoRFD.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "commands/ValoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/Sintegra.h"
#include "files/SintegraRFD.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/MappedFile.h"
#include "platform/ReplaceFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// The write buffer of a large file, left uninitialised: zeroing a mebibyte per file cost more
// than a small file's whole write.
constexpr std::size_t kBufferEscrita = std::size_t{1} << 20;
std::unique_ptr<char[]> BufferEscrita() {
  return std::make_unique_for_overwrite<char[]>(kBufferEscrita);
}

// The TDM name carries the movement date in its extension, which holds the years 2000 to 2035.
int32_t FalhaData(Biblioteca& b, const ConversaoRFD& c) {
  const std::string ano = c.DataMovimentoRFD.substr(0, 4);
  return Falha(b, SARVO_ERRO_ARQUIVO,
               "Ano de movimento " + ano + " fora do nome do arquivo RFD: " + c.DataMovimentoRFD);
}

// A per-document file: "RFD" + the COO's 6 digits.
bool DocumentoRFD(std::string_view maiusculo) {
  return maiusculo.size() == 9 && maiusculo.starts_with("RFD") && EhNumerico(maiusculo.substr(3));
}

// prefixo, at least one digit, sufixo.
bool Numerado(std::string_view nome, std::string_view prefixo, std::string_view sufixo) {
  if (nome.size() <= prefixo.size() + sufixo.size()) return false;
  if (!nome.starts_with(prefixo) || !nome.ends_with(sufixo)) return false;
  return EhNumerico(nome.substr(prefixo.size(), nome.size() - prefixo.size() - sufixo.size()));
}

// A final file of type TDM: maker code, up to 6 characters of the serial, "." and the three
// characters of the date.
bool FinalTDM(std::string_view nome) {
  if (!nome.starts_with("QV") && !nome.starts_with("SR")) return false;
  if (nome.size() < 2 + 1 + 4 || nome.size() > 2 + 6 + 4 || nome[nome.size() - 4] != '.') {
    return false;
  }
  return std::all_of(nome.end() - 3, nome.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// A final file of type MFD: the serial, "_", the date's 8 digits, "_", the time's 6, ".TXT".
bool FinalMFD(std::string_view nome) {
  constexpr std::size_t kSufixo = 1 + 8 + 1 + 6 + 4;
  if (nome.size() < kSufixo) return false;
  const std::string_view sufixo = nome.substr(nome.size() - kSufixo);
  return sufixo[0] == '_' && EhNumerico(sufixo.substr(1, 8)) && sufixo[9] == '_' &&
         EhNumerico(sufixo.substr(10, 6)) && sufixo.substr(16) == ".TXT";
}

// A name the library writes in RFDTEMP (upper case): the record store, the per-document and
// consolidated files, the tape and fiscal-memory working files, the storage-mode inputs, the
// Sintegra files, the final files of both types, and the temporary names they are written under.
bool NomeDaPastaRFDTemp(std::string_view nome) {
  if (const std::string_view dono = platform::FileOfTemporary(nome); !dono.empty()) nome = dono;
  if (nome.ends_with(".TMP")) nome.remove_suffix(4);  // as earlier versions named them
  static constexpr std::string_view kFixos[] = {"RFD.DAT",    "DETORG.TXT", "DETALHE.TXT",
                                                "LEITMF.TXT", "SINT.TXT",   "SINTEGRA.TXT"};
  if (std::find(std::begin(kFixos), std::end(kFixos), nome) != std::end(kFixos)) return true;
  if (Numerado(nome, "E", ".DAT") && nome.size() == 7) {
    const int tipo = (nome[1] - '0') * 10 + (nome[2] - '0');
    return tipo >= 12 && tipo <= 21;
  }
  return DocumentoRFD(nome) || Numerado(nome, "DET_", ".TXT") || Numerado(nome, "ALQ_", ".TXT") ||
         Numerado(nome, "E11_", ".TXT") || FinalTDM(nome) || FinalMFD(nome);
}

// Record number of a line: characters 2-3 as an integer, padrao when they are not one.
int NumeroRegistro(std::string_view linha, int padrao) {
  return InteiroOuPadrao(linha.size() > 1 ? linha.substr(1, 2) : std::string_view(), padrao);
}

// Lines of one document appended to its per-document file (the file of the line's COO; in memory
// while the store is). Named "RFD" + the COO's 6 digits, without the date's extension, so any
// movement year works.
class ArquivoDocumento {
 public:
  explicit ArquivoDocumento(Biblioteca& b) : b_(b) {}

  // Appends the line; inicia starts the file afresh unless a line already started it.
  bool Escreve(std::string_view coo, std::string_view linha, bool inicia) {
    const std::string nome = "RFD" + CompletaZeros(coo, 6);
    if (inicia && !iniciado_) ApagaDocumentoRFD(nome);
    iniciado_ = iniciado_ || inicia;
    std::string bytes;
    bytes.reserve(linha.size() + 2);
    bytes.append(linha).append("\r\n");
    if (AnexaDocumentoRFD(nome, bytes)) return true;
    ImpossivelGravar(b_, PastaRFDTemp() + nome);
    return false;
  }

 private:
  Biblioteca& b_;
  bool iniciado_ = false;
};

bool AnexaSintegra(Biblioteca& b, std::string_view linha) {
  if (AnexaLinhaArquivo(ArquivoSintegraRFD(), linha)) return true;
  ImpossivelGravar(b, ArquivoSintegraRFD());
  return false;
}

bool EscreveZ(Biblioteca& b, ConversaoRFD& c, ArquivoDocumento& arquivo) {
  ImagensRFD& im = c.imagens;
  if (ContaRegistrosRFD(kTipoE12) > 0) {
    LeRegistroRFD(im, kTipoE12, 0);
    if (!arquivo.Escreve(im.e12.coo, LinhaRFD(im.e12), true)) return false;
    if (b.SintegraAtivo && !AnexaSintegra(b, Linha60M(c))) return false;
  }
  auto anexa = [&](const std::string& linha) { return AnexaSintegra(b, linha); };
  Totais60A totais;
  for (int i = 0, n = ContaRegistrosRFD(kTipoE13); i < n; ++i) {
    LeRegistroRFD(im, kTipoE13, i);
    if (!arquivo.Escreve(im.e13.coo, LinhaRFD(im.e13), false)) return false;
    const bool comValor = CompletaZeros(im.e13.valor, 13) != std::string(13, '0');
    const bool tributo = im.e13.totalizador != "AT" && im.e13.totalizador != "OPNF";
    if (b.SintegraAtivo && comValor && tributo && !totais.Adiciona(Linha60A(c), anexa)) {
      return false;
    }
  }
  return totais.Descarrega(anexa);
}

bool EscreveCupom(Biblioteca& b, ConversaoRFD& c, ArquivoDocumento& arquivo) {
  ImagensRFD& im = c.imagens;
  bool cupomCancelado = false;
  if (ContaRegistrosRFD(kTipoE14) > 0) {
    LeRegistroRFD(im, kTipoE14, 0);
    cupomCancelado = im.e14.cancelado == "S";
    if (!arquivo.Escreve(im.e14.coo, LinhaRFD(im.e14), true)) return false;
  }
  for (int i = 0, n = ContaRegistrosRFD(kTipoE15); i < n; ++i) {
    LeRegistroRFD(im, kTipoE15, i);
    // Sold or not, for the Sintegra records: neither the coupon nor the item cancelled.
    const bool vendido = !cupomCancelado && im.e15.cancelado != "S";
    ItemComoEscrito(im.e15, cupomCancelado);
    if (!arquivo.Escreve(im.e15.coo, LinhaRFD(im.e15), false)) return false;
    if (!b.SintegraAtivo) continue;
    const std::string situacao = vendido ? SituacaoTributariaItem(im.e15.totalizador) : "CANC";
    // The item's ICMS as the file read back from an ATO file gives it: its rate on its net total.
    const int64_t icms =
        CalculaImposto(InteiroOuPadrao(situacao, 0), InteiroDosDigitos(im.e15.liquido));
    if (!AnexaSintegra(b, Linha60I(c, im.e14.data, situacao, icms)) ||
        !AnexaSintegra(b, Linha75(c, im.e14.data))) {
      return false;
    }
  }
  for (int i = 0, n = ContaRegistrosRFD(kTipoE21); i < n; ++i) {
    LeRegistroRFD(im, kTipoE21, i);
    if (!arquivo.Escreve(im.e21.coo, LinhaRFD(im.e21), true)) return false;
  }
  return true;
}

bool EscreveOutros(ConversaoRFD& c, ArquivoDocumento& arquivo) {
  ImagensRFD& im = c.imagens;
  if (ContaRegistrosRFD(kTipoE16) > 0) {
    LeRegistroRFD(im, kTipoE16, 0);
    if (!arquivo.Escreve(im.e16.coo, LinhaRFD(im.e16), true)) return false;
  }
  for (int i = 0, n = ContaRegistrosRFD(kTipoE17); i < n; ++i) {
    LeRegistroRFD(im, kTipoE17, i);
    if (!arquivo.Escreve(im.e17.coo, LinhaRFD(im.e17), false)) return false;
  }
  for (int i = 0, n = ContaRegistrosRFD(kTipoE18); i < n; ++i) {
    LeRegistroRFD(im, kTipoE18, i);
    if (!arquivo.Escreve(im.e18.coo, LinhaRFD(im.e18), false)) return false;
  }
  return true;
}

std::string NomeTDM(const ConversaoRFD& c, std::string_view extensao) {
  return c.CodigoFabricanteRFD +
         UltimosCaracteres(NomeSeguroArquivo(Apara(c.imagens.e12.serie)), 6) +
         std::string(extensao);
}

std::string ParaNome(std::string_view nome) {
  return platform::UpperCp1252(nome);
}

// Writes the distinct lines of the run and of the earlier file, in order, each as often as it
// occurs in the one that holds it more; in type MFD without the lines of E03-E11.
bool Mescla(std::FILE* saida, const std::vector<std::string_view>& atual,
            const std::vector<std::string_view>& anterior, bool tipoMFD) {
  std::size_t i = 0, j = 0;
  bool escrito = true;
  while (i < atual.size() || j < anterior.size()) {
    std::string_view linha = j >= anterior.size()                     ? atual[i]
                             : i >= atual.size()                      ? anterior[j]
                             : AntesNaOrdemRFD(anterior[j], atual[i]) ? anterior[j]
                                                                      : atual[i];
    std::size_t noAtual = 0, noAnterior = 0;
    while (i < atual.size() && atual[i] == linha) ++i, ++noAtual;
    while (j < anterior.size() && anterior[j] == linha) ++j, ++noAnterior;
    const int registro = NumeroRegistro(linha, 3);
    if (tipoMFD && registro >= 3 && registro <= 11) continue;
    for (std::size_t k = std::max(noAtual, noAnterior); k > 0; --k) {
      escrito = std::fwrite(linha.data(), 1, linha.size(), saida) == linha.size() &&
                std::fwrite("\r\n", 1, 2, saida) == 2 && escrito;
    }
  }
  return escrito;
}

int32_t CopiaParaPastaRFD(Biblioteca& b, const std::string& origem, const std::string& nome) {
  if (platform::FolderExists(b.PastaRFD) &&
      CopiaArquivo(origem, b.PastaRFD + nome, platform::Durable::Yes))
    return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO,
               "Erro ao copiar o arquivo RFD para a pasta " + platform::NativePath(b.PastaRFD));
}

}  // namespace

bool GravaSubstituindo(const std::string& caminho, bool (*escreve)(std::FILE*, void*),
                       void* contexto) {
  const auto buffer = BufferEscrita();  // outlives the stream
  return platform::ReplaceFileWith(platform::NativePath(caminho), [&](std::FILE* arquivo) {
    std::setvbuf(arquivo, buffer.get(), _IOFBF, kBufferEscrita);
    return escreve(arquivo, contexto);
  });
}

std::string ArquivoConsolidadoRFD() {
  return PastaRFDTemp() + "RFD.DAT";
}

int32_t GeraArquivoRFD(Biblioteca& b, ConversaoRFD& c) {
  if (PastaRFDTempPronta(b) != SARVO_OK) return SARVO_FALHA;
  ArquivoDocumento arquivo(b);
  if (!EscreveZ(b, c, arquivo) || !EscreveCupom(b, c, arquivo) || !EscreveOutros(c, arquivo)) {
    return SARVO_FALHA;
  }
  return SARVO_OK;
}

int32_t ConsolidaRFD(Biblioteca& b, const ConversaoRFD& c) {
  const std::string pasta = PastaRFDTemp();
  GravaLog(b, "***(CMD1)  Consolidando RFD.DAT ***" + pasta + "RFD*");
  const std::string consolidado = ArquivoConsolidadoRFD();
  ApagaArquivo(consolidado);
  if (!AnexaArquivo(consolidado, "")) return ImpossivelGravar(b, consolidado);

  const std::vector<std::string> nomes =
      DocumentosRFD([](std::string_view nome) { return DocumentoRFD(ParaNome(nome)); });
  // One open file for every document, its writes buffered.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> saida(
      platform::OpenWithoutLink(platform::NativePath(consolidado), "ab"), &std::fclose);
  if (!saida) return ImpossivelGravar(b, consolidado);
  const auto buffer = BufferEscrita();
  std::setvbuf(saida.get(), buffer.get(), _IOFBF, kBufferEscrita);
  for (const std::string& nome : nomes) {
    GravaLog(b, "***(CMD1A):Lendo " + pasta + nome + " ***");
    std::string conteudo = LeDocumentoRFD(nome).value_or("");
    if (!conteudo.empty() && conteudo.back() != '\n') conteudo += "\r\n";
    if (std::fwrite(conteudo.data(), 1, conteudo.size(), saida.get()) != conteudo.size()) {
      return ImpossivelGravar(b, consolidado);
    }
    ApagaDocumentoRFD(nome);
  }
  if (std::fclose(saida.release()) != 0) {
    return ImpossivelGravar(b, consolidado);
  }
  return SARVO_OK;
}

void FaixaCRZ(const ConversaoRFD& c, std::string_view crz, std::string& primeiro,
              std::string& ultimo) {
  const int n = InteiroOuPadrao(crz, 1);
  primeiro = ultimo = std::to_string(n);
  const std::string extensao = ExtensaoPorData(c.DataMovimentoRFD);
  if (extensao.empty()) return;
  const std::string anterior = PastaRFDTemp() + NomeTDM(c, extensao);
  if (!platform::FileExists(anterior)) return;
  const std::string conteudo = LeArquivo(anterior).value_or("");
  for (std::string_view linha : LinhasPreenchidas(conteudo)) {
    if (linha.substr(0, 3) != "E01") continue;
    auto campo = [&](std::size_t posicao) {
      return InteiroOuPadrao(posicao < linha.size() ? linha.substr(posicao, 6) : "", 1);
    };
    const int antigoPrimeiro = campo(115), antigoUltimo = campo(121);
    if (n < antigoPrimeiro) {
      ultimo = std::to_string(antigoUltimo);
    } else if (n > antigoUltimo) {
      primeiro = std::to_string(antigoPrimeiro);
    }
    return;
  }
}

std::string NomeArquivoRFD(const Biblioteca& b, const ConversaoRFD& c) {
  const std::string extensao = ExtensaoPorData(c.DataMovimentoRFD);
  if (b.ArquivoTDM) return extensao.empty() ? std::string() : NomeTDM(c, extensao);
  const platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  return NomeSeguroArquivo(Apara(c.imagens.e12.serie) + "_" + c.DataMovimentoRFD + "_" +
                           CompletaZeros(std::to_string(agora.hour), 2) +
                           CompletaZeros(std::to_string(agora.minute), 2) +
                           CompletaZeros(std::to_string(agora.second), 2) + ".TXT");
}

int32_t MontaArquivoFinalRFD(Biblioteca& b, const ConversaoRFD& c) {
  GravaLog(b, "***(CMD4)  Antes Ordenacao ***");
  const std::string nome = NomeArquivoRFD(b, c);
  if (nome.empty()) return FalhaData(b, c);
  // Both files mapped, not copied: the lines are sorted as views into them.
  const platform::MappedFile consolidado(platform::NativePath(ArquivoConsolidadoRFD()));
  std::vector<std::string_view> atual = LinhasPreenchidas(consolidado.Text());
  OrdenaNaOrdemRFD(atual);

  const std::string final = PastaRFDTemp() + nome;
  const platform::MappedFile textoAnterior(platform::NativePath(final));
  std::vector<std::string_view> anterior;
  for (std::string_view linha : LinhasPreenchidas(textoAnterior.Text())) {
    if (NumeroRegistro(linha, 0) >= 12) anterior.push_back(linha);
  }
  OrdenaNaOrdemRFD(anterior);

  const bool gravado = GravaSubstituindo(
      final, [&](std::FILE* saida) { return Mescla(saida, atual, anterior, !b.ArquivoTDM); });
  if (!gravado) return ImpossivelGravar(b, final);
  const int32_t copia = CopiaParaPastaRFD(b, final, nome);
  ApagaArquivo(ArquivoConsolidadoRFD());
  if (copia != SARVO_OK) return copia;
  GravaLog(b, "***(CMD5)  FIM ***");
  return SARVO_OK;
}

namespace {

// Deletes the regular files of RFDTEMP whose upper-case name passes escolhido (links stay).
void ApagaDaPastaRFDTempSemConferir(bool (*escolhido)(std::string_view)) {
  std::error_code erro;
  for (const auto& entrada :
       std::filesystem::directory_iterator(platform::NativePath(PastaRFDTemp()), erro)) {
    if (escolhido(ParaNome(entrada.path().filename().string())) && entrada.is_regular_file(erro) &&
        !entrada.is_symlink(erro)) {
      std::filesystem::remove(entrada.path(), erro);
    }
  }
}

}  // namespace

void ApagaDocumentosRFD() {
  ApagaDaPastaRFDTempSemConferir(DocumentoRFD);
}

int32_t ApagaDaPastaRFDTemp(Biblioteca& b, bool (*escolhido)(std::string_view nome)) {
  if (PastaRFDTempPropria(b) != SARVO_OK) return SARVO_FALHA;
  ApagaDaPastaRFDTempSemConferir(escolhido);
  return SARVO_OK;
}

int32_t ApagaArquivosRFD(Biblioteca& b) {
  return ApagaDaPastaRFDTemp(b, NomeDaPastaRFDTemp);
}

}  // namespace sarvo
