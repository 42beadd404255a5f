// libLeitura.so: one reading at a time on a worker thread; the caller's thread only starts it,
// reads its status or cancels it.
#include "outside/leitura/Leitura.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "outside/leitura/Respostas.h"
#include "outside/memory/BinaryMemory.h"
#include "platform/Folders.h"
#include "platform/SerialPort.h"
#include "records/Texto.h"

namespace {

// Bounds one whole exchange, not the gap between bytes: a reply still incomplete after 3 seconds
// counts as silence.
constexpr int kReplyTimeoutMs = 3000;
constexpr int kDefaultBaud = 115200;

// The texts are cp1252 bytes written as hex escapes, the encoding callers see in the status
// message. A code without a case still gets a general text, so a failed reading never shows an
// empty message.
const char* FailureMessage(int code) {
  switch (code) {
    case LEITURA_ERRO_PORTA:
      return "Porta serial n\xE3o aberta";
    case LEITURA_ERRO_SERIE:
      return "N\xFAmero de s\xE9rie diferente do n\xFAmero do ECF";
    case LEITURA_ERRO_SILENCIO:
      return "O ECF n\xE3o respondeu";
    case LEITURA_ERRO_RESPOSTA:
      return "Resposta do ECF n\xE3o reconhecida";
    case LEITURA_ERRO_ARQUIVO:
      return "Arquivo de mem\xF3rias n\xE3o gravado";
    case LEITURA_ERRO_IMAGEM:
      return "Imagem de mem\xF3rias inv\xE1lida";
    default:
      return "Falha na leitura";
  }
}

// Where the memories come from: the printer, or an image file for tests.
class Source {
 public:
  // Run deletes the chosen source through a pointer to this base class, so the destructor has to
  // be virtual for the port or image to be released.
  virtual ~Source() = default;
  // 0 and the serial number, or an error code.
  virtual int SerialNumber(std::string* serial) = 0;
  // 0 with block index of memory ("MF" or "MFD") and that memory's block count.
  virtual int Block(const char* memory, std::uint32_t index, std::string* bytes,
                    std::uint32_t* total) = 0;
  // The version of the memory text it serves; the file written carries it.
  virtual std::uint32_t TextVersion() const { return outside::kMemoryFileVersion; }
};

// Corbex exchanges with packet numbers of our own.
class PrinterSource : public Source {
 public:
  // refusal receives the printer's own error text when it refuses a command.
  PrinterSource(int cancelFd, std::string* refusal) : cancelFd_(cancelFd), refusal_(refusal) {}

  int Open(const std::string& portName, int baud) {
    if (!port_.Open(portName)) return LEITURA_ERRO_PORTA;
    platform::SerialSettings settings;
    settings.baud = baud;
    settings.parity = platform::Parity::Even;
    // Reads must not wait by themselves: Exchange does the waiting in poll, where a cancellation
    // can also wake it.
    settings.readTimeoutMs = 0;
    port_.Configure(settings);
    return LEITURA_OK;
  }

  int SerialNumber(std::string* serial) override {
    std::string data;
    int code = Exchange("LeTexto", "NomeTexto=\"NumeroSerieECF\"", &data);
    if (code != LEITURA_OK) return code;
    std::optional<std::string> value = leitura::ReplyField(data, "ValorTexto");
    // A success reply that lacks the field is reported as not understood, and serial is left
    // unchanged.
    if (!value) return LEITURA_ERRO_RESPOSTA;
    *serial = *value;
    return LEITURA_OK;
  }

  int Block(const char* memory, std::uint32_t index, std::string* bytes,
            std::uint32_t* total) override {
    std::string data;
    int code =
        Exchange("LeMemoriaBinaria",
                 std::string("Memoria=\"") + memory + "\" Bloco=" + std::to_string(index), &data);
    if (code != LEITURA_OK) return code;
    return leitura::BlockReply(data, bytes, total);
  }

