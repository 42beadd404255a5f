// The binary reading's replies: bytes from the port, given in pieces, taken reply by reply for
// packet 1; the data of each success read as the serial-number and the block replies are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "outside/leitura/Leitura.h"
#include "outside/leitura/Respostas.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::size_t piece = input.Option() % 64 + 1;
  const std::string_view bytes = input.Rest();
  std::string received;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    received += bytes.substr(at, piece);
    while (true) {
      const std::size_t before = received.size();
      std::string reply;
      std::optional<int> code = leitura::TakeReply("1", received, &reply);
      if (!code) break;
      if (received.size() >= before) std::abort();  // a reply taken must consume its bytes
      if (*code != LEITURA_OK) continue;
      leitura::ReplyField(reply, "ValorTexto");
      std::string block;
      std::uint32_t total = 0;
      if (leitura::BlockReply(reply, &block, &total) == LEITURA_OK && total > 999999999u) {
        std::abort();  // at most nine digits
      }
    }
  }
  return 0;
}
