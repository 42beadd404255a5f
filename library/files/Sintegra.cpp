#include "files/Sintegra.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/LeitoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "files/ConversaoRFD.h"
#include "files/RFDPorData.h"
#include "files/SintegraRFD.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/MappedFile.h"
#include "records/LeituraMF.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr std::size_t kChave = 12;
constexpr std::size_t kRegistro = 126;
// Products of two 13-digit fields.
__extension__ typedef __int128 Produto;

constexpr int32_t kOpcao60D = 0x04, kOpcao60I = 0x08, kOpcao60R = 0x10;

// Whether the text holds the record type tipo from position em (0-based): a comparison of a
// known length, made for every line of a month.
template <std::size_t N>
bool DeTipo(std::string_view texto, const char (&tipo)[N], std::size_t em = 0) {
  return texto.size() >= em + N - 1 && std::memcmp(texto.data() + em, tipo, N - 1) == 0;
}

int64_t Inteiro(std::string_view texto) {
  return InteiroDosDigitos(texto);
}

// The lines to append to SINT.TXT, gathered and written at once.
class Acrescimo {
 public:
  void Reserva(std::size_t bytes) { texto_.reserve(bytes); }
  bool Escreve(std::string_view linha) {
    return Escreve([linha](std::string& texto) { texto.append(linha); });
  }
  // A line that monta appends to the text itself.
  template <std::invocable<std::string&> Monta>
  bool Escreve(Monta&& monta) {
    const std::size_t inicio = texto_.size();
    monta(texto_);
    if (texto_.size() > inicio) linhas_.emplace_back(inicio, texto_.size() - inicio);
    texto_.append("\r\n");
    return true;
  }
  bool Vazio() const { return texto_.empty(); }
  // The lines written, empty ones left out, as views into the text.
  void Linhas(std::vector<std::string_view>& linhas) const {
    for (auto [inicio, tamanho] : linhas_) linhas.emplace_back(texto_.data() + inicio, tamanho);
  }
  int32_t Grava(Biblioteca& b) const {
    if (AnexaArquivo(ArquivoSintegraRFD(), texto_)) return SARVO_OK;
    return ImpossivelGravar(b, ArquivoSintegraRFD());
  }

 private:
  std::string texto_;
  std::vector<std::pair<std::size_t, std::size_t>> linhas_;  // start and size
};

// One 60I line of SINT.TXT (with its key) read back.
struct Item60I {
  std::string_view data, serie, codigo, situacao;
  int64_t quantidade = 0, unitario = 0, base = 0;

  static bool Le(std::string_view linha, Item60I& item) {
    if (!DeTipo(linha, "60I", kChave)) return false;
    const std::string_view r = linha.substr(kChave);
    item.data = Trecho(r, 4, 11);
    item.serie = Trecho(r, 12, 31);
    item.codigo = Trecho(r, 43, 56);
    item.quantidade = Inteiro(Trecho(r, 57, 69));
    item.unitario = Inteiro(Trecho(r, 70, 82));
    item.base = Inteiro(Trecho(r, 83, 94));
    item.situacao = Trecho(r, 95, 98);
    return true;
  }
};

// Sums of the items of one group; its texts are views into the SINT.TXT being read.
struct Soma {
  bool presente = false;
  std::string_view data, serie, situacao;  // of the last item
  int64_t quantidade = 0, valor = 0, base = 0;

  void Adiciona(const Item60I& item) {
    presente = true;
    data = item.data;
    serie = item.serie;
    situacao = item.situacao;
    quantidade += item.quantidade;
    // Quantity in thousandths times the unit value in cents; the product may pass 64 bits.
    valor += static_cast<int64_t>(static_cast<Produto>(item.quantidade) * item.unitario / 1000);
    base += item.base;
  }
};

struct Grupo {
  Soma vendidos, cancelados;
};

