// Print-image rendering (plain and rich text) and the capture of a print image from the emulated
// printer over a pseudo-terminal.
#include "core/Impressao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "records/RenderizaImpressao.h"
#include "support/HostFolder.h"

namespace {

using sarvo::Biblioteca;

constexpr char ESC = 27;
const std::string kCRLF = "\r\n";
std::string Rep(std::size_t n, char c) {
  return std::string(n, c);
}
// Takes ints so that values above 127 can stand in a braced list without a narrowing error.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// An image whose first 2047 bytes are 42 lines of 47 'a' and 31 'b', so byte 2047 (0-based) is
// the last of the first 2048-byte block.
std::string AteOLimiteDoBloco() {
  // 42 lines of 48 bytes, line feed included, make 2016, and 31 more make 2047. The first byte a
  // test appends is therefore the last of the block, and what follows it falls in the next one.
  std::string s;
  for (int i = 0; i < 42; ++i) s += Rep(47, 'a') + "\n";
  s += Rep(31, 'b');
  return s;
}
// The rendered form of the 42 whole lines above, without the open line of 'b', which each case
// completes itself.
std::string LinhasDoBloco() {
  std::string s;
  for (int i = 0; i < 42; ++i) s += Rep(47, 'a') + kCRLF;
  return s;
}

// Gives each test a fresh host folder and a library object. The folder is declared first, so it is
// there before b is built and outlives it.
struct Render : ::testing::Test {
  testing_support::HostFolder folder;
  Biblioteca b;
  Render() { b.Homologar = true; }
  std::string Log() const { return folder.Read("cwd/LOG.DAT"); }
};

// One image with the plain text it must render to.
struct RenderCase {
  const char* name;
  std::string image;
  std::string text;
  std::string logged;  // a "Erro ESC:" entry expected in the log; empty = none
};

TEST_F(Render, PrintImagesBecomeTheirPrintedLines) {
  const std::string esc(1, ESC);
  // Worked example for the width cases: 50 'A' give a line of 48 and one of 2. After ESC ! 1, 57
  // 'B' fill one wide line, then the width falls back, so the 50 'C' split into 48 and 2 again. An
  // image that ends with a line open gets its closing CRLF, while one that ends just after a line
  // feed gets no extra line.
  const std::vector<RenderCase> cases = {
      {"backslash takes the next byte literally", "ABC\\nDEF", "ABCnDEF" + kCRLF, ""},
      {"48 characters end a line", Rep(50, 'A'), Rep(48, 'A') + kCRLF + "AA" + kCRLF, ""},
      {"ESC ! 1 widens to 57 until the line ends", esc + "!\x01" + Rep(57, 'B') + Rep(50, 'C'),
       Rep(57, 'B') + kCRLF + Rep(48, 'C') + kCRLF + "CC" + kCRLF, ""},
      {"ESC ! with another n keeps 48", esc + "!" + Bytes({0}) + Rep(50, 'A'),
       Rep(48, 'A') + kCRLF + "AA" + kCRLF, ""},
      {"a line of 48 dashes ends even at 57 columns", esc + "!\x01" + Rep(48, '-') + "X",
       Rep(48, '-') + kCRLF + "X" + kCRLF, ""},
      {"line feeds end lines", "AB\nCD\n\n", "AB" + kCRLF + "CD" + kCRLF + kCRLF, ""},
      {"an empty image is one empty line", "", kCRLF, ""},
      {"printer accents become Latin-1", Bytes({128, 144, 160, 181, 198, 199, 214, 224, 229, 10}),
       Bytes({199, 201, 97, 193, 227, 195, 73, 211, 213}) + kCRLF, ""},
      {"an escaped byte skips the accent table", "\\" + Bytes({128}) + "\n", Bytes({128}) + kCRLF,
       ""},
      {"ESC blank drops four bytes", "A" + esc + " xyB\n", "AB" + kCRLF, ""},
      {"ESC E changes no text", "AB" + esc + "E1CD" + esc + "E0\n", "ABCD" + kCRLF, ""},
      {"a style change at the very end still ends the line", "AB" + esc + "E1", "AB" + kCRLF, ""},
      {"an unknown ESC drops two bytes and is logged", "A" + esc + "ZB\n", "AB" + kCRLF,
       "Erro ESC:" + esc + "ZB\n"},
      {"the log takes 20 bytes from the ESC", esc + "Z" + Rep(30, 'q'), Rep(30, 'q') + kCRLF,
       "Erro ESC:" + esc + "Z" + Rep(18, 'q') + kCRLF},
      {"ESC at the very end", "AB" + esc, "AB" + kCRLF, "Erro ESC:" + esc + kCRLF},
      {"ESC ! cut short by the end", "AB" + esc + "!", "AB" + kCRLF,
       "Erro ESC:" + esc + "!" + kCRLF},
      {"a backslash at the very end is dropped", "AB\\", "AB" + kCRLF, ""},
      {"ESC ! across the 2048-byte boundary", AteOLimiteDoBloco() + esc + "!\x01" + Rep(26, 'c'),
       LinhasDoBloco() + Rep(31, 'b') + Rep(26, 'c') + kCRLF, ""},
      {"backslash across the 2048-byte boundary", AteOLimiteDoBloco() + "\\" + esc + "\n",
       LinhasDoBloco() + Rep(31, 'b') + esc + kCRLF, ""},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, or an entry logged by an earlier one would satisfy or break the
    // checks below.
    folder.Write("cwd/LOG.DAT", "");
    sarvo::ImpressaoRenderizada r = sarvo::RenderizaImpressao(b, c.image, false);
    EXPECT_EQ(r.texto, c.text);
    // Rich text is produced only when asked for, so a plain rendering leaves this field empty.
    EXPECT_EQ(r.rtf, "");
    if (c.logged.empty()) {
      EXPECT_EQ(Log().find("Erro ESC:"), std::string::npos) << Log();
    } else {
      // The "=>" before the entry ties the match to the start of the logged message. In the
      // 20-byte case that message holds the ESC, the 'Z' and 18 of the 30 'q'.
      EXPECT_NE(Log().find("=>" + c.logged), std::string::npos) << Log();
    }
  }
}

// A small reader of the RTF we write: groups, control words and symbols, \'hh, \par, \b, \fs, \cf.
// Whether an image's text may be followed by another's without rendering the two together: only
// an image that leaves no line, width or sequence open.
TEST(RenderAtRest, OnlyAnImageLeftAtRestRendersAsItsOwnTextBeforeTheNext) {
  const std::string esc(1, ESC);
  // Wraps at 48 columns, not at 57; its first byte is an accent unless taken literally.
  const std::string next = Bytes({128}) + Rep(49, 'X') + "\n";
  // atRest is what emRepouso must say after the image is rendered alone.
  struct Case {
    const char* name;
    std::string image;
    bool atRest;
  } cases[] = {
      {"a whole last line", "AB\n", true},
      {"a last line filled to 48 columns", Rep(48, 'A'), true},
      {"a style change at the start of a line", "AB\n" + esc + "E1", true},
      {"an empty image (one empty line alone)", "", false},
      {"a line left open", "AB", false},
      {"a style change mid-line", "AB" + esc + "E1", false},
      {"57 columns asked for the next line", "AB\n" + esc + "!\x01", false},
      {"ESC at the very end", "AB\n" + esc, false},
      {"ESC ! cut short", "AB\n" + esc + "!", false},
      {"a backslash at the very end", "AB\n\\", false},
  };
  // The text of next from a fresh start: its first byte goes through the accent table and its 50
  // characters wrap as 48 and 2. An open state left by the image before it would change one or the
  // other.
  const std::string alone = sarvo::RenderizaImagem(next, false, nullptr).texto;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const sarvo::ImpressaoRenderizada first = sarvo::RenderizaImagem(c.image, false, nullptr);
    EXPECT_EQ(first.emRepouso, c.atRest);
    const std::string together = sarvo::RenderizaImagem(c.image + next, false, nullptr).texto;
    // Checked in both directions: at rest the two texts must join exactly, and otherwise they must
    // differ, so the flag can be neither too generous nor too strict. For the empty image, the
    // text alone is one CRLF, but rendered together with next that line disappears. For a
    // backslash at the end, next loses its accent conversion.
    EXPECT_EQ(together == first.texto + alone, c.atRest) << together;
  }
}

