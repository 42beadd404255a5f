// The classic exchanger against a scripted device on a pseudo-terminal: the bytes of each reply
// are given exactly, so framing, parsing and time-outs are checked byte for byte.
#include "core/Classico.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/Biblioteca.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/StallingLine.h"

namespace sarvo {
namespace {

using namespace std::chrono_literals;
using testing_support::HostFolder;

// The device side of a pseudo-terminal whose slave is $SARVO_DEV_DIR/COM1.
class ScriptedDevice {
 public:
  explicit ScriptedDevice(const HostFolder& folder) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slavePath_ = ptsname(master_);
    // Held open so the master never sees a hang-up between the library's exchanges.
    keeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    folder.LinkPort("COM1", slavePath_);
  }
  ~ScriptedDevice() {
    if (worker_.joinable()) worker_.join();
    close(keeper_);
    close(master_);
  }

  // Answers the next frame with the pieces, written apart; no pieces = silence.
  void AnswerNext(std::vector<std::string> pieces) {
    worker_ = std::thread([this, pieces = std::move(pieces)] {
      frame_ = ReadFrame();
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(30ms);  // the reply arrives in separate reads
        EXPECT_EQ(write(master_, pieces[i].data(), pieces[i].size()),
                  static_cast<ssize_t>(pieces[i].size()));
      }
    });
  }

  // The frame the library sent (after the exchange).
  std::string Frame() {
    if (worker_.joinable()) worker_.join();
    return frame_;
  }