// A product code copied out of its line, so that a look-up reads no other line of the file.
class Codigo {
 public:
  explicit Codigo(std::string_view texto)
      : tamanho_(static_cast<uint8_t>(std::min(texto.size(), bytes_.size()))) {
    std::memcpy(bytes_.data(), texto.data(), tamanho_);
  }
  std::string_view Texto() const { return {bytes_.data(), tamanho_}; }
  bool operator==(const Codigo& outro) const = default;
  std::size_t Hash() const {
    uint64_t palavras[2];
    std::memcpy(palavras, bytes_.data(), sizeof palavras);
    uint64_t h = tamanho_;
    for (uint64_t palavra : palavras) {
      h = (h ^ palavra) * 0x9E3779B97F4A7C15u;
      h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
  }

 private:
  std::array<char, 16> bytes_{};  // zero past the size, so equal codes have equal arrays
  uint8_t tamanho_;
};
struct HashCodigo {
  std::size_t operator()(const Codigo& codigo) const { return codigo.Hash(); }
};

// The groups by period (date or month), then product code. The lines of one day come together,
// so the groups a line looks up are its day's: few enough to stay near at hand.
class Grupos {
 public:
  Grupo& Do(std::string_view periodo, std::string_view codigo) {
    if (!doPeriodo_ || periodo != periodo_) {
      periodo_ = periodo;
      auto achado = periodos_.find(periodo);
      if (achado == periodos_.end()) {
        achado = periodos_
                     .emplace(std::piecewise_construct, std::forward_as_tuple(periodo),
                              std::forward_as_tuple())
                     .first;
      }
      doPeriodo_ = &achado->second;
    }
    return (*doPeriodo_)[Codigo(codigo)];
  }
  std::size_t Tamanho() const {
    std::size_t n = 0;
    for (const auto& periodo : periodos_) n += periodo.second.size();
    return n;
  }
  // Calls visita(code, group) in ascending order of period, then code, each as text.
  template <class Visita>
  void EmOrdem(Visita&& visita) const {
    for (const auto& [periodo, codigos] : periodos_) {
      std::vector<const std::pair<const Codigo, Grupo>*> ordem;
      ordem.reserve(codigos.size());
      for (const auto& grupo : codigos) ordem.push_back(&grupo);
      std::sort(ordem.begin(), ordem.end(),
                [](auto* a, auto* b) { return a->first.Texto() < b->first.Texto(); });
      for (const auto* grupo : ordem) visita(grupo->first.Texto(), grupo->second);
    }
  }

