/*
 * Sorts lines with an external merge sort. Adiciona copies each line into memory blocks and calls
 * Despeja when the next one would pass the limit, which writes the held lines as a sorted run.
 * Grava sorts in memory when there are no runs; otherwise it spills the rest and merges the runs
 * through a heap. A failed run write is remembered in falhou_ and reported by Grava.
 */
#include "records/LinhasOrdenadas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <queue>

#include "records/RegistrosRFD.h"

namespace sarvo {

namespace {

constexpr std::size_t kBloco = std::size_t{1} << 20;
// What a line held costs beside its bytes: its view, and its key and the sort's buffer.
constexpr std::size_t kCustoPorLinha = 80;

// A run read back line by line: each line is its length (4 bytes) and its bytes.
struct Corrida {
  std::ifstream entrada;
  std::string linha;
  bool falhou = false;

  bool Proxima() {
    std::uint32_t tamanho = 0;
    if (!entrada.read(reinterpret_cast<char*>(&tamanho), sizeof tamanho)) {
      // End of file exactly between two lines is the normal end. A partly read length, or a stream
      // that failed for another reason, counts as a failure.
      falhou = entrada.gcount() != 0 || !entrada.eof();
      return false;
    }
    linha.resize(tamanho);
    if (!entrada.read(linha.data(), tamanho)) {
      falhou = true;
      return false;
    }
    return true;
  }
};

}  // namespace

LinhasOrdenadas::LinhasOrdenadas(std::string prefixo, std::size_t bytesPorCorrida)
    : prefixo_(std::move(prefixo)), limite_(bytesPorCorrida), usado_(kBloco) {}

LinhasOrdenadas::~LinhasOrdenadas() {
  for (const std::string& corrida : corridas_) std::remove(corrida.c_str());
}

void LinhasOrdenadas::Adiciona(std::string_view linha) {
  const std::size_t custo = linha.size() + kCustoPorLinha;
  // The test for held lines avoids writing an empty run when one line alone passes the limit.
  if (!linhas_.empty() && guardados_ + custo > limite_) Despeja();
  // An empty line too needs a block to point into.
  if (blocos_.empty() || linha.size() > kBloco - usado_) {
    blocos_.push_back(std::make_unique<char[]>(std::max(linha.size(), kBloco)));
    usado_ = 0;
  }
  char* em = blocos_.back().get() + usado_;
  std::copy(linha.begin(), linha.end(), em);
  usado_ += linha.size();
  guardados_ += custo;
  linhas_.emplace_back(em, linha.size());
}

void LinhasOrdenadas::Despeja() {
  OrdenaNaOrdemRFD(linhas_);
  // The name is recorded before the file is opened, so the destructor also removes a run that was
  // only partly written.
  corridas_.push_back(prefixo_ + ".corrida" + std::to_string(corridas_.size() + 1));
  std::ofstream saida(corridas_.back(), std::ios::binary | std::ios::trunc);
  for (std::string_view linha : linhas_) {
    const auto tamanho = static_cast<std::uint32_t>(linha.size());
    saida.write(reinterpret_cast<const char*>(&tamanho), sizeof tamanho);
    saida.write(linha.data(), static_cast<std::streamsize>(linha.size()));
  }
  // Stream errors persist, so this one test also catches a write that failed earlier in the loop.
  if (!saida.flush()) falhou_ = true;
  linhas_.clear();
  blocos_.clear();
  usado_ = kBloco;
  guardados_ = 0;
}

bool LinhasOrdenadas::Grava(std::ostream& saida,
                            const std::function<bool(std::string_view)>& mantem) {
  if (corridas_.empty()) {
    OrdenaNaOrdemRFD(linhas_);
    for (std::string_view linha : linhas_) {
      if (mantem(linha)) saida << linha << "\r\n";
    }
    return !falhou_;
  }
  if (!linhas_.empty()) Despeja();
  if (falhou_) return false;
  std::vector<std::unique_ptr<Corrida>> corridas;
  // priority_queue puts the greatest element on top; swapping the arguments brings the first line
  // in order there.
  auto depois = [](const Corrida* a, const Corrida* b) {
    return AntesNaOrdemRFD(b->linha, a->linha);
  };
  std::priority_queue<Corrida*, std::vector<Corrida*>, decltype(depois)> fila(depois);
  for (const std::string& nome : corridas_) {
    corridas.push_back(std::make_unique<Corrida>());
    corridas.back()->entrada.open(nome, std::ios::binary);
    if (corridas.back()->Proxima()) fila.push(corridas.back().get());
  }
  while (!fila.empty()) {
    Corrida* primeira = fila.top();
    // The run leaves the heap before Proxima replaces its line, because changing a key inside the
    // heap would break its order.
    fila.pop();
    if (mantem(primeira->linha)) saida << primeira->linha << "\r\n";
    if (primeira->Proxima()) fila.push(primeira);
  }
  // Read failures are looked at after the merge, so a false result can come with part of the text
  // already in saida.
  for (const auto& corrida : corridas) {
    if (corrida->falhou || !corrida->entrada.is_open()) return false;
  }
  return true;
}

}  // namespace sarvo
