// The rules that turn a detail tape rendered as text (DETALHE.TXT, or the print images of the
// detail memory in order) into the RFD records of its documents. The library's conversion and
// libATO17.so both run them; what the rules need from outside (switches, a printer reading, the
// log, where a finished document goes) comes in as data and callbacks.
//
// A run: the rate table set (tabela), PrimeiraPassagem (user name and address, movement date,
// grand total, banner, FAB: line, rate lines of the Z), then SegundaPassagem: each document's
// records go through the store (ArmazemDocumento) and, when the next document's kind is known and
// once after the last line, escreveDocumento is called with them there; the store is then cleared.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/EstadoConversaoRFD.h"
#include "records/LinhasMFD.h"
#include "records/RegistroArmazenado.h"
#include "records/RegistrosRFD.h"

namespace sarvo {

// The 16 rate slots of the Z: "T" (ICMS) or "S" (ISS) and the rate in 4 digits, "T0000" empty.
struct TabelaAliquotas {
  static constexpr std::size_t kFaixas = 16;
  TabelaAliquotas() { faixas.fill("T0000"); }
  // Numbers the totalizers of the "%" lines: 1 when slot 0 is empty, else 0.
  void PrimeiroTotalizador() {
    primeiroTotalizador = faixas[0] == "T0000" || faixas[0] == "S0000" ? 1 : 0;
  }

  std::array<std::string, kFaixas> faixas;
  int primeiroTotalizador = 0;
  std::size_t proximaLivre = 0;  // storage mode: the slot the next "%" line fills
};

struct AmbienteFita {
  bool storage = false;                // "%" lines of the Z fill the next free slot
  std::string dataInicial, dataFinal;  // dd/mm/yyyy; both set: a Z outside them gives nothing
  std::function<bool()> permiteISS;    // the E12 ISSQN discount flag "S"; none: "N"
  std::function<void(const std::string&)> log;
  // Writes the document whose records are in the store; false ends the run.
  std::function<bool()> escreveDocumento;
};

// The user's name and address from the header lines at the top of a document: up to the line
// starting "CNPJ:" or "----------", or four lines that are not blank.
class CabecalhoUsuario {
 public:
  explicit CabecalhoUsuario(RegistroE02& e02) : e02_(e02) {}
  // False once the header has ended.
  bool Le(std::string_view linha);

 private:
  RegistroE02& e02_;
  int naoBrancas_ = 0;
  bool fim_ = false;
};

class FitaRFD {
 public:
  // crz: the Z's number as given (the E17 and E18 CRZ).
  FitaRFD(ConversaoRFD& c, ArmazemDocumento& armazem, std::string_view crz, AmbienteFita ambiente)
      : c_(c), armazem_(armazem), crz_(crz), ambiente_(std::move(ambiente)) {}

  // Starts from the E12 image as it stands (its first COO of the day). False when the Z's
  // movement date lies outside the date range: the run ends with no file.
  bool PrimeiraPassagem(const std::vector<std::string_view>& linhas);
  // False when a record or a document could not be written.
  bool SegundaPassagem(const std::vector<std::string_view>& linhas);
  // The Z's footer was read, with its serial, and its E12 stored.
  bool ReducaoCompleta() const { return reducaoCompleta_; }
  void ApagaArmazem();

  TabelaAliquotas tabela;

 private:
  void ParteZ(std::string_view linha, std::string_view normalizada);
  bool Linha(const std::vector<std::string_view>& linhas, std::size_t& i);
  void IniciaDocumento(std::string_view linha);
  bool Comprador(std::string_view linha, std::string_view normalizada);
  bool Titulo(std::string_view linha, std::string_view normalizada);
  void MarcaCupomCancelado();
  bool Rodape(std::string_view linha);
  bool CupomSemRodape(std::string_view linha);
  void DataHoraRodape(std::string_view linha, RegistroE16& e16) const;
  void RegrasZ(std::string_view linha, std::string_view normalizada);
  void ZeraAcumulador();
  void RegrasCupom(const std::vector<std::string_view>& linhas, std::size_t& i,
                   std::string_view normalizada);
  void Pagamento(std::string_view linha, std::string_view normalizada);
  bool Item(std::string_view linha);
  void EventoItem(const std::vector<std::string_view>& linhas, std::size_t& i,
                  std::string_view normalizada);
  RegistroE15 NovoItem() const;
  void GravaItem(RegistroE15& item);
  std::string Totalizador(std::string_view palavra, bool inteira) const;
  void Registra(const std::string& texto) const {
    if (ambiente_.log) ambiente_.log(texto);
  }

  // The image written at the index of the store; a failure ends the run.
  template <class Registro>
  void Grava(Registro& imagem, const Registro& registro, int tipo, int indice) {
    imagem = registro;
    if (!armazem_.Grava(c_.imagens, tipo, indice)) erro_ = true;
  }
  bool EscreveDocumento();

  ConversaoRFD& c_;
  ArmazemDocumento& armazem_;
  std::string crz_;
  AmbienteFita ambiente_;
  int variante_ = 1;
  RegistroE12 reducao_;
  JanelaMFD janela_;
  bool erro_ = false;
  bool foraDoIntervalo_ = false;
  bool reducaoCompleta_ = false;

  // Second pass.
  bool iniciado_ = false, tituloCupom_ = false, primeiraAposCOO_ = false, continuacao_ = false,
       gravaPendente_ = true;
  int tipo_ = 0;
  std::string dataDocumento_, horaDocumento_, contador_;
  // The next item's number, and its three digits as the tape prints them (1000 prints "000").
  int numeroItem_ = 1;
  std::string item_ = "001";
  RegistroE14 acumulador_;
  RegistroE15 itemPendente_;
  bool pagamentos_ = false;
  bool secaoNaoFiscal_ = false, secaoMeios_ = false, primeiraNaoFiscal_ = false,
       primeiroMeio_ = false;
  int indiceE13_ = 0, indiceE17_ = 0, indiceE18_ = 0, indiceE21_ = 0;
};

// Dates are read as DataValida (records/Texto.h) reads them.

// True when the three are dates and inicio <= data <= fim; false when inicio or fim is empty or
// any of them is not a date.
bool DataNoIntervalo(std::string_view data, std::string_view inicio, std::string_view fim);

// 1 when date a is later than b, 0 when equal, -1 when earlier; 0 when either is not a date. Both
// go through FormataData first, so ddmmyy, ddmmyyyy and dd/mm/yy forms compare alike.
int ComparaDatas(std::string_view a, std::string_view b);

}  // namespace sarvo