 private:
  using DoPeriodo = std::unordered_map<Codigo, Grupo, HashCodigo>;
  std::map<std::string, DoPeriodo, std::less<>> periodos_;
  std::string periodo_;
  DoPeriodo* doPeriodo_ = nullptr;
};

// The summary lines are appended field by field: a month has tens of thousands of them.
void Linha60D(std::string& linha, std::string_view codigo, const Soma& s) {
  const int64_t icms = CalculaImposto(InteiroOuPadrao(s.situacao, 0), s.base);
  linha.append("02").append(s.data).append("05").append("60D").append(s.data);
  linha.append(s.serie).append(codigo);
  AnexaZeros(linha, s.quantidade, 13);
  AnexaZeros(linha, s.valor, 16);
  AnexaZeros(linha, s.base, 16);
  linha.append(s.situacao);
  AnexaZeros(linha, icms, 13);
  linha.append(19, ' ');
}

void Linha60R(std::string& linha, std::string_view codigo, const Soma& s,
              std::string_view situacao) {
  linha.append("03").append(s.data).append("04").append("60R");
  linha.append(Trecho(s.data, 5, 6)).append(Trecho(s.data, 1, 4));
  linha.append(CampoTexto(codigo, 14));
  AnexaZeros(linha, s.quantidade, 13);
  AnexaZeros(linha, s.valor, 16);
  AnexaZeros(linha, s.base, 16);
  linha.append(situacao);
  linha.append(54, ' ');
}

// The period of the 60M records of the sorted keyed lines; empty when there is none.
std::string PeriodoDos60M(const std::vector<std::string_view>& linhas) {
  std::string periodo;
  for (std::string_view linha : linhas) {
    if (DeTipo(linha, "60M", kChave))
      PeriodoSintegra(Trecho(linha, kChave + 4, kChave + 9), periodo);
  }
  return periodo;
}

// The records of the file, in the order they are written: views into SINT.TXT and into the
// records built here.
struct RegistrosSintegra {
  std::string registro10, registro11, registro90;
  std::vector<std::string_view> registros;
};

// The records before the last re-sort, without record 90.
void RegistrosDoArquivo(const Biblioteca& b, const ConversaoRFD& c,
                        const std::vector<std::string_view>& chaveadas, std::string periodo,
                        RegistrosSintegra& arquivo) {
  std::vector<std::string_view>& registros = arquivo.registros;
  registros.reserve(chaveadas.size() + 3);
  std::string& registro10 = arquivo.registro10;
  registro10 = c.empresa.registro10;
  if (registro10.size() >= 123) registro10.replace(107, 16, periodo);
  arquivo.registro11 = c.empresa.registro11;
  registros.push_back(registro10);
  registros.push_back(arquivo.registro11);
  for (std::string_view linha : chaveadas) {
    const std::string_view registro = Trecho(linha, kChave + 1);
    if (!b.Gera60I && DeTipo(registro, "60I")) continue;
    const std::string_view anterior = registros.back();
    if (registro == anterior) continue;
    if (DeTipo(registro, "75") && DeTipo(anterior, "75") &&
        Trecho(registro, 3, 32) == Trecho(anterior, 3, 32)) {
      continue;
    }
    registros.push_back(registro);
  }
}

// From the first record that starts with "60R" on, the records sorted as text and each kept once.
void OrdenaDesde60R(std::vector<std::string_view>& registros) {
  auto inicio = std::find_if(registros.begin(), registros.end(),
                             [](std::string_view r) { return DeTipo(r, "60R"); });
  OrdenaNaOrdemRFD(std::span(inicio, registros.end()));
  registros.erase(std::unique(inicio, registros.end()), registros.end());
}

// Record 90 last, counting the records the file holds once every repeat is gone (10, 11 and 90
// among all of them).
void Registro90(RegistrosSintegra& arquivo) {
  std::vector<std::string_view>& registros = arquivo.registros;
  int64_t tipo60 = 0, tipo75 = 0;
  for (std::string_view registro : registros) {
    tipo60 += DeTipo(registro, "60");
    tipo75 += DeTipo(registro, "75");
  }
  const int64_t todos = static_cast<int64_t>(registros.size()) + 1;
  // The CNPJ and IE of record 10: after a date-range run the E02 image is that of its last
  // conversion, which may be of a Z not made yet (cleared at its start).
  std::string empresa(Trecho(arquivo.registro10, 3, 30));
  empresa.resize(28, ' ');
  std::string& registro90 = arquivo.registro90;
  registro90 = "90" + empresa + "60" + CompletaZeros(tipo60, 8) + "75" + CompletaZeros(tipo75, 8) +
               "99" + CompletaZeros(todos, 8);
  registro90.resize(kRegistro - 1, ' ');
  registro90 += "1";
  registros.push_back(registro90);
}

bool GravaRegistros(std::FILE* arquivo, const std::vector<std::string_view>& registros) {
  bool escrito = true;
  for (std::string_view registro : registros) {
    escrito = std::fwrite(registro.data(), 1, registro.size(), arquivo) == registro.size() &&
              std::fwrite("\r\n", 1, 2, arquivo) == 2 && escrito;
  }
  return escrito;
}

// First COO of Z crz: 1 for the first Z, else the printer's last COO of the Z before + 1; the
// Z's own COO when that read fails.
// Once a read has failed (printer off) the others are not tried: each would wait its time-out.
// A failed read is no failure of the run: the error it left is put back.
std::string PrimeiroCOO(Biblioteca& b, const RegistroE12& z, bool& semImpressora) {
  const int64_t crz = Inteiro(z.crz);
  if (crz < 2) return "1";
  if (semImpressora) return z.coo;
  ErroGuardado guardado(b);
  std::string valor;
  if (LeRegistroCorbex(b, Registro::Inteiro, "COOReducao[" + std::to_string(crz - 1) + "]",
                       valor) != SARVO_OK) {
    semImpressora = true;
    return z.coo;
  }
  guardado.Esquece();
  return std::to_string(Inteiro(valor) + 1);
}

// Reads the ATO lines into SINT.TXT's new lines.
class LeitorAto17 {
  // The writer the 60A sums use.
  auto Escreve() {
    return [this](const std::string& linha) { return saida_.Escreve(linha); };
  }

