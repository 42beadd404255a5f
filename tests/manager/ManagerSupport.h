// Helpers of the manager tests: bindings of the call layer (a table of fakes, or the real library a
// test loaded), a fixed wall clock, and a stand-in for the main window that records what it is
// asked to show.
#pragma once

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator/ChequeCommands.h"
#include "emulator/Emulator.h"
#include "manager/ScriptedLibrary.h"
#include "manager/calls/LigacaoSarvo.h"
#include "manager/calls/Texto1252.h"
#include "manager/main/Dialogos.h"
#include "manager/main/Paginas.h"
#include "manager/pages/comandos/ChequesIni.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/window/Janela.h"
#include "platform/Clock.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace nimbral {
// gtest shows a cp1252 text by its bytes.
inline void PrintTo(const Texto1252& texto, std::ostream* out) {
  *out << testing::PrintToString(texto.Bytes());
}
}  // namespace nimbral

namespace manager_testing {

// The user log's last line of an operation that succeeded, and of one that failed.
inline const std::string kSucesso = "<- Operação executada com Sucesso!";
inline const std::string kFalha = "<- Operação falhou!";

// A library of fakes, bound for the life of the object. Unknown names are not bound.
class FakeLibrary : public nimbral::LigacaoSarvo {
 public:
  FakeLibrary() { nimbral::UsaLigacao(this); }
  ~FakeLibrary() override { nimbral::UsaLigacao(nullptr); }

  // F is the declared type (decltype(&::Sarvo_X)); a captureless lambda converts to it.
  template <class F>
  void Define(const std::string& name, F function) {
    functions_[name] = reinterpret_cast<nimbral::FuncaoGenerica>(function);
  }

  nimbral::FuncaoGenerica Procura(std::string_view name) const override {
    auto found = functions_.find(std::string(name));
    return found == functions_.end() ? nullptr : found->second;
  }

 private:
  std::map<std::string, nimbral::FuncaoGenerica> functions_;
};

// Defines a fake with the type sarvo.h gives the function.
#define FAKE(library, function, ...)                 \
  (library).Define<decltype(&::function)>(#function, \
                                          static_cast<decltype(&::function)>(__VA_ARGS__))

// The real libsarvo.so a test loaded, bound for the life of the object; it notes each function
// the call layer asks for.
class LoadedBinding : public nimbral::LigacaoSarvo {
 public:
  explicit LoadedBinding(const testing_support::LoadedLibrary& library) : library_(library) {
    nimbral::UsaLigacao(this);
  }
  ~LoadedBinding() override { nimbral::UsaLigacao(nullptr); }

  nimbral::FuncaoGenerica Procura(std::string_view name) const override {
    {
      std::lock_guard<std::mutex> lock(lookedMutex_);  // worker threads call the library too
      looked.emplace_back(name);
    }
    return reinterpret_cast<nimbral::FuncaoGenerica>(
        dlsym(library_.Handle(), std::string(name).c_str()));
  }

  // Read it while no other thread calls the library.
  mutable std::vector<std::string> looked;

 private:
  const testing_support::LoadedLibrary& library_;
  mutable std::mutex lookedMutex_;
};

// The real library on the emulator: COM1 links to the emulated printer, SARVO.INI selects it (as
// the model named), then the library is loaded and bound. Declare after the HostFolder.
class LibraryOnEmulator {
 public:
  explicit LibraryOnEmulator(const testing_support::HostFolder& host,
                             const std::string& model = "SARVO_KYT") {
    host.LinkPort("COM1", printer.DevicePath());
    host.WriteIni("[Sistema]\r\nModeloImp=" + model + "\r\nPorta=COM1\r\nTimeOutComandos=5\r\n");
    library_ = std::make_unique<testing_support::LoadedLibrary>();
    binding_ = std::make_unique<LoadedBinding>(*library_);
  }

  emulator::Emulator printer;

