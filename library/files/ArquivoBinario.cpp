/*
 * Loads two outside libraries at run time, one for reading memories and status and one for
 * generating ATO17 files, and separately turns a finished text file into its PAF-RJ form.
 * GuardaPastaBiblioteca has to run first, since the libraries are looked for in the folder it
 * stores. Instancia then reads Sarvo.ini, loads both, sets the baud rate and keeps one shared
 * object, whose methods look up their outside function by name at each call.
 * ConverteATO17ParaPAFRJ needs none of this and works on the file's lines alone.
 */
#include "files/ArquivoBinario.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "platform/FileName.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/OutsideLibrary.h"
#include "platform/ReplaceFile.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

namespace {

using FuncaoLeMemorias = int(const char*, const char*, const char*, unsigned char);
using FuncaoStatus = int(StatusLeitura*);
using FuncaoCancela = int();
using FuncaoBaudRate = int(int);
using FuncaoGeraArquivo = int(const char*, const char*, const char*, const char*, char, const char*,
                              const char*);
using FuncaoMensagem = int(char*, int);

// Guards instancia, both while it is created and when it is only looked up.
std::mutex travaCriacao;
// Lives until the library is unloaded; the outside libraries stay loaded even then.
std::unique_ptr<TQVNDlls> instancia;

std::string ErroDllAusente(std::string_view dll) {
  return "A Dll " + std::string(dll) +
         " n\xE3o foi encontrada.\nVerifique se a dll est\xE1 no mesmo diret\xF3rio da Sarvo.dll "
         "ou no diret\xF3rio System32 do Windows";
}

// A static inside a function is built on first use, so the folder can be stored even before this
// file's globals are initialised.
std::string& PastaBiblioteca() {
  static std::string pasta;
  return pasta;
}

// Other codes pass through unchanged: 0 becomes SARVO_OK, while -5 stays -5.
int32_t ResultadoExterno(int resultado) {
  return resultado == 0 ? SARVO_OK : resultado;  // 0: the outside library's success
}

}  // namespace

void GuardaPastaBiblioteca() {
  // Its address identifies the module that holds this code. It must be static: a plain local would
  // lie on the stack, outside the module.
  static const int ancora = 0;
  PastaBiblioteca() = platform::LoadedObjectFolder(&ancora);
}

// The object is built in a local and published only once both libraries are loaded and the speed
// is set, so no other thread gets a half-ready one. After a failure instancia stays empty and the
// next call tries again. erro must point to a string, as a failed load writes to it.
TQVNDlls* TQVNDlls::Instancia(std::string* erro) {
  std::lock_guard<std::mutex> trava(travaCriacao);
  if (instancia) return instancia.get();
  std::unique_ptr<TQVNDlls> criada(new TQVNDlls());
  criada->LeConfiguracaoDlls();
  if (!criada->CarregaDlls(erro)) return nullptr;
  criada->DefineBaudRateDll(criada->baud_);
  instancia = std::move(criada);
  return instancia.get();
}

// Never loads anything: null until an Instancia call has succeeded.
TQVNDlls* TQVNDlls::Carregada() {
  std::lock_guard<std::mutex> trava(travaCriacao);
  return instancia.get();
}

// "Sarvo.ini" in the current folder, the System folder, then the Windows folder; none: an empty
// port and speed 0.
void TQVNDlls::LeConfiguracaoDlls() {
  // The first file found decides alone. A key it lacks takes the default, COM1 or 115200, and the
  // later folders are not consulted.
  for (const std::string& pasta :
       {platform::CurrentDirectory(), platform::SystemFolder(), platform::WindowsFolder()}) {
    std::string caminho = platform::JoinPath(pasta, "Sarvo.ini");
    if (!platform::FileExists(caminho)) continue;
    platform::IniFile ini(caminho);
    porta_ = ini.ReadString("Sistema", "Porta", "COM1");
    baud_ = ini.ReadInteger("Sistema", "Baud", 115200);
    return;
  }
}

