// The Corbex exchanger end to end: our own Biblioteca loaded from a real SARVO.INI, the real
// serial code on a pseudo-terminal, the emulator on the other side.
#include "core/Corbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/Biblioteca.h"
#include "core/QuadroCorbex.h"
#include "emulator/Emulator.h"
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "sarvo.h"
#include "support/FakeClock.h"
#include "support/HostFolder.h"
#include "support/NoFileGrowth.h"
#include "support/StallingLine.h"

namespace {

using emulator::Fault;
using sarvo::EnviaComandoCorbex;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::FakeClock;

const std::string kFalha = "Falha de comunica\xE7\xE3o";
const std::string kFalhaCTS = "Falha de comunica\xE7\xE3o(CTS)";

// Exact reply bytes, for replies the model has no reason to give.
Fault Reply(std::string bytes) {
  return Fault::GarbageBytes(std::move(bytes));
}

class CorbexTest : public testing::Test {
 protected:
  // Loads b from SARVO.INI: the printer on COM1, Path the host folder, time-outs at their
  // minimum, the log on, no monthly reading unless a test asks; extra lines go to [Sistema],
  // flags to [Flags].
  void Load(const std::string& sistema = "", const std::string& flags = "") {
    host.LinkPort("COM1", printer.DevicePath());
    // The first of two equal keys wins, so the test's own lines go first.
    host.WriteIni("[Sistema]\r\n" + sistema +
                  "ModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\n"
                  "TimeOutComandos=5\r\nHomologar=1\r\n[Flags]\r\n" +
                  flags);
    sarvo::InicializaBiblioteca(b);
    // Plain commands the tests send; the model answers each with success.
    for (const char* command : {"AbreCupom", "VendeItem"}) {
      printer.AddFault(command, 0, Fault::CustomReply("0", ""));
    }
  }

  void SetNumPkt(const std::string& value) {
    platform::IniFile(host.Host() + "/SARVO.INI").WriteString("Flags", "NumPkt", value);
  }

  std::string Flag(const std::string& key) {
    return platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Flags", key, "<none>");
  }

  testing_support::HostFolder host;
  emulator::Emulator printer;
  sarvo::Biblioteca b;
};

// --- Frames ---------------------------------------------------------------------------------

// Pads a TextoLivre parameter so that the frame of ImprimeTexto with packet 2 has size bytes.
std::string ParametersForFrameOf(std::size_t size) {
  const std::size_t fixed = std::string("{2;ImprimeTexto;TextoLivre=\"\";250}").size();
  return "TextoLivre=\"" + std::string(size - fixed, 'x') + "\"";
}

TEST_F(CorbexTest, FramesCarryPacketCommandParametersAndInnerLength) {
  struct Case {
    std::string numPkt, command, parameters, frame;
  };
  std::string p255 = ParametersForFrameOf(255), p256 = ParametersForFrameOf(256);
  const Case cases[] = {
      {"6", "LeData", "NomeData=\"Data\"", "{7;LeData;NomeData=\"Data\";25}"},
      {"1", "AbreCupom", "", "{2;AbreCupom;;13}"},
      // Raw parameter texts pass untouched: quotes, blanks around "=", backslashes, cp1252.
      {"98", "ImprimeTexto", "TextoLivre = \"a\\x22b\xE7\" Extra=#01/02/2024#",
       "{99;ImprimeTexto;TextoLivre = \"a\\x22b\xE7\" Extra=#01/02/2024#;58}"},
      {"99", "LeMoeda", "NomeDadoMonetario=\"TotalDiaVendaBruta\"",
       "{100;LeMoeda;NomeDadoMonetario=\"TotalDiaVendaBruta\";51}"},
      {"1", "ImprimeTexto", p255, "{2;ImprimeTexto;" + p255 + ";250}"},
      {"1", "ImprimeTexto", p256, "{2;ImprimeTexto;" + p256 + ";251}"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    SetNumPkt(c.numPkt);
    printer.ClearReceived();
    EnviaComandoCorbex(b, c.command, c.parameters);
    EXPECT_THAT(printer.ReceivedFrames(), ElementsAre(c.frame));
  }
  EXPECT_EQ(p255.size() + std::string("{2;ImprimeTexto;;250}").size(), 255u);
  EXPECT_EQ(p256.size() + std::string("{2;ImprimeTexto;;251}").size(), 256u);
}

TEST(CorbexFrameWrites, FrameOf256OrMoreGoesInTwoWrites) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> writes;
  };
  const Case cases[] = {{12, {12}}, {255, {255}}, {256, {255, 1}}, {700, {255, 445}}};
  for (const Case& c : cases) {
    std::string frame(c.size, 'f');
    std::vector<std::size_t> sizes;
    std::string joined;
    for (std::string_view part : sarvo::PartesDoQuadro(frame)) {
      sizes.push_back(part.size());
      joined += part;
    }
    EXPECT_EQ(sizes, c.writes) << c.size;
    EXPECT_EQ(joined, frame);
  }
}

TEST_F(CorbexTest, EveryFrameSentAndReceivedIsLogged) {
  Load();
  printer.AddFault("LeMoeda", 1, Reply("{2;0;ValorMoeda=123456;22}"));
  ASSERT_EQ(EnviaComandoCorbex(b, "LeMoeda", "NomeDadoMonetario=\"X\""), 1);
  std::string log = host.Read("cwd/LOG.DAT");
  EXPECT_THAT(log, HasSubstr("=>{2;LeMoeda;NomeDadoMonetario=\"X\";32}\r\n"));
  EXPECT_THAT(log, HasSubstr("=>{2;0;ValorMoeda=123456;22}\r\n"));
}

// --- Replies --------------------------------------------------------------------------------