 private:
  std::unique_ptr<testing_support::LoadedLibrary> library_;
  std::unique_ptr<LoadedBinding> binding_;
};

// A cheque layout whose 15 positions are base, base + 1, ... in file order.
inline nimbral::LayoutCheque Layout(int banco, const std::string& nome, int base) {
  nimbral::LayoutCheque layout{banco, nome, {}};
  for (size_t i = 0; i < layout.posicoes.size(); ++i) layout.posicoes[i] = base + int(i);
  return layout;
}

// The frame the real library sends to print a cheque of bank 237 on an emulated cheque printer,
// with the Cheques.ini the program folder holds ("" when it sent no single frame).
inline std::string FrameDoCheque(const testing_support::HostFolder& host) {
  emulator::Emulator printer;
  host.LinkPort("COM1", printer.DevicePath());
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_QT4100RP\r\nPorta=COM1\r\nTimeOutComandos=5\r\n");
  emulator::InsertCheque(printer.Model(), "<00100100<0010000105>000000000000<");
  testing_support::LoadedLibrary library;
  auto imprime = library.Get<decltype(Sarvo_ImprimeCheque)>("Sarvo_ImprimeCheque");
  EXPECT_EQ(imprime("237", "15000", "Fulano", "Recife", "050324", ""), 1);
  std::vector<std::string> frames = printer.ReceivedFrames();
  EXPECT_EQ(frames.size(), 1u);
  return frames.size() == 1 ? frames[0] : "";
}

// A wall clock standing at 2024-03-05 14:07:09.045 UTC (TZ is set to UTC), installed for the life
// of the object.
class FixedClock : public platform::Clock {
 public:
  FixedClock() {
    setenv("TZ", "UTC", 1);
    tzset();
    Set(2024, 3, 5, 14, 7, 9, 45);
    platform::SetClock(this);
  }
  ~FixedClock() override { platform::SetClock(nullptr); }

  void Set(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    using namespace std::chrono;
    sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    now_ = time_point_cast<system_clock::duration>(date + hours(hour) + minutes(minute) +
                                                   seconds(second) + milliseconds(millisecond));
  }

  std::chrono::system_clock::time_point WallNow() const override { return now_; }

 private:
  std::chrono::system_clock::time_point now_;
};

// The call-log record a logged call leaves at FixedClock's time: the call line, the result line
// and, on success, its data line and the dashes.
inline std::string Record(const std::string& call, int32_t result, const std::string& data = "") {
  std::string stamp = "14:07:09:045 > ";
  std::string text = stamp + call + "\r\n" + stamp + "Retorno da DLL: " + std::to_string(result) +
                     (result == 1 ? " (SUCESSO)" : " (ERRO)") + "\r\n";
  if (result != 1) return text;
  if (!data.empty()) text += data + "\r\n";
  return text + "----------------\r\n";
}

// The main window's stand-in: records the user log, questions and boxes; answers questions from
// `answers` in turn, then with `answer`. Installed as frmQuadrel for the life of the object.
class RecordingWindow : public nimbral::Janela {
 public:
  RecordingWindow() { nimbral::DefineJanela(this); }
  ~RecordingWindow() override { nimbral::DefineJanela(nullptr); }

  void AdicionaRetorno(const std::string& line) override { lines.push_back(line); }
  bool Pergunta(const std::string& text, const std::string& caption) override {
    questions.push_back(caption + ": " + text);
    if (answers.empty()) return answer;
    bool next = answers.front();
    answers.pop_front();
    return next;
  }
  Resposta PerguntaSimNaoCancelar(const std::string& text, const std::string& caption) override {
    questions.push_back(caption + ": " + text);
    return threeWayAnswer;
  }
  void MostraErro(const std::string& text, const std::string& caption) override {
    errors.push_back(caption + ": " + text);
  }
  void Informa(const std::string& text) override { informations.push_back(text); }
  void Avisa(const std::string& text, const std::string& caption) override {
    warnings.push_back(caption + ": " + text);
  }
  bool SelecionaPasta(std::string&, const std::string&) override { return false; }
  // Records "suggested name|extension|filter"; saves as saveAs, or cancels when it is empty.
  bool SalvaArquivo(std::string& file, const std::string& extension,
                    const std::string& filter) override {
    saveDialogs.push_back(file + "|" + extension + "|" + filter);
    if (saveAs.empty()) return false;
    file = saveAs;
    return true;
  }
  void IniciaOperacao() override { ++operations; }
  void TerminaOperacao() override { --operations; }
  bool OperacaoEmAndamento() const override { return operations > 0; }
  std::string LePathRFD() const override { return {}; }

  bool answer = true;
  std::deque<bool> answers;
  Resposta threeWayAnswer = Resposta::Cancelar;
  std::string saveAs;
  int operations = 0;
  std::vector<std::string> lines, questions, errors, informations, warnings, saveDialogs;
};

// The calls but those of one function (a read a page makes around the call under test).
inline std::vector<std::string> CallsWithout(const std::vector<std::string>& calls,
                                             const std::string& function) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    if (call.rfind(function + "(", 0) != 0) kept.push_back(call);
  }
  return kept;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The Qt application of a test (offscreen platform), for the life of the object.
class Application {
 public:
  Application() : application_(argc_, argv_) {}

 private:
  int argc_ = 1;
  char name_[8] = "nimbral";
  char* argv_[1] = {name_};
  QApplication application_;
};