bool TQVNDlls::CarregaDlls(std::string* erro) {
  const std::string& pasta = PastaBiblioteca();
  leitura_ = platform::LoadOutsideLibraryFrom(pasta, "libLeitura.so");
  if (!leitura_) {
    *erro = ErroDllAusente("Leitura.dll");
    return false;
  }
  ato17_ = platform::LoadOutsideLibraryFrom(pasta, "libATO17.so");
  if (!ato17_) {
    // Both libraries or neither: the first is given back, and its handle cleared so that nothing
    // uses it afterwards.
    platform::ReleaseOutsideLibrary(leitura_);
    leitura_ = nullptr;
    *erro = ErroDllAusente("ATO17.dll");
    return false;
  }
  return true;
}

// The result is untyped, so each caller casts it to one of the signatures above. The compiler
// cannot check that cast; the signature has to match the outside library's own.
void* TQVNDlls::Funcao(void* biblioteca, const char* nome) const {
  return platform::OutsideFunction(biblioteca, nome);
}

int32_t TQVNDlls::LeMemoriasDll(const std::string& arquivo, const std::string& serie, bool flag) {
  auto* funcao = reinterpret_cast<FuncaoLeMemorias*>(Funcao(leitura_, "DLLReadLeMemorias"));
  if (!funcao) return SARVO_FALHA;
  return ResultadoExterno(funcao(porta_.c_str(), arquivo.c_str(), serie.c_str(), flag ? 1 : 0));
}

int32_t TQVNDlls::GeraArquivoATO17Dll(const std::string& memoria, const std::string& destino,
                                      const std::string& inicio, const std::string& fim, char tipo,
                                      const std::string& texto, const std::string& tipoArquivo) {
  auto* funcao = reinterpret_cast<FuncaoGeraArquivo*>(Funcao(ato17_, "DLLATO17GeraArquivo"));
  if (!funcao) return SARVO_FALHA;
  return ResultadoExterno(funcao(memoria.c_str(), destino.c_str(), inicio.c_str(), fim.c_str(),
                                 tipo, texto.c_str(), tipoArquivo.c_str()));
}

std::string TQVNDlls::MensagemATO17Dll() {
  auto* funcao = reinterpret_cast<FuncaoMensagem*>(Funcao(ato17_, "DLLATO17Mensagem"));
  if (!funcao) return {};
  // Zeroed first, so the text is empty if the library writes nothing.
  char mensagem[1024] = {};
  funcao(mensagem, static_cast<int>(sizeof mensagem));
  return mensagem;
}

void TQVNDlls::DefineBaudRateDll(int32_t baud) {
  if (auto* funcao = reinterpret_cast<FuncaoBaudRate*>(Funcao(leitura_, "DLLReadDefineBaudRate"))) {
    funcao(baud);
  }
}

void TQVNDlls::CancelaLeituraDll() {
  if (auto* funcao = reinterpret_cast<FuncaoCancela*>(Funcao(leitura_, "DLLReadCancelaLeitura"))) {
    funcao();
  }
}

int32_t TQVNDlls::LeStatusDll(StatusLeitura* status) {
  auto* funcao = reinterpret_cast<FuncaoStatus*>(Funcao(leitura_, "DLLReadStatus"));
  if (!funcao) return SARVO_FALHA;
  // Held while the outside library fills the record. Its return value is not used: SARVO_OK only
  // says that the function was found and called.
  std::unique_lock<std::shared_mutex> exclusiva(trava_);
  funcao(status);
  return SARVO_OK;
}

// The record is prepared so that a missing function still gives defined results: three zero
// numbers and a message of blanks, trimmed to empty. LeStatusDll releases its exclusive lock on
// return, which must happen before the shared one is taken, since one thread cannot hold both.
void TQVNDlls::CopiaStatusDll(int32_t* status, int32_t* resultado, int32_t* total, int32_t* posicao,
                              std::string* mensagem) {
  StatusLeitura registro{};
  registro.tamanho = STATUS_LEITURA_TAMANHO;
  std::memset(registro.mensagem, ' ', sizeof registro.mensagem);
  LeStatusDll(&registro);
  std::shared_lock<std::shared_mutex> compartilhada(trava_);
  *status = registro.status;
  *resultado = registro.resultado;
  *total = registro.total;
  *posicao = registro.posicao;
  *mensagem = SemBrancosFinais(std::string_view(registro.mensagem, sizeof registro.mensagem));
}