TEST_F(CorbexTest, ReplyDecidesResultErrorAndParsedValue) {
  struct Case {
    std::string command, reply;
    int filter;
    int result, error;
    std::string message, retorno, codigo, vinculado;
    int st2;
    std::string dados;  // the reply's data: between the code's ';' and the length's
  };
  const std::string kept = "antes";
  const Case cases[] = {
      {"LeMoeda", "{2;0;ValorMoeda=123456;22}", 0, 1, 0, "", "1234", kept, kept, 0,
       "ValorMoeda=123456"},
      // Under one cent (fewer than three digits) reads 0, never an empty value.
      {"LeMoeda", "{2;0;valormoeda=5;16}", 0, 1, 0, "", "0", kept, kept, 0, "valormoeda=5"},
      {"LeMoeda", "{2;0;ValorMoeda=0;17}", 0, 1, 0, "", "0", kept, kept, 0, "ValorMoeda=0"},
      {"LeMoeda", "{2;0;ValorMoeda=99;18}", 0, 1, 0, "", "0", kept, kept, 0, "ValorMoeda=99"},
      {"LeMoeda", "{2;0;ValorMoeda=100;19}", 0, 1, 0, "", "1", kept, kept, 0, "ValorMoeda=100"},
      {"LeIndicador", "{2;0;ValorNumericoIndicador=042;30}", 0, 1, 0, "", "042", kept, kept, 0,
       "ValorNumericoIndicador=042"},
      {"LeTexto", "{2;0;ValorTexto=\"Caf\xE9 da Manh\xE3\";33}", 0, 1, 0, "", "Caf\xE9 da Manh\xE3",
       kept, kept, 0, "ValorTexto=\"Caf\xE9 da Manh\xE3\""},
      {"LeImpressao", "{2;0;TextoImpressao=\"linha 1\\nlinha 2\";42}", 0, 1, 0, "",
       "linha 1\\nlinha 2", kept, kept, 0, "TextoImpressao=\"linha 1\\nlinha 2\""},
      {"LeGerencial", "{2;0;CodGerencial=3 NomeGerencial=\"Conferencia\";50}", 0, 1, 0, "",
       "Conferencia", kept, kept, 0, "CodGerencial=3 NomeGerencial=\"Conferencia\""},
      {"LeDepartamento", "{2;0;CodDepartamento=2 NomeDepartamento=\"Bebidas\";50}", 0, 1, 0, "",
       "Bebidas", kept, kept, 0, "CodDepartamento=2 NomeDepartamento=\"Bebidas\""},
      {"LeMeioPagamento",
       "{2;0;CodMeioPagamento=1 CodMeioPagamentoProgram=05 NomeMeioPagamento=\"Cartao\" "
       "PermiteVinculado=1;99}",
       0, 1, 0, "", "Cartao", "05", "1", 0,
       "CodMeioPagamento=1 CodMeioPagamentoProgram=05 NomeMeioPagamento=\"Cartao\" "
       "PermiteVinculado=1"},
      {"LeNaoFiscal", "{2;0;CodNaoFiscal=07 NomeNaoFiscal=\"Sangria\" Total=0;50}", 0, 1, 0, "",
       "Sangria", "07", kept, 0, "CodNaoFiscal=07 NomeNaoFiscal=\"Sangria\" Total=0"},
      {"LeAliquota", "{2;0;AliquotaICMS=Y PercentualAliquota=18,00;44}", 0, 1, 0, "", "18,00", kept,
       kept, 0, "AliquotaICMS=Y PercentualAliquota=18,00"},
      {"LeAliquota", "{2;0;AliquotaICMS=Y PercentualAliquota=18,00;44}", 1, 1, 0, "", "", kept,
       kept, 0, "AliquotaICMS=Y PercentualAliquota=18,00"},
      {"LeAliquota", "{2;0;AliquotaICMS=Y PercentualAliquota=18,00;44}", 3, 1, 0, "", "18,00", kept,
       kept, 0, "AliquotaICMS=Y PercentualAliquota=18,00"},
      {"LeAliquota", "{2;0;AliquotaICMS=N PercentualAliquota=5,00;43}", 2, 1, 0, "", "5,00", kept,
       kept, 0, "AliquotaICMS=N PercentualAliquota=5,00"},
      {"LeAliquota", "{2;0;AliquotaICMS=N PercentualAliquota=5,00;43}", 4, 1, 0, "", "", kept, kept,
       0, "AliquotaICMS=N PercentualAliquota=5,00"},
      {"LeInteiro", "{2;0;ValorInteiro=00123;21}", 0, 1, 0, "", "00123", kept, kept, 0,
       "ValorInteiro=00123"},
      {"LeInteiro", "{2;0;;6}", 0, 1, 0, "", "", kept, kept, 0, ""},
      // The command name is upper-cased for the reading test.
      {"leMoeda", "{2;0;ValorMoeda=900;19}", 0, 1, 0, "", "9", kept, kept, 0, "ValorMoeda=900"},
      // Not a reading: Retorno stays.
      {"ImprimeTexto", "{2;0;ValorInteiro=55;18}", 0, 1, 0, "", kept, kept, kept, 0,
       "ValorInteiro=55"},
      {"LeMoeda", "{2;8033;Erro=\"Documento aberto\" Acao=\"Feche o documento\";60}", 0, 0, 8033,
       "Documento aberto - Feche o documento", kept, kept, kept, 1,
       "Erro=\"Documento aberto\" Acao=\"Feche o documento\""},
      {"ImprimeTexto", "{2;E12;Erro=\"a\" Acao=\"b\";20}", 0, 0, 9999, "a - b", kept, kept, kept, 1,
       "Erro=\"a\" Acao=\"b\""},
      {"ImprimeTexto", "{2;;Erro=\"a\";12}", 0, 0, 9999, "a - ", kept, kept, kept, 1, "Erro=\"a\""},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.reply + " filter " + std::to_string(c.filter));
    SetNumPkt("1");  // every reply is to packet 2
    printer.AddFault(c.command, 1, Reply(c.reply));
    b.FiltroAliquotas = c.filter;
    b.Retorno = b.CodigoProgramado = b.PermiteVinculadoLido = kept;
    b.UltimoErro = 77;
    b.MensagemErro = "old";
    EXPECT_EQ(EnviaComandoCorbex(b, c.command, ""), c.result);
    EXPECT_EQ(b.UltimoErro, c.error);
    EXPECT_EQ(b.MensagemErro, c.message);
    EXPECT_EQ(b.Retorno, c.retorno);
    EXPECT_EQ(b.CodigoProgramado, c.codigo);
    EXPECT_EQ(b.PermiteVinculadoLido, c.vinculado);
    EXPECT_EQ(b.DadosResposta, c.dados);
    EXPECT_EQ(b.ACK, 6);
    EXPECT_EQ(b.ST1, 0);
    EXPECT_EQ(b.ST2, c.st2);
    EXPECT_FALSE(b.Ocupado);
  }
}