// A stretch of text with one formatting. Sizes are in half points, as RTF's \fs counts them, so 16
// means 8 points.
struct TextRun {
  std::string text;
  bool bold;
  int halfPoints;
  int colour;
  // Lets whole vectors of lines be compared with a single EXPECT_EQ.
  bool operator==(const TextRun&) const = default;
};
// GoogleTest uses this to print the runs when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TextRun& r) {
  return os << "{" << r.text << "," << r.bold << "," << r.halfPoints << "," << r.colour << "}";
}

// wellFormed starts false and is set only at the end of a complete parse, so an early return
// reports a malformed document.
struct ParsedRtf {
  bool wellFormed = false;
  std::string fontTable, colourTable;
  std::vector<std::vector<TextRun>> lines;
};

// Walks the document once, keeping a stack with the formatting of each open group. Text goes into
// runs, runs into lines at \par, and the font and colour tables into strings of their own. It
// understands just the control words the tests look at and passes over the others, so a renderer
// that starts to use a new one needs it added here before a test can see its effect.
ParsedRtf ParseRtf(std::string_view doc) {
  // Formatting in force inside one group. The initial 24 half points are RTF's default size of 12
  // points. While capture is set, characters and control words go to that table string instead of
  // the lines; it points into out, which lives as long as the parse.
  struct State {
    bool bold = false;
    int halfPoints = 24, colour = 0;
    std::string* capture = nullptr;
  };
  ParsedRtf out;
  std::vector<State> stack;
  std::vector<TextRun> line;
  std::string tableText;
  auto addChar = [&](char c) {
    State& s = stack.back();
    if (s.capture) {
      *s.capture += c;
      return;
    }
    // A new run starts only when the formatting really differs from the last one, so repeated
    // control words with the same values do not split a run and the expected lists stay
    // independent of them.
    if (line.empty() || line.back().bold != s.bold || line.back().halfPoints != s.halfPoints ||
        line.back().colour != s.colour) {
      line.push_back({"", s.bold, s.halfPoints, s.colour});
    }
    line.back().text += c;
  };
  if (!doc.starts_with("{\\rtf1")) return out;
  std::size_t i = 0;
  bool closed = false;
  while (i < doc.size()) {
    char c = doc[i];
    // Once the outermost group has closed, the stack is empty and stack.back() would be invalid,
    // so only line breaks are accepted from here on.
    if (closed) {
      if (c != '\r' && c != '\n') return out;  // text after the document's last brace
      ++i;
      continue;
    }
    if (c == '{') {
      // A group inherits the formatting around it, and popping it restores what was there before.
      // Capture is inherited too, so groups nested in the font table are still collected and
      // collection ends with the table's own group.
      stack.push_back(stack.empty() ? State{} : stack.back());
      ++i;
    } else if (c == '}') {
      if (stack.empty()) return out;
      stack.pop_back();
      closed = stack.empty();
      ++i;
    } else if (c == '\r' || c == '\n') {
      // Raw line breaks in RTF source carry no text; only \par ends a line.
      ++i;
    } else if (c != '\\') {
      addChar(c);
      ++i;
    } else if (i + 1 < doc.size() && !std::isalpha(static_cast<unsigned char>(doc[i + 1]))) {
      char sym = doc[i + 1];
      if (sym == '\'') {
        // \'hh is one character by its hexadecimal code: \'c7 gives byte 199. The sequence is four
        // characters long, hence the step below.
        addChar(static_cast<char>(std::stoi(std::string(doc.substr(i + 2, 2)), nullptr, 16)));
        i += 4;
      } else {
        // An escaped brace or backslash stands for itself.
        addChar(sym);
        i += 2;
      }
    } else {
      // A control word is letters, then an optional signed number, then at most one space. In
      // "\fs16 AB" the word is "fs", the parameter 16, and the text starts at 'A'.
      std::size_t j = i + 1;
      while (j < doc.size() && std::isalpha(static_cast<unsigned char>(doc[j]))) ++j;
      std::string word(doc.substr(i + 1, j - i - 1));
      std::size_t k = j;
      if (k < doc.size() && doc[k] == '-') ++k;
      while (k < doc.size() && std::isdigit(static_cast<unsigned char>(doc[k]))) ++k;
      bool hasParam = k > j;
      // A word without a number counts as 1, so a bare \b turns bold on and \b0 turns it off.
      int param = hasParam ? std::stoi(std::string(doc.substr(j, k - j))) : 1;
      // Only one space belongs to the control word; a second one is text and must reach the line.
      if (k < doc.size() && doc[k] == ' ') ++k;
      i = k;
      State& s = stack.back();
      // Set before the test below, so the table's own control word is already captured as part of
      // it.
      if (word == "fonttbl") s.capture = &out.fontTable;
      if (word == "colortbl") s.capture = &out.colourTable;
      if (s.capture) {
        *s.capture += "\\" + word + (hasParam ? std::to_string(param) : "");
      } else if (word == "par") {
        // An empty line is pushed as well, so blank printed lines keep their place in the result.
        out.lines.push_back(line);
        line.clear();
      } else if (word == "b") {
        s.bold = param != 0;
      } else if (word == "fs") {
        s.halfPoints = param;
      } else if (word == "cf") {
        s.colour = param;
      } else if (word == "plain") {
        s.bold = false, s.halfPoints = 24;
      }
    }
  }
  // Text left over after the last \par also makes the document malformed: the renderer has to end
  // each line it writes.
  out.wellFormed = closed && line.empty();
  return out;
}

