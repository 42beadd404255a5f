#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/DocumentosCorbex.h"
#include "commands/LeitoresCorbex.h"
#include "commands/NaoFiscalCorbex.h"
#include "commands/RelatoriosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kToleranciaSegundos = 290;
constexpr int kPassoMinutos = 5;

struct Horario {
  int hora, minuto, segundo;
};

int DoisDigitos(std::string_view texto, std::size_t inicio) {
  return (texto[inicio] - '0') * 10 + (texto[inicio + 1] - '0');
}

Horario PartesHorario(std::string_view texto) {
  std::string digitos = CompletaZeros(texto, 6);
  return {DoisDigitos(digitos, 0), DoisDigitos(digitos, 2), DoisDigitos(digitos, 4)};
}

bool HorarioValido(const Horario& h) {
  return h.hora >= 0 && h.hora <= 23 && h.minuto >= 0 && h.minuto <= 59 && h.segundo >= 0 &&
         h.segundo <= 59;
}

int Segundos(const Horario& h) {
  return h.hora * 3600 + h.minuto * 60 + h.segundo;
}

std::string DoisDigitos(int valor) {
  return CompletaZeros(std::to_string(valor), 2);
}

std::string Digitos(const Horario& h) {
  return DoisDigitos(h.hora) + DoisDigitos(h.minuto) + DoisDigitos(h.segundo);
}

// The computer's time moves the printer's clock by itself only when the two are close: within 30
// minutes, or 60 from March to September.
bool AjusteAutomaticoPermitido(int minutos, int mes) {
  constexpr int kMaximo = 30, kMaximoMarcoASetembro = 60;
  if (minutos <= kMaximo) return true;
  return minutos <= kMaximoMarcoASetembro && mes >= 3 && mes <= 9;
}

// The Hora parameter of the reduction, or empty when no clock setting goes with it. A failed clock
// read gives its result in resultado and nothing else.
bool ParametroHora(Biblioteca& b, std::string_view horaChamador, std::string& parametro,
                   int32_t& resultado) {
  parametro.clear();
  platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  // The caller's time, blanks around dropped, is none at all or five or six digits of a time of
  // day (93000 is 09:30:00); anything else would move the clock to a time nobody asked for.
  std::string alvo = Apara(horaChamador);
  const bool formaValida = (alvo.size() == 5 || alvo.size() == 6) && EhNumerico(alvo);
  if (!alvo.empty() && (!formaValida || !HorarioValido(PartesHorario(alvo)))) {
    resultado =
        Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido", RegistroFalha::Destacada);
    return false;
  }
  const bool automatica = alvo.empty() && b.CorrigeRelogioZ;
  if (automatica) {
    alvo = Digitos({agora.hour, agora.minute, agora.second});
  }
  if (alvo.empty()) return true;
  std::string impressora;
  resultado = LeRegistroCorbex(b, Registro::Hora, "Hora", impressora);
  if (resultado != SARVO_OK) return false;
  const int diferenca = AjustaRelogio(impressora, alvo);
  if (alvo.empty()) return true;
  if (automatica && !AjusteAutomaticoPermitido(diferenca / 60, agora.month)) return true;
  parametro =
      "Hora=#" + alvo.substr(0, 2) + ":" + alvo.substr(2, 2) + ":" + alvo.substr(4, 2) + "#";
  return true;
}

struct Reducao {
  int32_t resultado;
  bool emitida;     // the printer took the reduction
  std::string crz;  // the counter read after it for the RFD file, when that read succeeded
};