TEST(CorbexReplyParts, SeparaRespostaAndCampoSeparado) {
  struct Case {
    std::string reply, code, data;
    int length;
  };
  const Case cases[] = {
      {"{7;0;ValorMoeda=12;16}", "0", "ValorMoeda=12", 20},
      {"{7;8011;Erro=\"a;b\";15}", "8011", "Erro=\"a;b\"", 19},
      {"{7;0;;6}", "0", "", 9},
      {"{7;0;}", "0", "", 2},
      {"}", "", "", 0},
      {"{7}", "", "", 0},
      {"{7;0}", "", "", 3},
  };
  for (const Case& c : cases) {
    sarvo::RespostaSeparada r = sarvo::SeparaResposta(c.reply);
    EXPECT_EQ(r.codigo, c.code) << c.reply;
    EXPECT_EQ(r.dados, c.data) << c.reply;
    EXPECT_EQ(r.tamanhoEsperado, c.length) << c.reply;
  }
  EXPECT_EQ(sarvo::CampoSeparado("a;b;;d", 1, ';'), "a");
  EXPECT_EQ(sarvo::CampoSeparado("a;b;;d", 3, ';'), "");
  EXPECT_EQ(sarvo::CampoSeparado("a;b;;d", 4, ';'), "d");
  EXPECT_EQ(sarvo::CampoSeparado("a;b;;d", 5, ';'), "");
  EXPECT_EQ(sarvo::CampoSeparado("Erro=\"x\" Y=\"z\"", 4, '"'), "z");
}

// A caller's text between quotes can neither close them nor carry a frame of its own.
TEST(CorbexQuotedText, FrameCharactersAndQuotesAreEscaped) {
  struct Case {
    std::string text;
    bool controls;
    std::string sent;
  };
  const Case cases[] = {
      {"Jo\"ao \\n\x01", false, "Jo\\x22ao \\n\x01"},
      {"X{1;CancelaCupom;;16}", false, "X\\x7B1\\x3BCancelaCupom\\x3B\\x3B16\\x7D"},
      {"a\\x7Bb\xE7", false, "a\\x7Bb\xE7"},
      {std::string("\x1B{\0\x7F", 4), true, "\\x1B\\x7B\\x00\\x7F"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sarvo::TextoEntreAspas(c.text, c.controls), c.sent) << c.text;
  }
}

TEST_F(CorbexTest, ReplyInPiecesIsCompleteOnlyWhenItEndsWithBrace) {
  Load();
  {
    auto lock = printer.Lock();
    printer.Model().SetText("Mensagem", "a}b");
  }
  // Whole: the "}" inside the data is not the last byte read, so it does not end the wait.
  EXPECT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"Mensagem\""), 1);
  EXPECT_EQ(b.Retorno, "a}b");
  std::string whole = b.DadosResposta;

  printer.AddFault("LeTexto", 1, Fault::InPieces({1, 4, 3}, std::chrono::milliseconds(20)));
  EXPECT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"Mensagem\""), 1);
  EXPECT_EQ(b.DadosResposta, whole);
  EXPECT_EQ(b.Retorno, "a}b");

  // A piece that happens to end with the "}" inside the data ends the wait there.
  printer.AddFault("LeTexto", 1, Fault::SplitAtBraceInData(std::chrono::milliseconds(200)));
  EXPECT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"Mensagem\""), 1);
  EXPECT_EQ(b.DadosResposta, "");
  EXPECT_EQ(b.Retorno, "");
}

// The one case with real seconds: 5 s is the shortest command time-out.
TEST_F(CorbexTest, NoReplyWithinTimeOutFailsAndKeepsLastReply) {
  Load();
  printer.AddFault("LeTexto", 1, Reply("{2;0;ValorTexto=\"x\";19}"));
  ASSERT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"X\""), 1);
  printer.AddFault("LeTexto", 1, Fault::Silent());
  EXPECT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"X\""), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, kFalha);
  EXPECT_EQ(b.DadosResposta, "ValorTexto=\"x\"");
  EXPECT_EQ(b.Retorno, "x");
  EXPECT_EQ(std::tie(b.ACK, b.ST1, b.ST2), std::make_tuple(6, 0, 0));
  EXPECT_FALSE(b.Ocupado);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>" + kFalha + "\r\n"));
}

// A reply to packet 2 of exactly size bytes: a text reading of x's.
std::string ReplyOfSize(std::size_t size) {
  const std::string shell = "{2;0;ValorTexto=\"\";0}";
  return "{2;0;ValorTexto=\"" + std::string(size - shell.size(), 'x') + "\";0}";
}