 private:
  // Numbers run from 1 to 9999 and start over: counter 0 gives 1, 9998 gives 9999, 9999 gives 1
  // again. The counter is shared by all sources, so a new reading goes on from the last number
  // instead of repeating it.
  static int NextPacket() {
    static std::atomic<int> counter{0};
    return counter.fetch_add(1) % 9999 + 1;
  }

  // 0 with the data of a success reply; 6 silent, 7 refused or not understood, 9 cancelled.
  int Exchange(std::string_view command, std::string_view parameters, std::string* data) {
    std::string packet = std::to_string(NextPacket());
    // The number before the closing brace is the length of everything between the opening brace
    // and itself, last semicolon included. Packet 1 asking for the serial number is
    // {1;LeTexto;NomeTexto="NumeroSerieECF";37}.
    std::string inner = packet + ";" + std::string(command) + ";" + std::string(parameters) + ";";
    std::string frame = "{" + inner + std::to_string(inner.size()) + "}";
    // Drops bytes left over from an earlier exchange, which would otherwise stand in front of this
    // reply in received.
    port_.FlushInput();
    if (port_.Write(frame) != frame.size()) return LEITURA_ERRO_SILENCIO;
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    while (true) {
      // Recomputed on every pass against the fixed deadline, so neither a reply that trickles in
      // nor an interrupted poll lengthens the total wait.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return LEITURA_ERRO_SILENCIO;
      pollfd waits[2] = {{port_.NativeHandle(), POLLIN, 0}, {cancelFd_, POLLIN, 0}};
      if (poll(waits, 2, static_cast<int>(left.count())) < 0) continue;
      // Looked at before the port's data, so a cancellation wins over a reply arriving at the same
      // moment. The event is not consumed here; it stays signalled until Start drains it for the
      // next reading.
      if (waits[1].revents & POLLIN) return LEITURA_ERRO_CANCELADA;
      if (waits[0].revents & POLLIN) {
        received += port_.ReadWithin(4096, 0);
        // No value means that the bytes so far do not settle the exchange, so they stay in
        // received and the loop waits for more.
        std::optional<int> code = leitura::TakeReply(packet, received, data, refusal_);
        if (code) return *code;
      } else if (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // Reached only when nothing is readable, so bytes that came in before a hang-up are still
        // taken first.
        return LEITURA_ERRO_SILENCIO;
      }
    }
  }

  platform::SerialPort port_;
  // Borrowed from Reading, which closes it after joining the worker; this class must not close it.
  int cancelFd_;
  std::string* refusal_;
};

// A memory file served block by block.
class ImageSource : public Source {
 public:
  // Accepts nothing but a whole memory file, so the block functions can rely on image_ being
  // complete.
  int Load(const char* path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in || outside::DecodeMemoryFile(bytes.str(), &image_) != outside::MemoryFileState::Whole) {
      return LEITURA_ERRO_IMAGEM;
    }
    return LEITURA_OK;
  }
  int SerialNumber(std::string* serial) override {
    *serial = image_.serial;
    return LEITURA_OK;
  }
  int Block(const char* memory, std::uint32_t index, std::string* bytes,
            std::uint32_t* total) override {
    // Any name other than "MF" selects the detail memory. total is worked out from the same text
    // at every call, so the block count check in ReadMemories holds for an image.
    const std::string& text = std::strcmp(memory, "MF") == 0 ? image_.fiscal : image_.detail;
    *total = outside::BlockCount(text.size());
    *bytes = std::string(outside::MemoryBlock(text, index));
    return LEITURA_OK;
  }
  // An older file's text stays as it was written: a file of its own version.
  std::uint32_t TextVersion() const override { return image_.version; }

 private:
  outside::MemoryImage image_;
};

// Owns copies of the caller's texts, since the worker goes on using them after a start that does
// not wait has returned.
struct Job {
  std::string port, file, serial;
  int baud = kDefaultBaud;
};