TEST_F(Render, RichTextIsStandardRtfWithTheSameLinesSizesAndBoldRuns) {
  const std::string esc(1, ESC);
  // The first line switches bold on and off in the middle. The style set by ESC !( outlasts the
  // line feed, so the dashes after the title are still bold, until ESC ! 0 clears it. The dashes
  // need no line feed, since 48 of them end a line. The last line has an accent from the printer's
  // table, braces, which RTF must escape, and a doubled backslash that prints as one.
  std::string image = "AB" + esc + "E1CD" + esc + "E0\n" + esc + "!(TITULO\n" + Rep(48, '-') + esc +
                      "!" + Bytes({0}) + "Fim " + Bytes({128}) + "{x}\\\\\n";
  sarvo::ImpressaoRenderizada r = sarvo::RenderizaImpressao(b, image, true);

  EXPECT_EQ(r.texto, "ABCD" + kCRLF + "TITULO" + kCRLF + Rep(48, '-') + kCRLF + "Fim " +
                         Bytes({199}) + "{x}\\" + kCRLF);
  // Reading the document back compares what a reader would show, not the exact control words
  // chosen to write it.
  ParsedRtf rtf = ParseRtf(r.rtf);
  ASSERT_TRUE(rtf.wellFormed) << r.rtf;
  EXPECT_NE(rtf.fontTable.find("Courier New;"), std::string::npos) << rtf.fontTable;
  EXPECT_NE(rtf.colourTable.find(";\\red0\\green0\\blue255;"), std::string::npos)
      << rtf.colourTable;
  const int blue = 1;  // the first colour of the table after the automatic one
  std::vector<std::vector<TextRun>> expected = {
      {{"AB", false, 16, blue}, {"CD", true, 16, blue}},
      {{"TITULO", true, 30, blue}},
      {{Rep(48, '-'), true, 16, blue}},  // a dash line is always size 8
      {{"Fim " + Bytes({199}) + "{x}\\", false, 16, blue}},
  };
  EXPECT_EQ(rtf.lines, expected) << r.rtf;
  // Bytes above 0x7F, such as the 199 of the last line, have to be written as \'hh.
  for (char c : r.rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF must be 7-bit";
}

// Follows a capture in IMPR.TXT to its two outputs, the plain IMPR2.TXT and the named target, and
// then makes the target and the source fail in turn.
TEST_F(Render, ConverteImpressaoWritesImpr2AndTheTarget) {
  folder.Write("cwd/IMPR.TXT", "LINHA 1\nLINHA 2\n");
  const std::string text = "LINHA 1" + kCRLF + "LINHA 2" + kCRLF;

  // Old content longer than the new text shows that the target is replaced whole, with no tail
  // left over.
  folder.Write("cwd/SAIDA.TXT", "conteudo antigo bem mais longo que o novo");
  EXPECT_EQ(sarvo::ConverteImpressao(b, false, "SAIDA.TXT"), sarvo::FalhaConversao::Nenhuma);
  EXPECT_EQ(folder.Read("cwd/IMPR2.TXT"), text);
  EXPECT_EQ(folder.Read("cwd/SAIDA.TXT"), text);

  EXPECT_EQ(sarvo::ConverteImpressao(b, true, "SAIDA.RTF"), sarvo::FalhaConversao::Nenhuma);
  // The copy in IMPR2.TXT stays plain text even when the target is rich text.
  EXPECT_EQ(folder.Read("cwd/IMPR2.TXT"), text);
  ParsedRtf rtf = ParseRtf(folder.Read("cwd/SAIDA.RTF"));
  EXPECT_TRUE(rtf.wellFormed);
  EXPECT_EQ(rtf.lines.size(), 2u);

  EXPECT_EQ(sarvo::ConverteImpressao(b, false, folder.Root() + "/missing/SAIDA.TXT"),
            sarvo::FalhaConversao::Destino);
  // Without a capture there is nothing to render, and the result blames the source although the
  // target could be written.
  std::filesystem::remove(folder.Cwd() + "/IMPR.TXT");
  EXPECT_EQ(sarvo::ConverteImpressao(b, false, "SAIDA.TXT"), sarvo::FalhaConversao::Origem);
}

// --- Capture from the emulated printer --------------------------------------------------------

// A clock whose sleeps take no real time: waits through the clock seam pass at once.
class InstantClock : public platform::Clock {
 public:
  // Real time plus the time slept so far, so a deadline computed from Now() is reached through
  // SleepFor without waiting.
  std::chrono::steady_clock::time_point Now() const override {
    return std::chrono::steady_clock::now() + offset_;
  }
  void SleepFor(std::chrono::milliseconds d) override { offset_ += d; }

 private:
  std::chrono::steady_clock::duration offset_{0};
};

// Runs the library against the emulator through a host folder. A test calls Start first, since
// that is where b gets its settings and its port.
struct Capture : ::testing::Test {
  testing_support::HostFolder folder;
  emulator::Emulator printer;
  Biblioteca b;

  // The settings and the port link are put in place before InicializaBiblioteca runs.
  // extraSettings is added at the end of the [Sistema] section, and linkPort is turned off by
  // tests that link COM1 to something else.
  void Start(const std::string& extraSettings = "", bool linkPort = true) {
    folder.WriteIni(
        "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\n"
        "Homologar=1\r\nLMFAutomatico=0\r\n" +
        extraSettings);
    if (linkPort) folder.LinkPort("COM1", printer.DevicePath());
    sarvo::InicializaBiblioteca(b);
  }
  // Sets the print image that the given report command will produce. The lock is held only for
  // this call, so the emulator is free again before the library talks to it.
  void SetReport(const std::string& command, const std::string& image) {
    auto lock = printer.Lock();
    printer.Model().SetReportImage(command, image);
  }
  std::string Log() const { return folder.Read("cwd/LOG.DAT"); }
  // A print image of n bytes in lines of 40 characters.
  static std::string Image(std::size_t n) {
    // The size so far decides each byte: at 40, 81 and so on comes a line feed, elsewhere a
    // letter. The letters cycle through the alphabet, so a lost or swapped piece shows, and with
    // no ESC or backslash among them nothing is left out when rendered.
    std::string s;
    while (s.size() < n) s += (s.size() % 41 == 40) ? '\n' : static_cast<char>('A' + s.size() % 26);
    return s;
  }
};

TEST_F(Capture, LeituraXArquivoDownloadsAndRendersIntoImpressaoTxt) {
  Start();
  // The printer hands over 480 bytes a piece, so 1500 are three full ones and a last one of 60.
  const std::string image = Image(1500);  // four pieces
  SetReport("EmiteLeituraX", image);

  EXPECT_EQ(sarvo::LeituraXArquivo(b), 1) << b.MensagemErro;
  EXPECT_EQ(folder.Read("cwd/IMPR.TXT"), image);
  // The renderer has its own tests, so here its result serves as the expected text and only the
  // path through the files is checked.
  std::string text = sarvo::RenderizaImpressao(b, image, false).texto;
  EXPECT_EQ(folder.Read("host/IMPRESSAO.TXT"), text);
  EXPECT_EQ(folder.Read("cwd/IMPR2.TXT"), text);
  std::vector<std::string> commands = printer.ReceivedCommands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[0], "EmiteLeituraX");
  EXPECT_NE(printer.ReceivedFrames()[0].find(";EmiteLeituraX;Destino=\"S\";"), std::string::npos)
      << printer.ReceivedFrames()[0];
  // the image, then two short replies in a row
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "LeImpressao"), 4 + 2);
  EXPECT_NE(Log().find("=>cntBytes1(OK):1500\r\n"), std::string::npos);
  // The port is held open during the download alone; afterwards both the flag and the port itself
  // must be released.
  EXPECT_FALSE(b.MantemPortaAberta);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

