#include "files/ArmazemRFD.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "platform/Folders.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

std::string NomeDoTipo(int tipo) {
  return std::string("E").append(std::to_string(tipo + 10)).append(".DAT");
}

struct FechaArquivo {
  void operator()(std::FILE* arquivo) const { std::fclose(arquivo); }
};
using Arquivo = std::unique_ptr<std::FILE, FechaArquivo>;

// The store files' bytes while a conversion keeps them in memory: none for a file that is not
// there. A type is read from disk the first time it is used, and written back at the end only
// when it was changed.
struct ArmazemMemoria {
  std::array<std::optional<std::string>, kTipoE21 + 1> bytes;
  std::array<bool, kTipoE21 + 1> lido{}, mudado{};
  bool pastaCriada = false;
  std::string pastaNativa;  // RFDTEMP on disk, looked up once

  // The document files touched in memory: none for one deleted. What RFDTEMP held when they were
  // first used: every name and whether it is a regular file.
  std::map<std::string, std::optional<std::string>> documentos;
  std::optional<std::map<std::string, bool>> noDisco;
};
thread_local ArmazemMemoria* armazem = nullptr;

// The names in RFDTEMP (and whether each is a regular file), listed on first use.
std::map<std::string, bool>& NoDisco() {
  if (!armazem->noDisco) {
    armazem->noDisco.emplace();
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(CaminhoPrivadoRFD(""), erro)) {
      (*armazem->noDisco)[entrada.path().filename().string()] = entrada.is_regular_file(erro);
    }
  }
  return *armazem->noDisco;
}

// The bytes of the type's store file in memory, read from disk on first use.
std::optional<std::string>& NaMemoria(int tipo) {
  if (!armazem->lido[tipo]) {
    armazem->bytes[tipo] = LeArquivo(CaminhoPrivadoRFD(NomeDoTipo(tipo)));
    armazem->lido[tipo] = true;
  }
  return armazem->bytes[tipo];
}

// Writes the store file anew with exactly these bytes, kept through a power cut.
bool GravaNativo(const std::string& nativo, std::string_view bytes) {
  return GravaArquivoNativo(nativo, bytes, platform::Durable::Yes);
}

// The changed types and documents written to disk as the file store would have left them (a
// deleted document was deleted from disk at once). What could not be written or deleted, for the
// first such file; every other file is still written.
std::optional<std::string> DescarregaMemoria(const ArmazemMemoria& memoria) {
  std::optional<std::string> falha;
  auto confere = [&falha](bool feito, std::string_view acao, const std::string& nativo) {
    if (!feito && !falha) falha = std::string(acao) + nativo;
  };
  for (const auto& [nome, documento] : memoria.documentos) {
    if (!documento) continue;
    const std::string nativo = memoria.pastaNativa + nome;
    confere(GravaNativo(nativo, *documento), "Impossivel Gravar ", nativo);
  }
  for (int tipo = kTipoE12; tipo <= kTipoE21; ++tipo) {
    if (!memoria.mudado[tipo]) continue;
    const std::string nativo = CaminhoPrivadoRFD(NomeDoTipo(tipo));
    if (memoria.bytes[tipo]) {
      confere(GravaNativo(nativo, *memoria.bytes[tipo]), "Impossivel Gravar ", nativo);
      continue;
    }
    std::error_code erro;
    std::filesystem::remove(nativo, erro);
    confere(!erro, "Erro ao apagar ", nativo);
  }
  return falha;
}

}  // namespace

std::string PastaRFDTemp() {
  return platform::HostProgramFolder() + "RFDTEMP\\";
}

int32_t PastaRFDTempPropria(Biblioteca& b) {
  std::string nativa = platform::NativePath(PastaRFDTemp());
  while (nativa.size() > 1 && nativa.back() == '/') nativa.pop_back();
  std::error_code erro;
  const std::filesystem::file_status estado = std::filesystem::symlink_status(nativa, erro);
  if (estado.type() != std::filesystem::file_type::symlink) return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO, "Pasta de trabalho nao e uma pasta: " + nativa);
}