// The library's one reading.
class Reading {
 public:
  Reading() : cancelFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  // The order matters: cancelling wakes a worker that waits in poll, joining lets it end, and only
  // then can the descriptor it polls be closed.
  ~Reading() {
    Cancel();
    std::lock_guard<std::mutex> start(startMutex_);
    if (worker_.joinable()) worker_.join();
    if (cancelFd_ >= 0) close(cancelFd_);
  }

  // Claims the single reading under mutex_, then replaces the worker thread under startMutex_. A
  // second call during a reading gets LEITURA_ERRO_OCUPADA and leaves the running one's status as
  // it is.
  int Start(Job job, bool waitForEnd) {
    std::unique_lock<std::mutex> start(startMutex_);
    std::uint64_t generation;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (running_) return LEITURA_ERRO_OCUPADA;
      running_ = true;
      generation = ++generation_;
      cancelled_ = false;
      std::uint64_t pending;
      // Clears the signal of an earlier cancellation, which would end this reading at its first
      // exchange. The descriptor is non-blocking, so the read fails and the loop stops once
      // nothing is pending.
      while (read(cancelFd_, &pending, sizeof pending) > 0) {
      }
      Set(LEITURA_INICIADA, 0, 0, 0, "Iniciando a leitura das mem\xF3rias");
    }
    // Assigning to a std::thread that is still joinable terminates the process. The join is done
    // without mutex_ and is short, because running_ was already false and Finish had therefore let
    // go of the lock.
    if (worker_.joinable()) worker_.join();  // the last reading, already over
    worker_ = std::thread([this, job = std::move(job)] { Finish(Run(job)); });
    // Released before the wait, so that another Start meanwhile is told at once that the library
    // is busy instead of blocking until this reading ends.
    start.unlock();
    if (!waitForEnd) return LEITURA_OK;
    std::unique_lock<std::mutex> lock(mutex_);
    // Comparing generations keeps the waiter from returning on a spurious wake-up, and from
    // missing an end that came before the wait began.
    ended_.wait(lock, [&] { return finished_ >= generation; });
    return finishedResult_;
  }

  // A start refused for its arguments: the record no longer shows an earlier reading's end.
  void ForgetIfIdle() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A running reading keeps its status even when another caller passes bad arguments.
    if (!running_) Set(LEITURA_PARADA, 0, 0, 0, "");
  }

  // The caller sets tamanho beforehand to the size of its structure. Everything is copied under
  // one lock, so status, result and position belong to the same moment.
  void Snapshot(StatusLeitura* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto put = [&](std::size_t offset, std::size_t size, const void* value) {
      // A field is written whole or not at all: a structure that ends before mensagem still gets
      // the numbers, and nothing past its end is touched.
      if (offset + size <= static_cast<std::size_t>(out->tamanho)) {
        std::memcpy(reinterpret_cast<char*>(out) + offset, value, size);
      }
    };
    put(offsetof(StatusLeitura, status), 4, &status_);
    put(offsetof(StatusLeitura, resultado), 4, &result_);
    put(offsetof(StatusLeitura, total), 4, &total_);
    put(offsetof(StatusLeitura, posicao), 4, &position_);
    char message[STATUS_LEITURA_MENSAGEM];
    // The text is padded with spaces and has no terminating zero; one longer than the field is
    // cut.
    std::memset(message, ' ', sizeof message);
    std::memcpy(message, message_.data(), std::min(message_.size(), sizeof message));
    put(offsetof(StatusLeitura, mensagem), sizeof message, message);
  }

  void Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is signalled while idle, so a late call cannot leave a cancellation behind for the
    // next reading.
    if (!running_) return;
    // Both signals are needed: the flag is tested between blocks, also for an image that never
    // polls, and the event wakes an exchange already waiting for the printer.
    cancelled_ = true;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(cancelFd_, &one, sizeof one);
  }

  void SetBaud(int baud) {
    static constexpr int kListed[] = {9600, 19200, 38400, 57600, 115200};
    std::lock_guard<std::mutex> lock(mutex_);
    // A rate not in the list falls back to the default: 4800 gives 115200, not the rate set
    // before. A running reading is unaffected, as its Job carries its own copy.
    baud_ = kDefaultBaud;
    for (int listed : kListed) {
      if (baud == listed) baud_ = baud;
    }
  }
  int Baud() {
    std::lock_guard<std::mutex> lock(mutex_);
    return baud_;
  }

 private:
  // Under mutex_.
  void Set(int status, int result, int total, int position, std::string message) {
    status_ = status;
    result_ = result;
    total_ = total;
    position_ = position;
    message_ = std::move(message);
  }

  void Progress(int total, int position, const char* message) {
    std::lock_guard<std::mutex> lock(mutex_);
    Set(LEITURA_LENDO, 0, total, position, message);
  }

  void Finish(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (code == LEITURA_OK) {
      // A reading that completed counts as finished even if a cancellation came while the file was
      // being written. The literal is split because the letters d and a are hex digits and would
      // be taken into the \xED escape.
      Set(LEITURA_TERMINADA, 0, total_, position_,
          "Leitura das mem\xF3rias conclu\xED"
          "da");
    } else if (code == LEITURA_ERRO_CANCELADA || cancelled_) {
      // Any failure after a cancellation is reported as the cancellation, whatever code the
      // interrupted step gave.
      code = LEITURA_ERRO_CANCELADA;
      Set(LEITURA_CANCELADA, code, total_, position_, "Leitura cancelada");
    } else if (code == LEITURA_ERRO_RESPOSTA && !refusal_.empty()) {
      Set(LEITURA_FALHOU, code, total_, position_, refusal_);
    } else {
      Set(LEITURA_FALHOU, code, total_, position_, FailureMessage(code));
    }
    running_ = false;
    // generation_ is still this reading's number, since Start cannot raise it while running_ is
    // true.
    finished_ = generation_;
    finishedResult_ = code;
    ended_.notify_all();
  }

  // Runs on the worker thread. The file is written only after every block has been read, so a
  // failure or cancellation before that leaves the destination untouched.
  int Run(const Job& job) {
    refusal_.clear();
    std::unique_ptr<Source> source;
    // A non-empty variable takes precedence over the port, which is then not opened at all.
    if (const char* image = std::getenv("SARVO_LEITURA_IMAGEM"); image && *image) {
      auto fromImage = std::make_unique<ImageSource>();
      if (int code = fromImage->Load(image); code != LEITURA_OK) return code;
      source = std::move(fromImage);
    } else {
      auto printer = std::make_unique<PrinterSource>(cancelFd_, &refusal_);
      if (int code = printer->Open(job.port, job.baud); code != LEITURA_OK) return code;
      source = std::move(printer);
    }
    outside::MemoryImage image;
    image.version = source->TextVersion();
    if (int code = source->SerialNumber(&image.serial); code != LEITURA_OK) return code;
    image.serial = std::string(sarvo::SemBrancosFinais(image.serial));
    // Checked before any block is read, so the wrong printer is turned away without a long
    // transfer.
    if (image.serial != sarvo::SemBrancosFinais(job.serial)) return LEITURA_ERRO_SERIE;
    if (int code = ReadMemories(*source, image); code != LEITURA_OK) return code;
    return outside::WriteWholeFile(platform::NativePath(job.file), outside::EncodeMemoryFile(image))
               ? LEITURA_OK
               : LEITURA_ERRO_ARQUIVO;
  }

  // Fetches block 0 of both memories first, because only the replies tell how many blocks there
  // are; the remaining blocks are then appended in order, fiscal memory first.
  int ReadMemories(Source& source, outside::MemoryImage& image) {
    std::uint32_t fiscalBlocks = 0, detailBlocks = 0;
    std::string block;
    if (int code = source.Block("MF", 0, &image.fiscal, &fiscalBlocks); code != LEITURA_OK) {
      return code;
    }
    if (int code = source.Block("MFD", 0, &image.detail, &detailBlocks); code != LEITURA_OK) {
      return code;
    }
    // Position starts at 2 for the two blocks already held. With 3 fiscal and 5 detail blocks the
    // total is 8, and the loops add 2 and 4 to reach it.
    int total = static_cast<int>(fiscalBlocks + detailBlocks), position = 2;
    Progress(total, position, "Lendo a mem\xF3ria fiscal");
    struct Part {
      const char* memory;
      std::uint32_t blocks;
      std::string* bytes;
      const char* message;
    };
    for (const Part& part :
         {Part{"MF", fiscalBlocks, &image.fiscal, "Lendo a mem\xF3ria fiscal"},
          Part{"MFD", detailBlocks, &image.detail, "Lendo a mem\xF3ria de fita-detalhe"}}) {
      for (std::uint32_t index = 1; index < part.blocks; ++index) {
        if (cancelled_) return LEITURA_ERRO_CANCELADA;
        std::uint32_t blocks = 0;
        if (int code = source.Block(part.memory, index, &block, &blocks); code != LEITURA_OK) {
          return code;
        }
        // A block count that changes midway means the blocks no longer belong to one state of the
        // memory, so the reading fails instead of joining them.
        if (blocks != part.blocks) return LEITURA_ERRO_RESPOSTA;
        *part.bytes += block;
        Progress(total, ++position, part.message);
      }
    }
    // Catches a cancellation that came during the last block, before the file is written.
    return cancelled_ ? LEITURA_ERRO_CANCELADA : LEITURA_OK;
  }

  // The printer's own text of the refusal that ended the reading; the worker's alone.
  std::string refusal_;
  std::mutex startMutex_;  // Start and unload: the worker handle
  std::mutex mutex_;       // everything below
  std::condition_variable ended_;
  std::thread worker_;
  int cancelFd_;
  // Atomic because ReadMemories and Finish's worker side test it between blocks without taking
  // mutex_.
  std::atomic<bool> cancelled_{false};
  bool running_ = false;
  std::uint64_t generation_ = 0, finished_ = 0;
  int finishedResult_ = 0;
  int status_ = LEITURA_PARADA, result_ = 0, total_ = 0, position_ = 0;
  std::string message_;
  int baud_ = kDefaultBaud;
};

