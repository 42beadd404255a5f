#include "emulator/ClassicRole.h"

#include <mutex>

namespace emulator {

namespace {

// An error number as the reply carries it: a one-digit number gets its leading zero, any other
// text (a scripted non-numeric code) goes as given.
std::string ErrorNumber(const std::string& code) {
  if (code.size() == 1 && code[0] >= '0' && code[0] <= '9') return "0" + code;
  return code;
}

}  // namespace

ClassicRole::ClassicRole(RoleContext context) : context_(context) {
  std::lock_guard lock(context_.modelMutex);
  ClassicPrinter::SetDefaults(context_.model);
}

void ClassicRole::Receive(std::string_view bytes, ReplySink& sink) {
  for (const std::string& frame : reader_.Add(bytes)) Serve(frame, sink);
}

void ClassicRole::Serve(const std::string& frame, ReplySink& sink) {
  const std::string text = ClassicCommandText(frame);
  const std::string name = ClassicCommandName(text);
  context_.recorder.Record(frame, name);
  if (std::optional<Fault> fault = context_.faults.Next(name)) {
    Play(*fault, text, sink);
  } else {
    sink.Write(ReplyTo(text));
  }
}

std::string ClassicRole::ReplyTo(const std::string& text) {
  // A frame without ESC "$" is refused without reaching the model.
  if (text.empty()) return ClassicRefusalReply(text, "10");
  ClassicAnswer answer;
  {
    std::lock_guard lock(context_.modelMutex);
    answer = printer_.Answer(context_.model, text);
  }
  switch (answer.kind) {
    case ClassicAnswer::Kind::Done:
      return ClassicDoneReply(text);
    case ClassicAnswer::Kind::Status:
      return ClassicStatusReply(text, answer.body);
    case ClassicAnswer::Kind::Refused:
      break;
  }
  return ClassicRefusalReply(text, answer.body);
}

// Scripted faults: an error or non-numeric code becomes the reply's error number (the texts are
// not part of a classic reply); Reply sends the code's first character as the mark and the data
// as the body.
void ClassicRole::Play(const Fault& fault, const std::string& text, ReplySink& sink) {
  if (PlayCommonFault(
          fault, sink, [&] { return ReplyTo(text); },
          [](std::string_view) { return kClassicReplyDataStart; })) {
    return;
  }
  if (fault.kind == Fault::Kind::Reply) {
    sink.Write(ClassicReply(fault.code.empty() ? '+' : fault.code[0], text, fault.data));
  } else {
    sink.Write(ClassicRefusalReply(text, ErrorNumber(fault.code)));
  }
}

}  // namespace emulator