 public:
  LeitorAto17(Biblioteca& b, ConversaoRFD& c) : b_(b), c_(c) {}

  void Linha(std::string_view linha) {
    ImagensRFD& im = c_.imagens;
    const std::string_view registro = Trecho(linha, 1, 3);
    if (registro == "E01") {
      SeparaRegistro(linha, im.e01);
    } else if (registro == "E02") {
      SeparaRegistro(linha, im.e02);
      MontaRegistros10e11(c_);
    } else if (registro == "E12") {
      SeparaRegistro(linha, im.e12);
      reducoes_[Inteiro(im.e12.crz)] = im.e12.dataMovimento;
      im.e12.primeiroCOO = PrimeiroCOO(b_, im.e12, semImpressora_);
      reducoesLidas_.push_back({im.e12, im.e01.numeroECF});
    } else if (registro == "E13") {
      SeparaRegistro(linha, im.e13);
      Totalizador(im.e13);
    } else if (registro == "E14") {
      SeparaRegistro(linha, im.e14);
      cupons_[Inteiro(im.e14.coo)] = {im.e14.data, im.e14.cancelado == "S"};
    } else if (registro == "E15") {
      SeparaRegistro(linha, im.e15);
      Item(im.e15);
    }
  }

  int32_t Termina() {
    totais_.Descarrega(Escreve());
    Escreve60M();
    return saida_.Grava(b_);
  }

 private:
  struct Cupom {
    std::string data;
    bool cancelado = false;
  };

  struct ReducaoLida {
    RegistroE12 e12;
    std::string numeroECF;  // of the E01 read before it
  };

  // One 60M per Z, each with the grand total at the end of its own Z: the file's (E02, that of its
  // last Z) less the gross sales of the Zs after it. That holds back to a gap in the Z numbers;
  // the Zs before a gap keep the file's grand total.
  void Escreve60M() {
    std::stable_sort(reducoesLidas_.begin(), reducoesLidas_.end(),
                     [](const ReducaoLida& a, const ReducaoLida& b) {
                       return Inteiro(a.e12.crz) < Inteiro(b.e12.crz);
                     });
    const std::string gtArquivo = c_.imagens.e02.gt;
    int64_t gt = Inteiro(gtArquivo);
    bool seguido = true;
    std::vector<std::string> totais(reducoesLidas_.size());
    for (std::size_t i = reducoesLidas_.size(); i-- > 0;) {
      totais[i] = seguido ? std::to_string(gt) : gtArquivo;
      const RegistroE12& z = reducoesLidas_[i].e12;
      seguido = seguido && i > 0 && Inteiro(reducoesLidas_[i - 1].e12.crz) + 1 == Inteiro(z.crz) &&
                gt >= Inteiro(z.vendaBruta);
      if (seguido) gt -= Inteiro(z.vendaBruta);
    }
    ImagensRFD& im = c_.imagens;
    const RegistroE12 e12 = im.e12;
    const std::string numeroECF = im.e01.numeroECF;
    for (std::size_t i = 0; i < reducoesLidas_.size(); ++i) {
      im.e12 = reducoesLidas_[i].e12;
      im.e01.numeroECF = reducoesLidas_[i].numeroECF;
      saida_.Escreve(Linha60M(c_, totais[i]));
    }
    im.e12 = e12;
    im.e01.numeroECF = numeroECF;
  }