Reading& TheReading() {
  // Created at the first call, once even if several threads make it together, and destroyed at
  // unload, which cancels and joins a reading still running.
  static Reading reading;
  return reading;
}

bool Empty(const char* text) {
  return !text || !*text;
}

}  // namespace

// With flag 1 the call blocks and returns the reading's final result; with 0, LEITURA_OK means
// only that it started, and the outcome has to be read through DLLReadStatus.
int DLLReadLeMemorias(const char* porta, const char* arquivo, const char* serie,
                      unsigned char flag) {
  Reading& reading = TheReading();
  if (Empty(arquivo) || Empty(serie) || flag > 1 ||
      (Empty(porta) && !std::getenv("SARVO_LEITURA_IMAGEM"))) {
    reading.ForgetIfIdle();
    return LEITURA_ERRO_ARGUMENTO;
  }
  return reading.Start(Job{porta ? porta : "", arquivo, serie, reading.Baud()}, flag == 1);
}

int DLLReadStatus(StatusLeitura* status) {
  if (!status) return LEITURA_ERRO_ARGUMENTO;
  TheReading().Snapshot(status);
  return LEITURA_OK;
}

// Only requests the end and returns at once, with LEITURA_OK even when nothing is running; the
// status changes once the worker has stopped.
int DLLReadCancelaLeitura(void) {
  TheReading().Cancel();
  return LEITURA_OK;
}

int DLLReadDefineBaudRate(int baud) {
  TheReading().SetBaud(baud);
  return LEITURA_OK;
}
