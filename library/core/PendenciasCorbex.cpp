/*
 * Carries out the work owed before a Corbex command: closing an open managerial report and reading
 * the fiscal memory of the previous month. Both jobs send their own commands through
 * EnviaComandoCorbex, which itself looks at pending work first, so each marks its state in b
 * before the first command. Progress is kept in b and in the [Flags] section of the ini file.
 */
#include "core/PendenciasCorbex.h"

#include <chrono>
#include <string>

#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {
namespace {

constexpr std::chrono::milliseconds kEsperaCorte{500};

void GravaFlag(std::string_view chave, std::string_view valor) {
  platform::IniFile ini(CaminhoIni());
  ini.WriteString("Flags", chave, valor);
}

struct Mes {
  int mes, ano;
};

int DigitosOuPadrao(std::string_view texto, std::size_t inicio, std::size_t tamanho, int padrao) {
  // substr throws when the start lies past the end, so a date that is too short takes the default
  // instead.
  if (inicio >= texto.size()) return padrao;
  return InteiroOuPadrao(texto.substr(inicio, tamanho), padrao);
}

// The month before the printer date ddmmyyyy.
Mes MesAnterior(std::string_view data) {
  int mes = DigitosOuPadrao(data, 2, 2, 1);
  int ano = DigitosOuPadrao(data, 4, 4, 2010);
  // "15032024" gives 2/2024 and "10012024" gives 12/2023. An empty date falls back to 1/2010 and
  // so gives 12/2009.
  if (mes == 1) return {12, ano - 1};
  return {mes - 1, ano};
}

int UltimoDia(Mes m) {
  switch (m.mes) {
    case 2: {
      // 2024 and 2000 are leap years, 1900 is not.
      bool bissexto = (m.ano % 4 == 0 && m.ano % 100 != 0) || m.ano % 400 == 0;
      return bissexto ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

std::string TextoMes(Mes m) {
  // {2, 2024} becomes "02/2024", the form in which LMFAUT_UltimaData is compared and stored.
  return CompletaZeros(std::to_string(m.mes), 2) + "/" + CompletaZeros(std::to_string(m.ano), 4);
}

}  // namespace

bool FechaGerencialPendente(Biblioteca& b, int32_t& resultado) {
  // Cleared in memory alone, so the close below does not find itself pending; [Flags] changes
  // after the close got through.
  b.Gerencial = 0;
  int32_t fechamento = EnviaComandoCorbex(b, "EncerraDocumento",
                                          "Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"");
  // The decision and the error reported are those of the close, not of the advance or cut.
  const bool naoChegou =
      (fechamento == SARVO_FALHA && b.UltimoErro == SARVO_ERRO_COMUNICACAO) || fechamento < 0;
  {
    // The braces end the guard's life right after the advance and the cut, whose own errors must
    // not replace that of the close.
    ErroGuardado guardado(b);
    AvancaPapelDocumento(b);
    if (b.SubModelo != 0 && b.HabilitaCorte != "0") {
      platform::CurrentClock().SleepFor(kEsperaCorte);
      EnviaComandoCorbex(b, "CortaPapel", "TipoCorte=0");
    }
  }
  if (naoChegou) {
    b.Gerencial = 1;
    resultado = fechamento < 0 ? fechamento : SARVO_FALHA;
    return false;
  }
  resultado = SARVO_OK;
  GravaGerencial(b, 0);
  return true;
}

bool LeituraMensal(Biblioteca& b, int32_t& resultado) {
  // Failing exits go through here, because LMFEmAndamento left on would outlast this reading.
  auto desiste = [&](int32_t r) {
    b.LMFEmAndamento = false;
    resultado = r;
    return false;
  };
  b.LMFEmAndamento = true;
  int32_t r = EnviaComandoCorbex(b, "LeData", "NomeData=\"Data\"");
  if (r != SARVO_OK) return desiste(r);
  // Taken now, since the next command puts its own reply into Retorno.
  Mes anterior = MesAnterior(b.Retorno);
  std::string mes = TextoMes(anterior);
  if (mes == b.LMFAUT_UltimaData) {
    b.LMFFeita = true;
  } else {
    r = EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"TipoDocEmEmissao\"");
    if (r != SARVO_OK) return desiste(r);
    // With a document open nothing is read now; the next command tries again.
    if (b.Retorno == "0") {
      std::string dia = CompletaZeros(std::to_string(UltimoDia(anterior)), 2);
      // For "02/2024" the range runs from #01/02/2024# to #29/02/2024#.
      r = EnviaComandoCorbex(b, "EmiteLeituraMF",
                             "LeituraSimplificada=false DataInicial=#01/" + mes + "# DataFinal=#" +
                                 dia + "/" + mes + "#");
      b.LMFFeita = true;
      // A refusal for an invalid date leaves the month unrecorded. With any other outcome the
      // month is stored first, and a failure is still returned to the caller.
      if (r != SARVO_OK && b.UltimoErro == kErroCMDDataInvalida) return desiste(r);
      GravaUltimaLMF(b, mes);
      if (r != SARVO_OK) return desiste(r);
    }
  }
  b.LMFEmAndamento = false;
  return true;
}

void GravaGerencial(Biblioteca& b, int32_t valor) {
  b.Gerencial = valor;
  GravaFlag("Gerencial", std::to_string(valor));
}

void GravaUltimaLMF(Biblioteca& b, std::string_view mes) {
  b.LMFAUT_UltimaData = std::string(mes);
  GravaFlag("LMFAUT_UltimaData", mes);
}

}  // namespace sarvo
