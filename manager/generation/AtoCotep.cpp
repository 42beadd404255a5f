/*
 * Writes RFD files from a memory file, either one for a whole period or one per day. TAtoCotep
 * fills in the request and copies it into a new TStatusAtoCotep, which starts working on
 * construction and publishes its progress through the setters of TProgresso. Execute announces the
 * start, GeraArquivosAto has the library write each file, and Finaliza announces the end. A
 * failure's text is fetched from the library right after the failing call, on the same thread.
 */
#include "manager/generation/AtoCotep.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "manager/calls/Texto1252.h"
#include "manager/generation/DeclaracoesTDM.h"
#include "manager/generation/Esperas.h"
#include "platform/Clock.h"
#include "platform/FileName.h"
#include "records/Texto.h"

namespace nimbral {

using sarvo::CompletaZeros;
using sarvo::SemBrancosFinais;

namespace {

char CaractereDiaMes(unsigned numero) {
  return numero < 10 ? static_cast<char>('0' + numero) : static_cast<char>('A' + (numero - 10));
}

char CaractereTipo(int tipo) {
  return tipo == 0 ? 'D' : tipo == 1 ? 'M' : 'C';
}

const char* TextoEspecie(int especie) {
  return especie == 0 ? "TDM" : especie == 1 ? "MF" : especie == 2 ? "MFD" : "";
}

// The outside library takes cp1252 paths and texts.
std::string ParaDll(const std::string& utf8) {
  return Texto1252::DeUtf8(utf8).Bytes();
}

// Why a file was written without its documents (the generator's ATO17_SEM_DOCUMENTOS).
const std::string kSemImagens =
    "o arquivo de memória é da versão 1, que não guarda as imagens dos documentos. Leia as "
    "memórias de novo.";

// The generator's own words for the failure of this thread's last file, after ": ", or nothing.
std::string MotivoDaFalha() {
  const auto mensagem = FuncoesTDM().DLLATO17Mensagem;
  // The message function is optional: without it the failure is reported with no reason.
  if (!mensagem) return "";
  std::string texto(512, '\0');
  // The returned length is held between 0 and 511, so a negative or oversized count can neither
  // break the resize nor reach past the 512-byte buffer.
  texto.resize(
      static_cast<std::size_t>(std::clamp(mensagem(texto.data(), static_cast<int>(texto.size())), 0,
                                          static_cast<int>(texto.size()) - 1)));
  return texto.empty() ? "" : ": " + Texto1252::DeBytes(texto).Utf8();
}

}  // namespace

std::string DataAto(Data data) {
  const int ano = static_cast<int>(data.year());
  const unsigned mes = static_cast<unsigned>(data.month()), dia = static_cast<unsigned>(data.day());
  return CompletaZeros(ano, 4) + CompletaZeros(mes, 2) + CompletaZeros(dia, 2);
}

std::string DataDDMMAA(Data data) {
  const int ano = static_cast<int>(data.year()) % 100;
  const unsigned mes = static_cast<unsigned>(data.month()), dia = static_cast<unsigned>(data.day());
  return CompletaZeros(dia, 2) + CompletaZeros(mes, 2) + CompletaZeros(ano, 2);
}

std::string NomeBaseAto(std::string_view numeroSerie) {
  std::string serie = platform::CleanFileName(SemBrancosFinais(numeroSerie));
  // "SV0123456789" gives "SV0" + "56789". A serial of five characters or fewer is its own ending,
  // so "ABCD" gives "ABCABCD".
  std::size_t ultimos = serie.size() > 5 ? serie.size() - 5 : 0;
  return std::string(SemBrancosFinais(serie.substr(0, 3) + serie.substr(ultimos)));
}

// Day 15, month 12 of 2023 gives ".FC3": 15 is 'A' + 5 and 12 is 'A' + 2. The double remainder
// keeps the last digit from going negative for years below zero.
std::string ExtensaoDiaria(Data data) {
  int ano = static_cast<int>(data.year());
  return std::string(".") + CaractereDiaMes(static_cast<unsigned>(data.day())) +
         CaractereDiaMes(static_cast<unsigned>(data.month())) +
         static_cast<char>('0' + (ano % 10 + 10) % 10);
}

// The start belongs here and not in the base class: the work reads pedido_ and runs the overridden
// Execute, so both must exist first. The class is final, so no derived part is still unbuilt.
TStatusAtoCotep::TStatusAtoCotep(PedidoAto pedido) : pedido_(std::move(pedido)) {
  Inicia();
}

void TStatusAtoCotep::Execute() {
  DefineEstado(kAtoIniciando, "Iniciando Geração do arquivo RFD ...");
  GeraArquivosAto();
  Finaliza();
}

void TStatusAtoCotep::Finaliza() {
  Termina();
  DefineEstado(kAtoTerminado, "Geração do arquivo RFD terminada.");
}

int32_t TStatusAtoCotep::GeraArquivo(const std::string& nome, Data inicio, Data fim) {
  // The converted strings are temporaries that live until the call returns, so the library gets
  // pointers valid only during the call.
  return FuncoesTDM().DLLATO17GeraArquivo(
      ParaDll(pedido_.pasta + pedido_.arquivoOrigem).c_str(), ParaDll(pedido_.pasta + nome).c_str(),
      DataAto(inicio).c_str(), DataAto(fim).c_str(), CaractereTipo(pedido_.tipo),
      ParaDll(pedido_.texto).c_str(), TextoEspecie(pedido_.especie));
}

int32_t TStatusAtoCotep::GeraArquivosAto() {
  using std::chrono::sys_days;
  std::string base = NomeBaseAto(pedido_.numeroSerie);
  int32_t resultado = 0;
  DefinePosicao(0);
  if (pedido_.modo == 1) {
    DefineTotal(1);
    std::string nome = base + ".txt";
    DefineEstado(kAtoGerando, "Gerando arquivo RFD: " + nome);
    resultado = GeraArquivo(nome, pedido_.inicio, pedido_.fim);
    DefinePosicao(1);
    // Position and result are set before the state, so whoever reacts to kAtoArquivoGerado finds
    // this file's values. ATO17_SEM_DOCUMENTOS is worded as a file that was written, with the
    // reason its documents are absent.
    DefineResultado(resultado);
    DefineEstado(kAtoArquivoGerado, resultado == 0 ? "Arquivo RFD gerado com sucesso!"
                                    : resultado == ATO17_SEM_DOCUMENTOS
                                        ? "Arquivo RFD gerado sem os documentos: " + kSemImagens
                                        : "Arquivo RFD gerado com falha" + MotivoDaFalha() + ".");
    return resultado;
  }
  auto dias = (sys_days(pedido_.fim) - sys_days(pedido_.inicio)).count();
  DefineTotal(dias > 0 ? static_cast<int32_t>(dias) : 0);
  int32_t posicao = 0;
  // Asked to stop, it ends after the file under way.
  for (sys_days dia = sys_days(pedido_.inicio); dia <= sys_days(pedido_.fim) && !Terminado();
       dia += std::chrono::days(1)) {
    std::string nome = base + ExtensaoDiaria(Data(dia));
    DefineEstado(kAtoGerando, "Gerando arquivo RFD: " + nome);
    // The same day at both ends limits the file to that day.
    resultado = GeraArquivo(nome, Data(dia), Data(dia));
    DefinePosicao(++posicao);
    DefineResultado(resultado);
    DefineEstado(kAtoArquivoGerado,
                 resultado == 0 ? "Arquivo " + nome + " - gerado com sucesso."
                 : resultado == ATO17_SEM_DOCUMENTOS
                     ? "Arquivo " + nome + " - gerado sem os documentos: " + kSemImagens
                     : "Erro ao gerar o arquivo " + nome + MotivoDaFalha());
    // Skipped after a stop request, so whoever waits for the end does not also wait out the pause.
    if (!Terminado()) platform::CurrentClock().SleepFor(esperas::kPausaArquivo);
  }
  return resultado;
}

TAtoCotep::TAtoCotep(std::string pasta, std::string arquivoOrigem, std::string numeroSerie) {
  pedido_.pasta = std::move(pasta);
  pedido_.arquivoOrigem = std::move(arquivoOrigem);
  DefineNumeroSerie(numeroSerie);
}

void TAtoCotep::DefineNumeroSerie(std::string_view numeroSerie) {
  pedido_.numeroSerie = SemBrancosFinais(numeroSerie);
}

void TAtoCotep::Gera(int modo, Data inicio, Data fim) {
  pedido_.modo = modo;
  pedido_.inicio = inicio;
  pedido_.fim = fim;
  IniciaGeracao();
}

void TAtoCotep::IniciaGeracao() {
  // Sets these on every run: type 1 goes to the library as 'M' and kind 0 as "TDM".
  pedido_.tipo = 1;
  pedido_.especie = 0;
  pedido_.texto = "01";
  CriaGerador();
}

void TAtoCotep::CriaGerador() {
  // Replacing the generator destroys the previous one, whose destructor waits for its file under
  // way, so a Gera during a run blocks the caller. Pointers obtained earlier from Gerador are then
  // no longer valid.
  gerador_ = std::make_unique<TStatusAtoCotep>(pedido_);
}

}  // namespace nimbral