Reducao ReducaoZ(Biblioteca& b, std::string_view hora) {
  std::string parametros;
  int32_t resultado = SARVO_OK;
  if (!ParametroHora(b, hora, parametros, resultado)) return {resultado, false, ""};
  if (!Apara(b.NomeOperador).empty()) {
    parametros += " Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"";
  }
  resultado = EnviaComandoCorbex(b, "EmiteReducaoZ", parametros);
  if (resultado != SARVO_OK) return {resultado, false, ""};
  AvancaCortaDocumento(b);
  if (b.GeraRFDReducaoZ != "1") return {SARVO_OK, true, ""};
  std::string reducao;
  resultado = LeRegistroCorbex(b, Registro::Inteiro, "CRZ", reducao);
  if (resultado != SARVO_OK) reducao.clear();
  return {resultado, true, reducao};
}

bool GravaDiaFechado(const Biblioteca& b, const std::string (&valores)[4]) {
  std::string conteudo;
  for (const std::string& valor : valores) conteudo += valor + "\r\n";
  return GravaArquivo(b.Path + "60M.TXT", conteudo);
}

}  // namespace

int AjustaRelogio(std::string_view impressora, std::string& alvo) {
  const Horario p = PartesHorario(impressora);
  const Horario t = PartesHorario(alvo);
  const int diferenca = Segundos(t) - Segundos(p);
  if (std::abs(diferenca) <= kToleranciaSegundos) {
    alvo = Digitos(t);
    return std::abs(diferenca);
  }
  Horario movido = p;
  movido.minuto += diferenca > 0 ? kPassoMinutos : -kPassoMinutos;
  if (movido.minuto >= 60) {
    movido.minuto -= 60;
    ++movido.hora;
  } else if (movido.minuto < 0) {
    movido.minuto += 60;
    --movido.hora;
  }
  // Near midnight the step would give hour 24 or -1: the clock is left alone then.
  alvo = movido.hora < 0 || movido.hora > 23 ? std::string() : Digitos(movido);
  return std::abs(diferenca);
}

int32_t ReducaoZCorbex(Biblioteca& b, const std::string& hora, std::string& crz) {
  Reducao reducao = ReducaoZ(b, hora);
  crz = reducao.crz;
  return reducao.resultado;
}

int32_t AberturaDoDiaCorbex(Biblioteca& b, const std::string& valor, const std::string& meio) {
  int32_t resultado = LeituraXCorbex(b);
  if (resultado != SARVO_OK) return resultado;
  if (ValorZero(valor)) return SARVO_OK;
  return SuprimentoCorbex(b, valor, meio);
}

int32_t FechamentoDoDiaCorbex(Biblioteca& b, std::string& crz) {
  crz.clear();
  struct Leitura {
    Registro tipo;
    std::string_view nome;
  };
  // Read in this order, written in the reverse one.
  static constexpr Leitura kLeituras[] = {{Registro::Moeda, "GT"},
                                          {Registro::Moeda, "GTInicial"},
                                          {Registro::Inteiro, "COO"},
                                          {Registro::Inteiro, "COOInicioDia"}};
  std::string valores[4];
  for (int i = 0; i < 4; ++i) {
    int32_t resultado = LeRegistroCorbex(b, kLeituras[i].tipo, kLeituras[i].nome, valores[3 - i]);
    if (resultado != SARVO_OK) return resultado;
  }
  Reducao reducao = ReducaoZ(b, "");
  crz = reducao.crz;
  // Once the printer closed the day its opening figures cannot be read again: keep them even when
  // a read after the reduction failed.
  if (reducao.emitida && !GravaDiaFechado(b, valores))
    GravaLog(b, "Erro ao gravar " + b.Path + "60M.TXT");
  return reducao.resultado;
}

int32_t AbreRelatorioGerencialMFDCorbex(Biblioteca& b, const std::string& indice) {
  if (indice.empty() || !EhNumerico(indice)) return ParametroInvalido(b, "CodGerencial");
  return EnviaComandoCorbex(b, "AbreGerencial", "CodGerencial=" + indice);
}

int32_t DadosSintegraCorbex(Biblioteca& b, const std::string&, const std::string&) {
  return NaoImplementado(b, "SarvoKyt_DadosSintegra ");
}

}  // namespace sarvo