// A failed download leaves no capture behind: a render must not take the bytes so far for the
// whole image.
TEST_F(Capture, AFailingPieceEndsTheDownloadLeavesNoCaptureAndDeletesTheTarget) {
  Start();
  SetReport("EmiteLeituraX", Image(1500));
  // The third piece fails after two of 480 bytes have arrived, which is the 960 in the log line
  // checked below.
  printer.AddFault("LeImpressao", 3, emulator::Fault::Error("1234", "Erro", "de teste"));
  folder.Write("host/IMPRESSAO.TXT", "de uma leitura anterior");

  EXPECT_EQ(sarvo::LeituraXArquivo(b), 0);
  EXPECT_EQ(b.UltimoErro, 1234);
  EXPECT_FALSE(folder.Exists("cwd/IMPR.TXT"));
  EXPECT_FALSE(folder.Exists("host/IMPRESSAO.TXT"));
  EXPECT_NE(Log().find("=>cntBytes1(FALHA):960\r\n"), std::string::npos);
  EXPECT_FALSE(b.MantemPortaAberta);
  EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
}

// A peer whose image never ends must not hold the export for ever: past the limit (the library's
// is SARVO_LIMITE_IMAGEM_IMPRESSAO; here 1000 bytes) the download stops and leaves no capture.
TEST_F(Capture, AnImagePastTheLimitEndsTheDownloadWithAClearFailure) {
  // kept is how many bytes of the image the capture must hold; 0 goes with a capture that must not
  // exist, which reads as empty.
  struct Case {
    std::size_t image;
    int32_t result;
    std::size_t kept;
  };
  // The limit is inclusive: 1000 bytes pass and one more fails.
  const Case cases[] = {{1000, 1, 1000}, {1001, -8, 0}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    {
      auto lock = printer.Lock();
      // Puts the image straight into the printer, so BaixaImpressao can be tested without a
      // reading command before it. The inner block releases the lock before the download starts.
      printer.Model().PreparePrintImage(Image(c.image));
    }
    EXPECT_EQ(sarvo::BaixaImpressao(b, 1000), c.result);
    EXPECT_EQ(folder.Exists("cwd/IMPR.TXT"), c.result == 1);
    EXPECT_EQ(folder.Read("cwd/IMPR.TXT"), Image(c.image).substr(0, c.kept));
    if (c.result != 1) {
      EXPECT_EQ(b.UltimoErro, -8);
      EXPECT_EQ(b.MensagemErro, "Imagem de impressao maior que 1000 bytes");
    }
    EXPECT_FALSE(b.MantemPortaAberta);
  }
}