int32_t CriaPastaRFDTemp(Biblioteca& b) {
  const std::string pasta = PastaRFDTemp();
  if (PastaRFDTempPropria(b) != SARVO_OK) return SARVO_FALHA;
  if (platform::FolderExists(pasta)) return SARVO_OK;
  std::error_code erro;
  std::filesystem::create_directory(platform::NativePath(pasta), erro);
  if (platform::FolderExists(pasta)) return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO, "Impossivel Criar " + platform::NativePath(pasta));
}

std::string CaminhoPrivadoRFD(std::string_view nome) {
  if (!armazem) return platform::NativePath(PastaRFDTemp()) + std::string(nome);
  if (armazem->pastaNativa.empty()) armazem->pastaNativa = platform::NativePath(PastaRFDTemp());
  return armazem->pastaNativa + std::string(nome);
}

ArmazemRFDEmMemoria::ArmazemRFDEmMemoria() : externo_(armazem == nullptr) {
  if (externo_) armazem = new ArmazemMemoria;
}

ArmazemRFDEmMemoria::~ArmazemRFDEmMemoria() {
  // Only a run left by an exception gets here with the store still kept; its failure is the
  // exception's.
  Descarrega();
}

std::optional<std::string> ArmazemRFDEmMemoria::Descarrega() {
  if (!externo_ || !armazem) return std::nullopt;
  std::unique_ptr<ArmazemMemoria> memoria(armazem);
  armazem = nullptr;
  return DescarregaMemoria(*memoria);
}

int32_t PastaRFDTempPronta(Biblioteca& b) {
  if (armazem && armazem->pastaCriada) return SARVO_OK;
  if (CriaPastaRFDTemp(b) != SARVO_OK) return SARVO_FALHA;
  if (armazem) armazem->pastaCriada = true;
  return SARVO_OK;
}

void ApagaDocumentoRFD(const std::string& nome) {
  std::error_code ignorado;
  if (!armazem) {
    std::filesystem::remove(CaminhoPrivadoRFD(nome), ignorado);
    return;
  }
  armazem->documentos[nome].reset();
  if (NoDisco().erase(nome) != 0) std::filesystem::remove(CaminhoPrivadoRFD(nome), ignorado);
}

bool AnexaDocumentoRFD(const std::string& nome, std::string_view bytes) {
  if (!armazem) return AnexaArquivo(CaminhoPrivadoRFD(nome), bytes);
  auto documento = armazem->documentos.find(nome);
  if (documento == armazem->documentos.end()) {
    // First met here: it starts from what the disk holds under that name.
    std::optional<std::string> texto("");
    auto disco = NoDisco().find(nome);
    if (disco != NoDisco().end()) {
      if (!disco->second) return false;  // a folder or the like: no file can be appended to
      texto = LeArquivo(CaminhoPrivadoRFD(nome));
      if (!texto) return false;
    }
    documento = armazem->documentos.emplace(nome, std::move(texto)).first;
  }
  if (!documento->second) documento->second.emplace();
  documento->second->append(bytes);
  return true;
}