  void Totalizador(const RegistroE13& e13) {
    if (CompletaZeros(e13.valor, 13) == std::string(13, '0') || e13.totalizador == "OPNF") return;
    auto z = reducoes_.find(Inteiro(e13.crz));
    const std::string data = z == reducoes_.end() ? std::string() : z->second;
    if (data != dataTotais_) {
      totais_.Descarrega(Escreve());
      dataTotais_ = data;
    }
    if (e13.totalizador == "AT" || e13.totalizador == "AS") return;
    totais_.Adiciona(Linha60A(data, e13.serie, SituacaoTributaria(e13.totalizador), e13.valor),
                     Escreve());
  }

  void Item(const RegistroE15& e15) {
    const Cupom& cupom = cupons_[Inteiro(e15.coo)];
    const std::string situacao = cupom.cancelado || e15.cancelado == "S"
                                     ? std::string("CANC")
                                     : SituacaoTributariaItem(e15.totalizador);
    if (situacao == "0000") return;
    const int64_t icms = CalculaImposto(InteiroOuPadrao(situacao, 0), Inteiro(e15.liquido));
    saida_.Escreve(Linha60I(c_, cupom.data, situacao, icms));
    saida_.Escreve(Linha75(c_, cupom.data));
  }

  Biblioteca& b_;
  ConversaoRFD& c_;
  bool semImpressora_ = false;
  Acrescimo saida_;
  Totais60A totais_;
  std::string dataTotais_;
  std::map<int64_t, std::string> reducoes_;  // CRZ: movement date
  std::map<int64_t, Cupom> cupons_;          // COO
  std::vector<ReducaoLida> reducoesLidas_;
};

}  // namespace

std::string ArquivoSintegraFinal() {
  return PastaRFDTemp() + "SINTEGRA.TXT";
}

int32_t ApagaArquivosSintegra(Biblioteca& b) {
  return ApagaDaPastaRFDTemp(
      b, [](std::string_view nome) { return nome == "SINT.TXT" || nome == "SINTEGRA.TXT"; });
}

void IniciaExecucaoSintegra(Biblioteca& b, int32_t opcoes, const DadosEmpresaSintegra& empresa) {
  b.Gera60D = b.Gera60D || (opcoes & kOpcao60D) != 0;
  b.Gera60I = b.Gera60I || (opcoes & kOpcao60I) != 0;
  b.Gera60R = b.Gera60R || (opcoes & kOpcao60R) != 0;
  b.SintegraAtivo = true;
  DadosEmpresaSintegra& e = b.RFD.empresa;
  e = empresa;
  e.uf = platform::IniFile(CaminhoIni()).ReadString("ECF", "UF", "");
  e.registro10.clear();
  e.registro11.clear();
}

int64_t CalculaImposto(int64_t aliquota, int64_t base) {
  if (base < 1000000) return base * aliquota / 10000;
  return base * (aliquota / 100) / 100;
}

int UltimoDiaMes(int mes, int ano) {
  if (mes == 4 || mes == 6 || mes == 9 || mes == 11) return 30;
  if (mes == 2) return ano % 4 == 0 ? 29 : 28;
  return mes >= 1 && mes <= 12 ? 31 : 0;
}

void PeriodoSintegra(std::string_view anoMes, std::string& periodo) {
  const std::string mes = CompletaZeros(anoMes, 6);
  std::string inicio = periodo.empty() ? mes : periodo.substr(0, 6);
  std::string fim = periodo.empty() ? mes : periodo.substr(8, 6);
  inicio = std::min(inicio, mes);
  fim = std::max(fim, mes);
  const int ultimo =
      UltimoDiaMes(InteiroOuPadrao(fim.substr(4, 2), 0), InteiroOuPadrao(fim.substr(0, 4), 0));
  periodo = inicio + "01" + fim + CompletaZeros(std::to_string(ultimo), 2);
}

