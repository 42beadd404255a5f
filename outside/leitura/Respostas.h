// The printer's replies as the reading takes them: pure functions of the received bytes, built
// into libLeitura.so (not exported) and into the fuzz target of its reply reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leitura {

// The value of name=... in reply data: a quoted text (up to the next '"') or a bare word.
std::optional<std::string> ReplyField(std::string_view data, std::string_view name);

// The result of the first complete reply carrying packet in received (0 with its data, or an
// error code of Leitura.h); replies of other packets are dropped; nullopt while none is complete.
// What was taken is erased from received. A reply the printer refused gives LEITURA_ERRO_RESPOSTA
// and, when refusal is given, the printer's own code and error text in it.
std::optional<int> TakeReply(const std::string& packet, std::string& received, std::string* data,
                             std::string* refusal = nullptr);

// The data of a LeMemoriaBinaria reply: 0 with the block's bytes and the memory's block count,
// or LEITURA_ERRO_RESPOSTA.
int BlockReply(std::string_view data, std::string* bytes, std::uint32_t* total);

}  // namespace leitura