std::vector<std::string> DocumentosRFD(bool (*escolhido)(std::string_view nome)) {
  std::vector<std::string> nomes;
  if (!armazem) {
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(CaminhoPrivadoRFD(""), erro)) {
      std::string nome = entrada.path().filename().string();
      if (escolhido(nome) && entrada.is_regular_file(erro)) nomes.push_back(std::move(nome));
    }
  } else {
    for (const auto& [nome, regular] : NoDisco()) {
      if (regular && escolhido(nome) && !armazem->documentos.count(nome)) nomes.push_back(nome);
    }
    for (const auto& [nome, documento] : armazem->documentos) {
      if (documento && escolhido(nome)) nomes.push_back(nome);
    }
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::optional<std::string> LeDocumentoRFD(const std::string& nome) {
  if (armazem) {
    auto documento = armazem->documentos.find(nome);
    if (documento != armazem->documentos.end()) return documento->second;
  }
  return LeArquivo(CaminhoPrivadoRFD(nome));
}

void ApagaArquivoRegistrosRFD(int tipo) {
  std::error_code ignorado;
  if (tipo < kTipoE12 || tipo > kTipoE21) return;
  if (armazem) {
    // Deleting a file that is not there changes nothing, and needs no look at the disk either
    // when memory already knows.
    if (!armazem->lido[tipo] || armazem->bytes[tipo]) armazem->mudado[tipo] = true;
    armazem->bytes[tipo].reset();
    armazem->lido[tipo] = true;
    return;
  }
  std::filesystem::remove(CaminhoPrivadoRFD(NomeDoTipo(tipo)), ignorado);
}

void ApagaRegistrosRFD() {
  for (int tipo = kTipoE12; tipo <= kTipoE21; ++tipo) ApagaArquivoRegistrosRFD(tipo);
}

int32_t GravaRegistroRFD(Biblioteca& b, ImagensRFD& imagens, int tipo, int indice) {
  if (PastaRFDTempPronta(b) != SARVO_OK) return SARVO_FALHA;
  const std::string bytes = GravaImagemRFD(imagens, tipo);
  if (bytes.empty()) return SARVO_OK;
  if (armazem) {
    if (indice < 0) return ImpossivelGravar(b, PastaRFDTemp() + NomeDoTipo(tipo));
    std::optional<std::string>& arquivo = NaMemoria(tipo);
    if (!arquivo) arquivo.emplace();
    GravaNoIndice(*arquivo, bytes, indice);
    armazem->mudado[tipo] = true;
    return SARVO_OK;
  }
  const std::string nativo = CaminhoPrivadoRFD(NomeDoTipo(tipo));
  Arquivo arquivo(platform::OpenWithoutLink(nativo, "r+b"));
  if (!arquivo) arquivo.reset(platform::OpenWithoutLink(nativo, "w+b"));
  if (!arquivo || indice < 0 ||
      std::fseek(arquivo.get(), static_cast<long>(indice) * static_cast<long>(bytes.size()),
                 SEEK_SET) != 0 ||
      std::fwrite(bytes.data(), 1, bytes.size(), arquivo.get()) != bytes.size() ||
      std::fclose(arquivo.release()) != 0) {
    return ImpossivelGravar(b, PastaRFDTemp() + NomeDoTipo(tipo));
  }
  return SARVO_OK;
}

int32_t LeRegistroRFD(ImagensRFD& imagens, int tipo, int indice) {
  const std::size_t tamanho = TamanhoRegistroRFD(tipo);
  if (tamanho == 0 || indice < 0 || indice >= ContaRegistrosRFD(tipo)) return SARVO_FALHA;
  if (armazem) {
    std::string_view bytes(*NaMemoria(tipo));
    bytes = bytes.substr(static_cast<std::size_t>(indice) * tamanho, tamanho);
    LeImagemRFD(bytes, imagens, tipo);
    return SARVO_OK;
  }
  Arquivo arquivo(std::fopen(CaminhoPrivadoRFD(NomeDoTipo(tipo)).c_str(), "rb"));
  std::string bytes(tamanho, '\0');
  if (!arquivo ||
      std::fseek(arquivo.get(), static_cast<long>(indice) * static_cast<long>(tamanho), SEEK_SET) !=
          0 ||
      std::fread(bytes.data(), 1, tamanho, arquivo.get()) != tamanho) {
    return SARVO_FALHA;
  }
  LeImagemRFD(bytes, imagens, tipo);
  return SARVO_OK;
}

int ContaRegistrosRFD(int tipo) {
  const std::size_t tamanho = TamanhoRegistroRFD(tipo);
  if (tamanho == 0) return 0;
  if (armazem) {
    const std::optional<std::string>& arquivo = NaMemoria(tipo);
    return arquivo ? static_cast<int>(arquivo->size() / tamanho) : 0;
  }
  std::error_code erro;
  const auto bytes = std::filesystem::file_size(CaminhoPrivadoRFD(NomeDoTipo(tipo)), erro);
  return erro ? 0 : static_cast<int>(bytes / tamanho);
}

}  // namespace sarvo
