#include "files/ArmazemRFD.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Biblioteca.h"
#include "core/Texto.h"
#include "platform/Folders.h"

namespace sarvo {

namespace {

std::string NomeDoTipo(int tipo) {
  return "E" + std::to_string(tipo + 10) + ".DAT";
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
};
thread_local ArmazemMemoria* armazem = nullptr;

// The bytes of the type's store file in memory, read from disk on first use.
std::optional<std::string>& NaMemoria(int tipo) {
  if (!armazem->lido[tipo]) {
    armazem->bytes[tipo] = LeArquivo(CaminhoPrivadoRFD(NomeDoTipo(tipo)));
    armazem->lido[tipo] = true;
  }
  return armazem->bytes[tipo];
}

// The changed types written to disk as the file store would have left them.
void DescarregaMemoria(const ArmazemMemoria& memoria) {
  for (int tipo = kTipoE12; tipo <= kTipoE21; ++tipo) {
    if (!memoria.mudado[tipo]) continue;
    const std::string nativo = CaminhoPrivadoRFD(NomeDoTipo(tipo));
    std::error_code ignorado;
    if (!memoria.bytes[tipo]) {
      std::filesystem::remove(nativo, ignorado);
      continue;
    }
    Arquivo arquivo(std::fopen(nativo.c_str(), "wb"));
    if (arquivo) {
      std::fwrite(memoria.bytes[tipo]->data(), 1, memoria.bytes[tipo]->size(), arquivo.get());
    }
  }
}

int32_t FalhaGravacao(Biblioteca& b, std::string_view caminho) {
  b.UltimoErro = -8;
  b.MensagemErro = "Impossivel Gravar " + platform::NativePath(caminho);
  return 0;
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
  if (estado.type() != std::filesystem::file_type::symlink) return 1;
  b.UltimoErro = -8;
  b.MensagemErro = "Pasta de trabalho nao e uma pasta: " + nativa;
  return 0;
}

int32_t CriaPastaRFDTemp(Biblioteca& b) {
  const std::string pasta = PastaRFDTemp();
  if (PastaRFDTempPropria(b) != 1) return 0;
  if (platform::FolderExists(pasta)) return 1;
  std::error_code erro;
  std::filesystem::create_directory(platform::NativePath(pasta), erro);
  if (platform::FolderExists(pasta)) return 1;
  b.UltimoErro = -8;
  b.MensagemErro = "Impossivel Criar" + platform::NativePath(pasta);
  return 0;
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
  if (!externo_) return;
  std::unique_ptr<ArmazemMemoria> memoria(armazem);
  armazem = nullptr;
  DescarregaMemoria(*memoria);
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
  if (!(armazem && armazem->pastaCriada) && CriaPastaRFDTemp(b) != 1) return 0;
  if (armazem) armazem->pastaCriada = true;
  const std::string bytes = GravaImagemRFD(imagens, tipo);
  if (bytes.empty()) return 1;
  if (armazem) {
    if (indice < 0) return FalhaGravacao(b, PastaRFDTemp() + NomeDoTipo(tipo));
    std::optional<std::string>& arquivo = NaMemoria(tipo);
    if (!arquivo) arquivo.emplace();
    GravaNoIndice(*arquivo, bytes, indice);
    armazem->mudado[tipo] = true;
    return 1;
  }
  const std::string nativo = CaminhoPrivadoRFD(NomeDoTipo(tipo));
  Arquivo arquivo(std::fopen(nativo.c_str(), "r+b"));
  if (!arquivo) arquivo.reset(std::fopen(nativo.c_str(), "w+b"));
  if (!arquivo || indice < 0 ||
      std::fseek(arquivo.get(), static_cast<long>(indice) * static_cast<long>(bytes.size()),
                 SEEK_SET) != 0 ||
      std::fwrite(bytes.data(), 1, bytes.size(), arquivo.get()) != bytes.size() ||
      std::fclose(arquivo.release()) != 0) {
    return FalhaGravacao(b, PastaRFDTemp() + NomeDoTipo(tipo));
  }
  return 1;
}

int32_t LeRegistroRFD(ImagensRFD& imagens, int tipo, int indice) {
  const std::size_t tamanho = TamanhoRegistroRFD(tipo);
  if (tamanho == 0 || indice < 0 || indice >= ContaRegistrosRFD(tipo)) return 0;
  if (armazem) {
    std::string_view bytes(*NaMemoria(tipo));
    bytes = bytes.substr(static_cast<std::size_t>(indice) * tamanho, tamanho);
    LeImagemRFD(bytes, imagens, tipo);
    return 1;
  }
  Arquivo arquivo(std::fopen(CaminhoPrivadoRFD(NomeDoTipo(tipo)).c_str(), "rb"));
  std::string bytes(tamanho, '\0');
  if (!arquivo ||
      std::fseek(arquivo.get(), static_cast<long>(indice) * static_cast<long>(tamanho), SEEK_SET) !=
          0 ||
      std::fread(bytes.data(), 1, tamanho, arquivo.get()) != tamanho) {
    return 0;
  }
  LeImagemRFD(bytes, imagens, tipo);
  return 1;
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
