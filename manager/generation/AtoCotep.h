// The ATO COTEPE generation of the binary path: TStatusAtoCotep writes the file(s) from a memory
// file of libLeitura.so through DLLATO17GeraArquivo on a thread of its own; TAtoCotep is one
// request, which starts it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "manager/generation/Progresso.h"

namespace nimbral {

// A calendar date (the generator walks dates, never times of day).
using Data = std::chrono::year_month_day;

// Status codes of the generator.
inline constexpr int32_t kAtoIniciando = 1025;
inline constexpr int32_t kAtoGerando = 1027;
inline constexpr int32_t kAtoArquivoGerado = 1028;
inline constexpr int32_t kAtoTerminado = 1029;

// "YYYYMMDD", without the locale.
std::string DataAto(Data data);
// The serial's first 3 and last 5 characters, trailing blanks removed, after removing what could
// take a file name out of its folder (path separators, "..", control bytes).
std::string NomeBaseAto(std::string_view numeroSerie);
// "ddmmyy" (two-digit year), without the locale: the dates of the text path.
std::string DataDDMMAA(Data data);
// ".<day><month><last digit of the year>", day and month as 1-9 then 'A' (10) to 'V' (31).
std::string ExtensaoDiaria(Data data);

struct PedidoAto {
  std::string numeroSerie;
  Data inicio;
  Data fim;
  int tipo = 1;  // 0 'D', 1 'M', other 'C'
  std::string texto = "01";
  int especie = 0;            // 0 "TDM", 1 "MF", 2 "MFD", other ""
  std::string arquivoOrigem;  // the memory file, without folder
  int modo = 1;               // 1: one file for the period; other: one file per day
  std::string pasta;          // UTF-8, ending in a separator
};

class TStatusAtoCotep final : public TProgresso {
 public:
  // Starts the generation at once, once the object is whole.
  explicit TStatusAtoCotep(PedidoAto pedido);
  // A stop request ends the file list after the file under way; this asks it and waits.
  ~TStatusAtoCotep() override { Encerra(); }

 protected:
  void Execute() override;

 private:
  int32_t GeraArquivosAto();
  int32_t GeraArquivo(const std::string& nome, Data inicio, Data fim);
  void Finaliza();

  const PedidoAto pedido_;
};

class TAtoCotep {
 public:
  TAtoCotep(std::string pasta, std::string arquivoOrigem, std::string numeroSerie);
  // Stores the serial without its trailing blanks.
  void DefineNumeroSerie(std::string_view numeroSerie);
  void Gera(int modo, Data inicio, Data fim);
  TStatusAtoCotep* Gerador() const { return gerador_.get(); }

 private:
  void IniciaGeracao();
  void CriaGerador();

  PedidoAto pedido_;
  std::unique_ptr<TStatusAtoCotep> gerador_;
};

}  // namespace nimbral