// A registered page as the launcher opens it: created, Tag set, shown, then Abre (its captures).
inline std::unique_ptr<nimbral::PageWidget> AbrePagina(const char* classe, int tag = 0) {
  nimbral::FabricaPagina fabrica = nimbral::ProcuraPagina(classe);
  EXPECT_TRUE(fabrica) << classe;
  if (!fabrica) return nullptr;
  std::unique_ptr<nimbral::PageWidget> pagina(fabrica());
  pagina->Tag = tag;
  pagina->show();
  pagina->Abre();
  return pagina;
}

// A click (press and release at its centre) posted to a widget: it arrives when the event loop
// next runs, as the user's would (safe from a worker thread).
inline void PostaClique(QWidget* alvo) {
  const QPointF centro(alvo->rect().center());
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QApplication::postEvent(
        alvo, new QMouseEvent(tipo, centro, alvo->mapToGlobal(centro), Qt::LeftButton,
                              tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier));
  }
}

// A click the user makes while a call runs on a worker thread (ChamadaEmSegundoPlano): from the
// call (ScriptedLibrary::duringCall) it posts the click and waits until the page's event loop has
// delivered it, so the page sees it before the call returns.
class CliqueDuranteChamada {
 public:
  explicit CliqueDuranteChamada(QPushButton* botao) : botao_(botao) {
    // The mouse's device is made here, on the page's thread, not by the first event the worker
    // builds (Qt would never free one made there).
    QPointingDevice::primaryPointingDevice();
    QObject::connect(botao, &QPushButton::clicked, &contexto_, [this] { clicado_ = true; });
  }
  void operator()() {
    PostaClique(botao_);
    for (int i = 0; i < 5000 && !clicado_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  QPushButton* botao_;
  QObject contexto_;
  std::atomic<bool> clicado_{false};
};

// A page's control by its object name; a missing one fails the test, naming it.
template <class T>
T* Controle(QWidget& pagina, const std::string& nome) {
  T* controle = pagina.findChild<T*>(QString::fromStdString(nome));
  EXPECT_NE(controle, nullptr) << nome;
  return controle;
}

inline void Clica(QWidget& pagina, const std::string& botao) {
  Controle<QPushButton>(pagina, botao)->click();
}

// The text of the page's report memo.
inline QString Memo(QWidget& pagina) {
  return Controle<QPlainTextEdit>(pagina, "Memo1")->toPlainText();
}

// Runs the page's button and checks that the action ended in success in the user log.
inline void ExecutaComSucesso(RecordingWindow& window, QWidget& pagina, const std::string& botao) {
  window.lines.clear();
  Clica(pagina, botao);
  ASSERT_FALSE(window.lines.empty()) << botao;
  EXPECT_THAT(window.lines.back(), testing::EndsWith("Operação executada com Sucesso!"))
      << pagina.objectName().toStdString() << ": " << testing::PrintToString(window.lines);
}

// A page test on the scripted library: host folder, fixed clock, application and a main window
// that records what it is asked to show.
class PaginaRoteirizadaTest : public testing::Test {
 protected:
  testing_support::HostFolder host;
  FixedClock clock;
  Application application;
  RecordingWindow window;
  ScriptedLibrary sarvo;
};

// The same on the real library and the emulated printer; Inteiro reads one of its registers.
class PaginaNoEmuladorTest : public testing::Test {
 protected:
  int64_t Inteiro(const char* registro) {
    auto lock = sarvo.printer.Lock();
    return sarvo.printer.Model().Integer(registro).value_or(-1);
  }

  testing_support::HostFolder host;
  FixedClock clock;
  LibraryOnEmulator sarvo{host};
  Application application;
  RecordingWindow window;
};

// The main window's boxes answered without a screen: questions No, errors recorded.
class QuietDialogs : public nimbral::Dialogos {
 public:
  bool Pergunta(QWidget*, const std::string&, const std::string&) override { return false; }
  // Yes/No/Cancel boxes are recorded and answered with threeWayAnswer.
  nimbral::Janela::Resposta PerguntaSimNaoCancelar(QWidget*, const std::string& text,
                                                   const std::string&) override {
    questions.push_back(text);
    return threeWayAnswer;
  }
  void MostraErro(QWidget*, const std::string& text, const std::string&) override {
    errors.push_back(text);
  }
  void Informa(QWidget*, const std::string&) override {}
  void Avisa(QWidget*, const std::string&, const std::string&) override {}
  bool SelecionaPasta(QWidget*, std::string&, const std::string&) override { return false; }
  void MostraAjuda(QWidget*, int) override {}
  nimbral::Janela::Resposta threeWayAnswer = nimbral::Janela::Resposta::Cancelar;
  std::vector<std::string> errors, questions;
};

}  // namespace manager_testing