// Only the reply that carries the packet sent is this command's: a late reply to an earlier
// command, or one whose packet is no number, is dropped and the wait goes on (here until the
// time-out: real seconds). A reply longer than any the printer gives fails as no reply.
TEST_F(CorbexTest, SerialReplyCountsOnlyWholeWithThePacketSentAndWithinItsSize) {
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    std::string retorno;
  };
  const std::string own = "{2;0;ValorInteiro=42;21}";
  const Case cases[] = {
      {"its own reply", own, 1, "42"},
      {"a late reply first", "{1;0;ValorInteiro=9;19}" + own, 1, "42"},
      {"a packet that is no number first", "{x;0;ValorInteiro=9;19}" + own, 1, "42"},
      {"noise first", "\x15\x15}" + own, 1, "42"},
      {"only replies to other packets", "{1;0;ValorInteiro=9;19}{02x;0;;6}", 0, "antes"},
      {"the largest reply", ReplyOfSize(SARVO_LIMITE_RESPOSTA), 1,
       std::string(SARVO_LIMITE_RESPOSTA - 21, 'x')},
      {"one byte more", ReplyOfSize(SARVO_LIMITE_RESPOSTA + 1), 0, "antes"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNumPkt("1");
    b.Retorno = "antes";
    printer.AddFault("LeInteiro", 1, Reply(c.bytes));
    EXPECT_EQ(EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"X\""), c.result);
    EXPECT_EQ(b.Retorno, c.retorno);
    if (c.result == 0) {
      EXPECT_EQ(b.UltimoErro, -1);
      EXPECT_EQ(b.MensagemErro, kFalha);
    }
  }
  EXPECT_THAT(host.Read("cwd/LOG.DAT"),
              HasSubstr("=>Resposta de outro pacote descartada:{1;0;ValorInteiro=9;19}"));
}

// --- Port, CTS, busy --------------------------------------------------------------------------

TEST_F(CorbexTest, PortThatCannotOpenGivesMinus5AndStillUsesAPacket) {
  Load("", "NumPkt=9\r\n");
  host.LinkPort("COM1", host.Root() + "/no-such-device");
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), -5);
  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(b.MensagemErro, "Erro Abertura Porta Serial");
  EXPECT_EQ(Flag("NumPkt"), "10");
  EXPECT_FALSE(b.Ocupado);
}

// A frame the line does not take whole gets no reply: the exchange fails at once as a
// communication failure, and a reply that was waiting is not taken for that frame's.
TEST_F(CorbexTest, FrameThatDoesNotGoOutWholeFailsAtOnce) {
  Load();
  SetNumPkt("1");
  testing_support::StallingLine line(host, "COM1", "{2;0;ValorInteiro=42;21}");
  b.Retorno = "antes";
  EXPECT_EQ(EnviaComandoCorbex(b, "ImprimeTexto", ParametersForFrameOf(1 << 20)), 0);
  EXPECT_TRUE(line.FrameBegan());
  EXPECT_EQ(b.UltimoErro, SARVO_ERRO_COMUNICACAO);
  EXPECT_EQ(b.MensagemErro, kFalha);
  EXPECT_EQ(b.Retorno, "antes");
  EXPECT_FALSE(b.Ocupado);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

TEST_F(CorbexTest, CtsOffForTwoSecondsFailsWithoutSending) {
  FakeClock clock;
  Load();
  std::chrono::milliseconds onAfter{1500};
  platform::SetCtsProbe([&](int) { return clock.Elapsed() >= onAfter; });

  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(), std::vector<std::string>{"AbreCupom"});

  onAfter = std::chrono::hours(1);
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, kFalhaCTS);
  EXPECT_EQ(printer.ReceivedCommands().size(), 1u);
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>" + kFalhaCTS + "\r\n"));
  platform::SetCtsProbe(nullptr);
}

TEST_F(CorbexTest, CtsIsNotWatchedWhenChecaCTSIsOff) {
  Load("ChecaCTS=0\r\n");
  platform::SetCtsProbe([](int) { return false; });
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  platform::SetCtsProbe(nullptr);
}

TEST_F(CorbexTest, ReentrantCallFailsAsBusyAndSendsNothing) {
  Load("", "NumPkt=4\r\n");
  b.Ocupado = true;
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Impressora ocupada");
  EXPECT_TRUE(b.Ocupado);
  EXPECT_THAT(printer.ReceivedFrames(), IsEmpty());
  EXPECT_EQ(Flag("NumPkt"), "4");
}

// --- Packet numbers -------------------------------------------------------------------------

// A SARVO.INI that cannot be written must not stop the count: a late reply to an earlier command
// would then carry the number sent.
TEST_F(CorbexTest, PacketNumberThatCannotBeStoredGoesOnInMemoryAndIsLogged) {
  Load("", "NumPkt=7\r\n");
  // The lock file of SARVO.INI cannot be made: every write of the file fails, reads still work.
  const std::string lock = host.Host() + "/SARVO.INI.lock";
  std::filesystem::remove(lock);
  std::filesystem::create_symlink(host.Root() + "/no-such-folder/lock", lock);
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_THAT(printer.ReceivedFrames(), ElementsAre("{8;AbreCupom;;13}", "{9;AbreCupom;;13}"));
  EXPECT_EQ(Flag("NumPkt"), "7");
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>Erro ao gravar NumPkt em "));

  std::filesystem::remove(lock);
  printer.ClearReceived();
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_THAT(printer.ReceivedFrames(), ElementsAre("{10;AbreCupom;;14}"));
  EXPECT_EQ(Flag("NumPkt"), "10");
}