// Another reading's reply would count its digits as a piece, and the image would never end.
TEST_F(Capture, AReplyWithoutTextoImpressaoEndsTheDownloadWithAClearFailure) {
  struct Case {
    const char* name;
    int occurrence;  // of LeImpressao; 0: every one
  };
  const Case cases[] = {{"every reply", 0}, {"the second piece", 2}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's fault, which for occurrence 0 would go on answering each request.
    printer.ClearFaults();
    printer.AddFault("LeImpressao", c.occurrence,
                     emulator::Fault::CustomReply("0", "ValorInteiro=1234567"));
    {
      auto lock = printer.Lock();
      printer.Model().PreparePrintImage(Image(1500));
    }
    printer.ClearReceived();
    EXPECT_EQ(sarvo::BaixaImpressao(b), -8);
    EXPECT_EQ(b.UltimoErro, -8);
    EXPECT_EQ(b.MensagemErro, "Resposta sem TextoImpressao");
    EXPECT_FALSE(folder.Exists("cwd/IMPR.TXT"));
    // The download stops at the first wrong reply and does not ask again: one command when the
    // first reply is wrong, two when the second is.
    EXPECT_EQ(printer.ReceivedCommands().size(), c.occurrence == 0 ? 1u : 2u);
    EXPECT_FALSE(b.MantemPortaAberta);
  }
}

