// The lines of a file in the order of the RFD file (OrdenaNaOrdemRFD), held a bounded amount at a
// time: once the lines held pass the bytes given, they are sorted and set aside as a run in a file
// named after the destination, and writing merges the runs. Lines equal in that order are equal
// bytes, so the text is the one a single sort of every line gives.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sarvo {

class LinhasOrdenadas {
 public:
  // Runs are named prefixo + ".corridaN"; bytesPorCorrida counts each line's bytes and its views.
  explicit LinhasOrdenadas(std::string prefixo,
                           std::size_t bytesPorCorrida = std::size_t{16} << 20);
  ~LinhasOrdenadas();  // removes the runs
  LinhasOrdenadas(const LinhasOrdenadas&) = delete;
  LinhasOrdenadas& operator=(const LinhasOrdenadas&) = delete;

  void Adiciona(std::string_view linha);
  // Every line mantem keeps, in order, each followed by CR LF; false when a run could not be
  // written or read back.
  bool Grava(std::ostream& saida, const std::function<bool(std::string_view)>& mantem);
  std::size_t Corridas() const { return corridas_.size(); }

 private:
  void Despeja();

  std::string prefixo_;
  std::size_t limite_;
  std::vector<std::unique_ptr<char[]>> blocos_;
  std::size_t usado_;
  std::size_t guardados_ = 0;
  std::vector<std::string_view> linhas_;
  std::vector<std::string> corridas_;
  bool falhou_ = false;
};

}  // namespace sarvo