TEST_F(CorbexTest, PacketNumbersRunAcrossLoadsAndWrapAfter255) {
  struct Case {
    std::string flags;
    std::vector<std::string> frames;
    std::string stored;
  };
  const Case cases[] = {
      {"", {"{2;AbreCupom;;13}", "{3;AbreCupom;;13}"}, "3"},
      {"NumPkt=abc\r\n", {"{2;AbreCupom;;13}"}, "2"},
      {"NumPkt=254\r\n", {"{255;AbreCupom;;15}", "{1;AbreCupom;;13}"}, "1"},
      {"NumPkt=255\r\n", {"{1;AbreCupom;;13}"}, "1"},
      {"NumPkt=-7\r\n", {"{1;AbreCupom;;13}"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Load("", c.flags);
    printer.ClearReceived();
    for (std::size_t i = 0; i < c.frames.size(); ++i) EnviaComandoCorbex(b, "AbreCupom", "");
    EXPECT_THAT(printer.ReceivedFrames(), ElementsAreArray(c.frames));
    EXPECT_EQ(Flag("NumPkt"), c.stored);
  }
  // A second load goes on from the number in the file.
  sarvo::Biblioteca again;
  sarvo::InicializaBiblioteca(again);
  printer.ClearReceived();
  EnviaComandoCorbex(again, "AbreCupom", "");
  EXPECT_THAT(printer.ReceivedFrames(), ElementsAre("{2;AbreCupom;;13}"));
}

// SARVO.INI is used as named while it is there; a file another program replaced, renamed or
// deleted between two exchanges is looked up again, and the count goes on from the file found.
TEST_F(CorbexTest, PacketNumberFollowsSarvoIniReplacedOrMovedBetweenExchanges) {
  Load("", "NumPkt=4\r\n");
  ASSERT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);  // 5, written where the file was found
  const std::string settings = host.ReadIni();
  auto withNumber = [&settings](const std::string& number) {
    std::string text = settings;
    return text.replace(text.find("NumPkt=5"), 8, "NumPkt=" + number);
  };
  auto rename = [this](const std::string& from, const std::string& to) {
    std::filesystem::rename(host.Root() + "/" + from, host.Root() + "/" + to);
  };
  struct Case {
    const char* fault;  // what a path kept too long would do
    std::function<void()> change;
    const char* file;  // where the number must be now
    std::string frame, stored;
  };
  const Case cases[] = {
      {"number of the file renamed over it ignored",
       [&] {
         host.Write("host/NOVO.INI", withNumber("40"));
         rename("host/NOVO.INI", "host/SARVO.INI");
       },
       "host/SARVO.INI", "{41;AbreCupom;;14}", "NumPkt=41"},
      {"file renamed to another case not found, or a new file made",
       [&] { rename("host/SARVO.INI", "host/sarvo.ini"); }, "host/sarvo.ini", "{42;AbreCupom;;14}",
       "NumPkt=42"},
      {"deleted file made again instead of using the System folder's",
       [&] {
         host.Write("system/SARVO.INI", withNumber("70"));
         std::filesystem::remove(host.Host() + "/sarvo.ini");
       },
       "system/SARVO.INI", "{71;AbreCupom;;14}", "NumPkt=71"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    c.change();
    printer.ClearReceived();
    EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
    EXPECT_THAT(printer.ReceivedFrames(), ElementsAre(c.frame));
    EXPECT_THAT(host.Read(c.file), HasSubstr(c.stored));
  }
  EXPECT_FALSE(host.Exists("host/SARVO.INI"));
  EXPECT_FALSE(host.Exists("host/sarvo.ini"));
}

// --- Pending managerial report ---------------------------------------------------------------

TEST_F(CorbexTest, PendingReportIsClosedBeforeTheNextCommandThatIsNoReading) {
  struct Case {
    std::string modelo, command;
    std::vector<std::string> commands;
    std::string gerencial;
  };
  const Case cases[] = {
      {"SARVO_KYT", "AbreCupom", {"EncerraDocumento", "AvancaPapel", "AbreCupom"}, "0"},
      {"SARVO_KYT", "LeTexto", {"LeTexto"}, "1"},
      // "Le" is tested as written: a lower-case name closes the report.
      {"SARVO_KYT", "leTexto", {"EncerraDocumento", "AvancaPapel", "leTexto"}, "0"},
      {"SARVO_QT4100RP",
       "AbreCupom",
       {"EncerraDocumento", "AvancaPapel", "CortaPapel", "AbreCupom"},
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelo + " " + c.command);
    FakeClock clock;  // the wait before the cut
    Load("ModeloImp=" + c.modelo + "\r\nHabilitaCorte=1\r\n", "Gerencial=1\r\n");
    printer.AddFault("leTexto", 0, Fault::CustomReply("0", "ValorTexto=\"t\""));
    {
      auto lock = printer.Lock();
      printer.Model().SetText("Mensagem", "t");
      if (printer.Model().Document() == emulator::DocumentType::None) {
        printer.Model().OpenDocument(emulator::DocumentType::ManagerialReport);
      }
    }
    b.NomeOperador = "Jo\"ao";
    printer.ClearReceived();
    EXPECT_EQ(EnviaComandoCorbex(b, c.command, "NomeTexto=\"Mensagem\""), 1);
    EXPECT_EQ(printer.ReceivedCommands(), c.commands);
    EXPECT_EQ(Flag("Gerencial"), c.gerencial);
    EXPECT_EQ(b.Gerencial, c.gerencial == "1" ? 1 : 0);
    if (c.commands.size() > 1) {
      std::vector<std::string> frames = printer.ReceivedFrames();
      EXPECT_THAT(frames[0], HasSubstr(";EncerraDocumento;Operador=\"Jo\\x22ao\";"));
      EXPECT_THAT(frames[1], HasSubstr(";AvancaPapel;Avanco=210;"));
      if (c.commands.size() == 4) {
        EXPECT_THAT(frames[2], HasSubstr(";CortaPapel;TipoCorte=0;"));
      }
      auto lock = printer.Lock();
      EXPECT_EQ(printer.Model().Document(), emulator::DocumentType::None);
    }
  }
}

TEST_F(CorbexTest, PendingReportWithoutPaperAdvance) {
  Load("EspacamentoDocumentos=0\r\n", "Gerencial=1\r\n");
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"EncerraDocumento", "AbreCupom"}));
}