void SomaValor60A(std::string& linha, int64_t valor) {
  const int64_t atual = Inteiro(Trecho(linha, 48, 59));
  linha =
      std::string(Trecho(linha, 1, 47)) + CompletaZeros(atual + valor, 12) + std::string(79, ' ');
}

int64_t Totais60A::Valor(const std::string& linha) {
  return Inteiro(Trecho(linha, 48, 59));
}

namespace {

// The 60D (per day and product) and then the 60R (per month and product, cancelled items apart)
// lines, each when asked for, summed from the 60I lines among the keyed lines.
void Resumos60DR(const std::vector<std::string_view>& linhas, bool gera60D, bool gera60R,
                 Acrescimo& saida) {
  if (!gera60D && !gera60R) return;
  // Groups by (date, product code) for 60D and (month, product code) for 60R, from one pass
  // over the 60I lines; written in ascending order of their keys.
  Grupos porDia, porMes;
  for (std::string_view linha : linhas) {
    Item60I item;
    if (!Item60I::Le(linha, item)) continue;
    const bool cancelado = item.situacao == "CANC";
    if (gera60D) {
      Grupo& grupo = porDia.Do(item.data, item.codigo);
      (cancelado ? grupo.cancelados : grupo.vendidos).Adiciona(item);
    }
    if (gera60R) {
      Grupo& grupo = porMes.Do(item.data.substr(0, 6), item.codigo);
      (cancelado ? grupo.cancelados : grupo.vendidos).Adiciona(item);
    }
  }
  saida.Reserva((porDia.Tamanho() + 2 * porMes.Tamanho()) * (kChave + kRegistro + 2));
  porDia.EmOrdem([&](std::string_view codigo, const Grupo& grupo) {
    const Soma& v = grupo.vendidos;
    if (v.presente && v.quantidade != 0 && v.base != 0) {
      saida.Escreve([&](std::string& linha) { Linha60D(linha, codigo, v); });
    }
  });
  porMes.EmOrdem([&](std::string_view codigo, const Grupo& grupo) {
    const Soma& v = grupo.vendidos;
    if (v.presente)
      saida.Escreve([&](std::string& linha) { Linha60R(linha, codigo, v, v.situacao); });
    if (grupo.cancelados.presente) {
      saida.Escreve([&](std::string& linha) { Linha60R(linha, codigo, grupo.cancelados, "CANC"); });
    }
  });
}

}  // namespace

int32_t MontaArquivoSintegra(Biblioteca& b, ConversaoRFD& c, std::string_view semPeriodo) {
  if (!b.SintegraAtivo) return SARVO_OK;
  // Mapped and split once: the summaries are summed from these lines, and their own lines
  // (appended to SINT.TXT too) join them before the sort.
  const platform::MappedFile texto(platform::NativePath(ArquivoSintegraRFD()));
  std::vector<std::string_view> chaveadas = LinhasPreenchidas(texto.Text());
  Acrescimo resumos;
  Resumos60DR(chaveadas, b.Gera60D, b.Gera60R, resumos);
  if (!resumos.Vazio()) {
    if (resumos.Grava(b) != SARVO_OK) return SARVO_FALHA;
    resumos.Linhas(chaveadas);
  }
  OrdenaNaOrdemRFD(chaveadas);
  std::string periodo = PeriodoDos60M(chaveadas);
  if (periodo.empty()) periodo = CompletaZeros(semPeriodo, 16);
  if (c.empresa.registro10.empty()) MontaRegistros10e11(c);
  RegistrosSintegra arquivo;
  RegistrosDoArquivo(b, c, chaveadas, periodo, arquivo);
  OrdenaDesde60R(arquivo.registros);
  Registro90(arquivo);
  const std::string destino = ArquivoSintegraFinal();
  ApagaArquivo(destino);
  if (!GravaSubstituindo(destino,
                         [&](std::FILE* f) { return GravaRegistros(f, arquivo.registros); })) {
    return ImpossivelGravar(b, destino);
  }
  return SARVO_OK;
}

