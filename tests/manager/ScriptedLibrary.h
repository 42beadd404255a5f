// A scripted stand-in for the whole library under the real call layer: every function of the
// wrapper table (manager/calls/Chamadas.def) is bound to a fake that records its call and answers
// from a script. Texts are cp1252 bytes, as at the library's boundary.
//
//   ScriptedLibrary sarvo;
//   sarvo.Answer("Sarvo_SubTotal", 1, {"00000000001234"});   // the next call's result, outputs
//   ... page action ...
//   EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_SubTotal()"));
//
// A call records the function's name and its inputs in parentheses: texts quoted, integers bare,
// outputs left out. An unscripted call returns 1 and leaves its outputs as the wrapper prepared
// them. Outputs are given in parameter order; integer outputs as decimal texts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "manager/calls/LigacaoSarvo.h"
#include "sarvo.h"

namespace manager_testing {

template <std::size_t N>
struct FunctionName {
  constexpr FunctionName(const char (&text)[N]) { std::copy_n(text, N, value); }
  char value[N];
};

class ScriptedLibrary : public nimbral::LigacaoSarvo {
 public:
  struct Reply {
    int32_t result = 1;
    std::vector<std::string> outputs;
  };

  ScriptedLibrary();
  ~ScriptedLibrary() override {
    nimbral::UsaLigacao(nullptr);
    current = nullptr;
  }

  // The next call of function answers so; several Answers queue up in order.
  void Answer(const std::string& function, int32_t result, std::vector<std::string> outputs = {}) {
    script_[function].push_back({result, std::move(outputs)});
  }
  // Every call of function not otherwise scripted answers so.
  void Always(const std::string& function, int32_t result, std::vector<std::string> outputs = {}) {
    always_[function] = {result, std::move(outputs)};
  }
  // Every function answers result (and the last-error read gives code and message): a printer
  // that does not answer.
  void Silent() {
    silent_ = true;
    Always("Sarvo_RetornoImpressora", 1, {"-6", "Impressora desligada"});
  }

  nimbral::FuncaoGenerica Procura(std::string_view name) const override {
    auto found = functions_.find(std::string(name));
    return found == functions_.end() ? nullptr : found->second;
  }

  std::vector<std::string> calls;
  // Runs inside each call, after it was recorded: what happens while the library works.
  std::function<void(const std::string& call)> duringCall;

  // The library the fakes answer for.
  static inline ScriptedLibrary* current = nullptr;

  Reply Next(const std::string& function) {
    auto queued = script_.find(function);
    if (queued != script_.end() && !queued->second.empty()) {
      Reply reply = queued->second.front();
      queued->second.pop_front();
      return reply;
    }
    auto always = always_.find(function);
    if (always != always_.end()) return always->second;
    return silent_ ? Reply{0, {}} : Reply{};
  }

 private:
  template <FunctionName Name, class F>
  void Bind();

  std::map<std::string, nimbral::FuncaoGenerica> functions_;
  std::map<std::string, std::deque<Reply>> script_;
  std::map<std::string, Reply> always_;
  bool silent_ = false;
};

namespace scripted {

inline void Input(std::string& call, bool& first, const char* text) {
  call += std::string(first ? "" : ",") + "\"" + (text ? text : "") + "\"";
  first = false;
}
inline void Input(std::string& call, bool& first, int32_t value) {
  call += std::string(first ? "" : ",") + std::to_string(value);
  first = false;
}
inline void Input(std::string&, bool&, char*) {}
inline void Input(std::string&, bool&, int32_t*) {}

inline void Output(const ScriptedLibrary::Reply& reply, std::size_t& next, char* text) {
  if (next < reply.outputs.size() && text) {
    const std::string& value = reply.outputs[next];
    std::memcpy(text, value.c_str(), value.size() + 1);
  }
  ++next;
}
inline void Output(const ScriptedLibrary::Reply& reply, std::size_t& next, int32_t* value) {
  if (next < reply.outputs.size() && value) *value = std::stoi(reply.outputs[next]);
  ++next;
}
inline void Output(const ScriptedLibrary::Reply&, std::size_t&, const char*) {}
inline void Output(const ScriptedLibrary::Reply&, std::size_t&, int32_t) {}

template <FunctionName Name, class F>
struct Fake;

template <FunctionName Name, class... A>
struct Fake<Name, int32_t (*)(A...)> {
  static int32_t Call(A... arguments) {
    ScriptedLibrary& library = *ScriptedLibrary::current;
    std::string call = std::string(Name.value) + "(";
    [[maybe_unused]] bool first = true;
    (Input(call, first, arguments), ...);
    library.calls.push_back(call + ")");
    if (library.duringCall) library.duringCall(library.calls.back());
    ScriptedLibrary::Reply reply = library.Next(Name.value);
    [[maybe_unused]] std::size_t next = 0;
    (Output(reply, next, arguments), ...);
    return reply.result;
  }
};

}  // namespace scripted

template <FunctionName Name, class F>
void ScriptedLibrary::Bind() {
  functions_[Name.value] =
      reinterpret_cast<nimbral::FuncaoGenerica>(&scripted::Fake<Name, F>::Call);
}

inline ScriptedLibrary::ScriptedLibrary() {
// decltype only: the fakes stand for the library, which this program does not link.
#define ECF(nome, ...) Bind<"Sarvo_" #nome, decltype(&::Sarvo_##nome)>();
#define ECF_DE(nome, funcao, ...) Bind<#funcao, decltype(&::funcao)>();
#define LIGA(funcao) Bind<#funcao, decltype(&::funcao)>();
#include "manager/calls/Chamadas.def"
#undef ECF
#undef ECF_DE
#undef LIGA
  current = this;
  nimbral::UsaLigacao(this);
}

}  // namespace manager_testing