// What counts is the close's own outcome, also when the paper advance after it is answered.
TEST_F(CorbexTest, PendingReportCloseWithoutAnswerStopsTheCommand) {
  struct Case {
    std::chrono::milliseconds ctsOnAfter;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {std::chrono::hours(1), {}},
      // CTS comes on just after the close gave up on it (2 s), in time for the advance.
      {std::chrono::milliseconds(2005), {"AvancaPapel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctsOnAfter.count());
    FakeClock clock;
    Load("", "Gerencial=1\r\n");
    printer.ClearReceived();
    platform::SetCtsProbe([&](int) { return clock.Elapsed() > c.ctsOnAfter; });
    EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 0);
    platform::SetCtsProbe(nullptr);
    EXPECT_EQ(b.UltimoErro, -1);
    EXPECT_EQ(b.MensagemErro, kFalhaCTS);
    EXPECT_EQ(printer.ReceivedCommands(), c.commands);
    EXPECT_EQ(Flag("Gerencial"), "1");
  }
}

// A close that never reached the printer must not forget the open report.
TEST_F(CorbexTest, PendingReportCloseOnAPortThatCannotOpenKeepsTheReportPending) {
  Load("", "Gerencial=1\r\n");
  host.LinkPort("COM1", host.Root() + "/no-such-device");
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), -5);
  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(Flag("Gerencial"), "1");
  EXPECT_EQ(b.Gerencial, 1);

  host.LinkPort("COM1", printer.DevicePath());
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"EncerraDocumento", "AvancaPapel", "AbreCupom"}));
}

TEST_F(CorbexTest, PendingReportCloseAnsweredWithErrorStillLetsTheCommandGo) {
  Load("", "Gerencial=1\r\n");  // the printer has no document open: the close is refused
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"EncerraDocumento", "AvancaPapel", "AbreCupom"}));
  EXPECT_EQ(Flag("Gerencial"), "0");
}

// --- Monthly fiscal-memory reading -------------------------------------------------------------

class MonthlyReadingTest : public CorbexTest {
 protected:
  // The printer's clock and whether a document is open.
  void Printer(int day, int month, int year, bool documentOpen = false) {
    auto lock = printer.Lock();
    printer.Model().SetClock({{day, month, year}, {10, 0, 0}});
    if (documentOpen) printer.Model().OpenDocument(emulator::DocumentType::FiscalCoupon);
  }
  std::string FrameOf(const std::string& command) {
    for (const std::string& frame : printer.ReceivedFrames()) {
      if (frame.find(";" + command + ";") != std::string::npos) return frame;
    }
    return "";
  }
};

TEST_F(MonthlyReadingTest, ReadsThePreviousMonthUpToItsRealLastDay) {
  struct Case {
    int day, month, year;
    std::string previous, lastDay;
  };
  const Case cases[] = {
      {15, 1, 2024, "12/2023", "31"},  {10, 3, 2024, "02/2024", "29"},
      {10, 3, 2023, "02/2023", "28"},  {1, 3, 2000, "02/2000", "29"},
      {1, 3, 2100, "02/2100", "28"},   {5, 5, 2023, "04/2023", "30"},
      {31, 12, 2023, "11/2023", "30"}, {2, 8, 2023, "07/2023", "31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous);
    printer.ClearFaults();
    Load("LMFAutomatico=1\r\n");
    Printer(c.day, c.month, c.year);
    printer.ClearReceived();
    EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
    EXPECT_EQ(printer.ReceivedCommands(),
              (std::vector<std::string>{"LeData", "LeInteiro", "EmiteLeituraMF", "AbreCupom"}));
    EXPECT_THAT(FrameOf("LeData"), HasSubstr(";LeData;NomeData=\"Data\";"));
    EXPECT_THAT(FrameOf("LeInteiro"), HasSubstr(";LeInteiro;NomeInteiro=\"TipoDocEmEmissao\";"));
    EXPECT_THAT(FrameOf("EmiteLeituraMF"),
                HasSubstr(";EmiteLeituraMF;LeituraSimplificada=false DataInicial=#01/" +
                          c.previous + "# DataFinal=#" + c.lastDay + "/" + c.previous + "#;"));
    EXPECT_EQ(Flag("LMFAUT_UltimaData"), c.previous);
    EXPECT_EQ(b.LMFAUT_UltimaData, c.previous);
    EXPECT_TRUE(b.LMFFeita);
    EXPECT_FALSE(b.LMFEmAndamento);

    printer.ClearReceived();
    EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
    EXPECT_EQ(printer.ReceivedCommands(), std::vector<std::string>{"AbreCupom"});
  }
}

TEST_F(MonthlyReadingTest, ReadingsAndReductionsDoNotTriggerIt) {
  Load("LMFAutomatico=1\r\n");
  Printer(15, 1, 2024);
  EXPECT_EQ(EnviaComandoCorbex(b, "LeTexto", "NomeTexto=\"Modelo\""), 1);
  EXPECT_EQ(EnviaComandoCorbex(b, "EmiteReducaoZ", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(), (std::vector<std::string>{"LeTexto", "EmiteReducaoZ"}));
  EXPECT_FALSE(b.LMFFeita);
}

TEST_F(MonthlyReadingTest, MonthAlreadyReadOnlyChecksTheDate) {
  Load("LMFAutomatico=1\r\n", "LMFAUT_UltimaData=12/2023\r\n");
  Printer(15, 1, 2024);
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(), (std::vector<std::string>{"LeData", "AbreCupom"}));
  EXPECT_TRUE(b.LMFFeita);
}

TEST_F(MonthlyReadingTest, OpenDocumentPostponesTheReadingToTheNextCommand) {
  Load("LMFAutomatico=1\r\n");
  Printer(15, 1, 2024, true);
  EXPECT_EQ(EnviaComandoCorbex(b, "VendeItem", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"LeData", "LeInteiro", "VendeItem"}));
  EXPECT_FALSE(b.LMFFeita);
  printer.ClearReceived();
  EXPECT_EQ(EnviaComandoCorbex(b, "VendeItem", ""), 1);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"LeData", "LeInteiro", "VendeItem"}));
  EXPECT_EQ(Flag("LMFAUT_UltimaData"), "<none>");
}