std::string NomeArquivoRFDBinario(std::string_view serie) {
  // A serial of 25 characters keeps its first 20; a shorter or empty one is taken whole, as substr
  // stops at the end.
  return std::string(SemBrancosFinais(platform::CleanFileName(serie.substr(0, 20)))) + ".txt";
}

namespace {

// Opened as binary, so the carriage return is removed by hand and both line endings read alike.
// False for a file that cannot be opened or holds no line.
bool LeLinhas(const std::string& arquivo, std::vector<std::string>* linhas) {
  std::ifstream entrada(platform::NativePath(arquivo), std::ios::binary);
  if (!entrada) return false;
  std::string linha;
  while (std::getline(entrada, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas->push_back(linha);
  }
  return !linhas->empty();
}

// Compares only the first three characters. A shorter or blank line matches no code and is kept.
bool RegistroRetirado(std::string_view linha) {
  static constexpr std::string_view kRetirados[] = {"E03", "E04", "E05", "E06", "E07", "E08",
                                                    "E09", "E10", "E11", "E12", "E13", "EAD"};
  for (std::string_view codigo : kRetirados) {
    if (linha.substr(0, 3) == codigo) return true;
  }
  return false;
}

// E01's file-type field, characters 113 to 115.
void TrocaTipoArquivo(std::string& linha) {
  // Counted from zero, so character 113 is index 112 and a line needs at least 115 characters. The
  // upper-cased copy serves only the comparison: "tdm" also becomes "MFD", and the equal width
  // keeps the later columns in place.
  constexpr std::size_t kInicio = 112, kLargura = 3;
  if (linha.substr(0, 3) != "E01" || linha.size() < kInicio + kLargura) return;
  std::string tipo = linha.substr(kInicio, kLargura);
  for (char& c : tipo) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (tipo == "TDM") linha.replace(kInicio, kLargura, "MFD");
}

}  // namespace

int32_t ConverteATO17ParaPAFRJ(Biblioteca& b, const std::string& arquivo) {
  GravaLog(b, "Convertendo arquivo para o PAF-RJ");
  std::vector<std::string> linhas;
  if (!LeLinhas(arquivo, &linhas)) return SARVO_FALHA;
  std::string texto;
  int mantidas = 0;
  for (std::string& linha : linhas) {
    if (RegistroRetirado(linha)) continue;
    TrocaTipoArquivo(linha);
    texto += linha + "\r\n";
    ++mantidas;
  }
  // One kept line is not enough: a file with E01 and otherwise only removed records keeps 1, so
  // the conversion fails before anything is written.
  if (mantidas < 2) {
    GravaLog(b, "N\xE3o foi poss\xEDvel realizar a convers\xE3o do arquivo");
    return SARVO_FALHA;
  }
  // Either separator counts. "C:\dados\x.txt" gives "C:\dados\PAF-RJ_x.txt"; a name without a
  // folder just gets the prefix.
  std::size_t barra = arquivo.find_last_of("\\/");
  std::string pasta = barra == std::string::npos ? "" : arquivo.substr(0, barra + 1);
  std::string nome = barra == std::string::npos ? arquivo : arquivo.substr(barra + 1);
  // The user's file: written whole or not at all, and kept through a power cut.
  if (!platform::ReplaceFile(platform::NativePath(pasta + "PAF-RJ_" + nome), texto,
                             platform::Durable::Yes)) {
    return SARVO_FALHA;
  }
  GravaLog(b, "Convers\xE3o efetuada com sucesso - PAF-RJ_" + arquivo);
  return SARVO_OK;
}

}  // namespace sarvo
