// The binary reading's outside functions for manager tests: a scripted libLeitura.so (the status
// record is what the test set last; calls counted) and an ATO17 that, like the real one, fails
// (3) without a memory file and records its calls. Installed for the life of the object. Also a
// clock whose pauses are counted and last a real millisecond, so polling threads neither spin nor
// wait for real, and whose monotonic time moves only when the test says.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "manager/generation/DeclaracoesTDM.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "support/WaitFor.h"

namespace manager_testing {

class PollingClock : public platform::Clock {
 public:
  PollingClock() { platform::SetClock(this); }
  ~PollingClock() override { platform::SetClock(nullptr); }

  std::chrono::steady_clock::time_point Now() const override {
    return start_ + std::chrono::milliseconds(moved_.load());
  }
  void SleepFor(std::chrono::milliseconds duration) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pauses_.push_back(duration);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Move(std::chrono::milliseconds by) { moved_ += by.count(); }
  std::vector<std::chrono::milliseconds> Pauses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauses_;
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<long long> moved_{0};
  mutable std::mutex mutex_;
  std::vector<std::chrono::milliseconds> pauses_;
};

using testing_support::WaitFor;

class ScriptedOutside {
 public:
  ScriptedOutside() {
    current = this;
    functions.DLLReadLeMemorias = &Start;
    functions.DLLReadStatus = &Status;
    functions.DLLReadCancelaLeitura = &Cancel;
    functions.DLLATO17GeraArquivo = &Ato;
    nimbral::UsaDeclaracoesTDM(&functions);
  }
  ~ScriptedOutside() {
    nimbral::UsaDeclaracoesTDM(nullptr);
    current = nullptr;
  }
  ScriptedOutside(const ScriptedOutside&) = delete;
  ScriptedOutside& operator=(const ScriptedOutside&) = delete;

  // The reading's record from now on; the message as the library writes it (cp1252).
  void Set(int status, int total, int position, const std::string& message, int result = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    record_.status = status;
    record_.resultado = result;
    record_.total = total;
    record_.posicao = position;
    std::memset(record_.mensagem, ' ', sizeof record_.mensagem);
    std::memcpy(record_.mensagem, message.data(),
                std::min(message.size(), sizeof record_.mensagem));
  }
  // Every later DLLReadLeMemorias refuses to start with this result (the stand-in's codes).
  void RefuseStarts(int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    startResult_ = result;
  }
  // Every later status read fails (the stand-in's argument error).
  void FailPolls() {
    std::lock_guard<std::mutex> lock(mutex_);
    statusResult_ = 2;
  }
  int Polls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return polls_;
  }
  int Cancels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancels_;
  }
  // "port,file,serial,flag" of each DLLReadLeMemorias.
  std::vector<std::string> Starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
  }
  // "destination,start,end,kind,text,file type" of each DLLATO17GeraArquivo.
  std::vector<std::string> AtoCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return atoCalls_;
  }

  nimbral::DeclaracoesTDM functions;

 private:
  static int Start(const char* port, const char* file, const char* serial, unsigned char flag) {
    std::lock_guard<std::mutex> lock(current->mutex_);
    current->starts_.push_back(std::string(port) + "," + file + "," + serial + "," +
                               std::to_string(flag));
    return current->startResult_;
  }
  static int Status(StatusLeitura* record) {
    std::lock_guard<std::mutex> lock(current->mutex_);
    ++current->polls_;
    if (current->statusResult_ != 0) return current->statusResult_;
    std::memcpy(reinterpret_cast<char*>(record) + 4,
                reinterpret_cast<const char*>(&current->record_) + 4, sizeof(StatusLeitura) - 4);
    return 0;
  }
  static int Cancel() {
    std::lock_guard<std::mutex> lock(current->mutex_);
    ++current->cancels_;
    return 0;
  }
  static int Ato(const char* memory, const char* destination, const char* start, const char* end,
                 char kind, const char* text, const char* fileType) {
    std::lock_guard<std::mutex> lock(current->mutex_);
    current->atoCalls_.push_back(std::string(destination) + "," + start + "," + end + "," + kind +
                                 "," + text + "," + fileType);
    return std::filesystem::exists(platform::NativePath(memory)) ? 0 : 3;
  }

  static inline ScriptedOutside* current = nullptr;
  mutable std::mutex mutex_;
  StatusLeitura record_{};
  int statusResult_ = 0;
  int startResult_ = 0;
  int polls_ = 0, cancels_ = 0;
  std::vector<std::string> starts_, atoCalls_;
};

}  // namespace manager_testing