TEST_F(MonthlyReadingTest, FailedStepsKeepTheirErrorAndStopTheCommand) {
  struct Case {
    std::string failing, code;
    std::vector<std::string> commands;
    std::string stored;
    bool done;
  };
  const Case cases[] = {
      {"LeData", "8001", {"LeData"}, "", false},
      {"LeInteiro", "8002", {"LeData", "LeInteiro"}, "", false},
      // No data for the period: the month is not stored, so the next load tries again.
      {"EmiteLeituraMF", "8089", {"LeData", "LeInteiro", "EmiteLeituraMF"}, "", true},
      {"EmiteLeituraMF", "8090", {"LeData", "LeInteiro", "EmiteLeituraMF"}, "12/2023", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing + " " + c.code);
    printer.ClearFaults();
    Load("LMFAutomatico=1\r\n");
    printer.AddFault(c.failing, 1, Fault::Error(c.code, "falhou", "de novo"));
    Printer(15, 1, 2024);
    printer.ClearReceived();
    EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), 0);
    EXPECT_EQ(b.UltimoErro, std::stoi(c.code));
    EXPECT_EQ(b.MensagemErro, "falhou - de novo");
    EXPECT_EQ(printer.ReceivedCommands(), c.commands);
    EXPECT_EQ(Flag("LMFAUT_UltimaData"), c.stored.empty() ? "<none>" : c.stored);
    EXPECT_EQ(b.LMFFeita, c.done);
    EXPECT_FALSE(b.LMFEmAndamento);
  }
}

// --- File mode ------------------------------------------------------------------------------

TEST_F(CorbexTest, FileModeRoundTrip) {
  host.Write("host/TROCA/.keep", "");
  printer.ServeExchangeFiles(host.Host() + "/TROCA");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  printer.AddFault("LeMoeda", 1, Reply("{2;0;ValorMoeda=123456;22}"));
  EXPECT_EQ(EnviaComandoCorbex(b, "LeMoeda", "NomeDadoMonetario=\"X\""), 1);
  EXPECT_EQ(b.Retorno, "1234");
  EXPECT_EQ(host.Read("host/TROCA/COMANDO.TXT"), "{2;LeMoeda;NomeDadoMonetario=\"X\";32}\r\n");
  EXPECT_TRUE(host.Exists("host/TROCA/STATUS.TXT"));
  EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>ConfigRede=1 C:\\TROCA\\COMANDO.TXT\r\n"));

  printer.AddFault("ImprimeTexto", 1, Fault::Error("8033", "Documento", "aberto"));
  EXPECT_EQ(EnviaComandoCorbex(b, "ImprimeTexto", ""), 0);
  EXPECT_EQ(b.UltimoErro, 8033);
  EXPECT_EQ(b.MensagemErro, "Documento - aberto");
  EXPECT_EQ(host.Read("host/TROCA/COMANDO.TXT"), "{3;ImprimeTexto;;16}\r\n");
}

TEST_F(CorbexTest, FileModeWithMissingFolderGivesMinus8) {
  Load("ConfigRede=1\r\nPath=C:\\NAOEXISTE\\\r\n", "NumPkt=5\r\n");
  EXPECT_EQ(EnviaComandoCorbex(b, "AbreCupom", ""), -8);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_EQ(b.MensagemErro, "Erro no Diretorio especificado em Path");
  EXPECT_FALSE(host.Exists("host/NAOEXISTE"));
  EXPECT_EQ(Flag("NumPkt"), "6");
}

// The other side of the exchange files, played by the test: once COMANDO.TXT holds a whole line,
// STATUS.TXT (or the name given) is written in place with each content in turn, a pause between
// them.
class StatusWriter {
 public:
  StatusWriter(std::string folder, std::vector<std::string> contents,
               std::string name = "STATUS.TXT")
      : thread_(
            [folder = std::move(folder), contents = std::move(contents), name = std::move(name)] {
              auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (std::chrono::steady_clock::now() < deadline) {
                std::ifstream command(folder + "/COMANDO.TXT", std::ios::binary);
                std::string line((std::istreambuf_iterator<char>(command)),
                                 std::istreambuf_iterator<char>());
                if (line.ends_with("\r\n")) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              for (const std::string& content : contents) {
                std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << content;
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
              }
            }) {}
  ~StatusWriter() { thread_.join(); }

 private:
  std::thread thread_;
};

// STATUS.TXT is the reply only once it is whole (from "{" to "}" and its line end) and carries the
// packet sent; until then it is read again. A file larger than any reply fails at once (the
// whole reply written after it is never taken).
TEST_F(CorbexTest, FileModeTakesStatusOnlyWholeWithThePacketSentAndWithinItsSize) {
  struct Case {
    const char* name;
    std::vector<std::string> contents;
    int result;
    std::string retorno;
  };
  const std::string own = "{2;0;ValorInteiro=42;21}\r\n";
  const Case cases[] = {
      {"its own reply", {own}, 1, "42"},
      {"cut first", {"{2;0;", own}, 1, "42"},
      {"without its line end first", {"{2;0;ValorInteiro=4;20}", own}, 1, "42"},
      {"torn first", {"{2;0;ValorInteiro=4", own}, 1, "42"},
      {"a late reply first", {"{1;0;ValorInteiro=9;19}\r\n", own}, 1, "42"},
      {"a packet that is no number first", {"{x;0;ValorInteiro=9;19}\r\n", own}, 1, "42"},
      {"the largest reply",
       {ReplyOfSize(SARVO_LIMITE_RESPOSTA) + "\r\n"},
       1,
       std::string(SARVO_LIMITE_RESPOSTA - 21, 'x')},
      {"larger than any reply first",
       {ReplyOfSize(SARVO_LIMITE_RESPOSTA + 1) + "\r\n", own},
       0,
       "antes"},
  };
  host.Write("host/TROCA/.keep", "");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNumPkt("1");
    b.Retorno = "antes";
    std::filesystem::remove(host.Host() + "/TROCA/COMANDO.TXT");
    StatusWriter peer(host.Host() + "/TROCA", c.contents);
    EXPECT_EQ(EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"X\""), c.result);
    EXPECT_EQ(b.Retorno, c.retorno);
    if (c.result == 0) EXPECT_EQ(b.MensagemErro, kFalha);
  }
}