int32_t ConverteAto17ParaSintegra(Biblioteca& b, ConversaoRFD& c, std::string_view origem) {
  if (ApagaArquivosSintegra(b) != SARVO_OK) return SARVO_FALHA;
  std::optional<std::string> texto = LeArquivo(origem);
  if (!texto) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro no Arquivo Origem", RegistroFalha::Nenhum,
                 SARVO_ERRO_ARQUIVO);
  }
  // An ATO COTEPE file starts with its E01 and E02.
  const std::vector<std::string_view> linhas = LinhasPreenchidas(*texto);
  auto tem = [&](std::string_view codigo) {
    return std::any_of(linhas.begin(), linhas.end(),
                       [&](std::string_view linha) { return linha.starts_with(codigo); });
  };
  if (!tem("E01") || !tem("E02")) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro no Arquivo Origem", RegistroFalha::Nenhum,
                 SARVO_ERRO_ARQUIVO);
  }
  if (CriaPastaRFDTemp(b) != SARVO_OK) return SARVO_FALHA;
  if (!AnexaArquivo(ArquivoSintegraRFD(), "")) {
    return ImpossivelGravar(b, ArquivoSintegraRFD());
  }
  LeitorAto17 leitor(b, c);
  for (std::string_view linha : linhas) {
    if (linha.front() == 'E') leitor.Linha(linha);
  }
  return leitor.Termina();
}

int32_t CopiaSintegraParaDestino(Biblioteca& b, std::string_view destino) {
  const std::string alvo(destino);
  if (!alvo.empty() && CopiaArquivo(ArquivoSintegraFinal(), alvo, platform::Durable::Yes))
    return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO,
               "Erro ao copiar o arquivo Sintegra para " + platform::NativePath(alvo));
}

int32_t RelatorioSintegraMensal(Biblioteca& b, int32_t opcoes, std::string_view destino,
                                std::string_view mes, std::string_view ano,
                                const DadosEmpresaSintegra& empresa) {
  const int m = InteiroOuPadrao(mes, 0), a = InteiroOuPadrao(ano, 0);
  // "-5" would read as year 0005.
  if (m < 1 || m > 12 || ano.size() != 4 || !EhNumerico(ano) || a < 1) {
    return Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido");
  }
  IniciaExecucaoSintegra(b, opcoes, empresa);
  b.RFD.imagens = ImagensRFD{};
  const std::string mesAno = "/" + CompletaZeros(m, 2) + "/" + CompletaZeros(a, 4);
  int32_t resultado =
      ConverteMFDPorData(b, "01" + mesAno, CompletaZeros(UltimoDiaMes(m, a), 2) + mesAno);
  if (resultado == SARVO_OK) resultado = CopiaSintegraParaDestino(b, destino);
  b.SintegraAtivo = false;
  return resultado;
}

int32_t RelatorioSintegraBinario(Biblioteca& b, int32_t opcoes, std::string_view origem,
                                 std::string_view destino, const DadosEmpresaSintegra& empresa) {
  IniciaExecucaoSintegra(b, opcoes, empresa);
  ConversaoRFD& c = b.RFD;
  c.imagens = ImagensRFD{};
  int32_t resultado = ConverteAto17ParaSintegra(b, c, origem);
  if (resultado == SARVO_OK) resultado = MontaArquivoSintegra(b, c, std::string(16, '0'));
  if (resultado == SARVO_OK) resultado = CopiaSintegraParaDestino(b, destino);
  b.SintegraAtivo = false;
  return resultado;
}

}  // namespace sarvo
