/*
 * Runs an RFD generation as a state machine: Inicia checks the folder and starts one of two
 * engines, and repeated calls to Passo carry it to its end. The binary path works on dates, so a
 * range of reductions is first turned into dates by asking the printer. The text path runs in a
 * worker thread, and each tick reads its counter and, once it has ended, its result. Whichever of
 * binaria_ and texto_ is set tells Passo which path to follow. Termina closes each run, including
 * one that fails to start, and releases the window's operation state taken in Inicia.
 */
#include "manager/pages/relatorios/GeraRFD.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/Compostos.h"
#include "manager/calls/ECF.h"
#include "manager/calls/Texto1252.h"
#include "manager/generation/Esperas.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/window/Janela.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace nimbral {

namespace {

constexpr const char* kInicio = "-> Iniciando geração dos arquivos RFD!";
constexpr const char* kFim = "-> Geração dos arquivos RFD finalizada!";

std::optional<int> Inteiro(std::string_view texto) {
  int valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12a" would
  // otherwise give 12. A number too large for int sets erro and gives nothing.
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) return {};
  return valor;
}

}  // namespace

std::optional<int> NumeroReducao(const std::string& texto) {
  std::size_t inicio = texto.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  std::string_view numero(texto.data() + inicio, texto.find_last_not_of(' ') - inicio + 1);
  // Leaves digits only, which also shuts out the minus sign that Inteiro would accept: " 0123 "
  // gives 123, "-5" and "1 2" give nothing.
  if (numero.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return Inteiro(numero);
}

std::optional<Data> DataDDMMAAAA(const std::string& texto) {
  if (texto.size() != 10 || texto[2] != '/' || texto[5] != '/') return {};
  std::string_view t(texto);
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (t[i] < '0' || t[i] > '9') return {};
  }
  // The length and digit checks above guarantee that each Inteiro here holds a value. Whether the
  // day exists is left to ok(), which turns down 31/02/2024.
  Data data{std::chrono::year(*Inteiro(t.substr(6, 4))),
            std::chrono::month(static_cast<unsigned>(*Inteiro(t.substr(3, 2)))),
            std::chrono::day(static_cast<unsigned>(*Inteiro(t.substr(0, 2))))};
  if (!data.ok()) return {};
  return data;
}

int GeraRFD::Maximo() const {
  return binaria_ ? binaria_->Maximo() : maximo_;
}

int GeraRFD::Posicao() const {
  return binaria_ ? binaria_->Posicao() : posicao_;
}

void GeraRFD::Explora(const std::function<bool(const std::string&)>& abrePasta) {
  std::string pasta = IniDoPrograma().ReadString("Sistema", "PathRFD", "C:\\");
  if (!abrePasta(platform::NativePath(pasta))) Informa("Erro ao abrir pasta!");
}

bool GeraRFD::Inicia(const Pedido& pedido) {
  // A second start during a run changes nothing and answers true, since a run is indeed going on.
  if (rodando_) return true;
  rodando_ = true;
  interrompido_ = false;
  janela().IniciaOperacao();
  Comeca();
  std::string pasta = janela().LePathRFD();
  if (PastaDestinoPronta(Texto1252::DeUtf8(pasta))) {
    Log(kInicio);
    if (pedido.binaria ? IniciaBinaria(pedido, pasta) : IniciaTexto(pedido)) return true;
  }
  // Reached when the folder is refused or the chosen path could not start; it undoes
  // IniciaOperacao, so the window is not left marked as busy.
  Termina();
  return false;
}

std::optional<GeraRFD::Faixa> GeraRFD::FaixaDeReducoes(const Pedido& pedido) {
  std::optional<int> primeira = NumeroReducao(pedido.inicioZ);
  std::optional<int> ultima = NumeroReducao(pedido.fimZ);
  // The order is compared only when both texts are numbers; otherwise the loop below names the
  // first bad one. Equal numbers pass and mean a single reduction.
  if (primeira && ultima && *primeira > *ultima) {
    Log("  <- Redução inicial maior que a final!");
    Log("  <- " + MsgFalha);
    return {};
  }
  for (auto [numero, texto] : {std::pair{primeira, &pedido.inicioZ}, {ultima, &pedido.fimZ}}) {
    if (!numero) {
      MostraErro("'" + *texto + "' não é um número de redução válido.");
      return {};
    }
  }
  return Faixa{*primeira, *ultima};
}

std::optional<Data> GeraRFD::DataDaReducao(int reducao) {
  Texto1252 data = Texto1252::Brancos(10);
  // A failed read leaves in the buffer what an earlier one wrote there.
  if (!Verifica(ECF_DataReducao(reducao, data))) {
    Log("  <- " + MsgFalha);
    return {};
  }
  std::optional<Data> lida = DataDDMMAAAA(Lido(data));
  if (!lida) MostraErro("'" + Lido(data) + "' não é uma data válida.");
  return lida;
}