// A peer whose system spells the reply file in another case is still heard, however late it
// writes it within the time-out.
TEST_F(CorbexTest, FileModeFindsTheReplyFileInAnyCase) {
  host.Write("host/TROCA/.keep", "");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  for (const char* name : {"status.txt", "Status.Txt"}) {
    SCOPED_TRACE(name);
    SetNumPkt("1");
    std::filesystem::remove(host.Host() + "/TROCA/COMANDO.TXT");
    {
      StatusWriter peer(host.Host() + "/TROCA", {"{2;0;", "{2;0;ValorInteiro=42;21}\r\n"}, name);
      EXPECT_EQ(EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"X\""), 1);
    }
    EXPECT_EQ(b.Retorno, "42");
  }
}

// An exchange file that cannot be removed or written whole fails the command at once, naming the
// file, instead of waiting for (or reading) a reply left from an earlier command.
TEST_F(CorbexTest, FileModeFailsAtOnceWhenAnExchangeFileCannotBeReplaced) {
  struct Case {
    const char* name;
    std::string blocked;  // made a folder, which a file delete cannot remove
    std::string message;
  };
  const Case cases[] = {
      {"STATUS.TXT", "host/TROCA/STATUS.TXT/x", "Erro ao apagar C:\\TROCA\\STATUS.TXT"},
      {"COMANDO.TXT", "host/TROCA/COMANDO.TXT/x", "Erro ao apagar C:\\TROCA\\COMANDO.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    std::filesystem::remove_all(host.Host() + "/TROCA");
    host.Write(c.blocked, "");
    Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
    EXPECT_EQ(EnviaComandoCorbex(b, "LeMoeda", ""), -8);
    EXPECT_EQ(b.UltimoErro, -8);
    EXPECT_EQ(b.MensagemErro, c.message);
    EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(0));
    EXPECT_THAT(host.Read("cwd/LOG.DAT"), HasSubstr("=>" + c.message + "\r\n"));
  }
}

// A frame that cannot be written whole (here: a file-size limit, as on a full disk) fails at once
// and leaves no torn COMANDO.TXT for the peer.
TEST_F(CorbexTest, FileModeFailsAtOnceWhenTheFrameCannotBeWrittenWhole) {
  FakeClock clock;
  host.Write("host/TROCA/.keep", "");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  int32_t result = 0;
  {
    testing_support::NoFileGrowth limit(4096);
    result = EnviaComandoCorbex(b, "ImprimeTexto", ParametersForFrameOf(8000));
  }
  EXPECT_EQ(result, -8);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_EQ(b.MensagemErro, "Erro ao gravar C:\\TROCA\\COMANDO.TXT");
  EXPECT_FALSE(host.Exists("host/TROCA/COMANDO.TXT"));
  EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(0));
}

// A command reported failed must not be run later by a peer that starts late: its COMANDO.TXT
// goes with the time-out, unless the file no longer holds it (another writer's command stays).
TEST_F(CorbexTest, FileModeTimesOutAndNeverTakesAnOldStatusFile) {
  FakeClock clock;
  host.Write("host/TROCA/STATUS.TXT", "{1;0;ValorMoeda=999;19}\r\n");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  EXPECT_EQ(EnviaComandoCorbex(b, "LeMoeda", ""), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, kFalha);
  EXPECT_FALSE(host.Exists("host/TROCA/COMANDO.TXT"));
  EXPECT_GE(clock.Elapsed(), std::chrono::seconds(5));
}

TEST_F(CorbexTest, FileModeTimeOutLeavesACommandFileItDidNotWrite) {
  struct ReplacingClock : FakeClock {
    void SleepFor(std::chrono::milliseconds duration) override {
      if (!replaced) {
        replaced = true;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "{7;EmiteReducaoZ;;17}\r\n";
      }
      FakeClock::SleepFor(duration);
    }
    std::string path;
    bool replaced = false;
  } clock;
  host.Write("host/TROCA/.keep", "");
  clock.path = host.Host() + "/TROCA/COMANDO.TXT";
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  EXPECT_EQ(EnviaComandoCorbex(b, "LeMoeda", ""), 0);
  EXPECT_EQ(b.MensagemErro, kFalha);
  EXPECT_TRUE(clock.replaced);
  EXPECT_EQ(host.Read("host/TROCA/COMANDO.TXT"), "{7;EmiteReducaoZ;;17}\r\n");
}

// A local folder's events end the wait for STATUS.TXT: a silent peer costs a wait or two, not a
// look at the file every 20 ms (250 of them over the 5 s time-out).
TEST_F(CorbexTest, FileModeWaitsOnTheFolderEventsAloneInALocalFolder) {
  struct CountingClock : FakeClock {
    void SleepFor(std::chrono::milliseconds duration) override {
      ++waits;
      FakeClock::SleepFor(duration);
    }
    int waits = 0;
  } clock;
  host.Write("host/TROCA/STATUS.TXT", "");
  Load("ConfigRede=1\r\nPath=C:\\TROCA\\\r\n");
  EXPECT_EQ(EnviaComandoCorbex(b, "LeMoeda", ""), 0);
  EXPECT_EQ(b.MensagemErro, kFalha);
  EXPECT_GE(clock.Elapsed(), std::chrono::seconds(5));
  EXPECT_LE(clock.waits, 2);
}

}  // namespace