TEST_F(Capture, TwoShortRepliesAtOnceGiveAnEmptyImage) {
  Start();
  {
    auto lock = printer.Lock();
    printer.Model().PreparePrintImage("");
  }
  // An old capture shows that an empty image still replaces the file, which must exist and be
  // empty, not just be left alone.
  folder.Write("cwd/IMPR.TXT", "antigo");
  EXPECT_EQ(sarvo::BaixaImpressao(b), 1);
  EXPECT_EQ(folder.Read("cwd/IMPR.TXT"), "");
  // Two short replies in a row mark the end of an image, so an empty one costs exactly two
  // requests.
  EXPECT_EQ(printer.ReceivedCommands(), (std::vector<std::string>{"LeImpressao", "LeImpressao"}));
}

// An earlier capture is not this download's either.
TEST_F(Capture, PortThatCannotBeOpenedLeavesNoCapture) {
  // linkPort is off because the next line links COM1 to a folder instead of the printer.
  Start("", /*linkPort=*/false);
  folder.LinkPort("COM1", folder.Root());  // a folder: opening it as a port fails
  folder.Write("cwd/IMPR.TXT", "antigo");
  EXPECT_EQ(sarvo::BaixaImpressao(b), -5);
  EXPECT_EQ(b.UltimoErro, -5);
  EXPECT_EQ(b.MensagemErro, "Erro Abertura Porta Serial");
  EXPECT_FALSE(folder.Exists("cwd/IMPR.TXT"));
  EXPECT_FALSE(b.MantemPortaAberta);
}