  // Whether anything reached the device without being read yet.
  bool Pending() const {
    pollfd entry{master_, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
  }

 private:
  std::string ReadFrame() {
    std::string frame;
    while (frame.empty() || frame.back() != kETX) {
      pollfd entry{master_, POLLIN, 0};
      if (poll(&entry, 1, 15000) <= 0) break;
      char buffer[256];
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      frame.append(buffer, static_cast<std::size_t>(count));
    }
    return frame;
  }

  int master_ = -1;
  int keeper_ = -1;
  std::string slavePath_;
  std::thread worker_;
  std::string frame_;
};

// A classic-family Biblioteca aimed at COM1, without a start-up.
void PreparaClassico(Biblioteca& b) {
  b.FamiliaModelo = FamiliaClassico640;
  b.TabelaPortas[1].dispositivo = "\\\\.\\COM1";
  b.TabelaPortas[1].velocidade = "115200";
}

std::string Quadro(std::string_view comando) {
  return std::string("\x02\x1B$") + std::string(comando) + "\x03";
}

struct CasoResposta {
  const char* nome;
  std::string comando;
  int32_t erroAntes;  // UltimoErro left by an earlier command
  std::vector<std::string> pedacos;
  int32_t resultado;
  int32_t ultimoErro;
  std::string mensagem;
  std::string retorno;
};

std::ostream& operator<<(std::ostream& saida, const CasoResposta& caso) {
  return saida << caso.nome;
}

const char kMensagemAnterior[] = "mensagem anterior";

const std::vector<CasoResposta> kRespostas = {
    {"SucessoEmDoisPedacos", "150", 7, {"\x02+00", "0000\x03"}, 1, 0, "", ""},
    {"Status30DevolveDadosSemETX",
     "30",
     7,
     {"\x02S0000"
      "18000700"
      "\x03"},
     1,
     7,
     "",
     "18000700"},
    {"Status32DevolveDezCaracteres",
     "32",
     7,
     {"\x02S0000"
      "0102030405060708"
      "\x03"},
     1,
     7,
     "",
     "0102030405"},
    {"RegistradorDevolveDados",
     "34M41",
     7,
     {"\x02S0000"
      "000123"
      "\x03"},
     1,
     7,
     "",
     "000123"},
    {"ErroSemTextoProprio", "10", 0, {"\x02-000034\x03"}, 0, 34, "Erro retornado pelo ECF: 34", ""},
    {"ErroComTexto", "11", 0, {"\x02-000022\x03"}, 0, 22, "Necess\xE1rio abrir cupom fiscal", ""},
    {"ErroComAspasDoCp1252",
     "11",
     0,
     {"\x02-000009\x03"},
     0,
     9,
     "A string \x93TOTAL\x94 n\xE3o \xE9 aceita",
     ""},
    {"NumeroNaoNumerico",
     "11",
     0,
     {"\x02-0000X1\x03"},
     0,
     kErroClassicoNaoNumerico,
     "Erro retornado pelo ECF: X1",
     ""},
    {"VariosSTXUltimoSucessoDecide", "11", 0, {"\x02-000022\x02+000000\x03"}, 1, 0, "", ""},
    {"VariosSTXUltimoErroDecide",
     "11",
     0,
     {"\x02+000000\x02-000031\x03"},
     0,
     31,
     "Item inexistente ou j\xE1 cancelado",
     ""},
    {"VariosSTXStatusDadosDoQuadroQueDecide",
     "30",
     7,
     {"\x02-0000\x02S00001800\x03"},
     1,
     7,
     "",
     "1800"},
    // A done reply never leaves an error number behind, whatever its number field holds.
    {"SucessoComNumeroNaoNumericoZeraErro", "150", 7, {"\x02+0000X1\x03"}, 1, 0, "", ""},
    {"SucessoSemCampoDeNumeroZeraErro", "150", 7, {"\x02+00\x03"}, 1, 0, "", ""},
    {"SucessoGuardaNumeroLido", "150", 7, {"\x02+000012\x03"}, 1, 12, "", ""},
    // Without STX, or a status read not answered with data, the printer's state is unknown: the
    // earlier error must not come back as this one's.
    {"SemSTXEhFalhaDeComunicacao", "11", 22, {"lixo\x03"}, 0, -1, "Falha de comunica\xE7\xE3o", ""},
    {"StatusSemSTXEhFalhaDeComunicacao",
     "30",
     22,
     {"lixo\x03"},
     0,
     -1,
     "Falha de comunica\xE7\xE3o",
     ""},
    {"StatusRecusadoEhFalhaDeComunicacao",
     "33",
     22,
     {"\x02-0000ab\x03"},
     0,
     -1,
     "Falha de comunica\xE7\xE3o",
     ""},
    {"RegistradorRecusadoEhFalhaDeComunicacao",
     "34M41",
     0,
     {"\x02-000057\x03"},
     0,
     -1,
     "Falha de comunica\xE7\xE3o",
     ""},
    // The last STX decides; only a frame with data ever fills Retorno.
    {"StatusUltimoQuadroSemDadosEhFalha",
     "30",
     7,
     {"\x02S00001800\x02-0000\x03"},
     0,
     -1,
     "Falha de comunica\xE7\xE3o",
     "1800"},
};

class RespostaClassico : public testing::TestWithParam<CasoResposta> {};

TEST_P(RespostaClassico, InterpretaComoAImpressoraResponde) {
  const CasoResposta& caso = GetParam();
  HostFolder pasta;
  ScriptedDevice dispositivo(pasta);
  Biblioteca b;
  PreparaClassico(b);
  b.UltimoErro = caso.erroAntes;
  b.MensagemErro = kMensagemAnterior;
  b.Retorno = "retorno anterior";
  b.ST1 = 3;
  b.ST2 = 1;

  dispositivo.AnswerNext(caso.pedacos);
  EXPECT_EQ(EnviaComandoClassico(b, caso.comando), caso.resultado);

  EXPECT_EQ(dispositivo.Frame(), Quadro(caso.comando));
  EXPECT_EQ(b.UltimoErro, caso.ultimoErro);
  EXPECT_EQ(b.MensagemErro, caso.mensagem);
  EXPECT_EQ(b.Retorno, caso.retorno);
  EXPECT_EQ(b.ACK, 6);
  EXPECT_EQ(b.ST1, 0);
  EXPECT_EQ(b.ST2, 0);
  EXPECT_FALSE(b.Ocupado);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Tabela, RespostaClassico, testing::ValuesIn(kRespostas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TrocaClassico, ImpressoraMudaDaFalhaDeComunicacaoAposDezSegundos) {
  HostFolder pasta;
  ScriptedDevice dispositivo(pasta);
  Biblioteca b;
  PreparaClassico(b);
  b.Retorno = "retorno anterior";

  dispositivo.AnswerNext({});
  EXPECT_EQ(EnviaComandoClassico(b, "10"), 0);

  EXPECT_EQ(dispositivo.Frame(), Quadro("10"));
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o");
  EXPECT_EQ(b.Retorno, "");
  EXPECT_FALSE(b.Ocupado);
}

// A frame the line does not take whole gets no reply: the exchange fails at once as a
// communication failure, and a reply that was waiting is not taken for that frame's.
TEST(TrocaClassico, QuadroQueNaoSaiInteiroFalhaSemTomarResposta) {
  HostFolder pasta;
  testing_support::StallingLine linha(pasta, "COM1", "\x02+000000\x03");
  Biblioteca b;
  PreparaClassico(b);
  b.Retorno = "retorno anterior";

  EXPECT_EQ(EnviaComandoClassico(b, "15" + std::string(1 << 20, '0')), 0);

  EXPECT_TRUE(linha.FrameBegan());
  EXPECT_EQ(b.UltimoErro, SARVO_ERRO_COMUNICACAO);
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o");
  EXPECT_EQ(b.Retorno, "");
  EXPECT_FALSE(b.Ocupado);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

TEST(TrocaClassico, PortaQueNaoAbreDaMenosCincoSemEsperar) {
  HostFolder pasta;
  Biblioteca b;
  PreparaClassico(b);
  b.TabelaPortas[1].dispositivo = pasta.Root() + "/nao-existe";

  EXPECT_EQ(EnviaComandoClassico(b, "150"), -5);

  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(b.MensagemErro, "Erro Abertura Porta Serial");
  EXPECT_FALSE(b.Ocupado);
}

TEST(TrocaClassico, ChamadaReentranteFalhaSemEnviarNemLiberarATrocaEmCurso) {
  HostFolder pasta;
  ScriptedDevice dispositivo(pasta);
  Biblioteca b;
  PreparaClassico(b);
  b.Ocupado = true;  // an exchange of this thread is running

  EXPECT_EQ(EnviaComandoClassico(b, "150"), 0);

  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Impressora ocupada");
  EXPECT_TRUE(b.Ocupado);
  EXPECT_FALSE(dispositivo.Pending());
}

TEST(TrocaClassico, TempoDeRespostaPorComando) {
  const std::vector<std::pair<int, int>> casos = {{3, 60},  {15, 60}, {16, 60}, {8, 20},
                                                  {14, 20}, {10, 10}, {34, 10}, {0, 10}};
  for (auto [comando, segundos] : casos) EXPECT_EQ(TimeOutClassico(comando), segundos) << comando;
}

}  // namespace
}  // namespace sarvo