bool GeraRFD::IniciaBinaria(const Pedido& pedido, const std::string& pasta) {
  PedidoLeituraBinaria leitura;
  leitura.pasta = pasta;
  leitura.arquivoUnico = pedido.arquivoUnico;
  leitura.inicio = pedido.inicio;
  leitura.fim = pedido.fim;
  // The reading takes dates only, so the first and last reductions are replaced by their dates; a
  // failure on either ends the start before anything is created.
  if (pedido.porReducao) {
    std::optional<Faixa> faixa = FaixaDeReducoes(pedido);
    if (!faixa) return false;
    std::optional<Data> inicio = DataDaReducao(faixa->primeira);
    if (!inicio) return false;
    std::optional<Data> fim = DataDaReducao(faixa->ultima);
    if (!fim) return false;
    leitura.inicio = *inicio;
    leitura.fim = *fim;
  }
  Texto1252 serie = Texto1252::Brancos(21);
  if (!Verifica(ECF_NumeroSerie(serie))) {
    Log("  <- " + MsgFalha);
    return false;
  }
  leitura.numeroSerie = Lido(serie);
  leitura.porta = PortaAtual();
  binaria_ = std::make_unique<LeituraBinaria>(std::move(leitura));
  binaria_->Comeca();
  return true;
}

// The library writes the file into the PathRFD folder it reads itself; the page passes no folder.
bool GeraRFD::IniciaTexto(const Pedido& pedido) {
  if (!pedido.porReducao) {
    auto trabalho = std::make_unique<TGeraRFDDataThread>(pedido.inicio, pedido.fim);
    // The thread starts before the pointer is moved; the move hands over ownership and leaves the
    // worker at the same address.
    trabalho->Start();
    texto_ = std::move(trabalho);
    maximo_ = 100;
    posicao_ = 0;
    reducoes_ = 0;
    barraPorTempo_ = true;
    // Due at once, so the first tick already moves the bar to 10.
    proximoPasso_ = platform::CurrentClock().Now();
    return true;
  }
  std::optional<Faixa> faixa = FaixaDeReducoes(pedido);
  if (!faixa) return false;
  auto trabalho = std::make_unique<TGeraRFDCRZThread>(faixa->primeira, faixa->ultima);
  trabalho->Start();
  texto_ = std::move(trabalho);
  // One step more than the reductions, as the bar starts at 1: for 5 to 9 there are 5 reductions
  // and a maximum of 6, reached when all 5 are handled.
  maximo_ = faixa->ultima - faixa->primeira + 2;
  posicao_ = 1;
  reducoes_ = faixa->ultima - faixa->primeira + 1;
  barraPorTempo_ = false;
  return true;
}

void GeraRFD::AvancaBarra(bool terminado) {
  if (!barraPorTempo_) {
    posicao_ = std::min(1 + texto_->Tratadas(), maximo_);
  } else if (terminado) {
    posicao_ = maximo_;
  } else {
    // Makes up for late ticks by taking one step per interval elapsed. The bar goes 10, 20 and so
    // on to 100, then back to 0, because 110 would pass the maximum.
    for (auto agora = platform::CurrentClock().Now(); proximoPasso_ <= agora;
         proximoPasso_ += esperas::kPassoBarraData) {
      posicao_ = posicao_ + 10 > maximo_ ? 0 : posicao_ + 10;
    }
  }
}

bool GeraRFD::PassoTexto() {
  // Read once, so the bar and the decision to finish rest on the same answer even if the worker
  // ends in between.
  const bool terminado = texto_->Terminado();
  AvancaBarra(terminado);
  if (!terminado) return true;
  // The worker is waited for, and its result and count are copied, before reset destroys it.
  texto_->Espera();
  const int32_t resultado = texto_->Resultado();
  const int tratadas = texto_->Tratadas();
  texto_.reset();
  if (!Parado()) {
    Log("  <- " + (VerificaRetorno(resultado) ? MsgSucesso : MsgFalha));
  } else if (reducoes_ > 0) {
    // What the conversions made before the stop did; the later reductions were not converted.
    if (resultado != 1) VerificaRetorno(resultado);
    // A failed reduction is included in the count, so it is taken off: with 4 handled out of 5 and
    // the last one refused, the line says 3 de 5.
    const int convertidas = resultado == 1 ? tratadas : tratadas - 1;
    Log("  <- " + std::to_string(convertidas) + " de " + std::to_string(reducoes_) +
        " reduções convertidas.");
  } else {
    const bool gerado = VerificaRetorno(resultado);
    ArquivoDaParada(gerado, "RFD");
  }
  return false;
}

bool GeraRFD::Passo() {
  if (!rodando_) return false;
  // The user log lets timer events run: a tick that arrives inside one waits for the next.
  if (emPasso_) return true;
  emPasso_ = true;
  // Stopped: the reading is cancelled (a generation ends after its file under way), a text
  // conversion makes no further call, and the run ends once what runs has returned.
  if (Parado() && !interrompido_) {
    // Set once so that later ticks do not repeat the request; they keep ticking until the engine
    // itself reports its end.
    interrompido_ = true;
    if (binaria_) binaria_->Interrompe();
    if (texto_) texto_->Para();
  }
  const bool segue = binaria_ ? binaria_->Passo() : texto_ && PassoTexto();
  if (!segue) {
    // Must be gone before the next run: while binaria_ is set, Passo, Maximo and Posicao follow it
    // and would ignore a text run.
    binaria_.reset();
    Termina();
  }
  emPasso_ = false;
  return segue;
}

void GeraRFD::Termina() {
  // Cleared before the closing line is logged, so a tick that arrives during the logging gets
  // false and does nothing.
  rodando_ = false;
  Acaba();
  Log(kFim);
  janela().TerminaOperacao();
}

}  // namespace nimbral