// In exchange-file mode the download never needs the serial port, so a port that cannot be
// opened is no failure there. The image's own line feeds come through STATUS.TXT whole.
TEST_F(Capture, FileModeDownloadsWithoutTouchingTheSerialPort) {
  Start("ConfigRede=1\r\n", /*linkPort=*/false);
  folder.LinkPort("COM1", folder.Root());  // a folder: opening it as a port fails
  printer.ServeExchangeFiles(folder.Host());
  // 703 bytes with a line feed inside and two at the end, where an exchange that trims or splits
  // on lines would lose some.
  const std::string image = std::string(300, 'F') + "\n" + std::string(400, 'G') + "\n\n";
  {
    auto lock = printer.Lock();
    printer.Model().PreparePrintImage(image);
  }
  EXPECT_EQ(sarvo::BaixaImpressao(b), 1) << b.MensagemErro;
  EXPECT_EQ(folder.Read("cwd/IMPR.TXT"), image);
  // No log entry may mention the port, which shows that it was not even tried.
  EXPECT_EQ(Log().find("Porta"), std::string::npos) << Log();
}

TEST_F(Capture, BaixaFitaDetalheSendsTheRangeAndCopiesTheImage) {
  Start();
  struct Case {
    const char* kind;
    const char* first;
    const char* last;
    const char* owner;
    std::string parameters;
  };
  // Dates given as ddmmyy go out as #dd/mm/yyyy#: 010224 becomes #01/02/2024#. Kind 0 asks for the
  // whole tape, so its 5 and 9 are ignored and 1 to 999999 is sent. An empty owner leaves
  // Proprietario out altogether.
  const std::vector<Case> cases = {
      {"1", "010224", "290224", "",
       "DataInicial=#01/02/2024# DataFinal=#29/02/2024# Destino=\"S\""},
      {"0", "5", "9", "", "COOInicial=1 COOFinal=999999 Destino=\"S\""},
      {"2", "12", "345", "1", "COOInicial=12 COOFinal=345 Destino=\"S\" Proprietario=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Without this, the first frame read below would still be that of the first case.
    printer.ClearReceived();
    const std::string image = Image(600);
    SetReport("EmiteLeituraFitaDetalhe", image);
    EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", c.kind, c.first, c.last, c.owner),
              1)
        << b.MensagemErro;
    std::string frame = printer.ReceivedFrames().at(0);
    // The semicolons on both sides make the match exact, so an additional parameter in the command
    // would fail it.
    EXPECT_NE(frame.find(";EmiteLeituraFitaDetalhe;" + c.parameters + ";"), std::string::npos)
        << frame;
    EXPECT_EQ(folder.Read("host/FITA.TXT"), image);
  }
}

TEST_F(Capture, BaixaFitaDetalheRejectsCooAndOwnerTextsThatAreNotNumbers) {
  Start();
  // Each of these texts would add a second parameter to the command if it were copied in as it is,
  // so they are refused with -7.
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "2", "1 Destino=\"X\"", "5", ""), 0);
  EXPECT_EQ(b.UltimoErro, -7);
  // The owner is checked for kind 0 too, although that kind ignores its range.
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "0", "", "", "1 COOFinal=2"), 0);
  EXPECT_EQ(b.UltimoErro, -7);
  // The refusal comes before anything reaches the printer.
  EXPECT_TRUE(printer.ReceivedFrames().empty());
}

TEST_F(Capture, BaixaFitaDetalheFailingCommandDeletesTheTarget) {
  Start();
  folder.Write("host/FITA.TXT", "anterior");
  printer.AddFault("EmiteLeituraFitaDetalhe", 1, emulator::Fault::Error("8100", "A", "B"));
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "0", "", "", ""), 0);
  EXPECT_EQ(b.UltimoErro, 8100);
  EXPECT_FALSE(folder.Exists("host/FITA.TXT"));
  // An error reply ends the call at once: the command is not repeated and no piece of an image is
  // requested.
  EXPECT_EQ(printer.ReceivedCommands(), (std::vector<std::string>{"EmiteLeituraFitaDetalhe"}));
}

TEST_F(Capture, BaixaFitaDetalheReportsACopyThatFailed) {
  Start();
  SetReport("EmiteLeituraFitaDetalhe", Image(100));
  // The reading and the download succeed; only the last step, the copy into a folder that does not
  // exist, can fail.
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, folder.Root() + "/missing/FITA.TXT", "0", "", "", ""),
            -8);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_EQ(b.MensagemErro, "Erro ao copiar arquivo");
}

// A download that got no answer (result 0, UltimoErro -1) is tried again from the reading command.
// The printer here holds CTS off during the first downloads (the library's CTS wait ends in no
// answer, as a reply time-out does), which the clock seam lets pass at once.
TEST_F(Capture, BaixaFitaDetalheTriesAgainOnlyWhenTheDownloadGotNoAnswer) {
  // Has to be installed before Start and the downloads, or the CTS waits below would take real
  // time.
  InstantClock clock;
  platform::SetClock(&clock);
  Start();  // ChecaCTS defaults to on
  // The probe shares these with the test: silentDownloads says how many downloads, counted from
  // the start of a call, get no CTS.
  int silentDownloads = 0, downloads = 0;
  bool inDownload = false;
  platform::SetCtsProbe([&](int) {
    // MantemPortaAberta is set only while a download runs. Outside one, CTS is reported on, so the
    // reading command itself gets through, and inDownload is cleared so the next download counts
    // as a new one.
    if (!b.MantemPortaAberta) {
      inDownload = false;
      return true;
    }
    // The probe may run many times in one download; only its first call there adds to the count.
    if (!inDownload) inDownload = true, ++downloads;
    // With silentDownloads at 1, the first download sees 1 > 1 and stays silent, and the second
    // sees 2 > 1 and goes through.
    return downloads > silentDownloads;
  });

  {
    auto lock = printer.Lock();
    // Puts a receipt on the tape, so that the capture checked below cannot be empty.
    ASSERT_TRUE(emulator::TapeScenario(printer.Model()).NonFiscalReceipt(0, "1,00"));
  }
  silentDownloads = 1;
  folder.Write("host/FITA.TXT", "anterior");
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "0", "", "", ""), 1)
      << b.MensagemErro;
  std::vector<std::string> commands = printer.ReceivedCommands();
  ASSERT_GE(commands.size(), 2u);
  // The two reading commands stand side by side because the silent download between them sent
  // nothing the printer could receive.
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 2),
            (std::vector<std::string>{"EmiteLeituraFitaDetalhe", "EmiteLeituraFitaDetalhe"}));
  EXPECT_GT(folder.Read("cwd/IMPR.TXT").size(), 0u);
  EXPECT_EQ(folder.Read("host/FITA.TXT"), folder.Read("cwd/IMPR.TXT"));

  printer.ClearReceived();
  // Starts the count again, as silentDownloads is measured from the start of each call.
  downloads = 0;
  // Far more than the rounds the library makes, so none of them gets an answer.
  silentDownloads = 1000;
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "0", "", "", ""), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o(CTS)") << "the last round's own failure";
  // Three rounds in all, each starting again from the reading command, before the call gives up.
  EXPECT_EQ(printer.ReceivedCommands(), std::vector<std::string>(3, "EmiteLeituraFitaDetalhe"));

  printer.ClearReceived();
  downloads = 0;
  silentDownloads = 0;
  printer.AddFault("LeImpressao", 1, emulator::Fault::Error("1234", "A", "B"));
  EXPECT_EQ(sarvo::BaixaFitaDetalhe(b, false, "C:\\FITA.TXT", "0", "", "", ""), 0);
  EXPECT_EQ(b.UltimoErro, 1234);
  EXPECT_EQ(printer.ReceivedCommands(),
            (std::vector<std::string>{"EmiteLeituraFitaDetalhe", "LeImpressao"}))
      << "an error reply is an answer: no second round";

  // The probe refers to this test's local variables and the clock is one of them, so both are
  // taken out before they go out of scope.
  platform::SetCtsProbe(nullptr);
  platform::SetClock(nullptr);
}

}  // namespace
